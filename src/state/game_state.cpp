/*
 * Builds the law table in force before any state file is loaded, from a fixed list of settings.
 */
#include "state/game_state.hpp"

namespace ovrel::state {

LawTable LawTable::defaults() {
  static constexpr std::array<int32_t, kLawCount> kDefaults = {
      0, 0, 1, 1, 500, 1, 25000, 40, 1, 1, 0, 0, 1, 0, 5, 0, 50000, 1000000,
      40, 100, 2, 450, 1, 0, 10, 5, 10, 100, 0, 0, 0, 30, 0, -1, 0, 0};
  LawTable table;
  // Law n takes list entry n-1, because table entry 0 is unused.
  for (int law = 1; law <= kLawCount; ++law) table.setting(law) = kDefaults[static_cast<size_t>(law - 1)];
  return table;
}

}  // namespace ovrel::state
