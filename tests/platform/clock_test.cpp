/*
 * Checks formatDate's percent tokens on a value built by makeDate, and that values count seconds
 * from 1970-01-01 with no time-zone shift, including negative values and a leap day.
 */
#include "platform/clock.hpp"

#include <gtest/gtest.h>

using namespace ovrel::platform;

TEST(Clock, FormatsEveryToken) {
  const DateValue v = makeDate(2026, 3, 7, 9, 5, 4);
  EXPECT_EQ(formatDate(v, "%yyyy.%mm.%dd - %hh:%ii"), "2026.03.07 - 09:05");
  // %yy gives the last two digits of the year, 26 for 2026.
  EXPECT_EQ(formatDate(v, "%dd.%mm.%yy %ss"), "07.03.26 04");
  EXPECT_EQ(formatDate(v, "%yyyy.%mm.%dd-%hh.%ii"), "2026.03.07-09.05");
  EXPECT_EQ(formatDate(v, "100% %x"), "100% %x");  // unknown tokens stay as they are
}

TEST(Clock, KnownDatesWithoutTimeZoneShift) {
  EXPECT_EQ(formatDate(0, "%yyyy-%mm-%dd %hh:%ii:%ss"), "1970-01-01 00:00:00");
  EXPECT_EQ(formatDate(951782400, "%yyyy-%mm-%dd"), "2000-02-29");
  EXPECT_EQ(formatDate(-1, "%yyyy-%mm-%dd %hh:%ii:%ss"), "1969-12-31 23:59:59");
  EXPECT_EQ(makeDate(2000, 2, 29), 951782400);
  EXPECT_EQ(makeDate(1970, 1, 1), 0);
}
