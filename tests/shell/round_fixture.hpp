#pragma once
// A player folder with one game "Wald" and the state file of a round, and the game window's model
// opened on it: what the game window tests start from.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "devkit/settings_writer.hpp"
#include "devkit/state_writer.hpp"
#include "shell/game_window_model.hpp"
#include "shell/session.hpp"
#include "state/state_loader.hpp"
#include "support/scripted_ui.hpp"
#include "support/temp_dir.hpp"

namespace ovrel::shell::testing {

struct RoundFixture : ::testing::Test {
  test::TempDir dir;
  test::ScriptedUi ui;
  platform::FixedClock clock{platform::makeDate(2026, 3, 1, 12, 0, 0)};
  Session session{dir.path(), ui, clock};
  std::unique_ptr<GameWindowModel> m;

  // Writes `world` as the state file of `round` for the player "Anna" and opens the model on it.
  void openRound(const state::GameState& world, int32_t round) {
    namespace fs = std::filesystem;
    const fs::path base = dir / "Anna";
    const fs::path game = base / "Spiele" / "Wald";
    for (const char* sub : {"Spielstand", "Zug", "Logos", "Msgs", "Setting"}) fs::create_directories(game / sub);
    session.beginPlayer(PlayerChoice{"Anna", base, {"Anna", "Adler", "Anna", ""}});
    session.currentGame = devkit::makeGame("Wald", round);
    test::writeFile(game / "Spielstand" / state::stateFileName(round), devkit::writeState(world));
    m = GameWindowModel::open(session, round, "Anna");
  }
};

}  // namespace ovrel::shell::testing
