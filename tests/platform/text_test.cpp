/*
 * Checks the text helpers: trimming blanks and tabs, making text printable within a byte limit,
 * strict decimal parsing with range and sign rules, %d-style leading parsing that clamps to its
 * bounds, and fixed-length digit runs. Each table row gives the input, the bounds and the expected
 * result, and streams the input on failure so the failing row is named.
 */
#include "platform/text.hpp"

#include <gtest/gtest.h>

#include <limits>

using namespace ovrel::platform;

namespace {
// All four bounds are held as int64_t, so one table can mix 32-bit and 64-bit ranges.
constexpr int64_t kMin64 = std::numeric_limits<int64_t>::min();
constexpr int64_t kMax64 = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin32 = std::numeric_limits<int32_t>::min();
constexpr int64_t kMax32 = std::numeric_limits<int32_t>::max();
}  // namespace

TEST(Text, TrimBlanksAndPrintable) {
  EXPECT_EQ(trimBlanks(" \t Wald \t"), "Wald");
  EXPECT_EQ(trimBlanks("  "), "");
  EXPECT_EQ(trimBlanks("\rWald\n"), "\rWald\n");  // only blanks and tabs
  // The carriage return, line feed, DEL and tab each become a single '?', while the UTF-8 letter
  // in the next line is kept whole.
  EXPECT_EQ(printable("a\r\nb\x7F\tc"), "a??b??c");
  EXPECT_EQ(printable("Wälder"), "Wälder");
  EXPECT_EQ(printable("abcdef", 3), "abc");
  // The limit counts bytes. The letter ä takes two bytes in UTF-8, so a limit of 2 after 'a' would
  // split it and it is dropped, while a limit of 3 fits one.
  EXPECT_EQ(printable("aää", 2), "a");  // never inside a character
  EXPECT_EQ(printable("aää", 3), "aä");
}

TEST(Text, ParseDecimalTakesExactlyOneNumberInItsRange) {
  struct Case {
    std::string text;
    int64_t min, max;
    Sign sign;
    std::optional<int64_t> value;
  };
  const std::vector<Case> cases = {
      {"8080", 1, 65535, Sign::None, 8080},
      {"0", 1, 65535, Sign::None, std::nullopt},
      {"65536", 1, 65535, Sign::None, std::nullopt},
      {"+7", 0, 9, Sign::None, std::nullopt},
      {"+7", 0, 9, Sign::Allowed, 7},
      {"-7", kMin32, kMax32, Sign::Allowed, -7},
      {"007", 0, 9, Sign::None, 7},
      {"", kMin64, kMax64, Sign::Allowed, std::nullopt},
      {"-", kMin64, kMax64, Sign::Allowed, std::nullopt},
      {" 7", 0, 9, Sign::Allowed, std::nullopt},
      {"7 ", 0, 9, Sign::Allowed, std::nullopt},
      {"7a", 0, 9, Sign::Allowed, std::nullopt},
      {"2147483647", kMin32, kMax32, Sign::Allowed, kMax32},
      {"2147483648", kMin32, kMax32, Sign::Allowed, std::nullopt},
      {"-2147483648", kMin32, kMax32, Sign::Allowed, kMin32},
      {"9223372036854775807", kMin64, kMax64, Sign::Allowed, kMax64},
      {"9223372036854775808", kMin64, kMax64, Sign::Allowed, std::nullopt},
      {"-9223372036854775808", kMin64, kMax64, Sign::Allowed, kMin64},
      {"-9223372036854775809", kMin64, kMax64, Sign::Allowed, std::nullopt},
      {std::string(40, '9'), kMin64, kMax64, Sign::Allowed, std::nullopt},
  };
  // Only a whole string of digits, signed only where Sign::Allowed, within [min, max] gives a
  // value. '0' fails for min 1, blanks on either side fail, and one past either int64_t limit
  // fails instead of wrapping.
  for (const auto& c : cases) EXPECT_EQ(parseDecimal(c.text, c.min, c.max, c.sign), c.value) << c.text;
}

TEST(Text, LeadingDecimalReadsAsPercentDDoesAndHoldsAtTheBounds) {
  struct Case {
    std::string text;
    int64_t min, max;
    int64_t value;
    size_t used;
  };
  const std::vector<Case> cases = {
      {"42", kMin32, kMax32, 42, 2},
      {" \t\r\n-42abc", kMin32, kMax32, -42, 7},
      {"+5;", kMin32, kMax32, 5, 2},
      {"abc", kMin32, kMax32, 0, 0},
      {"-", kMin32, kMax32, 0, 0},
      {"", kMin32, kMax32, 0, 0},
      {"99999999999", kMin32, kMax32, kMax32, 11},
      {"-99999999999", kMin32, kMax32, kMin32, 12},
      {std::string(40, '9'), kMin64, kMax64, kMax64, 40},
      {"-" + std::string(40, '9'), kMin64, kMax64, kMin64, 41},
      {"-3", 0, kMax64, 0, 2},
  };
  // used is preset to 99, so each row proves that leadingDecimal writes it, including 0 when no
  // digit is read.
  for (const auto& c : cases) {
    size_t used = 99;
    // Clamping does not shorten what was read. "-99999999999" gives kMin32 with all 12 characters
    // used, and "-3" with min 0 gives 0 with both characters used.
    EXPECT_EQ(leadingDecimal(c.text, c.min, c.max, &used), c.value) << c.text;
    EXPECT_EQ(used, c.used) << c.text;
  }
}

TEST(Text, DigitRunTakesOnlyDigitsUpToItsLength) {
  // digitRun takes at most the given count of leading digits and returns their value and how many
  // it took. A sign or a blank is never taken, so "-7" and " 7" give length 0.
  EXPECT_EQ(digitRun("2025/05", 4).value, 2025);
  EXPECT_EQ(digitRun("2025/05", 4).length, 4u);
  EXPECT_EQ(digitRun("20251", 4).length, 4u);
  EXPECT_EQ(digitRun("7:", 4).value, 7);
  EXPECT_EQ(digitRun("-7", 4).length, 0u);
  EXPECT_EQ(digitRun(" 7", 4).length, 0u);
  // Thirty nines stop at 18 digits: 18 nines always fit in int64_t, but 19 nines (about 9.99e18)
  // would pass its maximum of about 9.22e18.
  EXPECT_EQ(digitRun(std::string(30, '9'), 30).length, 18u);
}
