#include "board/number_labels.h"

#include "engine/numtext.h"

#include <fmt/format.h>

#include <cmath>
#include <istream>
#include <iostream>
#include <ostream>
#include <utility>

namespace ConsoleApplication1 {

namespace {

constexpr std::string_view kMaxText = "MAX";

struct Reduced {
  double value;
  int divisions;
};

Reduced reduce(double value) {
  Reduced r{value, 0};
  while (r.value >= 1000) {
    r.value /= 1000;
    ++r.divisions;
  }
  return r;
}

// The fixed text for infinities and NaN.
std::string nonFinite(double value) {
  std::string text = value < 0 ? "-" : "";
  return text += kMaxText;
}

// The suffix for a division count: the list, then "aa", "ab", ... "az", "ba", ...
// A finite double needs at most 102 divisions ("dq").
std::string suffix(int divisions) {
  if (divisions < static_cast<int>(helper::myNum.size())) return std::string(helper::myNum[divisions]);
  const int k = divisions - static_cast<int>(helper::myNum.size());
  return {static_cast<char>('a' + k / 26), static_cast<char>('a' + k % 26)};
}

}  // namespace

std::string helper::ToMyNumber(double value) {
  if (!std::isfinite(value)) return "";
  return suffix(reduce(value).divisions);
}

std::string helper::ToMyNumberOneDigit(double value) {
  if (!std::isfinite(value)) return nonFinite(value);
  return eng::formatGeneral(reduce(value).value);
}

std::string helper::ToMyNumberFull(double value) {
  const std::string whole = std::isfinite(value) ? eng::formatGeneral(value) : nonFinite(value);
  return fmt::format("{0} {1} ({2})", ToMyNumberOneDigit(value), ToMyNumber(value), whole);
}

std::string helper::BlockLabel(double value) {
  if (!std::isfinite(value)) return nonFinite(value);
  const std::optional<float> reduced = eng::parseFloat(ToMyNumberOneDigit(value));
  // Only a negative value beyond the float range (never a block) fails to parse.
  if (!reduced) return nonFinite(value);
  double whole = std::trunc(static_cast<double>(*reduced));
  if (whole == 0) whole = 0;  // no "-0" for values in (-1, 0)
  return fmt::format("{:.0f}", whole) + ToMyNumber(value);
}

double helper::BlockValue(int frontId) { return std::ldexp(1.0, frontId); }

void Program::Main(std::vector<std::string> args) { Main(std::move(args), std::cout, std::cin); }

void Program::Main(std::vector<std::string> /*args*/, std::ostream& out, std::istream& in) {
  double x = 500;
  while (x < 5e23) {
    out << helper::ToMyNumber(x) << '\n';
    x *= 100;
  }
  out.flush();
  in.get();
}

}  // namespace ConsoleApplication1

const std::map<std::uint64_t, std::string> AbbrevationUtility::abbrevations{
    {1000ULL, "K"},
    {1000000ULL, "M"},
    {1000000000ULL, "B"},
    {1000000000000ULL, "T"},
    {1000000000000000ULL, "Q"},
};

std::string AbbrevationUtility::temp;

std::string AbbrevationUtility::AbbreviateNumber(std::uint64_t number, bool /*isFloat*/) {
  for (auto it = abbrevations.rbegin(); it != abbrevations.rend(); ++it) {
    if (number >= it->first) {
      temp = std::to_string(number / it->first) + it->second;
      return temp;
    }
  }
  return std::to_string(number);
}
