#include "engine/numtext.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <locale>
#include <sstream>

namespace eng {

const Culture& Culture::english() {
  static const Culture c{'.', ','};
  return c;
}

Culture& Culture::current() {
  static Culture c = english();
  return c;
}

namespace {

// fmt rounds exact halves to even; to round them away from zero instead, a value that is
// exactly halfway is nudged one step up (on its magnitude) before formatting.

// True when a (finite, positive) lies exactly halfway between two multiples of 10^-d.
// With a = odd * 2^e, a * 10^d has a fraction of exactly one half only when e + d == -1
// (and, for d < 0, when 5^-d divides odd).
bool isHalfway(double a, int d) {
  int exp = 0;
  const double m = std::frexp(a, &exp);
  auto odd = static_cast<std::uint64_t>(std::ldexp(m, 53));
  int e = exp - 53;
  const int tz = std::countr_zero(odd);
  odd >>= tz;
  e += tz;
  if (e + d != -1) return false;
  if (d >= 0) return true;
  std::uint64_t p = 1;
  for (int k = 0; k < -d; ++k) {
    if (p > odd / 5) return false;  // 5^-d already exceeds odd
    p *= 5;
  }
  return odd % p == 0;
}

std::string nonFinite(double v) {
  if (std::isnan(v)) return "NaN";
  return v > 0 ? "Infinity" : "-Infinity";
}

// "ddd.ddd" for a finite a >= 0, rounded to the given number of decimals.
std::string fixedDigits(double a, int decimals) {
  if (a != 0 && isHalfway(a, decimals)) a = std::nextafter(a, std::numeric_limits<double>::infinity());
  return fmt::format("{:.{}f}", a, decimals);
}

// Fixed text with the culture's separators; group sets whether thousands are grouped.
std::string formatFixed(double v, int decimals, bool group, const Culture& c) {
  if (!std::isfinite(v)) return nonFinite(v);
  decimals = std::clamp(decimals, 0, 99);
  const std::string digits = fixedDigits(std::fabs(v), decimals);
  const std::size_t point = digits.find('.');
  const std::size_t intLen = point == std::string::npos ? digits.size() : point;
  const bool zero = digits.find_first_not_of("0.") == std::string::npos;

  std::string out;
  if (v < 0 && !zero) out += '-';
  for (std::size_t i = 0; i < intLen; ++i) {
    if (group && i > 0 && (intLen - i) % 3 == 0) out += c.groupSeparator;
    out += digits[i];
  }
  if (point != std::string::npos) {
    out += c.decimalSeparator;
    out.append(digits, point + 1);
  }
  return out;
}

// Parses in the classic locale a text already checked and normalised to "d.ddde±x".
template <typename T>
std::optional<T> convert(const std::string& text) {
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  T x{};
  in >> x;
  // A failed stream holds an out-of-range result: infinity or the largest finite value
  // on overflow, a tiny or zero value on underflow (which some libraries also report).
  if (std::isinf(x)) return std::nullopt;
  if (in.fail() && std::fabs(x) >= std::numeric_limits<T>::max()) return std::nullopt;
  return x;
}

template <typename T>
std::optional<T> parseNumber(std::string_view s, const Culture& c, bool saturate = false) {
  auto isSpace = [](char ch) { return ch == ' ' || (ch >= '\t' && ch <= '\r'); };
  auto isDigit = [](char ch) { return ch >= '0' && ch <= '9'; };
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  // With saturation the general format's infinities read as the largest finite values.
  if (saturate && (s == "Infinity" || s == "-Infinity"))
    return s[0] == '-' ? -std::numeric_limits<T>::max() : std::numeric_limits<T>::max();

  std::size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';

  std::string digits;  // integer and fraction digits, without separators
  std::size_t intDigits = 0;
  while (i < s.size()) {
    if (isDigit(s[i])) {
      digits += s[i++];
      ++intDigits;
    } else if (s[i] == c.groupSeparator && intDigits > 0 && i + 1 < s.size() && isDigit(s[i + 1])) {
      ++i;
    } else {
      break;
    }
  }
  if (i < s.size() && s[i] == c.decimalSeparator) {
    ++i;
    while (i < s.size() && isDigit(s[i])) digits += s[i++];
  }
  if (digits.empty()) return std::nullopt;

  long long exponent = 0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    bool expNegative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) expNegative = s[i++] == '-';
    if (i >= s.size() || !isDigit(s[i])) return std::nullopt;
    while (i < s.size() && isDigit(s[i])) {
      exponent = std::min(exponent * 10 + (s[i++] - '0'), 1000000LL);
    }
    if (expNegative) exponent = -exponent;
  }
  if (i != s.size()) return std::nullopt;

  const T zero = negative ? -T(0) : T(0);
  const std::size_t lead = digits.find_first_not_of('0');
  if (lead == std::string::npos) return zero;
  // Decimal exponent of the leading digit; far outside the type's range the answer is
  // known without converting.
  const long long e10 = static_cast<long long>(intDigits) - static_cast<long long>(lead) - 1 + exponent;
  const T largest = negative ? -std::numeric_limits<T>::max() : std::numeric_limits<T>::max();
  if (e10 > std::numeric_limits<T>::max_exponent10 + 1) return saturate ? std::optional<T>(largest) : std::nullopt;
  if (e10 < std::numeric_limits<T>::min_exponent10 - std::numeric_limits<T>::max_digits10 - 2) return zero;

  std::string text = negative ? "-" : "";
  text += digits[lead];
  text += '.';
  text.append(digits, lead + 1);
  text += 'e';
  text += std::to_string(e10);
  const std::optional<T> x = convert<T>(text);
  return !x && saturate ? std::optional<T>(largest) : x;
}

// Lays out significant digits d1 d2 ... dn (no trailing zeros) times 10^(exp10 - n + 1)
// the way the general format does: plain from 1e-5 up to below 1e15, else "d.dddE+xx".
std::string layOut(bool negative, std::string digits, int exp10, const Culture& c) {
  std::string out = negative ? "-" : "";
  if (exp10 > -5 && exp10 < 15) {
    if (exp10 >= 0) {
      const std::size_t intLen = static_cast<std::size_t>(exp10) + 1;
      if (digits.size() < intLen) digits.append(intLen - digits.size(), '0');
      out.append(digits, 0, intLen);
      if (digits.size() > intLen) {
        out += c.decimalSeparator;
        out.append(digits, intLen);
      }
    } else {
      out += '0';
      out += c.decimalSeparator;
      out.append(static_cast<std::size_t>(-exp10 - 1), '0');
      out += digits;
    }
  } else {
    out += digits[0];
    if (digits.size() > 1) {
      out += c.decimalSeparator;
      out.append(digits, 1);
    }
    out += fmt::format("E{}{:02}", exp10 < 0 ? '-' : '+', std::abs(exp10));
  }
  return out;
}

}  // namespace

std::string formatGeneral(double v, const Culture& c) {
  if (!std::isfinite(v)) return nonFinite(v);
  if (v == 0) return "0";
  double a = std::fabs(v);

  // 15 significant digits as "d.dddddddddddddde±x". When rounding carried into the next
  // power of ten, the value was not halfway at that exponent and needs no nudge.
  auto scientific = [](double x, std::string& mantissa, int& exp10) {
    const std::string s = fmt::format("{:.14e}", x);
    const std::size_t e = s.find('e');
    mantissa = s.substr(0, 1) + s.substr(2, e - 2);
    exp10 = std::stoi(s.substr(e + 1));
  };
  std::string digits;
  int exp10 = 0;
  scientific(a, digits, exp10);
  if (isHalfway(a, 14 - exp10)) {
    a = std::nextafter(a, std::numeric_limits<double>::infinity());
    scientific(a, digits, exp10);
  }
  digits.erase(digits.find_last_not_of('0') + 1);
  return layOut(v < 0, digits, exp10, c);
}

std::string formatRoundTrip(double v, const Culture& c) {
  if (!std::isfinite(v)) return nonFinite(v);
  if (v == 0) return "0";
  // fmt writes the shortest text that reads back exactly, as "123.45", "0.0001" or
  // "1.2345e+16"; take its digits and decimal exponent apart.
  const std::string s = fmt::format("{}", std::fabs(v));
  const std::size_t e = s.find('e');
  const std::string mantissa = s.substr(0, e);
  const std::size_t point = mantissa.find('.');
  const int intLen = static_cast<int>(point == std::string::npos ? mantissa.size() : point);
  std::string digits = mantissa;
  if (point != std::string::npos) digits.erase(point, 1);
  const std::size_t lead = digits.find_first_not_of('0');
  digits.erase(0, lead);
  digits.erase(digits.find_last_not_of('0') + 1);
  const int exp10 = intLen - 1 - static_cast<int>(lead) + (e == std::string::npos ? 0 : std::stoi(s.substr(e + 1)));
  return layOut(v < 0, digits, exp10, c);
}

std::string formatN(double v, int decimals, const Culture& c) { return formatFixed(v, decimals, true, c); }

std::string formatF(double v, int decimals, const Culture& c) { return formatFixed(v, decimals, false, c); }

std::optional<double> parseDouble(std::string_view s, const Culture& c) { return parseNumber<double>(s, c); }

std::optional<float> parseFloat(std::string_view s, const Culture& c) { return parseNumber<float>(s, c); }

std::optional<double> parseDoubleSaturating(std::string_view s, const Culture& c) {
  return parseNumber<double>(s, c, true);
}

}  // namespace eng
