/*
 * Checks a viewing player's private lists (shares, funds, current accounts, savings, loans and the
 * companies the player acts for) and a company's savings, shares, funds and group tabs. Every test
 * builds the same world with world(), hands it to a Viewer and passes its context to the view
 * functions. cellsOf, idsOf and iconsOf reduce a View to plain vectors for comparison. The
 * expected cells follow from the counts and prices set in world(), so changing one there changes
 * the expectations below.
 */
#include "views/private_views.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "devkit/state_writer.hpp"
#include "view_test_support.hpp"
#include "turn/state_index.hpp"

using namespace ovrel;
using views::View;

namespace {

using namespace views::testing;

// An OwnerRef pairs a code with a kind. Kinds 0, 1 and 2 appear in the rows as player, company and
// bank logos, so {4, 0} and {4, 1} are different owners.
constexpr state::OwnerRef kAnna{4, 0};
constexpr state::OwnerRef kBert{5, 0};
constexpr state::OwnerRef kHolzwerk{3, 1};

// Anna (4) holds shares of a company and a bank, funds, accounts and loans; her company Holzwerk (3)
// holds shares of three companies.
state::GameState world() {
  devkit::WorldBuilder b(2, "Anna");
  b.addPlayer("Anna", 4, 1000);
  b.addPlayer("Bert", 5);
  b.addPlayer("Carla", 6);  // owns nothing and controls nothing
  b.addBank("Waldbank", 2, kBert);
  b.addCompany("Holzwerk", 3, kAnna);
  b.addCompany("Sägerei", 6, kHolzwerk);
  b.addCompany("Köhlerei", 7, kBert).bankruptcy() = 1;
  b.addCompany("Papierfabrik", 8, kBert);
  b.addCompany("Annas Zweite", 9, kAnna);
  b.addCompany("Fremd kontrolliert", 10, {4, 1});  // code 4 + 65536: not Anna
  // Shares are valued at this price. Anna's 50 Holzwerk shares at 12 show as 600, and her 1'200
  // Waldbank shares at 250 show as 300'000.
  b.addStock("Holzwerk-Aktie", 30, 12, kHolzwerk).totalShares() = 1000;
  b.addStock("Waldbank-Aktie", 20, 250, {2, 2});
  // Issued totals feed the group percentages: 300 of 400 Sägerei shares give 75, and 1 of 3
  // Köhlerei shares give 33.
  b.addStock("Sägerei-Aktie", 60, 5, {6, 1}).totalShares() = 400;
  b.addStock("Köhlerei-Aktie", 70, 9, {7, 1}).totalShares() = 3;
  b.addStock("Papier-Aktie", 80, 1, {8, 1});  // no shares issued
  // Units of this fund are worth 7 each, so 10 units show as 70 and Holzwerk's 2'000 units as
  // 14'000.
  b.addFund("Mischfonds", 8, 7);
  b.holdShares(kAnna, "Holzwerk-Aktie", kHolzwerk, 50);
  b.holdShares(kAnna, "Waldbank-Aktie", {2, 2}, 1200);
  // Holdings whose issuer or fund is absent still get a row with their count, but the name and
  // value cells are empty.
  b.holdShares(kAnna, "Verschollen", {44, 1}, 5);  // issuer missing
  b.holdFundUnits(kAnna, "Mischfonds", 8, 10);
  b.holdFundUnits(kAnna, "Alt", 99, 3);  // fund missing
  b.holdShares(kHolzwerk, "Sägerei-Aktie", {6, 1}, 300);
  b.holdShares(kHolzwerk, "Waldbank-Aktie", {2, 2}, 4);
  b.holdShares(kHolzwerk, "Köhlerei-Aktie", {7, 1}, 1);
  b.holdShares(kHolzwerk, "Papier-Aktie", {8, 1}, 2);
  b.holdShares(kHolzwerk, "Weg", {55, 1}, 6);
  b.holdFundUnits(kHolzwerk, "Mischfonds", 8, 2000);
  auto& acc = b.addCurrentAccount(kAnna, 2, -1500);
  // The current account's rates read in tenths: 25 shows as 2.50, and the overdraft rate 120 shows
  // as 12.00 in brackets.
  acc.interestRate() = 25;
  acc.overdraftRate() = 120;
  acc.limit() = 5000;
  b.addCurrentAccount({4, 1}, 2, 7);  // company 4's, not Anna's
  // Savings rates read in hundredths: 175 shows as 1.75, and Holzwerk's 5 shows as 0.05.
  b.addSavingsAccount(71, kAnna, 2, 300).interestRate() = 175;
  b.addSavingsAccount(72, kHolzwerk, 2, 900).interestRate() = 5;
  b.addSavingsAccount(73, kHolzwerk, 12, 1);  // bank missing
  auto& loan = b.addLoan("Baukredit", 61, kAnna, 2, 20000);
  // The loan shows its rate as 4.50% and its total interest as the 900 due. Its remaining term is
  // 10 rounds less 3 elapsed, shown as 7.
  loan.interestRate() = 45;
  loan.interestDue() = 900;
  loan.termRounds() = 10;
  loan.elapsedRounds() = 3;
  b.addLoan("Holzwerks", 62, kHolzwerk, 2, 1);
  return b.take();
}

TEST(PrivateLists, RowsIdsAndIcons) {
  Viewer v(world());
  struct Case {
    const char* name;
    View view;
    std::vector<std::string> columns;
    Cells rows;
    std::vector<int64_t> ids;
    std::vector<std::string> icons;
  };
  // Row ids differ by list. Shares and funds are numbered by position from 1, accounts by their
  // bank, savings and loans by their own numbers, and acting companies by company id.
  const std::vector<Case> cases = {
      {"shares",
       views::privateShares(v.ctx),
       {"Aktien", "Anz", "Wert"},
       {{"Holzwerk", "50", "600"}, {"Waldbank", "1'200", "300'000"}, {"", "5", ""}},
       {1, 2, 3},
       {"logo:company-3", "logo:bank-2", "logo:company-44"}},
      {"funds",
       views::privateFunds(v.ctx),
       {"Fond", "Anz", "Wert"},
       {{"Mischfonds", "10", "70"}, {"", "3", ""}},
       {1, 2},
       {"", ""}},
      {"accounts",
       views::privateAccounts(v.ctx),
       {"Bank", "Summe", "Zins", "Limite"},
       {{"Waldbank", "-1'500", "2.50 (12.00)", "5'000"}},
       {2},
       {"logo:bank-2"}},
      {"savings",
       views::privateSavings(v.ctx),
       {"Bank", "Zins", "Summe"},
       {{"Waldbank", "1.75", "300"}},
       {71},
       {"logo:bank-2"}},
      {"loans",
       views::privateLoans(v.ctx),
       {"Kredit", "Zins", "Zinsen gesamt", "Laufzeit", "Belastung"},
       {{"Baukredit", "4.50%", "900", "7", "20'000"}},
       {61},
       {"logo:bank-2"}},
      {"acting companies",
       views::actingCompanies(v.ctx),
       {},
       {{"Holzwerk"}, {"Annas Zweite"}},
       {3, 9},
       {"logo:company-3", "logo:company-9"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.view.columns, c.columns) << c.name;
    EXPECT_EQ(cellsOf(c.view), c.rows) << c.name;
    EXPECT_EQ(idsOf(c.view), c.ids) << c.name;
    EXPECT_EQ(iconsOf(c.view), c.icons) << c.name;
  }
}

// The rows vanish but the columns stay, both for a player holding nothing and for a player number
// absent from the world.
TEST(PrivateLists, EmptyForAPlayerWithNothingOrNoPlayer) {
  for (const int32_t player : {6, 77}) {  // Carla, and a player that does not exist
    Viewer v(world(), player);
    for (const View& view :
         {views::privateShares(v.ctx), views::privateFunds(v.ctx), views::privateAccounts(v.ctx),
          views::privateSavings(v.ctx), views::privateLoans(v.ctx)}) {
      EXPECT_TRUE(view.rows.empty()) << player;
      EXPECT_FALSE(view.columns.empty()) << player;
    }
    EXPECT_TRUE(views::actingCompanies(v.ctx).rows.empty()) << player;
  }
}

TEST(CompanyTabLists, SavingsSharesFundsAndGroup) {
  Viewer v(world());
  // The account at the missing bank 12 keeps its number and sum, but its name is empty and its
  // rate shows 0.00.
  EXPECT_EQ(cellsOf(views::companySavings(v.ctx, 3)),
            (Cells{{"Waldbank", "0.05", "900"}, {"", "0.00", "1"}}));
  EXPECT_EQ(idsOf(views::companySavings(v.ctx, 3)), (std::vector<int64_t>{72, 73}));

  const View shares = views::companyShares(v.ctx, 3);
  EXPECT_EQ(shares.columns, (std::vector<std::string>{"Firma", "Anz", "Laufzeit", "Wert"}));
  // Each value is count times price: 300×5, 4×250, 1×9 and 2×1. The share of the missing issuer 55
  // keeps only its count.
  EXPECT_EQ(cellsOf(shares), (Cells{{"Sägerei", "300", "", "1'500"},
                                    {"Waldbank", "4", "", "1'000"},
                                    {"Köhlerei", "1", "", "9"},
                                    {"Papierfabrik", "2", "", "2"},
                                    {"", "6", "", ""}}));
  EXPECT_EQ(idsOf(shares), (std::vector<int64_t>{1, 2, 3, 4, 5}));

  const View funds = views::companyFunds(v.ctx, 3);
  EXPECT_EQ(funds.columns, (std::vector<std::string>{"Name", "Anz", "Laufzeit", "Wert"}));
  EXPECT_EQ(cellsOf(funds), (Cells{{"Mischfonds", "2'000", "", "14'000"}}));

  // Banks are no group members; a company without issued shares has no percentage.
  const View group = views::companyGroup(v.ctx, 3);
  EXPECT_EQ(group.columns, (std::vector<std::string>{"Firma", "%", "Status"}));
  // Sägerei at 75% shows as Tochterfirma, and Köhlerei's bankruptcy flag shows as
  // Konkursverfahren. Papierfabrik has no issued shares, so it gets no percentage, and the missing
  // company 55 keeps its id with empty cells.
  EXPECT_EQ(cellsOf(group), (Cells{{"Sägerei", "75", "Tochterfirma"},
                                   {"Köhlerei", "33", "Konkursverfahren"},
                                   {"Papierfabrik", "", "Beteiligung"},
                                   {"", "", ""}}));
  EXPECT_EQ(idsOf(group), (std::vector<int64_t>{6, 7, 8, 55}));
  EXPECT_EQ(group.rows[0].icon, "logo:company-6");
}

TEST(CompanyTabLists, MissingCompanyGivesColumnsOnly) {
  Viewer v(world());
  // companyGroup fits the std::function type directly; the other three are wrapped in lambdas with
  // the same signature.
  const std::vector<std::function<View(const views::ViewContext&, int32_t)>> builders = {
      [](const views::ViewContext& ctx, int32_t id) { return views::companySavings(ctx, id); },
      [](const views::ViewContext& ctx, int32_t id) { return views::companyShares(ctx, id); },
      [](const views::ViewContext& ctx, int32_t id) { return views::companyFunds(ctx, id); },
      views::companyGroup};
  for (const auto& build : builders) {
    // 404 names no company in this world.
    const View view = build(v.ctx, 404);
    EXPECT_TRUE(view.rows.empty());
    EXPECT_FALSE(view.columns.empty());
  }
}

}  // namespace
