/*
 * Tests RefreshTurnList, which builds the game list from the game folders under "Spiele". It makes
 * one row per game from the game's newest settings file and from the turn stored for the game's
 * current round, then adds a row for each pending sign-in. The helpers write settings and turn
 * files with the real store and net writers, so the list is read from the real formats.
 */
#include "net/game_list.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/turn_file.hpp"
#include "platform/clock.hpp"
#include "store/game_settings.hpp"
#include "support/temp_dir.hpp"

using namespace ovrel;
using test::TempDir;

namespace {

// Creates the game's "Setting" and "Zug" folders and writes a settings file with the given status,
// round, due date and player count.
void addGame(const TempDir& dir, const std::string& name, int32_t status, int32_t round, int32_t dueDate,
             int32_t players) {
  for (const char* sub : {"Setting", "Zug"}) std::filesystem::create_directories(dir.path() / "Spiele" / name / sub);
  store::Game g;
  g.name = name;
  g.status = status;
  g.round = round;
  g.dueDate = dueDate;
  g.playersSignedIn = players;
  ASSERT_TRUE(store::WriteSettingsFile(dir.path(), g));
}

// Stores a turn for one round with the given send counter and that many placeholder commands.
void addTurn(const TempDir& dir, const std::string& game, int32_t round, int32_t counter, size_t commands) {
  turn::Turn t;
  t.sendCounter = counter;
  for (size_t i = 0; i < commands; ++i) t.commands.push_back({"Ar;K;" + std::to_string(i) + ";2", 3, 1, 0});
  ASSERT_TRUE(net::StoreTurn(dir.path(), game, round, t));
}

}  // namespace

TEST(GameList, RowsColoursMarksAndSelection) {
  TempDir dir;
  const int32_t due = static_cast<int32_t>(platform::makeDate(2024, 5, 6, 18, 30));
  // Wald has two settings files and the round 7 one counts, so its row shows round 7 with 12
  // players and the turn of round 7 (counter 2, three commands).
  addGame(dir, "Wald", 2, 6, due, 3);  // an older settings file: the newest counts
  addGame(dir, "Wald", 1, 7, due, 12);
  addTurn(dir, "Wald", 7, 2, 3);
  addTurn(dir, "Wald", 6, 0, 1);  // another round's turn does not count
  addGame(dir, "Berg", 1, 3, due, 4);
  addGame(dir, "Fluss", 1, 2, due, 5);
  addTurn(dir, "Fluss", 2, 0, 1);
  addGame(dir, "Start", 0, 0, 0, 1);
  addGame(dir, "Pause", 2, 4, due, 6);
  addGame(dir, "Ende", 3, 9, due, 7);
  // ".alt" gets no row, and "Leer", which has no settings, is listed as waiting for start with
  // zeros; the .nfo file becomes a pending sign-in row and the .ovrset file gets none.
  std::filesystem::create_directories(dir.path() / "Spiele" / ".alt");
  std::filesystem::create_directories(dir.path() / "Spiele" / "Leer");  // no settings at all
  test::writeFile(dir.path() / "Spiele" / "See-Signin.nfo", "x");
  test::writeFile(dir.path() / "Spiele" / "Signin.ovrset", "x");

  const auto list = net::RefreshTurnList(dir.path(), "Fluss", nullptr);
  // The rows are coloured by status; "pending" is the colour of a sign-in that waits for
  // confirmation.
  const net::Rgb black{0, 0, 0}, green{0, 196, 0}, blue{0, 0, 255}, grey{160, 160, 160}, pending{84, 196, 83};
  struct Expected {
    std::vector<std::string> cells;
    net::Rgb colour;
    bool marked;
  };
  // The games are sorted by name, and the sign-in comes last and is the only unmarked row; status
  // 0 is green, 1 black, 2 blue and 3 grey. Only running games get a turn cell: no turn gives
  // "Noch nicht bearbeitet", counter 0 gives "Noch nicht abgeschickt" and counter 2 gives
  // "Abgeschickt".
  const std::vector<Expected> expected = {
      {{"Berg", "2024.05.06-18.30", "3", "4", "Läuft", "Noch nicht bearbeitet"}, black, true},
      {{"Ende", "2024.05.06-18.30", "9", "7", "Beendet"}, grey, true},
      {{"Fluss", "2024.05.06-18.30", "2", "5", "Läuft", "Noch nicht abgeschickt  (1 Befehle)"}, black, true},
      {{"Leer", "Spiel noch nicht gestartet", "0", "0", "Wartet auf Start"}, green, true},
      {{"Pause", "2024.05.06-18.30", "4", "6", "Pausiert"}, blue, true},
      {{"Start", "Spiel noch nicht gestartet", "0", "1", "Wartet auf Start"}, green, true},
      {{"Wald", "2024.05.06-18.30", "7", "12", "Läuft", "Abgeschickt  (3 Befehle)"}, black, true},
      {{"See-Signin.nfo", "Angemeldet", "", "", "", "Warte auf Bestätigung"}, pending, false},
  };
  ASSERT_EQ(list.rows.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(list.rows[i].cells, expected[i].cells) << i;
    EXPECT_EQ(list.rows[i].colour, expected[i].colour) << i;
    EXPECT_EQ(list.rows[i].marked, expected[i].marked) << i;
  }
  // entryText joins the cells with newlines and keeps the empty cells, so the sign-in row has
  // three empty lines in the middle.
  EXPECT_EQ(list.rows[6].entryText(), "Wald\n2024.05.06-18.30\n7\n12\nLäuft\nAbgeschickt  (3 Befehle)");
  EXPECT_EQ(list.rows[7].entryText(), "See-Signin.nfo\nAngemeldet\n\n\n\nWarte auf Bestätigung");
  // The game named in the call, Fluss, is the one selected, at row 2.
  ASSERT_TRUE(list.selected);
  EXPECT_EQ(*list.selected, 2u);

  // An unknown name or an empty name leaves nothing selected.
  EXPECT_FALSE(net::RefreshTurnList(dir.path(), "Weg", nullptr).selected);
  EXPECT_FALSE(net::RefreshTurnList(dir.path(), "", nullptr).selected);
}
