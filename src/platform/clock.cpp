/*
 * Converts between date values and calendar fields with integer day arithmetic. Only
 * SystemClock::now uses C library time functions. toCivil splits a value into whole days and
 * seconds of the day, then runs the civil-date algorithm. makeDate runs the same steps backwards,
 * and formatDate fills the pattern's tokens from toCivil's fields.
 */
#include "platform/clock.hpp"

#include <chrono>
#include <ctime>

namespace ovrel::platform {
namespace {

// The width counts digits only, so year -5 at width 4 becomes "-0005".
void appendPadded(std::string& out, long long value, int width) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  if (value < 0) out.push_back('-');
  for (int k = static_cast<int>(digits.size()); k < width; ++k) out.push_back('0');
  out += digits;
}

struct Civil {
  long long year;
  int month, day, hour, minute, second;
};

// Days since 1970-01-01 to a proleptic Gregorian date (H. Hinnant's algorithm), so that any
// 64-bit value formats without relying on gmtime's range.
Civil toCivil(DateValue value) {
  long long days = value / 86400;
  long long secs = value % 86400;
  // Division truncates toward zero, so -1 first gives days 0 and secs -1; this moves it to day -1
  // at second 86399, which is 1969-12-31 23:59:59.
  if (secs < 0) {
    secs += 86400;
    days -= 1;
  }
  // Trace for value 0: days 719468, era 4, doe 135080, yoe 369, doy 306 and mp 10 give day 1,
  // month 1 and year 369 + 1600 + 1 = 1970.
  days += 719468;
  const long long era = (days >= 0 ? days : days - 146096) / 146097;
  const long long doe = days - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  const long long y = yoe + era * 400 + (m <= 2 ? 1 : 0);
  return Civil{y, m, d, static_cast<int>(secs / 3600), static_cast<int>((secs / 60) % 60),
               static_cast<int>(secs % 60)};
}

}  // namespace

DateValue SystemClock::now() const {
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  // Adding the local offset from UTC turns time()'s UTC count into local wall-clock seconds, the
  // form that date values use.
  return static_cast<DateValue>(t) + local.tm_gmtoff;
}

DateValue makeDate(int year, int month, int day, int hour, int minute, int second) {
  // Inverse of toCivil.
  const long long y = static_cast<long long>(year) - (month <= 2 ? 1 : 0);
  // Months before March count toward the previous year. makeDate(1970, 1, 1) gives y 1969, era 4,
  // doy 306 and doe 135080, so days is 0.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yoe = y - era * 400;
  const long long doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  const long long days = era * 146097 + doe - 719468;
  return days * 86400 + hour * 3600LL + minute * 60LL + second;
}

std::string formatDate(DateValue value, std::string_view pattern) {
  const Civil c = toCivil(value);
  std::string out;
  out.reserve(pattern.size() + 8);
  size_t i = 0;
  while (i < pattern.size()) {
    const std::string_view rest = pattern.substr(i);
    // %yyyy is tested before %yy, so a four-digit token is not read as %yy followed by a literal
    // "yy".
    if (rest.starts_with("%yyyy")) {
      appendPadded(out, c.year, 4);
      i += 5;
    } else if (rest.starts_with("%yy")) {
      // Adding 100 before the second modulo keeps negative years in 0..99, so year -1 gives 99.
      appendPadded(out, ((c.year % 100) + 100) % 100, 2);
      i += 3;
    } else if (rest.starts_with("%mm")) {
      appendPadded(out, c.month, 2);
      i += 3;
    } else if (rest.starts_with("%dd")) {
      appendPadded(out, c.day, 2);
      i += 3;
    } else if (rest.starts_with("%hh")) {
      appendPadded(out, c.hour, 2);
      i += 3;
    } else if (rest.starts_with("%ii")) {
      appendPadded(out, c.minute, 2);
      i += 3;
    } else if (rest.starts_with("%ss")) {
      appendPadded(out, c.second, 2);
      i += 3;
    } else {
      // Any other character is copied, including a % that starts no token. For value 0,
      // "%dd.%mm.%yyyy" gives "01.01.1970".
      out.push_back(pattern[i]);
      ++i;
    }
  }
  return out;
}

}  // namespace ovrel::platform
