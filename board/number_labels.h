// Short texts for big numbers: block labels and the score ("1K", "131K", "2M").
#pragma once
#include <array>
#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace ConsoleApplication1 {

// The reduction: divide by 1000 while the value is at least 1000; the count of
// divisions picks the suffix. Past "S" (10^21) the suffixes go on as two lowercase
// letters, "aa" for 10^24, "ab" for 10^27, ... up to "dq" for the largest double, so
// every finite value reduces below 1000. Infinity and NaN read "MAX" ("-MAX" for
// minus infinity) with an empty suffix.
class helper {
 public:
  helper() = delete;

  // The suffixes for 10^0, 10^3, ..., 10^21.
  static constexpr std::array<std::string_view, 8> myNum{"", "K", "M", "B", "T", "Q", "Qu", "S"};

  // The suffix of value after the reduction ("K" for 2048).
  static std::string ToMyNumber(double value);
  // The reduced value as general-format text ("2.048" for 2048).
  static std::string ToMyNumberOneDigit(double value);
  // Reduced text, suffix and the full value's text: "2.048 K (2048)".
  static std::string ToMyNumberFull(double value);

  // A block's label: the reduced value's text parsed back as a float, truncated toward
  // zero, then the suffix ("65K" for 65536). Non-finite values read "MAX".
  static std::string BlockLabel(double value);
  // A block's value 2^frontId: the same as the single-precision power up to 2^127,
  // exact in double up to 2^1023, and +infinity (label "MAX") from 2^1024 on.
  static double BlockValue(int frontId);
};

class Program {
 public:
  // Lists the suffixes of 500, 5e4, ..., 5e22 on standard output, one a line, then
  // waits for one character of standard input.
  static void Main(std::vector<std::string> args);
  // The same listing on the given streams.
  static void Main(std::vector<std::string> args, std::ostream& out, std::istream& in);
};

}  // namespace ConsoleApplication1

class AbbrevationUtility {
 public:
  AbbrevationUtility() = delete;

  // Thresholds and their suffixes, ascending: 1000 "K" up to 10^15 "Q".
  static const std::map<std::uint64_t, std::string> abbrevations;
  // The latest result of AbbreviateNumber that reached a threshold.
  static std::string temp;

  // Whole-number quotient by the largest threshold reached, then its suffix: 1999 is
  // "1K", 2500000 "2M"; below 1000 the number itself. isFloat changes nothing.
  static std::string AbbreviateNumber(std::uint64_t number, bool isFloat = false);
};
