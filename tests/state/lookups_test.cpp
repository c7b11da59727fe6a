/*
 * Checks lookups over a `GameState`. They find records by id or name, name and encode participants
 * by id and kind, and index fixed tables within bounds. They also add holdings, loans and debts,
 * take machine-kind figures from bit masks and split semicolon fields. `world()` gives id 4 to a
 * player, two companies and a bank. Each lookup must therefore search only the list of the kind it
 * is asked for and take the first match there.
 */
#include "state/lookups.hpp"

#include <gtest/gtest.h>

using namespace ovrel::state;

namespace {

// A small world in which ids repeat across kinds and some keys repeat within a list.
GameState world() {
  // Two companies share id 4, so `findCompany` must return the first one listed. A stock has id 0,
  // which means none.
  GameState s;
  Player p;
  p.name = "Anna";
  p.id() = 4;
  // A holding names its stock by key. With stock 7 named "Holz AG", `sharesHeld` for this player
  // and stock 7 is expected to be 250, the third value.
  p.shareHoldings.push_back({"Holz AG", {1, 1, 250}});
  p.fundHoldings.push_back({"Waldfonds", {3, 0, 12}});
  s.players.push_back(p);
  Company c;
  c.name = "Holz AG";
  c.id() = 4;
  c.stockId() = 7;
  c.controllerId() = 4;
  c.controllerKind() = 0;
  s.companies.push_back(c);
  c.name = "Zweite mit Id 4";
  s.companies.push_back(c);
  Bank b;
  b.name = "Sparkasse";
  b.id() = 4;
  b.stockId() = 8;
  b.controllerId() = 9;
  b.controllerKind() = 1;
  b.shareHoldings.push_back({"Holz AG", {1, 1, 30}});
  s.banks.push_back(b);
  Stock st;
  st.name = "Phantom";  // id 0 means "none" and must never be found
  s.stocks.push_back(st);
  st.name = "Holz AG";
  st.id() = 7;
  st.price() = 120;
  s.stocks.push_back(st);
  Fund f;
  f.name = "Waldfonds";
  f.id() = 3;
  f.unitPrice() = 55;
  s.funds.push_back(f);
  // Worker numbers index the list directly: entry 2 is named, and entry 1 is left empty.
  s.workers.resize(3);
  s.workers[2].name = "Bert";
  return s;
}

}  // namespace

TEST(Lookups, FirstMatchAndKeysPerKind) {
  const GameState s = world();
  ASSERT_NE(findCompany(s, 4), nullptr);
  EXPECT_EQ(findCompany(s, 4)->name, "Holz AG");
  EXPECT_EQ(findCompany(s, 5), nullptr);
  EXPECT_EQ(findStock(s, 0), nullptr);
  EXPECT_EQ(findStock(s, 7)->name, "Holz AG");
  EXPECT_EQ(findStockByName(s, "Phantom")->id(), 0);
  // Name search is case-sensitive.
  EXPECT_EQ(findStockByName(s, "holz ag"), nullptr);
  EXPECT_EQ(findFund(s, 0), nullptr);

  // Kinds 0 to 3 are player, company, bank and worker, and each result ends with a space. An
  // unknown id keeps the label with empty quotes. A kind outside 0 to 3 gives empty text.
  EXPECT_EQ(participantName(s, 4, 0), "Spieler 'Anna' ");
  EXPECT_EQ(participantName(s, 4, 1), "Firma 'Holz AG' ");
  EXPECT_EQ(participantName(s, 4, 2), "Bank 'Sparkasse' ");
  EXPECT_EQ(participantName(s, 2, 3), "Arbeiter 'Bert' ");  // by worker number, not by search
  EXPECT_EQ(participantName(s, 99, 1), "Firma '' ");
  EXPECT_EQ(participantName(s, 3, 3), "Arbeiter '' ");
  EXPECT_EQ(participantName(s, 4, 4), "");
  EXPECT_EQ(participantName(s, 4, -1), "");
}

TEST(Lookups, TablesAreIndexedWithinBounds) {
  const GameState s = world();
  // A default state holds forests numbered 0 to 137. Number 138 and negative numbers give null.
  EXPECT_EQ(forest(s, 0), &s.forests[0]);
  EXPECT_EQ(forest(s, 137), &s.forests[137]);
  EXPECT_EQ(forest(s, 138), nullptr);
  EXPECT_EQ(forest(s, -1), nullptr);
  // Worker 0 gives null even though entry 0 exists, because it is the empty entry.
  EXPECT_EQ(worker(s, 0), nullptr);
  EXPECT_EQ(worker(s, 2), &s.workers[2]);
  EXPECT_EQ(worker(s, 3), nullptr);
  EXPECT_EQ(worker(s, INT32_MIN), nullptr);
}

TEST(Lookups, CodesStocksAndHoldings) {
  const GameState s = world();
  // Trace from `world()`: the bank with id 4 has controller 9 of kind 1, giving 9 + 65536. The
  // player and the company both give 4. An unknown bank or any worker gives 0.
  EXPECT_EQ(participantCode(s, 0, 4), 4);
  EXPECT_EQ(participantCode(s, 1, 4), 4);
  EXPECT_EQ(participantCode(s, 2, 4), 9 + 65536);
  EXPECT_EQ(participantCode(s, 2, 5), 0);
  EXPECT_EQ(participantCode(s, 3, 2), 0);
  // Companies and banks have their own stock ids (7 and 8), while a player has none and gives 0.
  EXPECT_EQ(stockIdOf(s, 1, 4), 7);
  EXPECT_EQ(stockIdOf(s, 2, 4), 8);
  EXPECT_EQ(stockIdOf(s, 0, 4), 0);

  EXPECT_EQ(sharesHeld(s, 4, 0, 7), 250);
  EXPECT_EQ(sharesHeld(s, 4, 2, 7), 30);
  EXPECT_EQ(sharesHeld(s, 4, 1, 7), 0);   // the company holds nothing
  EXPECT_EQ(sharesHeld(s, 4, 0, 0), 0);   // the id-0 stock is never found
  EXPECT_EQ(sharesHeld(s, 5, 0, 7), 0);   // no such holder
  EXPECT_EQ(fundUnitsHeld(s, 4, 0, 3), 12);
  EXPECT_EQ(fundUnitsHeld(s, 4, 3, 3), 0);  // workers hold nothing

  // For kind 1 the value is the stock's price (120), and for kind 2 the fund's unit price (55). Id
  // 0 and the unknown kind 5 give 0.
  EXPECT_EQ(itemValue(s, 1, 7), 120);
  EXPECT_EQ(itemValue(s, 2, 3), 55);
  EXPECT_EQ(itemValue(s, 1, 0), 0);
  EXPECT_EQ(itemValue(s, 5, 7), 0);
}

// Totals are 64-bit. Three loans of `INT32_MAX` each add up to 3 × 2147483647, which does not fit
// in 32 bits.
TEST(Lookups, SumsOverManyRecordsDoNotOverflow) {
  GameState s;
  Loan l;
  l.borrowerId() = 4;
  l.borrowerKind() = 1;
  l.amount() = INT32_MAX;
  l.interestDue() = INT32_MAX;
  for (int i = 0; i < 3; ++i) s.loans.push_back(l);
  // Same borrower id, but kind 2 is a bank, so this loan is left out of the company's sums.
  l.borrowerKind() = 2;  // the bank with the same id is someone else
  s.loans.push_back(l);
  l.id() = 6;
  s.bonds.push_back(l);
  // The bond and this last loan both get id 6. For item kinds 3 and 4, `itemValue` is expected to
  // be amount plus interest due: 2 × `INT32_MAX` without wrapping.
  s.loans.back().id() = 6;
  DebtCollection d;
  d.debtorId() = 4;
  d.debtorKind() = 1;
  d.debt() = INT32_MAX;
  s.debtCollections = {d, d};
  const int64_t max = INT32_MAX;
  EXPECT_EQ(loanSum(s, 4, 1), 3 * max);
  EXPECT_EQ(loanInterestSum(s, 4, 1), 3 * max);
  EXPECT_EQ(loanSum(s, 4, 0), 0);
  EXPECT_EQ(debtCollectionSum(s, 4, 1), 2 * max);
  EXPECT_EQ(itemValue(s, 3, 6), 2 * max);
  EXPECT_EQ(itemValue(s, 4, 6), 2 * max);
}

TEST(Lookups, BitIndexAndMachineKindFigures) {
  // The result is the 1-based position of the lowest set bit among bits 1 to 11. For example 6
  // (binary 110) gives 2, -1 gives 1, and 2048 or `INT32_MIN`, with no such bit set, give 0.
  const std::pair<int32_t, int> bits[] = {{0, 0}, {1, 1}, {4, 3}, {6, 2}, {1024, 11}, {2048, 0}, {-1, 1}, {INT32_MIN, 0}};
  for (const auto& [mask, index] : bits) EXPECT_EQ(bitIndex(mask), index) << mask;

  struct Figures {
    int32_t bit, crew, base;
  };
  // Figures exist only for the single bits 1 to 1024. Zero, the mixed mask 3 and 2048 fall back to
  // a crew of 1 and a base of 1.
  const Figures figures[] = {{1, 3, 3000},   {2, 3, 3500},  {4, 2, 2000},   {8, 2, 2000},
                             {16, 3, 4500},  {32, 2, 2000}, {64, 2, 2500},  {128, 3, 4000},
                             {256, 2, 3000}, {512, 4, 6000}, {1024, 4, 4000}, {0, 1, 1},
                             {3, 1, 1},      {2048, 1, 1}};
  for (const Figures& f : figures) {
    EXPECT_EQ(crewSize(f.bit), f.crew) << f.bit;
    EXPECT_EQ(baseFigure(f.bit), f.base) << f.bit;
  }
}

TEST(Lookups, SplitFieldsKeepsEmptyFields) {
  using V = std::vector<std::string>;
  // Every ';' ends a field. Empty and trailing fields are kept and spaces are not trimmed, and
  // empty input still gives one empty field.
  EXPECT_EQ(splitFields("Pr;A;"), (V{"Pr", "A", ""}));
  EXPECT_EQ(splitFields(""), (V{""}));
  EXPECT_EQ(splitFields(";;"), (V{"", "", ""}));
  EXPECT_EQ(splitFields("Fi;KA; 0;10'000"), (V{"Fi", "KA", " 0", "10'000"}));
}
