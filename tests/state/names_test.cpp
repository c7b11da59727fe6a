/*
 * Checks the fixed name tables the game's texts come from and the accessors that bounds-check
 * them. The tables cover skills, machine kinds, goods, laws, age classes and item-kind prefixes.
 * Numbers index the tables as the game counts them. Any number outside a table gives empty text or
 * zero instead of failing.
 */
#include "state/names.hpp"

#include <gtest/gtest.h>

#include <string_view>
#include <utility>
#include <vector>

using namespace ovrel::state;

TEST(Names, TablesHoldTheGameTextsAtTheirNumbers) {
  EXPECT_EQ(SkillNames[0], "keine");
  EXPECT_EQ(SkillNames[3], "Maschinist-Säge");
  EXPECT_EQ(SkillNames[11], "Computer");
  EXPECT_EQ(MachineKindNames[4], "Papiermühle");
  EXPECT_EQ(MachineKindNames[8], "Computer");
  EXPECT_EQ(GoodsNames[1], "in Wald fällen");
  EXPECT_EQ(GoodsNames[10], "Papier");
  EXPECT_EQ(LawNames[1], "Konzerne");
  EXPECT_EQ(LawNames[21], "Höhe des A'losengeldes");
  EXPECT_EQ(LawNames[26], "Umsatzssteuer");
  EXPECT_EQ(LawNames[36], "Abigail");
  EXPECT_EQ(AgeClassNames[8], "ältere Bäume");
  // `itemKindPrefix` takes either an `ItemKind` or a plain number.
  EXPECT_EQ(itemKindPrefix(ItemKind::LoggingRights), "Abholzungsrechte für ");
  EXPECT_EQ(itemKindPrefix(7), "junge Aktien ");
}

TEST(Names, UpperAgesAddTheDurations) {
  // Upper ages are running sums of the durations. `ageClassDuration(9)` is 120 - 80 = 40, and
  // class 11 ends at 210.
  const std::array<int32_t, 12> expected = {5, 10, 15, 20, 25, 30, 40, 60, 80, 120, 160, 210};
  EXPECT_EQ(AgeClassUpperAges, expected);
  EXPECT_EQ(ageClassUpperAge(11), 210);
  EXPECT_EQ(ageClassDuration(9), 40);
}

TEST(Names, IndexesOutsideATableGiveNothing) {
  // The extreme values check that the bounds test cannot be passed through overflow.
  for (const int32_t bad : {-1, 12, INT32_MIN, INT32_MAX}) {
    EXPECT_EQ(skillName(bad), "") << bad;
    EXPECT_EQ(ageClassName(bad), "") << bad;
    EXPECT_EQ(ageClassDuration(bad), 0) << bad;
    EXPECT_EQ(ageClassUpperAge(bad), 0) << bad;
  }
  // From these cases the valid ranges are machine kinds up to 8, goods up to 10, laws 1 to 36 and
  // item kinds 1 to 7.
  EXPECT_EQ(machineKindName(9), "");
  EXPECT_EQ(goodsName(11), "");
  EXPECT_EQ(lawName(0), "");
  EXPECT_EQ(lawName(37), "");
  EXPECT_EQ(itemKindPrefix(0), "");
  EXPECT_EQ(itemKindPrefix(8), "");
  // The last valid index of each table still answers.
  EXPECT_EQ(machineKindName(8), "Computer");
  EXPECT_EQ(goodsName(10), "Papier");
  EXPECT_EQ(lawName(36), "Abigail");
}

TEST(Names, LawTitlesMatchTheLawSentences) {
  // Each title beside the law whose sentence it heads.
  const std::vector<std::pair<int32_t, std::string_view>> cases = {
      {1, "Konzerne"},      {6, "Konventionalstrafe"},     {7, "Konkurs"},
      {8, "Schuldzinsen"},  {9, "Haftung"},                {10, "Person des CEO"},
      {11, "CEO Wahl"},     {12, "CEO Lohn begrenzen"},    {19, "Leitzins"},
      {24, "Mindestlohn"},  {34, "Naturschutzgebiete"},    {35, "Wahlmodus"},
      {36, "Gesetztesinitiativen"}, {0, ""},               {37, ""}};
  // Law numbers 0 and 37 have no title.
  for (const auto& [law, title] : cases) EXPECT_EQ(lawTitle(law), title) << law;
}
