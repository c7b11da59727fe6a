/*
 * Checks how the newest stored round before a given one is found and loaded from one game's save
 * folder. The fixture writes devkit-built worlds into a temporary tree `Spiele/<game>/Spielstand`,
 * and a scripted UI records every message shown. `storedRounds` and `newestEarlierRound` only read
 * file names. `loadEarlierState` then loads the chosen file into a `GameState`, reports that none
 * exists, or refuses the file with exactly one error. A refused file leaves the state as it was.
 */
#include "state/earlier_state.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "devkit/state_writer.hpp"
#include "state/state_loader.hpp"
#include "support/scripted_ui.hpp"
#include "support/temp_dir.hpp"

using namespace ovrel;
using namespace ovrel::state;

namespace {

class EarlierRounds : public ::testing::Test {
 protected:
  // The save folder the lookups scan for a game, which is "Wald" unless another is given.
  std::filesystem::path folder(const std::string& game = "Wald") const {
    return dir.path() / "Spiele" / game / "Spielstand";
  }
  // With no name the file gets `stateFileName(round)`, so it counts as a stored round. With a
  // name, a round-7 world is written under that name, which is how files the listing must skip are
  // planted.
  void put(int32_t round, const std::string& player, const std::string& name = "") const {
    test::writeFile(folder() / (name.empty() ? stateFileName(round) : name), devkit::writeState(devkit::richWorld(round, player)));
  }

  test::TempDir dir;
  test::ScriptedUi ui;
};

}  // namespace

TEST_F(EarlierRounds, StoredRoundsAreTheClientsFileNamesOnly) {
  put(3, "Anna");
  put(12, "Anna");
  put(5, "Anna");
  put(0, "Anna");
  // Each name is one the listing must ignore: a leading zero, a non-number, a sign, an extra
  // suffix, or a number too large for 32 bits.
  for (const char* other : {"07.ovrgam", "x.ovrgam", "-1.ovrgam", "+4.ovrgam", "6.ovrgam.tmp", "99999999999.ovrgam"}) {
    put(7, "Anna", other);
  }
  // Rounds were written as 3, 12, 5, 0 but come back sorted ascending.
  EXPECT_EQ(storedRounds(dir.path(), "Wald"), (std::vector<int32_t>{0, 3, 5, 12}));
  EXPECT_TRUE(storedRounds(dir.path(), "Forst").empty());
  // A game name of ".." finds nothing rather than reaching a folder outside the games folder.
  EXPECT_TRUE(storedRounds(dir.path(), "..").empty());

  struct Case {
    int32_t round;
    std::optional<int32_t> earlier;
  };
  // The earlier round is strictly smaller and need not be adjacent. 6 gives 5 because there is no
  // file for 6, 100 gives the highest round 12, and 0 has nothing before it.
  for (const Case c : {Case{12, 5}, {6, 5}, {5, 3}, {1, 0}, {0, std::nullopt}, {100, 12}}) {
    EXPECT_EQ(newestEarlierRound(dir.path(), "Wald", c.round), c.earlier) << c.round;
  }
}

TEST_F(EarlierRounds, LoadsTheNewestEarlierRoundOfThePlayer) {
  put(3, "Anna");
  put(5, "Anna");
  put(6, "Anna");
  GameState s;
  // Files exist for rounds 3, 5 and 6, so asking for 6 skips 6 itself and loads 5.
  const auto found = loadEarlierState(dir.path(), "Wald", 6, "Anna", s, ui);
  EXPECT_EQ(found.result, EarlierStateResult::Loaded);
  EXPECT_EQ(found.round, 5);
  EXPECT_EQ(s.round, 5);
  EXPECT_EQ(s.playerName, "Anna");
  EXPECT_TRUE(ui.shown.empty());

  GameState none;
  // Round 3 has no earlier file, and the game "Forst" has no folder. Both give None, leave the
  // state empty and show nothing.
  EXPECT_EQ(loadEarlierState(dir.path(), "Wald", 3, "Anna", none, ui).result, EarlierStateResult::None);
  EXPECT_EQ(loadEarlierState(dir.path(), "Forst", 6, "Anna", none, ui).result, EarlierStateResult::None);
  EXPECT_TRUE(none.players.empty());
  EXPECT_TRUE(ui.shown.empty());
}

// A broken file or one of another player is said so, and nothing is compared: not even an older
// round is taken instead.
TEST_F(EarlierRounds, RefusedFilesSaySoAndLoadNothing) {
  put(3, "Anna");
  struct Case {
    const char* name;
    std::function<void()> plant;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"broken",
       [&] {
         std::string bytes = devkit::writeState(devkit::richWorld(5, "Anna"));
         test::writeFile(folder() / "5.ovrgam", bytes.substr(0, bytes.size() / 2));
       },
       "Der Spielstand " + (folder() / "5.ovrgam").string() + " ist beschädigt und konnte nicht gelesen werden."},
      {"another player", [&] { put(5, "Anne"); }, "Dieser Spielstand ist nicht für den Spieler Anna gemacht."},
      {"another round inside", [&] { test::writeFile(folder() / "5.ovrgam", devkit::writeState(devkit::richWorld(4, "Anna"))); },
       "Dieser Spielstand ist nicht für die Runde 5 gemacht."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each plant overwrites `5.ovrgam`, so every case sees only its own file for round 5 beside
    // the good round 3.
    c.plant();
    // Cleared per case so that exactly one message is counted for each refusal.
    ui.shown.clear();
    GameState s;
    // 77 marks the state as untouched. A refusal must leave the round at 77 and the players list
    // empty.
    s.round = 77;
    const auto found = loadEarlierState(dir.path(), "Wald", 6, "Anna", s, ui);
    EXPECT_EQ(found.result, EarlierStateResult::Refused);
    // The result still names round 5, the file that was tried, and does not fall back to round 3.
    EXPECT_EQ(found.round, 5);
    EXPECT_EQ(s.round, 77);
    EXPECT_TRUE(s.players.empty());
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].title, "Fehler");
    EXPECT_EQ(ui.shown[0].text, c.message);
  }
}
