/*
 * Tests the sign-in, sign-out and services dialog models and the free functions behind them. Three
 * game builders feed the pure text tests of GameDetailsText, offeredGameRow and signInReasons:
 * wald is running, see waits for its start date, and berg is derived from see and waits for
 * players. The SignIn fixture builds on ExchangeFixture for a player folder with a log and a fake
 * HTTP server, so the dialog's anmelden path can be followed through message boxes, server
 * requests, the pending sign-in file and log lines. SignOut and Services work on game settings
 * written into a temporary folder.
 */
#include "shell/sign_in_models.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "devkit/settings_writer.hpp"
#include "platform/clock.hpp"
#include "platform/log.hpp"
#include "store/directories.hpp"
#include "store/sign_in.hpp"
#include "support/exchange_fixture.hpp"
#include "support/scripted_ui.hpp"
#include "support/temp_dir.hpp"

namespace ovrel::shell {
namespace {

namespace fs = std::filesystem;
using platform::makeDate;
using test::readFile;
using test::ScriptedUi;
using test::TempDir;
using test::writeFile;

// A running game that needs an invitation.
store::Game wald() {
  // The game is named Wald and is in round 3, with the given start date.
  store::Game g = devkit::makeGame("Wald", 3, static_cast<int32_t>(makeDate(2026, 1, 5)));
  g.playersSignedIn = 4;
  g.totalRounds = 20;
  g.invitedOnly = 1;
  g.evaluateWhenAllMoved = 1;
  g.remark = "Nur für Förster.";
  g.participants = {"Hanna", "Otto"};
  g.invitations = {"Anna", "bruno@example.org"};
  return g;
}

// A game waiting for its start date, open to everyone.
store::Game see() {
  store::Game g;
  g.name = "See";
  g.status = store::kWaitingForStart;
  g.referenceDate = static_cast<int32_t>(makeDate(2026, 3, 1));
  g.startFigure = 14;
  g.daysPerRound = 3;
  return g;
}

// A game waiting for players.
store::Game berg() {
  // Starts from see, so berg keeps its reference date and its three days per round.
  store::Game g = see();
  g.name = "Berg";
  // startCondition 1 makes startFigure a player count (5) instead of a number of days after the
  // reference date.
  g.startCondition = 1;
  g.startFigure = 5;
  g.playersSignedIn = 3;
  g.maxPlayers = 8;
  g.invitedOnly = 1;
  g.lateSignIn = 1;
  return g;
}

TEST(GameDetails, TextOfARunningGameWithEverything) {
  // The third argument, 100000, is printed as "100'000" Startkapital, and the two flags add the
  // participant and invitation lists. The printed end date and next due date, 02.02.2026, are 28
  // days (four 7-day periods) after the 05.01.2026 start.
  EXPECT_EQ(GameDetailsText(wald(), kDetailsParticipants | kDetailsInvitations, 100000),
            "Das Spiel hat den Namen: Wald\n\n"
            "Maximal können 10 Spieler daran teilnehmen.\n"
            "Zur Zeit sind 4 Spieler angemeldet.\n\n"
            "Das Spiel geht insgesamt über 20 Runden.\n\n"
            "Das Spiel hat am 05.01.2026 begonnen\n"
            "und ist gerade in der 3. Spielrunde. Diese endet am 02.02.2026\n"
            "Man kann aber sich jederzeit noch dazu anmelden.\n\n"
            "\nUm sich zu diesem Spiel anzumelden, muss man dazu eingeladen worden sein.\n\n"
            "Alle 7 Tage ist der Zug fällig.\n"
            "Der nächste Zug ist am 02.02.2026 fällig.\n\n"
            "In diesem Spiel erfolgt die Zugauswertung, sobald alle Spieler ihren Zug gemacht haben.\n"
            "Jeder Spieler startet mit 100'000 Startkapital\n"
            "\n\nBemerkung: \nNur für Förster."
            "\n\nTeilnehmer\nHanna\nOtto\n"
            "\n\nEinladungen\nAnna\nbruno@example.org\n");
}

TEST(GameDetails, TextOfAGameWaitingForItsDate) {
  // The start date 15.03.2026 is the 01.03.2026 reference date plus startFigure 14 days. With no
  // start capital given, that sentence is missing. The participant heading is printed even with no
  // participants, and no invitation section appears without its flag.
  EXPECT_EQ(GameDetailsText(see(), kDetailsParticipants),
            "Das Spiel hat den Namen: See\n\n"
            "Die Teilnehmerzahl für dieses Spiel ist unbegrenzt.\n"
            "Zur Zeit sind 0 Spieler angemeldet.\n\n"
            "Das Spiel hat keine Begrenzung der Spielrunden.\n\n"
            "Das Spiel beginnt am 15.03.2026\n"
            "Eine Anmeldung ist nach dem Spielstart leider nicht mehr möglich.\n"
            "Alle 3 Tage ist der Zug fällig.\n\n"
            "Die Auswertung des Spielzugs erfolgt immer erst zum Zeitpunkt der Fälligkeit, auch wenn vorher schon "
            "alle ihren Zug gemacht haben\n"
            "\n\nTeilnehmer\n");
}

// With flags 0, no participant or invitation lists appear. Each case names sentences that its
// state must produce and sentences it must not.
TEST(GameDetails, SentencesThatDependOnTheState) {
  store::Game roundZero = wald();
  // In round 0 no round sentence is printed, and with lateSignIn 0 the closed sign-in sentence
  // follows the start sentence.
  roundZero.round = 0;
  roundZero.lateSignIn = 0;
  store::Game paused = wald();
  // The paused game still says when it began and which round it is in, but gives no due date.
  paused.status = store::kPaused;
  struct Case {
    const char* what;
    store::Game game;
    std::vector<std::string> present, absent;
  };
  const Case cases[] = {
      {"waiting for players", berg(),
       {"Das Spiel beginnt wenn mindestens 5 Spieler angemeldet sind\nMan kann aber sich auch nach dem Spielstart "
        "jederzeit noch dazu anmelden.\n\nUm sich"},
       {"begonnen", "Der nächste Zug", "Teilnehmer", "Einladungen", "Bemerkung", "Startkapital"}},
      {"running in round 0", roundZero,
       {"begonnen\n\nEine Anmeldung ist zu diesem Spiel leider nicht mehr möglich.\n\n"},
       {"Spielrunde", "Teilnehmer"}},
      {"paused: begun, but no turn due", paused,
       {"Das Spiel hat am 05.01.2026 begonnen\nund ist gerade in der 3. Spielrunde."},
       {"Das Spiel beginnt", "Der nächste Zug"}},
  };
  for (const Case& c : cases) {
    const std::string text = GameDetailsText(c.game, 0);
    for (const std::string& s : c.present) EXPECT_NE(text.find(s), std::string::npos) << c.what << ": " << s;
    for (const std::string& s : c.absent) EXPECT_EQ(text.find(s), std::string::npos) << c.what << ": " << s;
  }
}

// The cells are name, status, players and a last column. Status is "Act (round/total)" when
// running and "Wait" otherwise. Players are signed-in over maximum, with "unbegr." when there is
// no maximum. The last column shows the days per round for a running game, the start date in
// yyyy.mm.dd-hh.mm form for a game that starts by date, and the missing players (5 − 3 = 2) plus
// the invitation note for a game that starts by player count.
TEST(OfferedGames, RowCells) {
  struct Case {
    store::Game game;
    std::vector<std::string> cells;
  };
  const Case cases[] = {
      {wald(), {"Wald", "Act (3/20)", "4 / 10", "ZAT: 7 Tage"}},
      {see(), {"See", "Wait", "0 / unbegr.", "Start: 2026.03.15-00.00"}},
      {berg(), {"Berg", "Wait", "3 / 8", "Start: noch 2 Spieler  - Einladung nötig"}},
  };
  for (const Case& c : cases) {
    const OfferedGameRow row = offeredGameRow("x.ovrset", c.game);
    EXPECT_EQ(std::vector<std::string>(std::begin(row.cells), std::end(row.cells)), c.cells);
  }
}

// See and St. Anna are offered. Wald is left out, as it is both listed and has a game folder, and
// Berg is left out because it has a pending sign-in file.
TEST(OfferedGames, JoinedAndPendingGamesAreNotOffered) {
  TempDir dir;
  for (const store::Game& g : {wald(), see(), berg()}) {
    ASSERT_TRUE(devkit::writeSettingsFileTo(dir / "Settings" / (g.name + ".ovrset"), g));
  }
  store::Game dotted = see();
  dotted.name = "St. Anna";
  // The inner dot in "St. Anna.ovrset" must not cut the game name short.
  ASSERT_TRUE(devkit::writeSettingsFileTo(dir / "Settings" / "St. Anna.ovrset", dotted));
  writeFile(dir / "Settings" / "GameList.txt", "Wald\r\n");
  fs::create_directories(dir / "Spiele" / "Wald");
  writeFile(store::pendingSignInPath(dir.path(), "Berg"), "");
  const auto rows = offeredGames(dir.path());
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].cells[0], "See");
  EXPECT_EQ(rows[0].settingsFile, dir / "Settings" / "See.ovrset");
  EXPECT_EQ(rows[1].cells[0], "St. Anna");
  // Once "St. Anna" is joined it is gone from the list, dot and all.
  fs::create_directories(dir / "Spiele" / "St. Anna");
  EXPECT_EQ(offeredGames(dir.path()).size(), 1u);
}

// Each failed check adds one line, in a fixed order: running without late sign-in, then full, then
// not invited. The e-mail invitation matches regardless of letter case.
TEST(SignInReasons, AreCollectedInOrder) {
  const UserInfo anna{"Anna", "Berg", "Anna", ""};
  const UserInfo bruno{"Bruno", "Kern", "Bruno", "Bruno@Example.org"};
  const UserInfo carla{"Carla", "Stein", "Carla", "carla@example.org"};
  store::Game closedFull = wald();
  closedFull.invitedOnly = 0;
  closedFull.lateSignIn = 0;
  // 10 signed-in players against the maximum of 10 makes the game full.
  closedFull.playersSignedIn = 10;
  store::Game endedNoLate = see();
  // The ended game keeps see's unset lateSignIn, so only the running/late sentence applies.
  endedNoLate.status = store::kEnded;
  struct Case {
    const char* what;
    store::Game game;
    UserInfo user;
    std::string reasons;
  };
  const Case cases[] = {
      {"open and free", see(), anna, ""},
      {"full and closed after the start", closedFull, anna,
       "Das Spiel läuft bereits und ein nachträgliches anmelden ist nicht mehr möglich.\n"
       "Das Spiel ist bereits voll belegt.\n"},
      {"ended without late sign-in", endedNoLate, anna,
       "Das Spiel läuft bereits und ein nachträgliches anmelden ist nicht mehr möglich.\n"},
      {"invited by name", wald(), anna, ""},
      {"invited by e-mail, letter case ignored", wald(), bruno, ""},
      {"not invited", wald(), carla, "Sie wurden nicht zu diesem Spiel eingeladen.\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(signInReasons(c.game, c.user), c.reasons) << c.what;
}

// A player folder with an open log and a server to sign in at.
class SignIn : public test::ExchangeFixture {
 protected:
  void SetUp() override {
    clock.set(makeDate(2026, 4, 1, 9, 30));
    ExchangeFixture::SetUp();
  }
  // Puts the game's settings file straight into the player's Settings folder, so fill lists it
  // without asking the server.
  void offer(const store::Game& g) {
    ASSERT_TRUE(devkit::writeSettingsFileTo(base / "Settings" / (g.name + ".ovrset"), g));
  }
  // The log's bytes (Windows-1252).
  [[nodiscard]] std::string logText() const { return readFile(base / "Ovrel.log"); }
  // Returns the titles of the shown boxes in the order they appeared.
  [[nodiscard]] std::vector<std::string> titles() const {
    std::vector<std::string> out;
    for (const auto& s : ui.shown) out.push_back(s.title);
    return out;
  }
};

// A canned 200 reply that the fake server returns for the sign-in upload at the Yes step below.
const std::string kUploadAnswer =
    "HTTP/1.1 200 OK\r\nDate: x\r\nServer: y\r\nContent-Type: text/html\r\nContent-Length: 9\r\n\r\n"
    "Upload\r\nfertig\r\n10\r\n";

// Pressing anmelden with no row selected shows only the selection error and writes no sign-in line
// to the log.
TEST_F(SignIn, WithoutASelectedGameOnlyOneBox) {
  offer(see());
  SignInDialog d(ex);
  d.fill();
  EXPECT_EQ(d.anmelden(), SignInDialog::Outcome::StayOpen);
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].title, "Fehler bei der Spielauswahl");
  EXPECT_EQ(ui.shown[0].text,
            "Es wurde noch kein Spiel gewählt\nBitte wählen Sie eine Spiel aus der Liste, um sich dort anzumelden");
  EXPECT_EQ(logText().find("Signin"), std::string::npos);
}

TEST_F(SignIn, RefusalsShowTheCollectedReasons) {
  store::Game full = see();
  // 2 of 2 places taken, so the only reason is that the game is full.
  full.maxPlayers = 2;
  full.playersSignedIn = 2;
  offer(full);
  offer(wald());
  SignInDialog d(ex);
  d.fill();
  ASSERT_EQ(d.rows().size(), 2u);
  ASSERT_EQ(d.rows()[0].cells[0], "See");

  // An open game that is full: only the box titled with the game.
  d.select(0);
  EXPECT_EQ(d.anmelden(), SignInDialog::Outcome::StayOpen);
  EXPECT_EQ(titles(), std::vector<std::string>{"Eine Anmeldung für See ist nicht möglich"});
  EXPECT_EQ(ui.shown[0].text, "Das Spiel ist bereits voll belegt.\n");
  // The refusal is logged with the player's data; the escaped bytes are the log's Windows-1252
  // text.
  EXPECT_NE(logText().find(": Signin war nicht m\xF6glich f\xFCr: Ab, Anna, Berg\r\n"), std::string::npos);

  // A game with invitations: "Anmeldung nicht möglich" first, with the closing sentence.
  ui.shown.clear();
  // The double click acts like selecting the row and pressing anmelden. Wald needs an invitation,
  // so a general refusal box comes first, then the box titled with the game, both with the same
  // text.
  EXPECT_EQ(d.doubleClick(1), SignInDialog::Outcome::StayOpen);
  EXPECT_EQ(titles(), (std::vector<std::string>{"Anmeldung nicht möglich", "Eine Anmeldung für Wald ist nicht möglich"}));
  const std::string text = "Sie wurden nicht zu diesem Spiel eingeladen.\n\nSie können sich zu diesem Spiel leider nicht anmelden.";
  EXPECT_EQ(ui.shown[0].text, text);
  EXPECT_EQ(ui.shown[1].text, text);
  // A refusal never contacts the server.
  EXPECT_TRUE(server.requests().empty());
}

// fetch asks the server for the game list and then the settings of the one game it names, using
// the two queued answers, which is why two requests are counted before anything is sent.
TEST_F(SignIn, JoiningSendsTheRequestAndLeavesItPending) {
  server.answer(test::httpOk("See\r\n"));
  server.answer(test::httpOk(store::settingsBytes(see())));
  SignInDialog d(ex);
  d.fetch();
  ASSERT_EQ(d.rows().size(), 1u);
  EXPECT_EQ(d.details(0).text, GameDetailsText(see(), kDetailsParticipants | kDetailsInvitations));

  // No: nothing sent.
  ui.answers = {platform::Answer::No};
  EXPECT_EQ(d.anmelden(), SignInDialog::Outcome::StayOpen);
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].kind, "yesno");
  EXPECT_EQ(ui.shown[0].title, "Anmelden?");
  EXPECT_EQ(ui.shown[0].text, "Wollen Sie sich zu diesem Spiel:\nSee\nanmelden?");
  // Answering No adds no third request.
  EXPECT_EQ(server.requests().size(), 2u);

  server.answer(kUploadAnswer);
  ui.answers = {platform::Answer::Yes};
  EXPECT_EQ(d.anmelden(), SignInDialog::Outcome::Close);
  ASSERT_EQ(server.requests().size(), 3u);
  // The third request carries "Anonym" in its SMsg header, the same value the pending file keeps
  // as the e-mail.
  EXPECT_NE(server.requests()[2].find("SMsg: Anonym\r"), std::string::npos);
  store::PendingSignIn pending;
  ASSERT_TRUE(store::ReadPendingSignIn(base, "See", pending));
  EXPECT_EQ(pending.playerName, "Ab");
  EXPECT_EQ(pending.email, "Anonym");
  EXPECT_NE(logText().find(": Signin-Daten wurden \xFC" "bertragen: Ab, Anna, Berg\r\n"), std::string::npos);
  // The game is no longer offered.
  d.fill();
  EXPECT_TRUE(d.rows().empty());
}

TEST_F(SignIn, AnUnansweredRequestKeepsTheDialogOpen) {
  offer(see());
  // The fake server is destroyed as the lambda returns, so its port is left with no running fake
  // server behind it and the sign-in request gets no answer.
  ex.server.port = [] {
    test::FakeHttpServer gone;
    return gone.port();
  }();
  SignInDialog d(ex);
  d.fill();
  d.select(0);
  ui.answers = {platform::Answer::Yes};
  // Without an answer no pending file is written and the game is still offered.
  EXPECT_EQ(d.anmelden(), SignInDialog::Outcome::StayOpen);
  EXPECT_FALSE(fs::exists(store::pendingSignInPath(base, "See")));
  d.fill();
  EXPECT_EQ(d.rows().size(), 1u);
}

class SignOut : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(devkit::writeGameSettings(dir.path(), wald()));
    store::Game s = see();
    s.playersSignedIn = 2;
    ASSERT_TRUE(devkit::writeGameSettings(dir.path(), s));
    // Gives Wald's game folder a turn file, so signing out has to remove a folder that is not
    // empty.
    writeFile(dir / "Spiele" / "Wald" / "Zug" / "3.ovrtrn", "x");
  }
  TempDir dir;
  ScriptedUi ui;
};

TEST_F(SignOut, SelectionShowsTheGameAndEnablesAbmelden) {
  SignOutDialog d(dir.path(), ui);
  ASSERT_EQ(d.rows().size(), 2u);
  EXPECT_EQ(d.rows()[0].game, "See");
  // The info column shows the game's round: see leaves the round unset and shows 0, while wald
  // shows 3.
  EXPECT_EQ(d.rows()[0].info, "Runde: 0");
  EXPECT_EQ(d.rows()[1].info, "Runde: 3");
  // Abmelden stays disabled until a row is selected, and a nullopt selection disables it again and
  // clears the info text.
  EXPECT_FALSE(d.signOutEnabled());
  d.select(0);
  EXPECT_TRUE(d.signOutEnabled());
  EXPECT_EQ(d.info(), "Spiel noch nicht gestartet\nAnzahl Spieler: 2");
  d.select(1);
  EXPECT_EQ(d.info(), "Spiel läuft seit 3 Runden\nAnzahl Spieler: 4");
  d.select(std::nullopt);
  EXPECT_FALSE(d.signOutEnabled());
  EXPECT_EQ(d.info(), "");
}

TEST_F(SignOut, AbmeldenDeletesTheGameFolderOnYes) {
  SignOutDialog d(dir.path(), ui);
  // Without a selection, signOut fails with an explanatory box before asking anything.
  EXPECT_FALSE(d.signOut());
  ASSERT_EQ(ui.shown.size(), 1u);
  EXPECT_EQ(ui.shown[0].text, "Die Abmeldung konnte nicht durchgeführt werden,\nda kein Spiel gewählt ist");

  d.select(1);
  ui.answers = {platform::Answer::No};
  EXPECT_FALSE(d.signOut());
  EXPECT_TRUE(fs::exists(dir / "Spiele" / "Wald"));
  EXPECT_EQ(ui.shown[1].title, "Von Spiel abmelden");
  EXPECT_EQ(ui.shown[1].text, "Wollen Sie sich wirklich vom Spiel\nWald\nabmelden?");

  ui.answers = {platform::Answer::Yes};
  // Yes deletes the game folder, reloads the rows and clears the selection.
  EXPECT_TRUE(d.signOut());
  EXPECT_FALSE(fs::exists(dir / "Spiele" / "Wald"));
  ASSERT_EQ(d.rows().size(), 1u);
  EXPECT_EQ(d.rows()[0].game, "See");
  EXPECT_FALSE(d.signOutEnabled());
  EXPECT_EQ(d.info(), "");
}

// The game controls stay disabled until a game is selected, and setReminder is ignored while they
// are disabled. The hours field is held to 1..72, so 100 gives 72 and 0 gives 1.
TEST(Services, ControlsFollowTheSelectionAndTheCheckBox) {
  TempDir dir;
  ASSERT_TRUE(devkit::writeGameSettings(dir.path(), wald()));
  ServicesDialog d(dir.path(), "Haupt");
  EXPECT_EQ(d.games(), std::vector<std::string>{"Wald"});
  EXPECT_FALSE(d.gameControlsEnabled());
  d.setReminder(true);  // disabled: nothing happens
  EXPECT_FALSE(d.reminder());

  EXPECT_FALSE(d.hoursEnabled());
  d.select(0);
  EXPECT_EQ(d.game().name, "Wald");
  EXPECT_TRUE(d.gameControlsEnabled());
  EXPECT_TRUE(d.hoursEnabled());  // selecting enables the spin field too
  d.setReminder(true);
  EXPECT_TRUE(d.hoursEnabled());
  d.setReminder(false);
  EXPECT_FALSE(d.hoursEnabled());  // the check box switches it from then on
  d.setReminder(true);
  EXPECT_TRUE(d.hoursEnabled());
  d.setHours(100);
  EXPECT_EQ(d.hours(), 72);
  d.setHours(0);
  EXPECT_EQ(d.hours(), 1);
  d.setHours(12);
  // Selecting again resets the check box and the hours; no selection disables everything.
  d.select(0);
  EXPECT_FALSE(d.reminder());
  EXPECT_EQ(d.hours(), 1);
  d.select(std::nullopt);
  EXPECT_FALSE(d.gameControlsEnabled());
  EXPECT_FALSE(d.hoursEnabled());
  d.select(0);

  // The general admin message goes to the game name given to the constructor; the game message
  // goes to the selected game.
  const net::ComposedMessage general = d.generalAdminMessage();
  EXPECT_EQ(general.game, "Haupt");
  EXPECT_EQ(general.receivers, std::vector<std::string>{"Admin"});
  EXPECT_EQ(general.receiver, "Admin");
  EXPECT_EQ(d.gameAdminMessage().game, "Wald");
}

}  // namespace
}  // namespace ovrel::shell
