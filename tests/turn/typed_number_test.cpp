/*
 * Checks how typed text from a number field becomes either a value or a refusal, and how text that
 * Latin-1 cannot hold is caught. readTypedNumber returns a variant holding the int64_t or a
 * DialogMessage. The table shows that the whole text must be one integer inside the field's range:
 * spaces around it and single apostrophes between digit groups are allowed. The money-style range
 * text and the naming of the first unwritable character are checked separately.
 */
#include "turn/typed_number.hpp"

#include <gtest/gtest.h>

namespace ovrel::turn {
namespace {

// One row per typed text: the field's bounds, and the value it must read as.
struct Case {
  const char* typed;
  int64_t minimum;
  int64_t maximum;
  std::optional<int64_t> value;  // nothing: refused
};

TEST(TypedNumber, OneReadingForEveryField) {
  // Among the refusals, "9999" against a maximum of 4200 is not cut down to a shorter number that
  // fits. "2147483648", one past INT32_MAX, is refused rather than clamped. A leading sign is
  // refused while the minimum is 1.
  const Case cases[] = {
      {"10'000", 1, 100'000, 10'000},
      {"  42 ", 1, 100, 42},
      {"0", 0, 10, 0},
      {"0", 1, 10, std::nullopt},                     // below the range
      {"-5", 1, 10, std::nullopt},                    // no sign where negatives mean nothing
      {"+5", 1, 10, std::nullopt},
      {"-5", -100, 100, -5},
      {"-100", -100, 100, -100},
      {"-101", -100, 100, std::nullopt},
      {"abc", 1, 10, std::nullopt},
      {"12abc", 1, 100, std::nullopt},                // no leading-digits reading
      {"", 0, 10, std::nullopt},
      {"'100", 1, 1000, std::nullopt},
      {"1''000", 1, 10000, std::nullopt},
      {"1'000'", 1, 10000, std::nullopt},
      {"9999", 0, 4200, std::nullopt},                // refused, never cut to a shorter number
      {"4200", 0, 4200, 4200},
      {"2147483647", 1, INT32_MAX, INT32_MAX},
      {"2147483648", 1, INT32_MAX, std::nullopt},
      {"99999999999999999999", 1, INT32_MAX, std::nullopt},  // never saturated
      {"1.5", 1, 10, std::nullopt},
  };
  for (const Case& c : cases) {
    const NumberField field{"Betrag", c.minimum, c.maximum};
    const TypedNumber read = readTypedNumber(c.typed, field);
    if (c.value) {
      ASSERT_TRUE(std::holds_alternative<int64_t>(read)) << c.typed;
      EXPECT_EQ(std::get<int64_t>(read), *c.value) << c.typed;
    } else {
      ASSERT_TRUE(std::holds_alternative<DialogMessage>(read)) << c.typed;
      const auto& message = std::get<DialogMessage>(read);
      EXPECT_EQ(message.title, "Ungültige Eingabe");
      // The message names the field and the range.
      EXPECT_NE(message.text.find("Betrag"), std::string::npos) << message.text;
      // Only the word that opens the range is looked for here; RangeIsWrittenAsMoney pins the full
      // wording.
      EXPECT_NE(message.text.find("von"), std::string::npos) << message.text;
    }
  }
}

TEST(TypedNumber, RangeIsWrittenAsMoney) {
  const auto read = readTypedNumber("5000", {"Dividende", 0, 4200});
  ASSERT_TRUE(std::holds_alternative<DialogMessage>(read));
  // The upper bound 4200 is written with apostrophe grouping, as 4'200.
  EXPECT_EQ(std::get<DialogMessage>(read).text, "Dividende: Erlaubt sind ganze Zahlen von 0 bis 4'200.");
}

TEST(TypedText, CharactersOutsideLatin1AreNamed) {
  EXPECT_EQ(firstUnwritableCharacter("Holz AG"), std::nullopt);
  EXPECT_EQ(firstUnwritableCharacter("Sägewerk Müller & Söhne"), std::nullopt);
  EXPECT_EQ(firstUnwritableCharacter("Holz€ AG"), std::optional<std::string>("€"));
  EXPECT_EQ(firstUnwritableCharacter("Baum 🌲"), std::optional<std::string>("🌲"));
  // A lead byte with no continuation byte is not valid UTF-8, so it is named as "?". The umlauts
  // above fit in Latin-1 and pass.
  EXPECT_EQ(firstUnwritableCharacter(std::string("A\xC3")), std::optional<std::string>("?"));
  const DialogMessage m = unwritableText("Name", "€");
  EXPECT_NE(m.text.find("Name"), std::string::npos);
  EXPECT_NE(m.text.find("\"€\""), std::string::npos);
}

}  // namespace
}  // namespace ovrel::turn
