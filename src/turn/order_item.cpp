/*
 * Builds the display name of an order or trade item from its kind and id. It starts with the
 * kind's prefix from itemKindPrefix, then adds the record's name looked up in the index, or the id
 * itself for kinds 4 and 5. A missing record leaves its part empty. The overload that takes a
 * GameState builds a temporary StateIndex for each call.
 */
#include "turn/order_item.hpp"

#include "state/formatting.hpp"
#include "state/lookups.hpp"
#include "state/names.hpp"
#include "turn/describe.hpp"

namespace ovrel::turn {

std::string OrderItemName(const StateIndex& index, int32_t kind, int64_t item) {
  std::string out(state::itemKindPrefix(kind));
  switch (kind) {
    case 0:
      // Only bits 0..10 name goods; a mask outside them names nothing.
      return std::string(state::goodsName(state::bitIndex(static_cast<int32_t>(item & 0x7FF))));
    case 1:
    case 7:
      if (const auto* stock = index.stock(item)) out += stock->name;
      return out;
    case 2:
      if (const auto* fund = index.fund(item)) out += fund->name;
      return out;
    case 3:
      if (const auto* machine = index.machine(item)) out += MachineLabel(*machine);
      // The closing quote is added even when no machine is found.
      out += "'";
      return out;
    case 4:
      out += std::to_string(item);
      out += "'";
      return out;
    case 5:
      return out + std::to_string(item);
    case 6:
      if (const auto* right = index.loggingRight(item)) {
        out += state::MoneyText(right->trunks());
        out += " Stämme in Wald '";
        out += std::to_string(right->forestNumber());
      } else {
        out += " Stämme in Wald '";
      }
      out += "'";
      return out;
    default:
      // Unknown kinds drop the prefix as well.
      return "";
  }
}

std::string OrderItemName(const state::GameState& state, int32_t kind, int64_t item) {
  // Each call indexes the whole state; when naming many items, reuse one index.
  const StateIndex index(state);
  return OrderItemName(index, kind, item);
}

}  // namespace ovrel::turn
