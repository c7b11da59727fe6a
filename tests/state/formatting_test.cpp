/*
 * Checks the text formatting of amounts and law settings. `MoneyText` groups digits in threes with
 * apostrophes. `HundredthsText` shows a count of hundredths with two decimals. `lawText` turns one
 * law's value into its German sentence, reading other settings from a `LawTable` where a sentence
 * depends on them. The cases cover signs, the smallest 32- and 64-bit values (whose magnitude
 * cannot be negated in their own type) and law numbers outside the table.
 */
#include "state/formatting.hpp"

#include <gtest/gtest.h>

using namespace ovrel::state;

TEST(Formatting, MoneyGroupsThreeDigitsWithApostrophes) {
  // `INT32_MIN` and `INT64_MIN` are here because negating them overflows, yet the expected text is
  // their exact magnitude with a sign.
  const std::pair<int64_t, const char*> cases[] = {
      {0, "0"},
      {999, "999"},
      {-999, "-999"},
      {1000, "1'000"},
      {-1000, "-1'000"},
      {12345, "12'345"},
      {-123456, "-123'456"},
      {1234567, "1'234'567"},
      {2147483647, "2'147'483'647"},
      {INT32_MIN, "-2'147'483'648"},
      {INT64_MIN, "-9'223'372'036'854'775'808"},
  };
  for (const auto& [n, text] : cases) EXPECT_EQ(MoneyText(n), text) << n;
}

TEST(Formatting, HundredthsHaveTwoDecimals) {
  // The sign stays when the whole part is zero: -1 gives "-0.01" and -250 gives "-2.50".
  const std::pair<int64_t, const char*> cases[] = {
      {0, "0.00"},       {1, "0.01"},        {5, "0.05"},         {99, "0.99"},
      {-1, "-0.01"},     {-250, "-2.50"},    {12345, "123.45"},   {100000, "1000.00"},
      {INT32_MIN, "-21474836.48"}, {INT64_MIN, "-92233720368547758.08"},
  };
  for (const auto& [n, text] : cases) EXPECT_EQ(HundredthsText(n), text) << n;
}

TEST(Formatting, LawSentences) {
  // `LawTable::defaults()` supplies the other settings that a law's sentence may read.
  const LawTable laws = LawTable::defaults();
  struct Case {
    int law;
    int32_t value;
    int32_t extra;
    const char* text;
  };
  // Scales differ per law, as the cases show. Law 8 reads tenths of a percent (40 gives 4.00%),
  // law 5 reads hundredths (500 gives 50.00%), law 29 reads hundredths as a plain number (5 gives
  // 0.05), and law 15 shows the raw value per 100'000. Law 34 uses `extra` as the forest unit
  // number. For law 35, `value` picks the law being voted on and `extra` picks one of four
  // majority rules, and `extra` 4 gives only the lead-in. Law 4 with value 3, law 0 and law 37
  // give empty text.
  const Case cases[] = {
      {1, 1, 0, "Konzerne sind erlaubt"},
      {1, 0, 0, "Konzerne sind verboten"},
      {3, 7, 0, "Aktienspekulation auf eigene Aktien ist erlaubt"},
      {4, 2, 0, "Bilanzen sind öffentlich zugänglich"},
      {4, 3, 0, ""},
      {5, 500, 0, "Die Strafe für Vertragsbruch (Konventionalstrafe) ist 50.00% des Streitwertes"},
      {7, 25000, 0, "Die Konkursstrafe (für betrügerischen Konkurs) ist 25'000"},
      {8, 40, 0, "Der Zinssatz für Schulden beträgt 4.00% pro Runde"},
      {10, 0, 0, "Es braucht die absolute Mehrheit der Stimmen"},
      {11, 3, 0, "Es braucht die relative Mehrheit der Stimmen"},
      {12, 0, 0, "Es gibt keine Obergrenze für den CEO-Lohn"},
      {12, 5000, 0, "Die Obergrenze für den CEO Lohn liegt bei 5'000"},
      {15, 5, 0, "Die Steuer für Spekulationen beträgt 5/100'000 des Betrages"},
      {16, 0, 0, "keine Patente möglich"},
      {16, 8, 0, "Patente haben eine Schutzfrist von 8 Runden"},
      {18, 1000000, 0, "Die Mindestkapital für neue Banken ist 1'000'000"},
      {19, 40, 0, "Der Leitzins der Zentralbank ist 4.00%"},
      {23, 1, 0, "Die Kündigungsfrist ist 1 Runde(n)"},
      {28, 100, 0, "Die Vermögensteuer für Gesellschaften ist 10.00%"},
      {29, 5, 0, "Die Quoten für die Abholzung pro Waldeinheit ist 0.05"},
      {30, 0, 0, "Es gibt keine Altersgrenze für fällbare Bäume"},
      {30, 11, 0, "Die Altersgrenze für fällbare Bäume liegt bei 11 Jahren"},
      {31, 1500, 0, "Die Abholzgebuehr pro pro 10 Bäume ist 1'500"},
      {32, 30, 0, "Der maximale Anteil des privaten Waldbesitzes beträgt: 3.00%"},
      {33, 20, 0, "Jeder Waldfrevel wird mit 20 bestraft"},
      {34, -1, 9, "(Waldeinheiten können zu Naturschutzgebiet erklärt werden)"},
      {34, 1, 17, "Waldeinheit 17 steht unter Naturschutz"},
      {34, 0, 17, "Waldeinheit 17 steht nicht unter Naturschutz"},
      {35, 0, 2, "(Wichtigkeit von Gesetzen können verändert werden)"},
      {35, 1, 0, "Für die Abstimmung über Gesetz: Konzerne ist die einfache Mehrheit aller abgegebenen Stimmen nötig"},
      {35, 23, 1, "Für die Abstimmung über Gesetz: Kündigungsfrist sind 2/3 aller abgegebenen Stimmen nötig"},
      {35, 36, 2, "Für die Abstimmung über Gesetz: Gesetztesinitiativen ist die einfache Mehrheit aller möglichen Stimmen nötig"},
      {35, 2, 3, "Für die Abstimmung über Gesetz: eigene Aktien sind 2/3 aller möglichen Stimmen nötig"},
      {35, 2, 4, "Für die Abstimmung über Gesetz: eigene Aktien"},
      {36, 0, 0, "Gesetztesinitiativen sind kostenlos"},
      {36, 250, 0, "Jede Gesetztesinitiative kostet 250"},
      {0, 1, 0, ""},
      {37, 1, 0, ""},
      // A tenths rate at the edge of 32 bits is shown exactly, not wrapped.
      {19, INT32_MIN, 0, "Der Leitzins der Zentralbank ist -214748364.80%"},
  };
  // The law number is streamed so that a failing case can be told apart.
  for (const Case& c : cases) EXPECT_EQ(lawText(laws, c.law, c.value, c.extra), c.text) << "law " << c.law;
}

TEST(Formatting, UnemploymentLawsReadEachOther) {
  // Laws 21 and 22 each read the other's setting: 21 holds the mode and 22 the amount, so each
  // sentence changes with the other law's value.
  LawTable laws = LawTable::defaults();
  // 450 is read as money when the mode is flat (-1) and as tenths of a percent otherwise, giving
  // 45.00%.
  laws.setting(22) = 450;
  laws.setting(21) = -1;
  EXPECT_EQ(lawText(laws, 21, -1), "Arbeitslosengeld wird pauschal bezahlt: 450");
  EXPECT_EQ(lawText(laws, 21, 1), "Arbeitslosengeld wird an den Durschschnittslohn gekoppelt: 45.00%");
  EXPECT_EQ(lawText(laws, 21, 2),
            "Arbeitslosengeld wird an die billigste Ware gekoppelt: Warenwert + 45.00%");
  EXPECT_EQ(lawText(laws, 21, 0), "");
  // Setting 21 is the default here, and the amount 1200 shows as money. After setting 21 becomes
  // 1, the same 1200 reads as tenths of a percent: 120.00%.
  EXPECT_EQ(lawText(laws, 22, 1200), "Arbeitslosengeld beträgt 1'200");
  laws.setting(21) = 1;
  EXPECT_EQ(lawText(laws, 22, 1200), "Arbeitslosengeld beträgt 120.00% des Durschschnittslohns");
  laws.setting(21) = 2;
  EXPECT_EQ(lawText(laws, 22, 50), "Arbeitslosengeld entspricht 5.00% der billgesten Ware");
  // Mode 0 has no sentence for either law.
  laws.setting(21) = 0;
  EXPECT_EQ(lawText(laws, 22, 50), "");
}
