// Numbers as text, the way the device's culture writes them.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace eng {

struct Culture {
  char decimalSeparator = '.';
  char groupSeparator = ',';
  // English: "." for decimals, "," between groups of three digits.
  static const Culture& english();
  // The culture used when none is given; English unless changed.
  static Culture& current();
};

// Every format rounds to the nearest and halves away from zero, judged on the exact
// binary value: "n0" of 2.5 is 3, of -2.5 is -3; "n2" of 1.005 is 1.00 (stored below).

// The general format: at most 15 significant digits, no trailing zeros, exponent form
// ("1.23456789012346E+15", "1E-05") from 1e15 on and below 1e-4; "-0" prints as "0";
// infinities and NaN print as "Infinity", "-Infinity" and "NaN".
std::string formatGeneral(double v, const Culture& c = Culture::current());
// The round-trip format: laid out like the general format, with the fewest
// significant digits (up to 17) that read back as exactly the same double
// ("1.2345678901234567E+16"). Infinities and NaN print as in the general format.
std::string formatRoundTrip(double v, const Culture& c = Culture::current());
// Grouped with the given number of decimals (0 to 99): "n0" 1,235; "n2" 1,234.50.
std::string formatN(double v, int decimals, const Culture& c = Culture::current());
// Fixed decimals without grouping: "f2" 1234.50.
std::string formatF(double v, int decimals, const Culture& c = Culture::current());
// Parses the finite numbers formatGeneral writes (and plain integers/decimals, with
// optional surrounding spaces, sign, group separators and exponent). nullopt on anything
// else, on "Infinity"/"NaN" and on values too large for the type; too small gives 0.
std::optional<double> parseDouble(std::string_view s, const Culture& c = Culture::current());
std::optional<float> parseFloat(std::string_view s, const Culture& c = Culture::current());
// As parseDouble, but a number too large for a double, "Infinity" and "-Infinity" read
// as the largest finite double of their sign.
std::optional<double> parseDoubleSaturating(std::string_view s, const Culture& c = Culture::current());

}  // namespace eng
