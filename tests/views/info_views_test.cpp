/*
 * Checks the company and machine information windows and the exact repair-cost helper. Each test
 * takes a fresh world from baseWorld, adds its own records, hands the taken state to a Viewer and
 * compares the resulting View cell by cell through cellsOf. Because whole rows are compared, any
 * change in wording, trailing spaces, thousands separators or row order breaks these tests.
 * Unknown ids are checked to give empty windows, and unknown banks, stocks, kinds and owners to
 * give rows with empty names.
 */
#include "views/info_views.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "devkit/state_writer.hpp"
#include "view_test_support.hpp"
#include "turn/state_index.hpp"

using namespace ovrel;
using views::View;

namespace {

using namespace views::testing;

// Owner references are {id, kind}: kind 0 is a player and kind 1 a company, so {3, 0} below is
// player 3 and does not match Holzwerk's {3, 1}.
constexpr state::OwnerRef kAnna{4, 0};
constexpr state::OwnerRef kHolzwerk{3, 1};

// Returns the builder rather than the state, so each test can add records before calling take().
devkit::WorldBuilder baseWorld() {
  devkit::WorldBuilder b(2, "Anna");
  b.addPlayer("Anna", 4);
  b.addBank("Waldbank", 2, kAnna);
  auto& c = b.addCompany("Holzwerk", 3, kAnna);
  c.penalties() = 2;
  c.profit() = -1500;
  c.assets() = 1234567;
  c.equity() = 80000;
  c.dividend() = 4;
  b.addCompany("Sägerei", 6, kAnna);
  b.addStock("Sägerei-Aktie", 60, 5, {6, 1}).totalShares() = 3;
  b.addStock("Waldbank-Aktie", 20, 5, {2, 2});  // no shares issued
  // One of the three issued Sägerei shares prints as "1 (33.33%)"; the Waldbank holding of 7 gets
  // no percentage because that stock has no issued shares.
  b.holdShares(kHolzwerk, "Sägerei-Aktie", {6, 1}, 1);
  b.holdShares(kHolzwerk, "Waldbank-Aktie", {2, 2}, 7);
  // No stock named "Weg" exists, so its row has an empty name and shows only the count 2.
  b.holdShares(kHolzwerk, "Weg", {55, 1}, 2);
  return b;
}

// ---- company window

TEST(CompanyInfo, AllRowsWithBankruptcyAccountsAndShares) {
  auto b = baseWorld();
  // A non-zero bankruptcy value adds the "Konkurs" row; baseWorld leaves it unset, so the next
  // test has no such row.
  b.world().companies[0].bankruptcy() = 1;
  auto& a = b.addCurrentAccount(kHolzwerk, 2, -2500);
  // The expected cells show rates in tenths of a percent: 25 prints as 2.50% and the overdraft
  // rate 120 as 12.00%.
  a.interestRate() = 25;
  a.overdraftRate() = 120;
  a.limit() = 10000;
  // An account at a missing bank still gets its four rows, with an empty bank name and zero
  // amounts.
  b.addCurrentAccount(kHolzwerk, 9, 0);  // bank missing
  b.addCurrentAccount({3, 0}, 2, 5);     // player 3's account
  b.setLaw(14, 1);
  Viewer v(b.take());
  const View info = views::companyInfo(v.ctx, 3);
  EXPECT_EQ(info.columns, (std::vector<std::string>{"Information", ""}));
  EXPECT_EQ(info.texts, (std::vector<std::string>{"Infos zur Firma 'Holzwerk'"}));
  // Labels keep their trailing spaces, and amounts get an apostrophe every three digits, e.g.
  // 1234567 as 1'234'567.
  EXPECT_EQ(cellsOf(info), (Cells{{"Firma ", "Holzwerk"},
                                  {"Konkurs ", "Verfahren läuft"},
                                  {"Konventionalstrafen ", "2"},
                                  {"Gewinn ", "-1'500"},
                                  {"Vermoegen ", "1'234'567"},
                                  {"Eigenkapital ", "80'000"},
                                  {"Dividende ", "4"},
                                  {"Konto bei Bank 'Waldbank' ", "-2'500"},
                                  {"Bank 'Waldbank' ", "2.50%"},
                                  {"Limite", "10'000"},
                                  {"Überziehungszinsen", "12.00%"},
                                  {"Konto bei Bank '' ", "0"},
                                  {"Bank '' ", "0.00%"},
                                  {"Limite", "0"},
                                  {"Überziehungszinsen", "0.00%"},
                                  {""},
                                  {"Aktien"},
                                  {"Sägerei-Aktie", "1 (33.33%)"},
                                  {"Waldbank-Aktie", "7"},
                                  {"", "2"}}));
}

TEST(CompanyInfo, ShareRowsOnlyUnderLawFourteenSetToOne) {
  // Only the value 1 shows holdings: with 0 or 2 the blank row, the Aktien heading and every share
  // row are dropped, even though Holzwerk still holds shares.
  for (const int32_t law : {0, 2}) {
    auto b = baseWorld();
    b.setLaw(14, law);
    Viewer v(b.take());
    EXPECT_EQ(cellsOf(views::companyInfo(v.ctx, 3)), (Cells{{"Firma ", "Holzwerk"},
                                                            {"Konventionalstrafen ", "2"},
                                                            {"Gewinn ", "-1'500"},
                                                            {"Vermoegen ", "1'234'567"},
                                                            {"Eigenkapital ", "80'000"},
                                                            {"Dividende ", "4"}}))
        << law;
  }
}

TEST(CompanyInfo, MissingCompanyGivesAnEmptyView) {
  Viewer v(baseWorld().take());
  // An unknown company gives no columns, texts or rows, not a half-filled window.
  const View info = views::companyInfo(v.ctx, 404);
  EXPECT_TRUE(info.rows.empty());
  EXPECT_TRUE(info.texts.empty());
  EXPECT_TRUE(info.columns.empty());
}

// ---- machine window

TEST(MachineInfo, AllRowsWithRepairAndGreyedGoods) {
  auto b = baseWorld();
  // Machine 17, owned by Holzwerk, of kind 4, which the window names Papiermühle.
  auto& m = b.addMachine(17, kHolzwerk, 4);
  m.price() = 20000;
  m.age() = 6;
  m.value() = 15000;
  m.productionCost() = 1200;
  m.productionQuantity() = 5000;
  // Condition 93 means 7 points of impairment, so repairCost(93, 20000) = 20000 × 7 × 1.05 =
  // 147'000 appears as a row.
  m.condition() = 93;
  // Bit n stands for goods n + 1, so bits 2 and 8 list Rohholz and Cellulose under the raw goods
  // heading.
  m.rawGoods() = (1 << 2) | (1 << 8);        // goods 3 and 9
  // The goods named in inputGoods, here Cellulose, is the row drawn in grey; Rohholz keeps no
  // colour.
  m.inputGoods() = 1 << 8;                   // takes goods 9 now
  m.finishedGoods() = (1 << 9) | (1 << 10);  // goods 10; bit 10 is no goods of the window
  m.efficiency() = 2;
  // Workers needed come out as 3 − 150 / 100 = 2.
  m.automation() = 150;
  m.rationalisation() = 3;
  Viewer v(b.take());
  const View info = views::machineInfo(v.ctx, 17);
  EXPECT_EQ(info.texts, (std::vector<std::string>{"Infos zu Maschine 'Papiermühle - 17'"}));
  EXPECT_EQ(cellsOf(info), (Cells{{"Firma ", "Firma 'Holzwerk' "},
                                  {"Art", "Papiermühle"},
                                  {"Kaufpreis", "20'000"},
                                  {"Alter", "6"},
                                  {"ZeitWert", "15'000"},
                                  {"Produktionskosten", "1'200"},
                                  {"ProduktionsMenge", "5'000"},
                                  {"Funktionseinschränkung: 7"},
                                  {"Reparaturkosten: 147'000"},
                                  {"Mögliche Rohwaren"},
                                  {"", "Rohholz"},
                                  {"", "Cellulose"},
                                  {"Mögliche Fertigwaren"},
                                  {"", "Papier"},
                                  {"Status", "93%"},
                                  {"Effizienz", "2"},
                                  {"benötigte Arbeiter", "2"},
                                  {"Rationalisierung", "3"}}));
  // Row 10 is the first raw goods row, after the eight fixed rows, the repair row and the heading;
  // it carries the goods icon.
  EXPECT_EQ(info.rows[10].icon, "goods-3");
  EXPECT_EQ(info.rows[10].colour, std::nullopt);
  EXPECT_EQ(info.rows[11].colour, views::kGrey);
  EXPECT_EQ(info.rows[13].colour, std::nullopt);
}

TEST(MachineInfo, FullConditionNoGoodsAndOddKind) {
  auto b = baseWorld();
  // With nothing to repair the repair row is left out, and with no goods rows only 14 rows remain.
  b.addMachine(18, {77, 1}, 42);  // condition 100, no goods, kind and owner unknown
  Viewer v(b.take());
  const View info = views::machineInfo(v.ctx, 18);
  EXPECT_EQ(info.texts, (std::vector<std::string>{"Infos zu Maschine ' - 18'"}));
  const Cells rows = cellsOf(info);
  ASSERT_EQ(rows.size(), 14u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"Firma ", "Firma '' "}));
  EXPECT_EQ(rows[1], (std::vector<std::string>{"Art", ""}));
  EXPECT_EQ(rows[7], (std::vector<std::string>{"Funktionseinschränkung: 0"}));
  EXPECT_EQ(rows[8], (std::vector<std::string>{"Mögliche Rohwaren"}));
  EXPECT_EQ(rows[9], (std::vector<std::string>{"Mögliche Fertigwaren"}));
  EXPECT_EQ(rows[10], (std::vector<std::string>{"Status", "100%"}));
  EXPECT_EQ(rows[12], (std::vector<std::string>{"benötigte Arbeiter", "3"}));
  EXPECT_TRUE(views::machineInfo(v.ctx, 404).rows.empty());
}

// The count is 3 − automation / 100 with integer division truncating toward zero: −150 / 100 is
// −1, giving 4, and 1000 gives −7, since nothing clamps it.
TEST(MachineInfo, WorkersNeededTruncateTowardZero) {
  const std::vector<std::pair<int32_t, std::string>> cases = {{0, "3"},   {99, "3"},   {150, "2"},
                                                              {399, "0"}, {-150, "4"}, {1000, "-7"}};
  for (const auto& [automation, needed] : cases) {
    auto b = baseWorld();
    b.addMachine(19, kHolzwerk, 0).automation() = automation;
    Viewer v(b.take());
    const Cells rows = cellsOf(views::machineInfo(v.ctx, 19));
    // The workers row is second to last, just before Rationalisierung.
    EXPECT_EQ(rows[rows.size() - 2], (std::vector<std::string>{"benötigte Arbeiter", needed})) << automation;
  }
}

TEST(MachineInfo, RepairCostRoundsExactly) {
  struct Case {
    int32_t condition;
    int32_t price;
    int64_t cost;
  };
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  // Every case follows price × (100 − condition) × 105 / 100, rounded half away from zero: (90,
  // 1000) gives 1000 × 10 × 1.05 = 10'500. With condition kMin the impairment is 2'147'483'748, so
  // the result needs exact 64-bit arithmetic.
  for (const Case& c : {Case{90, 1000, 10500}, Case{99, 10, 11},  // 10.5 rounds up
                        Case{99, 9, 9},                           // 9.45
                        Case{99, -10, -11},                       // halves away from zero
                        Case{50, 7, 368},                         // 367.5
                        Case{0, kMax, 225485782935},
                        // 4842270542579682403.8: beyond what a double holds exactly
                        Case{kMin, kMax, 4842270542579682404}}) {
    EXPECT_EQ(views::repairCost(c.condition, c.price), c.cost) << c.condition << " " << c.price;
  }
}

}  // namespace
