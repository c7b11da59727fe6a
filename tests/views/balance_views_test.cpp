/*
 * Tests the views that turn a game state into tables: the private and company balance sheets, the
 * company list, the warehouse, company loans and current accounts, and the profit and loss
 * statement. Each test builds a world with devkit::WorldBuilder, mostly starting from annasWorld.
 * It hands that world to a Viewer from the test support and calls one view function with the
 * Viewer's context. It then compares the rendered cells, texts, ids, icons and colours. Amounts
 * are strings with an apostrophe as thousands separator, so each expected figure is traced from
 * the builder's numbers.
 */
#include "views/balance_views.hpp"
#include "views/private_views.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devkit/state_writer.hpp"
#include "view_test_support.hpp"
#include "turn/state_index.hpp"

using namespace ovrel;
using views::View;

namespace {

using namespace views::testing;

// An OwnerRef is an id with a kind; in these tests kind 0 marks a player, 1 a company and 2 a
// bank, and the same id can occur under different kinds.
constexpr state::OwnerRef kAnna{4, 0};
constexpr state::OwnerRef kBert{5, 0};
constexpr state::OwnerRef kHolzwerk{3, 1};

// Anna (id 4) owns a bit of everything; the company Holzwerk (id 3) is hers.
devkit::WorldBuilder annasWorld() {
  // Anna's figures are cash 1'000, equity 800, 50 Holzwerk shares at 12, 10 fund units at 7,
  // savings 300 at bank 2, a loan of 500 and a debt of 40; the tests below derive their expected
  // totals from these.
  devkit::WorldBuilder b(3, "Anna");
  auto& anna = b.addPlayer("Anna", 4, 1000);
  anna.equity() = 800;
  b.addPlayer("Bert", 5, 0);
  b.addBank("Waldbank", 2, kBert);
  b.addCompany("Holzwerk", 3, kAnna, 5000);
  b.addStock("Holzwerk-Aktie", 30, 12, kHolzwerk).totalShares() = 1000;
  b.addFund("Mischfonds", 8, 7);
  b.holdShares(kAnna, "Holzwerk-Aktie", kHolzwerk, 50);
  b.holdFundUnits(kAnna, "Mischfonds", 8, 10);
  // The savings account is held at bank 2, the Waldbank, so the private sheet lists it under that
  // bank's name.
  b.addSavingsAccount(70, kAnna, 2, 300);
  b.addLoan("Baukredit", 61, kAnna, 2, 500);
  // The debt is a raw record: debtor id 4 with kind 0 makes it Anna's, and it shows as "Schulden
  // ges." on her passive side.
  state::DebtCollection debt;
  debt.debtorId() = 4;
  debt.debtorKind() = 0;
  debt.debt() = 40;
  b.world().debtCollections.push_back(debt);
  return b;
}

// ---- private balance sheet

TEST(PrivateBalance, ListsEveryHoldingAndPadsTheShorterSide) {
  Viewer v(annasWorld().take());
  const auto b = views::privateBalance(v.ctx);
  EXPECT_EQ(b.aktiva.columns, (std::vector<std::string>{"Aktiv", ""}));
  EXPECT_EQ(b.passiva.columns, (std::vector<std::string>{"Passiv", ""}));
  // Aktiva: 1'000 cash + 50 × 12 shares + 10 × 7 fund units + 300 savings = 1'970. The account
  // appears under its bank's name and again in the "Spareinlage ges." total, and is counted once.
  EXPECT_EQ(cellsOf(b.aktiva), (Cells{{"Kasse", "1'000"},
                                      {"Aktien ges.", "600"},
                                      {"Fonds", "70"},
                                      {"Waldbank", "300"},
                                      {"Spareinlage ges.", "300"},
                                      {"----------", "----------"},
                                      {"Aktiva ges.", "1'970"},
                                      {" "},
                                      {"----------", "----------"},
                                      {"Bilanzsumme", "1'970"}}));
  // Passiva 800 + 500 + 40 = 1'340, and the difference 1'970 − 1'340 = 630 is the "Gewinn". The "
  // " rows pad each side to the same length so the dashes and totals line up, with aktiva's blank
  // opposite Gewinn.
  EXPECT_EQ(cellsOf(b.passiva), (Cells{{"Eigenkapital", "800"},
                                       {"Baukredit", "500"},
                                       {"Kredite ges.", "500"},
                                       {"Schulden ges.", "40"},
                                       {" "},
                                       {"----------", "----------"},
                                       {"Passiva ges.", "1'340"},
                                       {"Gewinn", "630"},
                                       {"----------", "----------"},
                                       {"Bilanzsumme", "1'970"}}));
  // privateAktiva and privatePassiva must give the same rows as the two halves of privateBalance.
  EXPECT_EQ(cellsOf(views::privateAktiva(v.ctx)), cellsOf(b.aktiva));
  EXPECT_EQ(cellsOf(views::privatePassiva(v.ctx)), cellsOf(b.passiva));
}

// With nothing held, the fixed rows stay with 0, the per-bank and per-loan rows vanish, and a
// result of 0 is shown as "Gewinn" 0.
TEST(PrivateBalance, PlayerWithoutAnythingBalancesWithProfitZero) {
  devkit::WorldBuilder b;
  b.addPlayer("Anna", 4);
  Viewer v(b.take());
  const auto bal = views::privateBalance(v.ctx);
  EXPECT_EQ(cellsOf(bal.aktiva), (Cells{{"Kasse", "0"},
                                        {"Aktien ges.", "0"},
                                        {"Fonds", "0"},
                                        {"Spareinlage ges.", "0"},
                                        {"----------", "----------"},
                                        {"Aktiva ges.", "0"},
                                        {" "},
                                        {"----------", "----------"},
                                        {"Bilanzsumme", "0"}}));
  EXPECT_EQ(cellsOf(bal.passiva), (Cells{{"Eigenkapital", "0"},
                                         {"Kredite ges.", "0"},
                                         {"Schulden ges.", "0"},
                                         {" "},
                                         {"----------", "----------"},
                                         {"Passiva ges.", "0"},
                                         {"Gewinn", "0"},
                                         {"----------", "----------"},
                                         {"Bilanzsumme", "0"}}));
}

TEST(PrivateBalance, LossStandsOnTheAssetSideAndTheLargerTotalIsTheSum) {
  auto b = annasWorld();
  // players[0] is Anna, the first player added; equity 3'000 pushes the passive side above the
  // assets.
  b.world().players[0].equity() = 3000;
  // Loans of others and a company's savings account are not Anna's.
  b.addLoan("Fremd", 62, kBert, 2, 900);
  // {4, 1} is company 4, sharing Anna's id but not her kind, so its account is not hers.
  b.addSavingsAccount(71, {4, 1}, 2, 900);
  Viewer v(b.take());
  const auto bal = views::privateBalance(v.ctx);
  const Cells a = cellsOf(bal.aktiva);
  const Cells p = cellsOf(bal.passiva);
  // The padding keeps both sides equally long, so index size − 3 is the profit or loss row on
  // either side.
  ASSERT_EQ(a.size(), p.size());
  // Passiva 3000 + 500 + 40 = 3540 against aktiva 1970.
  EXPECT_EQ(a[a.size() - 3], (std::vector<std::string>{"Verlust", "1'570"}));
  EXPECT_EQ(p[p.size() - 3], (std::vector<std::string>{" "}));
  EXPECT_EQ(a.back(), (std::vector<std::string>{"Bilanzsumme", "3'540"}));
  EXPECT_EQ(p.back(), (std::vector<std::string>{"Bilanzsumme", "3'540"}));
  // Bert's loan of 900 is neither listed nor summed; only Baukredit is.
  EXPECT_EQ(p[1], (std::vector<std::string>{"Baukredit", "500"}));
  EXPECT_EQ(p[2], (std::vector<std::string>{"Kredite ges.", "500"}));
}

TEST(PrivateBalance, SharesCountTheFirstEntryPerStockAndSkipUnknownStocks) {
  auto b = annasWorld();
  b.holdShares(kAnna, "Holzwerk-Aktie", kHolzwerk, 999);  // a later entry of the same key is not read
  b.holdShares(kAnna, "Gibtsnicht", {77, 1}, 5);          // no such stock
  b.addStock("Nullaktie", 0, 1000, {0, 0});               // stock id 0 names no stock
  b.holdShares(kAnna, "Nullaktie", {0, 1}, 3);
  Viewer v(b.take());
  // "Aktien ges." stays 50 × 12 = 600, since none of the added entries adds value.
  EXPECT_EQ(cellsOf(views::privateAktiva(v.ctx))[1], (std::vector<std::string>{"Aktien ges.", "600"}));
}

TEST(PrivateBalance, NoViewingPlayerGivesColumnsOnly) {
  // The second argument 99 is a viewer id no player has; the sheets then keep their columns but
  // list nothing.
  Viewer v(annasWorld().take(), 99);
  const auto bal = views::privateBalance(v.ctx);
  EXPECT_TRUE(bal.aktiva.rows.empty());
  EXPECT_TRUE(bal.passiva.rows.empty());
  EXPECT_EQ(bal.aktiva.columns.size(), 2u);
}

// ---- company list

TEST(CompanyList, RowsFlagsPercentAndOwner) {
  auto b = annasWorld();
  b.addCompany("Sägerei", 6, kBert).flagW() = 1;
  b.addStock("Sägerei-Aktie", 60, 5, {6, 1});  // no shares issued
  b.holdShares(kAnna, "Sägerei-Aktie", {6, 1}, 3);
  auto& both = b.addCompany("Köhlerei", 7, {3, 1});
  both.flagS() = 1;
  both.flagW() = 1;
  b.addStock("Köhlerei-Aktie", 70, 2000, {7, 1}).totalShares() = 300;
  b.holdShares(kAnna, "Köhlerei-Aktie", {7, 1}, 100);
  b.addCompany("Ohne Aktie", 8, {2, 2}).flagS() = 2;  // stock missing, controller a bank
  b.addCompany("Niemandes", 9, {1, 7});               // no such controller kind
  Viewer v(b.take());
  const View list = views::companyList(v.ctx, views::CompanyFilter::All);
  EXPECT_EQ(list.columns, (std::vector<std::string>{"Name", "Aktien", "Kurs", "%", "Anteile", "Besitzer"}));
  // Percent is the viewer's shares over the issued shares, truncated: 50 of 1'000 gives 5 and 100
  // of 300 gives 33. With 0 issued the cell stays empty. Köhlerei has both flags but shows only
  // "(S)", and flagS 2 adds no suffix. A missing stock gives zeros, and a controller of kind 7
  // gives an empty owner.
  EXPECT_EQ(cellsOf(list), (Cells{{"Holzwerk", "1'000", "12", "5", "50", "Anna"},
                                  {"Sägerei (W)", "0", "5", "", "3", "Bert"},
                                  {"Köhlerei (S)", "300", "2'000", "33", "100", "Holzwerk"},
                                  {"Ohne Aktie", "0", "0", "", "0", "Waldbank"},
                                  {"Niemandes", "0", "0", "", "0", ""},
                                  {"Waldbank (Bank)", "0", "0", "", "0", "Bert"}}))
      << "the banks follow the companies";
  std::vector<int64_t> ids;
  for (const auto& r : list.rows) ids.push_back(r.id);
  // participantRowId encodes the bank's owner reference as its row id, apart from company ids;
  // participantOfRow turns it back, and a plain company id reads as that company.
  const int64_t bank = views::participantRowId(state::OwnerRef::of(state::OwnerKind::Bank, 2));
  EXPECT_EQ(ids, (std::vector<int64_t>{3, 6, 7, 8, 9, bank}));
  EXPECT_EQ(views::participantOfRow(bank), state::OwnerRef::of(state::OwnerKind::Bank, 2));
  EXPECT_EQ(views::participantOfRow(7), state::OwnerRef::of(state::OwnerKind::Company, 7));
  // The icon names the company by its id.
  EXPECT_EQ(list.rows[0].icon, "logo:company-3");

  // Only the company Anna controls herself; Köhlerei is controlled by her company, not by her.
  const View own = views::companyList(v.ctx, true);
  ASSERT_EQ(own.rows.size(), 1u);
  EXPECT_EQ(own.rows[0].id, 3);
}

TEST(CompanyList, CaptionsMapOntoFilters) {
  // Captions are matched exactly, including case, so "nur Eigene" is not recognised.
  EXPECT_EQ(views::companyFilterFromCaption("nur eigene"), views::CompanyFilter::OnlyOwn);
  EXPECT_EQ(views::companyFilterFromCaption("Alles"), views::CompanyFilter::All);
  EXPECT_EQ(views::companyFilterFromCaption("nur Eigene"), std::nullopt);
}

// ---- warehouse

TEST(Warehouse, ShowsStorableSlotsAndLoad) {
  auto b = annasWorld();
  auto& c = b.world().companies[0];
  c.warehouses() = 4;
  c.arrayA = {100, 7, 0, 0, 0, 0, 0, 0, 0, 33};
  b.world().valueC = (1 << 1) | (1 << 2) | (1 << 10);  // slots 0, 1 and 9
  // valueA 250 times the 4 warehouses gives the fixed cost 1'000 in the texts, and valueB appears
  // as the build cost 9'000.
  b.world().valueA = 250;
  b.world().valueB = 9000;
  Viewer v(b.take());
  const View w = views::warehouse(v.ctx, 3);
  EXPECT_EQ(w.columns, (std::vector<std::string>{"Besitzer", "Anz", "%"}));
  // Slot 9 would be goods number 11, which the game does not name.
  EXPECT_EQ(cellsOf(w), (Cells{{"Bäume", "100", "0.25"}, {"Rohholz", "7", "0.01"}, {"", "33", "0.08"}}));
  // The icon uses the goods number, slot + 2, while each row's id is the company id.
  EXPECT_EQ(w.rows[0].icon, "goods-2");
  EXPECT_EQ(w.rows[1].id, 3);
  EXPECT_EQ(w.texts, (std::vector<std::string>{"Lager: 4     (0.35% ausgelastet)", "Änderungen",
                                               "Lager (neu): ", "Kosten: fix: 1'000    Bau: 9'000", "0"}));
}

TEST(Warehouse, WithoutWarehousesOrControlShowsNoLoad) {
  auto b = annasWorld();
  b.world().companies[0].arrayA[0] = 50;
  // Every slot is storable and slot 0 holds 50, yet with no warehouse no row is listed.
  b.world().valueC = ~0;
  b.world().valueB = 9000;
  b.addCompany("Sägerei", 6, kBert).warehouses() = 3;
  Viewer v(b.take());
  const View none = views::warehouse(v.ctx, 3);
  EXPECT_TRUE(none.rows.empty());
  EXPECT_EQ(none.texts, (std::vector<std::string>{"Lager: 0     (kein Lager)", "Änderungen",
                                                  "Lager (neu): ", "Kosten: fix: 0    Bau: 9'000", "0"}));
  // Company 6 has warehouses but is controlled by Bert, and company 42 does not exist; both give
  // the captions without figures.
  for (const int32_t other : {6, 42}) {  // Bert's company, a missing company
    const View w = views::warehouse(v.ctx, other);
    EXPECT_TRUE(w.rows.empty()) << other;
    EXPECT_EQ(w.texts, (std::vector<std::string>{"Lager: ", "Änderungen", "Lager (neu): ", "Kosten: fix: ", "0"}))
        << "nobody's storage: the captions only, " << other;
  }
}

// ---- company balance sheet

// Holzwerk with one item in every balance position.
state::GameState holzwerkWorld(int32_t profit) {
  auto b = annasWorld();
  auto& c = b.world().companies[0];
  c.equity() = 20000;
  // The parameter sets only the company's profit, so the tests below switch between profit and
  // loss on otherwise equal balances.
  c.profit() = profit;
  c.dividend() = 3;
  c.warehouses() = 2;
  c.arrayA[0] = 10;
  c.arrayA[2] = 4;
  auto& s = b.world().stocks[0];
  // 100 initial shares at nominal value 10 make the 1'000 of "Initialaktien".
  s.initialShares() = 100;
  s.nominalValue() = 10;
  b.holdShares(kHolzwerk, "Holzwerk-Aktie", kHolzwerk, 20);  // 20 × 12
  b.holdFundUnits(kHolzwerk, "Mischfonds", 8, 100);          // 100 × 7
  b.addLoan("Maschinenkredit", 63, kHolzwerk, 2, 4000).interestDue() = 120;
  b.addLoan("Lagerkredit", 64, kHolzwerk, 2, 1000).interestDue() = 30;
  b.addSavingsAccount(72, kHolzwerk, 2, 600);
  b.addMachine(900, kHolzwerk, 0).value() = 3000;
  b.addMachine(901, {3, 0}, 0).value() = 77777;  // player 3, not the company
  b.addComputer(950, kHolzwerk, 400);
  // valueB 1'500 per warehouse times 2 warehouses gives "Immobilien" 3'000.
  b.world().valueB = 1500;
  b.setForest(2, kHolzwerk, 100).value() = 2500;
  state::LoggingRight right;
  // Holder id 3 with kind 1 makes the logging right Holzwerk's, worth 350.
  right.holderId() = 3;
  right.holderKind() = 1;
  right.value() = 350;
  b.world().loggingRights.push_back(right);
  state::GoodsMarket market;
  // Market prices for slots 0 and 2: 10 × 20 + 4 × 50 = 400 "Waren".
  market.values[0] = 20;
  market.values[2] = 50;
  b.world().goodsMarket.push_back(market);
  state::DebtCollection debt;
  debt.debtorId() = 3;
  debt.debtorKind() = 1;
  debt.debt() = 90;
  b.world().debtCollections.push_back(debt);
  return b.take();
}

TEST(CompanyBalance, RowsKeyFiguresAndProfit) {
  Viewer v(holzwerkWorld(250));
  const View bal = views::companyBalance(v.ctx, 3);
  EXPECT_EQ(bal.columns, (std::vector<std::string>{"Aktiva", "", "", "Passiva", ""}));
  // The share count is the stock's totalShares, and the market value is 1'000 × price 12 = 12'000.
  EXPECT_EQ(bal.texts,
            (std::vector<std::string>{"Anz. Aktien: 1'000", "Dividende / Aktie: 3", "Börsenwert: 12'000"}));
  // Aktiva 5000 + 240 + 700 + 600 + 1000 + 3000 + 400 + 3000 + 2500 + 350 + 400 = 17190;
  // passiva 20000 + 5000 + 150 + 90 + 250 = 25490.
  EXPECT_EQ(cellsOf(bal), (Cells{{"Kasse", "5'000", "", "Eigenkapital", "20'000"},
                                 {"Aktien", "240"},
                                 {"Fonds", "700", "", "Kredite", "5'000"},
                                 {"Spareinlagen", "600", "", "Kreditzinsen", "150"},
                                 {"Initialaktien", "1'000", "", "Schulden", "90"},
                                 {"Maschinen", "3'000"},
                                 {"Computer", "400"},
                                 {"Immobilien", "3'000"},
                                 {"Wald", "2'500"},
                                 {"Aholzungsrechte", "350"},
                                 {"Waren", "400"},
                                 {"----------", "", "", "----------"},
                                 {"", "", "", "Gewinn", "250"},
                                 {"----------", "", "", "----------"},
                                 {"Bilanzsumme", "17'190", "", "Bilanzsumme", "25'490"}}));
}

TEST(CompanyBalance, ZeroOrNegativeProfitIsALossOnTheAssetSide) {
  struct Case {
    int32_t profit;
    std::string shown;
    std::string aktiva;
  };
  // With profit 0 or below no Gewinn is booked, so passiva drop to 25'490 − 250 = 25'240. The loss
  // is shown unsigned on the asset side and added there: 17'190 + 810 = 18'000. Profit 0 still
  // yields a Verlust row of 0, unlike the private sheet, which shows Gewinn 0.
  for (const Case& c : {Case{0, "0", "17'190"}, Case{-810, "810", "18'000"}}) {
    Viewer v(holzwerkWorld(c.profit));
    const Cells rows = cellsOf(views::companyBalance(v.ctx, 3));
    // The loss row takes the Gewinn row's place, so the row count stays at 15.
    ASSERT_EQ(rows.size(), 15u);
    EXPECT_EQ(rows[12], (std::vector<std::string>{"Verlust", c.shown})) << c.profit;
    EXPECT_EQ(rows[14], (std::vector<std::string>{"Bilanzsumme", c.aktiva, "", "Bilanzsumme", "25'240"}))
        << c.profit;
  }
}

TEST(CompanyBalance, MissingStockCountsAsZerosAndMissingCompanyGivesNothing) {
  auto w = holzwerkWorld(0);
  // With a stock id no stock has, the share count, market value and "Initialaktien" (rows[4]) fall
  // to 0, while the dividend comes from the company itself.
  w.companies[0].stockId() = 404;
  Viewer v(std::move(w));
  const View bal = views::companyBalance(v.ctx, 3);
  EXPECT_EQ(bal.texts, (std::vector<std::string>{"Anz. Aktien: 0", "Dividende / Aktie: 3", "Börsenwert: 0"}));
  EXPECT_EQ(bal.rows[4].cells[1], "0");
  // 404 as a company id matches no company, so there are neither rows nor texts.
  const View none = views::companyBalance(v.ctx, 404);
  EXPECT_TRUE(none.rows.empty());
  EXPECT_TRUE(none.texts.empty());
}

// ---- company loans and current accounts

TEST(CompanyLoansAndAccounts, RowsIdsAndDebitInBlue) {
  auto b = annasWorld();
  auto& loan = b.addLoan("Maschinenkredit", 63, kHolzwerk, 2, 4000);
  // interestRate counts hundredths of a percent: 45 shows as "4.50%".
  loan.interestRate() = 45;
  loan.termRounds() = 12;
  // "Fällig" is termRounds − elapsedRounds: 12 − 5 = 7.
  loan.elapsedRounds() = 5;
  b.addLoan("Annas", 64, {3, 0}, 2, 1);  // player 3's, not the company's
  auto& debit = b.addCurrentAccount(kHolzwerk, 2, -1);
  // rateB 25 and overdraftRate 120 show as "2.50/ 12.00".
  debit.rateB() = 25;
  debit.overdraftRate() = 120;
  b.addCurrentAccount(kHolzwerk, 9, 0);  // a bank that does not exist
  b.addCurrentAccount({3, 2}, 2, 5);     // bank 3's account
  Viewer v(b.take());

  const View loans = views::companyLoans(v.ctx, 3);
  EXPECT_EQ(loans.columns, (std::vector<std::string>{"Name", "Zins", "Summe", "Fällig"}));
  EXPECT_EQ(cellsOf(loans), (Cells{{"Maschinenkredit", "4.50%", "4'000", "7"}}));
  EXPECT_EQ(loans.rows[0].id, 63);

  const View accounts = views::companyAccounts(v.ctx, 3);
  EXPECT_EQ(accounts.columns, (std::vector<std::string>{"Bank", "Stand", "Zinsen"}));
  // Bank 9 has no record, so its name is empty and its rates 0.00; bank 3's account is left out
  // although its id matches the company's.
  EXPECT_EQ(cellsOf(accounts), (Cells{{"Waldbank", "-1", "2.50/ 12.00"}, {"", "0", "0.00/ 0.00"}}));
  // Only the negative balance is blue; a balance of 0 gets no colour.
  EXPECT_EQ(accounts.rows[0].colour, views::kBlue);
  EXPECT_EQ(accounts.rows[1].colour, std::nullopt);
  // An account row's id is its bank's id.
  EXPECT_EQ(accounts.rows[0].id, 2);
  EXPECT_EQ(accounts.rows[1].id, 9);
}

// ---- profit and loss

void addLine(state::GameState& w, state::OwnerRef owner, int32_t line, int32_t amount,
             std::string label = "") {
  // Appends one raw record for an owner, line number and amount; the label is what the detail view
  // lists for that line.
  state::ProfitLossLine l;
  l.ownerId() = owner.id;
  l.ownerKind() = owner.kind;
  l.lineNumber() = line;
  l.amount() = amount;
  l.label = std::move(label);
  w.profitLossLines.push_back(l);
}

state::GameState profitWorld() {
  auto w = annasWorld().take();
  addLine(w, kHolzwerk, 1, 1000, "Verkauf Bretter");
  addLine(w, kHolzwerk, 1, 500, "Verkauf Papier");
  addLine(w, kHolzwerk, 5, 300, "Rohholz");
  addLine(w, kHolzwerk, 6, 999999, "gespeichert");  // subtotals are computed, not read
  addLine(w, kHolzwerk, 7, 200, "Löhne");
  addLine(w, kHolzwerk, 13, 50, "Zinsen");
  addLine(w, kHolzwerk, 18, 80, "Brand");
  addLine(w, kHolzwerk, 20, 100, "Gewinnsteuer");
  addLine(w, kHolzwerk, 23, 7, "ausserhalb");
  addLine(w, {3, 0}, 1, 40000, "Spieler 3");  // same id, other kind
  return w;
}

TEST(ProfitAndLoss, SumsLinesAndRecomputesSubtotals) {
  Viewer v(profitWorld());
  // The arguments 3 and 1 are the owner's id and kind.
  const View pl = views::profitAndLoss(v.ctx, 3, 1);
  EXPECT_EQ(pl.columns, (std::vector<std::string>{"Rechnungspunkt", "Betrag"}));
  EXPECT_EQ(pl.texts, (std::vector<std::string>{"Gewinn- und Verlustrechnung"}));
  // One row for each line from 1 to 22, so row i − 1 holds line i.
  ASSERT_EQ(pl.rows.size(), 22u);
  // 6 = 1500 − 300; 10 = 1200 − 200; 16 = 1000 + 50; 19 = 1050 − 80; 22 = 970 − 100.
  const std::vector<std::pair<int, std::string>> expected = {{1, "1'500"},  {5, "300"}, {6, "1'200"},
                                                             {10, "1'000"}, {13, "50"}, {16, "1'050"},
                                                             {19, "970"},   {22, "870"}};
  for (const auto& [line, amount] : expected) {
    const auto& row = pl.rows[static_cast<size_t>(line - 1)];
    EXPECT_EQ(row.cells[1], amount) << line;
  }
  EXPECT_EQ(pl.rows[5].cells[0], "Rohergebniss");
  EXPECT_EQ(pl.rows[21].cells[0], "Saldo");
  // A line without records still appears, with 0.
  EXPECT_EQ(pl.rows[1].cells, (std::vector<std::string>{"Bestandsveränderung", "0"}));
  for (const auto& row : pl.rows) {
    // Emphasis marks exactly the subtotals, each name comes from kProfitLossLineNames by line
    // number, and row ids are line numbers.
    EXPECT_EQ(row.emphasis, views::isProfitLossSubtotal(static_cast<int>(row.id))) << row.id;
    EXPECT_EQ(row.cells[0], views::kProfitLossLineNames[static_cast<size_t>(row.id)]);
  }
  EXPECT_EQ(pl.rows[21].id, 22);
}

TEST(ProfitAndLoss, DetailListsRecordsOrTheTermsOfASubtotal) {
  Viewer v(profitWorld());
  // For an ordinary line the detail lists its records with their labels.
  EXPECT_EQ(cellsOf(views::profitAndLossDetail(v.ctx, 3, 1, 1)),
            (Cells{{"Verkauf Bretter", "1'000"}, {"Verkauf Papier", "500"}}));
  // For a subtotal it lists the lines it is built from, with deducted ones negative: 1'500 + 0 + 0
  // + 0 − 300 = 1'200.
  const View sub = views::profitAndLossDetail(v.ctx, 3, 1, 6);
  EXPECT_EQ(sub.columns, (std::vector<std::string>{"Art", "Betrag"}));
  EXPECT_EQ(cellsOf(sub), (Cells{{"Umsatzerlös", "1'500"},
                                 {"Bestandsveränderung", "0"},
                                 {"Aktiv. Eigenleist.", "0"},
                                 {"sonst. betr. Erträge", "0"},
                                 {"Materialaufwand", "-300"}}));
  EXPECT_EQ(sub.rows[4].id, 5);
  EXPECT_EQ(cellsOf(views::profitAndLossDetail(v.ctx, 3, 1, 22)),
            (Cells{{"ausserord. Ergebnis", "970"}, {"Steuern Gewinn", "-100"}, {"sonst. Steuern", "0"}}));
  // Line numbers outside 1 to 22 give no rows.
  for (const int line : {0, 23, -1})
    EXPECT_TRUE(views::profitAndLossDetail(v.ctx, 3, 1, line).rows.empty()) << line;
}

}  // namespace
