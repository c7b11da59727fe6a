#pragma once
// The name of the item an order or a trade concerns, as the order list of the trading dialog and
// the trades list show it.
#include <cstdint>
#include <string>

#include "state/game_state.hpp"
#include "turn/state_index.hpp"

namespace ovrel::turn {

// kind is the trade kind of an order, which for 1..7 is also the ItemKind of a trade record or
// market offer; item is the id the order or record names:
//   0 goods: the goods name of the set bit of the goods mask (GoodsNames[bitIndex(item)])
//   1 "Aktien " + stock name            2 "Fond " + fund name
//   3 "Maschine '" + MachineLabel + "'" (item: machine id)
//   4 "Computer '" + computer id + "'"  5 "Wald " + forest number
//   6 "Abholzungsrechte für " + MoneyText(trunks) + " Stämme in Wald '" + forest + "'" (item:
//     logging right id)
//   7 "junge Aktien " + stock name
// A record that does not exist leaves its part empty ("Aktien ", "Maschine ''", "Abholzungsrechte
// für  Stämme in Wald ''"); any other kind gives "".
std::string OrderItemName(const StateIndex& index, int32_t kind, int64_t item);
// The same with a throw-away index; for a single name.
std::string OrderItemName(const state::GameState& state, int32_t kind, int64_t item);

}  // namespace ovrel::turn
