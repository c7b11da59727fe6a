#pragma once
// What the view tests share: the cells, ids and icons of a view's rows, and a viewer over a world.
#include <cstdint>
#include <string>
#include <vector>

#include "state/game_state.hpp"
#include "turn/state_index.hpp"
#include "views/view.hpp"

namespace ovrel::views::testing {

using Cells = std::vector<std::vector<std::string>>;

inline Cells cellsOf(const View& v) {
  Cells out;
  for (const auto& r : v.rows) out.push_back(r.cells);
  return out;
}

inline std::vector<int64_t> idsOf(const View& v) {
  std::vector<int64_t> out;
  for (const auto& r : v.rows) out.push_back(r.id);
  return out;
}

inline std::vector<std::string> iconsOf(const View& v) {
  std::vector<std::string> out;
  for (const auto& r : v.rows) out.push_back(r.icon.name());
  return out;
}

// A world, its index and a view context with the player `playerId` looking.
struct Viewer {
  state::GameState world;
  turn::StateIndex index{world};
  ViewContext ctx{index};
  explicit Viewer(state::GameState w, int32_t playerId = 4) : world(std::move(w)) {
    ctx.player = index.player(playerId);
  }
};

}  // namespace ovrel::views::testing
