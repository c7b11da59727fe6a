#pragma once
// A small world for the command dialog tests: a player with a company, another player's company, a
// bank, stocks with new shares still unplaced, a fund, goods, forests, logging rights and machines
// on offer, and credit offers.
#include <string>
#include <vector>

#include "devkit/state_writer.hpp"
#include "state/game_state.hpp"
#include "turn/command.hpp"
#include "turn/describe.hpp"

namespace ovrel::turn::testing {

inline constexpr int32_t kRound = 12;
inline constexpr int32_t kAnna = 5;
inline constexpr int32_t kHolz = 10;   // Anna's company
inline constexpr int32_t kFremd = 11;  // someone else's
inline constexpr int32_t kBank = 2;    // "Waldbank"
inline constexpr int32_t kHolzStock = 30;
inline constexpr int32_t kBankStock = 31;
inline constexpr int32_t kBoards = 1 << 3;  // goods mask of "Bretter" (goods slot 2)

inline state::GameState dialogWorld() {
  devkit::WorldBuilder b(kRound, "Anna");
  b.addPlayer("Öffentlich", 1, 5000000);
  b.addPlayer("Anna", kAnna, 12345);
  auto& holz = b.addCompany("Holz AG", kHolz, {kAnna, 0}, 5000);
  holz.arrayA = {0, 0, 350, 0, 40, 0, 0, 0, 0, 0};
  holz.profit() = 9000;
  b.addCompany("Fremd GmbH", kFremd, {1, 0}, 70).arrayA[2] = 50;
  auto& bank = b.addBank("Waldbank", kBank, {1, 0}, 900000);
  bank.savingsRate() = 25;
  b.addBank("Stadtbank", 3, {1, 0}, 800000).savingsRate() = 40;
  auto& hs = b.addStock("Holz Aktie", kHolzStock, 31, {kHolz, 1});
  hs.totalShares() = 1000;
  hs.nominalValue() = 12;
  auto& bs = b.addStock("Waldbank Aktie", kBankStock, 140, {kBank, 2});
  bs.totalShares() = 500;
  bs.nominalValue() = 100;
  b.holdShares({kAnna, 0}, "Holz Aktie", {kHolz, 1}, 600);
  b.holdShares({kFremd, 1}, "Holz Aktie", {kHolz, 1}, 100);  // 300 new shares not yet placed
  b.holdShares({1, 0}, "Waldbank Aktie", {kBank, 2}, 500);
  b.addFund("Waldfonds", 4, 120);
  b.holdFundUnits({kAnna, 0}, "Waldfonds", 4, 50);
  b.world().valueC = (1 << 2) | kBoards | (1 << 5);  // Rohholz, Bretter, Holzspaene
  b.world().goodsMarket.emplace_back().values = {40, 25, 60, 15, 8, 45, 70, 55, 80, 0};

  b.setForest(2, state::kPublicHand, 100, {10, 10, 10}).value() = 60000;
  b.setForest(3, {kHolz, 1}, 50, {5}).value() = 30000;
  auto& saw = b.addMachine(21, {kFremd, 1}, 0);
  saw.value() = 4000;
  auto& right = b.world().loggingRights.emplace_back();
  right.id() = 41;
  right.holderId() = kFremd;
  right.holderKind() = 1;
  right.forestNumber() = 2;
  right.trunks() = 1200;
  right.duration() = 3;
  right.value() = 900;
  const auto offer = [&](int32_t id, state::OwnerRef seller, state::ItemKind kind, int32_t item,
                         int32_t price) {
    auto& o = b.world().marketOffers.emplace_back();
    o.id() = id;
    o.sellerId() = seller.id;
    o.sellerKind() = seller.kind;
    o.itemKind() = static_cast<int32_t>(kind);
    o.itemId() = item;
    o.price() = price;
  };
  offer(51, state::kPublicHand, state::ItemKind::Forest, 2, 65000);
  offer(52, {kFremd, 1}, state::ItemKind::LoggingRights, 41, 950);
  offer(53, {kFremd, 1}, state::ItemKind::Machine, 21, 4200);

  const auto credit = [&](const char* name, int32_t id, int32_t max, int32_t rate, int32_t term,
                          int32_t rating) {
    auto& c = b.world().creditOffers.emplace_back();
    c.name = name;
    c.id() = id;
    c.bankId() = kBank;
    c.values[4] = max;
    c.values[5] = rating;
    c.interestRate() = rate;
    c.termRounds() = term;
  };
  credit("Kleinkredit", 61, 10000, 70, 20, 5000);
  credit("Großkredit", 62, 250000, 45, 40, 12500);
  b.setLaw(17, 100000).setLaw(18, 2000000);
  return b.take();
}

inline std::vector<std::string> linesOf(const std::vector<Command>& commands) {
  std::vector<std::string> out;
  for (const auto& c : commands) out.push_back(c.text);
  return out;
}

// Every line a dialog builds has a description: never an empty one, which the command list would
// show as an unknown command.
inline void expectDescribed(const state::GameState& s, const std::vector<Command>& commands) {
  for (const auto& c : commands) {
    const std::string d = DescribeCommand(s, c.text);
    EXPECT_FALSE(d.empty()) << c.text;
    EXPECT_EQ(d.find("unbekannt"), std::string::npos) << c.text;
  }
}

}  // namespace ovrel::turn::testing
