/*
 * Tests the player-account side of the shell: filtering of typed player names, listing player
 * folders, the selection dialog that yields a player's identity, the dialog that creates a new
 * player folder with its User.nfo and log line, and the dialog that rewrites a player's name in a
 * game's settings file. Fixtures build folders and files in a temporary directory in SetUp. Each
 * test then drives a dialog through its methods in the order a user would. Results are read back
 * from the disk and from the scripted UI's record of shown messages.
 */
#include "shell/player_accounts.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "devkit/settings_writer.hpp"
#include "platform/clock.hpp"
#include "platform/log.hpp"
#include "store/game_settings.hpp"
#include "support/scripted_ui.hpp"
#include "support/temp_dir.hpp"

namespace ovrel::shell {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::ScriptedUi;
using test::TempDir;
using test::writeFile;

// Each case pairs typed text with what must survive it. The ../etc and a/b\c:d cases show that
// dots, slashes, backslashes and colons are all removed, so a filtered name cannot point outside
// the client folder.
TEST(PlayerName, FilterKeepsOnlyLettersDigitsAndUnderscore) {
  struct Case {
    std::string typed, kept;
  };
  const Case cases[] = {
      {"Anna_1", "Anna_1"},
      {"Jörg Weiß", "JrgWei"},  // blank and umlauts go, the rest keeps its order
      {"../etc", "etc"},
      {"a/b\\c:d", "abcd"},
      {"äöü ", ""},
      {"Zz09_", "Zz09_"},
  };
  // Streaming c.typed names the failing input, since all cases run inside one test.
  for (const Case& c : cases) EXPECT_EQ(filterPlayerName(c.typed), c.kept) << c.typed;
}

// A client folder with the players Anna (with "User.nfo") and Bert (without), a hidden folder and
// a plain file.
class Players : public ::testing::Test {
 protected:
  void SetUp() override {
    client = dir / "Client";
    // The lines end in CR LF and hold first name, surname, player name, mail and a timestamp, the
    // order the new-player test also writes. The surname's single byte \xFC must come back as the
    // Müller expected in BothWaysOfStartingReadTheIdentity.
    writeFile(client / "Anna" / "User.nfo", "Anna\r\nM\xFCller\r\nAnna\r\nanna@example.org\r\n2026.01.01-10.00\r\n");
    fs::create_directories(client / "Bert");
    // The hidden folder and notiz.txt exist only to be left out by listPlayers.
    fs::create_directories(client / ".versteckt");
    writeFile(client / "notiz.txt", "x");
  }
  TempDir dir;
  fs::path client;
};

TEST_F(Players, TheListShowsPlayerFoldersOnly) {
  // Only the two player folders remain, Anna before Bert.
  EXPECT_EQ(listPlayers(client), (std::vector<std::string>{"Anna", "Bert"}));
}

TEST_F(Players, SelectingEnablesStartAndTitlesTheDialog) {
  PlayerSelection sel(client);
  EXPECT_EQ(sel.title(), "Spieler auswählen");
  EXPECT_FALSE(sel.startEnabled());
  EXPECT_FALSE(sel.start());
  // A click outside any row must neither enable Start nor let doubleClick return a player.
  sel.click(std::nullopt);  // the empty area
  EXPECT_FALSE(sel.doubleClick(std::nullopt));
  EXPECT_FALSE(sel.startEnabled());
  // Row 1 is Bert because the rows follow the order of listPlayers.
  sel.click(1);
  EXPECT_TRUE(sel.startEnabled());
  EXPECT_EQ(sel.title(), "Spieler: Bert");
}

TEST_F(Players, BothWaysOfStartingReadTheIdentity) {
  PlayerSelection sel(client);
  // A double click on a row starts at once and returns the identity without a separate start call.
  const auto byDoubleClick = sel.doubleClick(0);
  ASSERT_TRUE(byDoubleClick);
  EXPECT_EQ(byDoubleClick->name, "Anna");
  EXPECT_EQ(byDoubleClick->playerFolder, client / "Anna");
  EXPECT_EQ(byDoubleClick->userInfo, (UserInfo{"Anna", "Müller", "Anna", "anna@example.org"}));

  sel.click(1);
  const auto byStart = sel.start();
  ASSERT_TRUE(byStart);
  EXPECT_EQ(byStart->name, "Bert");
  // Bert has no "User.nfo": empty lines, never Anna's identity.
  EXPECT_EQ(byStart->userInfo, UserInfo(4));

  // quit returns an identity with an empty name, not an empty optional.
  EXPECT_EQ(PlayerSelection::quit().name, "");
}

// The chosen folder is removed after the click, yet start still succeeds and makes the folder
// again.
TEST_F(Players, ChoosingAPlayerWhoseFolderIsGoneMakesItPrivate) {
  PlayerSelection sel(client);
  sel.click(1);
  fs::remove_all(client / "Bert");
  // Umask 0 makes the mode on disk exactly what the code requests, so 0700 shows that the code
  // itself restricts the folder.
  test::UmaskGuard mask(0);
  ASSERT_TRUE(sel.start());
  EXPECT_EQ(test::modeOf(client / "Bert"), 0700);
}

TEST_F(Players, RefillingDropsASelectionWhoseFolderIsGone) {
  PlayerSelection sel(client);
  sel.click(1);
  fs::remove_all(client / "Bert");
  fs::create_directories(client / "Carla");
  // refill rereads the folder: Carla appears and Bert goes, and the selection that pointed at Bert
  // is cleared rather than moved to another row, so Start is off.
  sel.refill();
  EXPECT_EQ(sel.players(), (std::vector<std::string>{"Anna", "Carla"}));
  EXPECT_FALSE(sel.startEnabled());
}

class NewPlayer : public Players {
 protected:
  // Each call builds a fresh dialog from the current folder listing, so a folder made after SetUp
  // counts only if dialog() is called afterwards.
  NewPlayerDialog dialog() { return NewPlayerDialog(client, listPlayers(client), log, ui, clock); }
  // The fixed clock makes the User.nfo timestamp and the log lines predictable.
  platform::FixedClock clock{platform::makeDate(2026, 2, 3, 4, 5)};
  ScriptedUi ui;
  platform::Log log{clock};
};

TEST_F(NewPlayer, TheChecksStopAtTheFirstFailure) {
  struct Case {
    std::string first, sur, name, title, text;
  };
  // The cases follow the order of the checks: missing first name, missing surname, a player name
  // that filters to empty, an existing player, and a name taken by a plain file. Each must return
  // false and show exactly one message.
  const Case cases[] = {
      {"", "Berg", "", "Fehler beim Namen",
       "Kein Vor- oder Nachname vorhanden\nBitte geben Sie Vor- und Nachnamen an, um sich anzumelden"},
      {"Carla", "", "Carla", "Fehler beim Namen",
       "Kein Vor- oder Nachname vorhanden\nBitte geben Sie Vor- und Nachnamen an, um sich anzumelden"},
      {"Carla", "Berg", "äö ", "Fehler beim Spielername",
       "Kein Spielername vorhanden\nBitte geben Sie einen Spielnamen an, um sich anzumelden"},
      {"Carla", "Berg", "Bert", "Fehler beim Spielername",
       "Spielername ist schon vorhanden\nBitte wählen Sie einen Spielnamen"},
      // A plain file of that name is no player, but the folder cannot be made there.
      {"Carla", "Berg", "Dora", "Fehler beim Spielername",
       "Spielername ist schon vorhanden\nBitte wählen Sie einen Spielnamen"},
  };
  // Dora is a plain file, so listPlayers does not show it, yet the dialog must still refuse the
  // name.
  writeFile(client / "Dora", "");
  for (const Case& c : cases) {
    ui.shown.clear();
    // A new dialog per case keeps the fields of one case from reaching the next.
    NewPlayerDialog d = dialog();
    d.firstName = c.first;
    d.surname = c.sur;
    d.playerName = c.name;
    EXPECT_FALSE(d.anmelden()) << c.name;
    ASSERT_EQ(ui.shown.size(), 1u) << c.name;
    EXPECT_EQ(ui.shown[0].title, c.title);
    EXPECT_EQ(ui.shown[0].text, c.text);
  }
  // No refused case may leave a folder behind.
  EXPECT_EQ(listPlayers(client), (std::vector<std::string>{"Anna", "Bert"}));
}

TEST_F(NewPlayer, CreatesTheFolderAndUserNfoAndLogs) {
  // The log is opened in Anna's folder so that the creation message can be looked for in her
  // Ovrel.log.
  ASSERT_TRUE(log.open(client / "Anna", ui));
  NewPlayerDialog d = dialog();
  d.firstName = "Jörg";
  d.surname = "Weiß";
  d.playerName = "Jörg Weiß_2";
  // playerNameFocusLost filters the field and returns true only when it changed the text.
  EXPECT_TRUE(d.playerNameFocusLost());
  EXPECT_EQ(d.playerName, "JrgWei_2");
  EXPECT_FALSE(d.playerNameFocusLost());  // nothing more to remove: the field is not rewritten
  {
    test::UmaskGuard mask(0);
    ASSERT_TRUE(d.anmelden());
  }
  EXPECT_EQ(test::modeOf(client / "JrgWei_2"), 0700);
  EXPECT_TRUE(ui.shown.empty());
  // The file holds both names in single-byte form, the filtered player name, an empty mail line
  // and the clock's timestamp, each ended by CR LF.
  EXPECT_EQ(readFile(client / "JrgWei_2" / "User.nfo"), "J\xF6rg\r\nWei\xDF\r\nJrgWei_2\r\n\r\n2026.02.03-04.05\r\n");
  // The log line is searched for rather than compared whole, because it begins with a timestamp.
  EXPECT_NE(readFile(client / "Anna" / "Ovrel.log").find(": User Setting f\xFCr JrgWei_2 wurde neu erstellt\r\n"),
            std::string::npos);
}

TEST_F(NewPlayer, TheNameIsFilteredEvenWithoutLosingTheFocus) {
  NewPlayerDialog d = dialog();
  d.firstName = "Eve";
  d.surname = "Evil";
  // anmelden filters the name itself, so ../Eve becomes Eve inside the client folder and nothing
  // is made beside it.
  d.playerName = "../Eve";
  ASSERT_TRUE(d.anmelden());
  EXPECT_TRUE(fs::exists(client / "Eve" / "User.nfo"));
  EXPECT_FALSE(fs::exists(dir / "Eve"));
}

TEST_F(NewPlayer, AFailedCreationLeavesNothingAndLogsNothing) {
  ASSERT_TRUE(log.open(dir.path(), ui));
  // The client folder cannot hold folders: a plain file stands in its way.
  const fs::path blocked = dir / "blockiert";
  writeFile(blocked, "");
  // An empty player list lets every name check pass, so the failure comes only from making the
  // folder under a plain file. It shows no message and writes no log line.
  NewPlayerDialog d(blocked, {}, log, ui, clock);
  d.firstName = "Carla";
  d.surname = "Berg";
  d.playerName = "Carla";
  EXPECT_FALSE(d.anmelden());
  EXPECT_TRUE(ui.shown.empty());
  EXPECT_EQ(readFile(dir / "Ovrel.log"), "");
}

class ChangeData : public ::testing::Test {
 protected:
  void SetUp() override {
    // Wald reaches round 5, but its settings are written under number 0, the file that change()
    // must rewrite.
    store::Game wald = devkit::makeGame("Wald", 5);
    wald.participants = {"Hanna", "Anna", "Otto"};
    ASSERT_TRUE(devkit::writeSettingsFileTo(store::settingsFilePath(dir.path(), "Wald", 0), wald));
    store::Game see = devkit::makeGame("See", 2);
    see.participants = {"Otto"};
    // See is written under its round, 2, the path that RefusesWhatItCannotChange reads back.
    ASSERT_TRUE(devkit::writeGameSettings(dir.path(), see));
    // The hidden .alt folder must not turn into a game row.
    fs::create_directories(dir / "Spiele" / ".alt");
  }
  TempDir dir;
  ScriptedUi ui;
  // Anna's UserInfo gives the dialog the name to look for among each game's participants.
  UserInfo anna{"Anna", "Müller", "Anna", ""};
};

TEST_F(ChangeData, ShowsTheGamesAndThePlayersEntry) {
  ChangeDataDialog d(dir.path(), anna, ui);
  // The rows are sorted by game name, See before Wald, each with its round as info.
  ASSERT_EQ(d.rows().size(), 2u);
  EXPECT_EQ(d.rows()[0].game, "See");
  EXPECT_EQ(d.rows()[0].info, "Runde: 2");
  EXPECT_EQ(d.rows()[1].game, "Wald");
  EXPECT_EQ(d.rows()[1].info, "Runde: 5");
  EXPECT_FALSE(d.changeEnabled());
  // Selecting Wald fills nameInGame from Anna's participant entry. The first-name and surname
  // texts come from the UserInfo.
  d.select(1);
  EXPECT_TRUE(d.changeEnabled());
  EXPECT_EQ(d.nameInGame, "Anna");
  EXPECT_EQ(d.firstNameText(), "Vorname: Anna");
  EXPECT_EQ(d.surnameText(), "Name: Müller");
}

TEST_F(ChangeData, ChangeRewritesTheNewestSettingsFileInPlace) {
  ChangeDataDialog d(dir.path(), anna, ui);
  d.select(1);
  d.nameInGame = "Anna Neu";
  // change writes the filtered new name, AnnaNeu, into the same slot of the participant list and
  // rewrites file 0 in place.
  ASSERT_TRUE(d.change());
  EXPECT_TRUE(ui.shown.empty());
  store::Game read;
  ASSERT_TRUE(store::ReadSettingsFile(store::settingsFilePath(dir.path(), "Wald", 0), read));
  EXPECT_EQ(read.participants, (std::vector<std::string>{"Hanna", "AnnaNeu", "Otto"}));
  // No file numbered by the round appears that would hide the settings downloaded later.
  EXPECT_FALSE(fs::exists(store::settingsFilePath(dir.path(), "Wald", 5)));
  // A second change finds the entry under its new name.
  d.nameInGame = "Anna3";
  // The second change works only if the entry is found again under AnnaNeu.
  ASSERT_TRUE(d.change());
  ASSERT_TRUE(store::ReadSettingsFile(store::settingsFilePath(dir.path(), "Wald", 0), read));
  EXPECT_EQ(read.participants[1], "Anna3");
}

TEST_F(ChangeData, RefusesWhatItCannotChange) {
  struct Case {
    std::optional<size_t> row;
    std::string name, text;
  };
  // The refusals follow the order of the checks: no row chosen, a name that filters to empty, and
  // See (row 0), where Anna is not a participant.
  const Case cases[] = {
      {std::nullopt, "Anna", "Die Angaben konnten nicht geändert werden,\nda kein Spiel gewählt ist"},
      {1, "äö", "Die Angaben konnten nicht geändert werden,\nda kein Spielname angegeben ist"},
      {0, "Anna2", "Die Angaben konnten nicht geändert werden,\nda Sie in diesem Spiel nicht eingetragen sind"},
  };
  const std::string before = readFile(store::settingsFilePath(dir.path(), "See", 2));
  for (const Case& c : cases) {
    ui.shown.clear();
    ChangeDataDialog d(dir.path(), anna, ui);
    d.select(c.row);
    d.nameInGame = c.name;
    EXPECT_FALSE(d.change());
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].title, "Fehler");
    EXPECT_EQ(ui.shown[0].text, c.text);
  }
  // None of the refusals may touch See's settings file.
  EXPECT_EQ(readFile(store::settingsFilePath(dir.path(), "See", 2)), before);
}

}  // namespace
}  // namespace ovrel::shell
