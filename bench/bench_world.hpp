#pragma once
// What the benchmarks over the large world share: the view context the game window has after
// opening a round.
#include "state/game_state.hpp"
#include "turn/state_index.hpp"
#include "views/view.hpp"

namespace {

// The first player looks; the first company it acts for is selected.
inline ovrel::views::ViewContext contextFor(const ovrel::turn::StateIndex& index,
                                            const ovrel::state::GameState& s) {
  ovrel::views::ViewContext ctx(index);
  ctx.player = s.players.empty() ? nullptr : &s.players.front();
  for (const auto& c : s.companies) {
    if (ctx.actsFor(1, c.id())) {
      ctx.selectedCompany = c.id();
      break;
    }
  }
  return ctx;
}

}  // namespace
