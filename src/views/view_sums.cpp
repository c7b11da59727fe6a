/*
 * Values a holder's shares and fund units, and finds a company's or bank's stock and plain name,
 * all through the StateIndex. Each sum builds the name-to-count map once, then walks every stock
 * or fund a single time, with saturating products and sums.
 */
#include "views/view_sums.hpp"

namespace ovrel::views::detail {

int64_t sharesValue(const ViewContext& ctx, const std::vector<state::Holding>* holdings) {
  const HeldCounts held = heldCounts(holdings);
  if (held.empty()) return 0;
  int64_t sum = 0;
  for (const state::Stock& s : ctx.state().stocks) {
    // The holding is keyed by the first stock with this id, so a repeated id counts one holding
    // again at each copy's own price: 3 shares of A and two id-5 stocks priced 10 and 12, with A
    // first, give 30 + 36 = 66.
    const state::Stock* first = ctx.index.stock(s.id());
    if (first == nullptr) continue;
    const auto it = held.find(first->name);
    if (it != held.end()) sum = plus(sum, times(it->second, s.price()));
  }
  return sum;
}

int64_t fundsValue(const ViewContext& ctx, const std::vector<state::Holding>* holdings) {
  const HeldCounts held = heldCounts(holdings);
  if (held.empty()) return 0;
  int64_t sum = 0;
  for (const state::Fund& f : ctx.state().funds) {
    const state::Fund* first = ctx.index.fund(f.id());
    if (first == nullptr) continue;
    const auto it = held.find(first->name);
    if (it != held.end()) sum = plus(sum, times(it->second, f.unitPrice()));
  }
  return sum;
}

const state::Stock* issuerStock(const ViewContext& ctx, int32_t issuerKind, int32_t issuerId) {
  if (issuerKind == 1) {
    const state::Company* c = ctx.index.company(issuerId);
    return c ? ctx.index.stock(c->stockId()) : nullptr;
  }
  if (issuerKind == 2) {
    const state::Bank* b = ctx.index.bank(issuerId);
    return b ? ctx.index.stock(b->stockId()) : nullptr;
  }
  return nullptr;
}

std::string_view issuerName(const ViewContext& ctx, int32_t issuerKind, int32_t issuerId) {
  if (issuerKind == 1) return ctx.index.companyName(issuerId);
  if (issuerKind == 2) return ctx.index.bankName(issuerId);
  return {};
}

}  // namespace ovrel::views::detail
