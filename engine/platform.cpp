/*
 * Turns the device's local date into a day count that steps by one at local midnight.
 */
#include "engine/platform.h"

#include <ctime>

namespace eng {

int64_t dayNumber(int y, unsigned m, unsigned d) {
  // Counting years from March puts the leap day last: 1970-01-01 becomes year 1969, doy 306, and
  // the result is 0.
  y -= m <= 2;
  // Division truncates toward zero, so the -399 puts year -1 in era -1 and keeps yoe within 0 to
  // 399.
  const int era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return static_cast<int64_t>(era) * 146097 + static_cast<int64_t>(doe) - 719468;
}

int64_t Platform::localDay() const {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return dayNumber(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1), static_cast<unsigned>(local.tm_mday));
}

}  // namespace eng
