/*
 * Shared helpers that read the game state for the command dialogs. cashOf and ownerName find a
 * participant by kind through StateIndex. issuerOf, unsoldNewShares and issuePrice answer
 * questions about a stock: its issuing company or bank, its unplaced shares and its issue price. A
 * missing record or unknown kind gives 0, "" or {0, 0}.
 */
#include "turn/command_dialog.hpp"

#include <algorithm>

namespace ovrel::turn {

int64_t cashOf(const StateIndex& index, state::OwnerRef who) {
  switch (who.kind) {
    case 0:
      if (const auto* p = index.player(who.id)) return p->cash();
      return 0;
    case 1:
      if (const auto* c = index.company(who.id)) return c->cash();
      return 0;
    case 2:
      // A bank's equity stands in for cash here.
      if (const auto* b = index.bank(who.id)) return b->equity();
      return 0;
    default:
      return 0;
  }
}

std::string ownerName(const StateIndex& index, state::OwnerRef who) {
  switch (who.kind) {
    case 0:
      return std::string(index.playerName(who.id));
    case 1:
      return std::string(index.companyName(who.id));
    case 2:
      return std::string(index.bankName(who.id));
    default:
      return "";
  }
}

state::OwnerRef issuerOf(const state::GameState& state, int32_t stockId) {
  // Stock id 0 is answered with {0, 0} before any search.
  if (stockId == 0) return {};
  for (const auto& c : state.companies) {
    if (c.stockId() == stockId) return {c.id(), 1};
  }
  for (const auto& b : state.banks) {
    if (b.stockId() == stockId) return {b.id(), 2};
  }
  return {};
}

int64_t unsoldNewShares(const state::GameState& state, int32_t stockId) {
  const state::Stock* stock = nullptr;
  for (const auto& s : state.stocks) {
    // Id 0 never matches, so it yields 0 unplaced shares.
    if (s.id() == stockId && stockId != 0) {
      stock = &s;
      break;
    }
  }
  if (stock == nullptr) return 0;
  int64_t held = 0;
  const auto count = [&](const std::vector<state::Holding>& holdings) {
    // The first entry of a name counts, as for the holdings lookups.
    for (const auto& h : holdings) {
      // Each holder counts only its first holding under the stock's name. Example: 1000 issued,
      // players holding 300 and a company 200 give 500 unplaced. If the holdings exceed the issue,
      // the result is clamped to 0.
      if (h.key == stock->name) {
        held += h.values[state::kHeldCountIndex];
        return;
      }
    }
  };
  for (const auto& p : state.players) count(p.shareHoldings);
  for (const auto& c : state.companies) count(c.shareHoldings);
  for (const auto& b : state.banks) count(b.shareHoldings);
  return std::max<int64_t>(0, int64_t{stock->totalShares()} - held);
}

int64_t issuePrice(const state::Stock& stock) { return stock.nominalValue(); }

}  // namespace ovrel::turn
