#pragma once
// Sums the balance sheets and holdings lists share. Internal to the views library.
//
// Money figures are 32-bit in the records; products and sums are taken in 64 bits and saturate
// instead of wrapping, so that a file full of extreme values still gives a (wrong-looking but
// defined) figure rather than undefined behaviour.
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/saturating.hpp"
#include "state/game_state.hpp"
#include "views/view.hpp"

namespace ovrel::views::detail {

inline int64_t plus(int64_t a, int64_t b) { return platform::saturatingAdd(a, b); }
inline int64_t minus(int64_t a, int64_t b) { return platform::saturatingSub(a, b); }

// The count of the first entry per key of a holdings table: what sharesHeld / fundUnitsHeld read
// for a name, found in O(1). Keys point into the table, which must outlive the map.
using HeldCounts = std::unordered_map<std::string_view, int32_t>;
inline HeldCounts heldCounts(const std::vector<state::Holding>* table) {
  HeldCounts counts;
  if (table == nullptr) return counts;
  counts.reserve(table->size());
  for (const auto& h : *table) counts.emplace(h.key, h.values[state::kHeldCountIndex]);  // first wins
  return counts;
}

// Σ over all stocks of sharesHeld(holder, stock) × price: a stock's holding is the entry keyed by
// the name of the first stock with its id (id 0 names no stock), valued at the iterated stock's
// price. O(stocks + holdings).
int64_t sharesValue(const ViewContext& ctx, const std::vector<state::Holding>* holdings);
// Σ over all funds of fundUnitsHeld(holder, fund) × unitPrice, the same way.
int64_t fundsValue(const ViewContext& ctx, const std::vector<state::Holding>* holdings);

// The stock of a company (kind 1) or bank (kind 2) through the index; nullptr for other kinds or
// a missing issuer or stock.
const state::Stock* issuerStock(const ViewContext& ctx, int32_t issuerKind, int32_t issuerId);
// The plain name of a company (kind 1) or bank (kind 2); "" otherwise.
std::string_view issuerName(const ViewContext& ctx, int32_t issuerKind, int32_t issuerId);

}  // namespace ovrel::views::detail
