/*
 * Tests the main window model against a Session built on a temporary directory, a scripted UI and
 * a fixed clock. Covered are the refresh countdown and when the automatic refresh runs, the
 * blocking of further actions while a transfer runs, game selection, opening and deleting games,
 * the message list, composing messages and how a message body is cut out. The fixture creates the
 * player directory and points the session's exchange at a local port. addGame writes a game's
 * settings and, if asked, its turn file, its state and statistics, and its sign-in record, which
 * are the things openGame checks. Tests set session fields directly and read the results through
 * the model's getters and the messages the UI recorded.
 */
#include "shell/main_window_model.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/files.hpp"
#include "devkit/settings_writer.hpp"
#include "devkit/state_writer.hpp"
#include "net/statistics.hpp"
#include "state/state_loader.hpp"
#include "store/sign_in.hpp"
#include "support/scripted_ui.hpp"
#include "support/temp_dir.hpp"

namespace ovrel::shell {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::writeFile;

// The members are initialised in the order they are declared, so dir, ui and clock already exist
// when session is built from them; moving session above them would hand it objects that have not
// been constructed yet.
struct MainWindowFixture : ::testing::Test {
  test::TempDir dir;
  test::ScriptedUi ui;
  // This clock moves only through clock.advance. Its values count seconds, as the countdown cases
  // show: 300 seconds after the last poll with a 300000 ms interval leave zero.
  platform::FixedClock clock{platform::makeDate(2026, 3, 1, 12, 0, 0)};
  Session session{dir.path(), ui, clock};
  fs::path base = dir / "Anna";

  MainWindowFixture() {
    fs::create_directories(base / "Spiele");
    fs::create_directories(base / "StdMsgs");
    session.beginPlayer(PlayerChoice{"Anna", base, {"Anna", "Adler", "Anna", ""}});
    // Nothing listens here: a refresh that runs fails at once instead of reaching a real server.
    session.exchange.server = net::ServerAddress{"127.0.0.1", uint16_t{1}};
  }

  void addGame(const std::string& name, int32_t status, int32_t round, bool turnFile, bool stateFile,
               bool signInRecord) {
    // The status and participants are overridden after makeGame and before the settings are
    // written; the participants later become the receivers in the compose test.
    store::Game g = devkit::makeGame(name, round);
    g.status = status;
    g.participants = {"Anna", "Bernd"};
    ASSERT_TRUE(devkit::writeGameSettings(base, g));
    const fs::path game = base / "Spiele" / name;
    // The turn file is empty; the send button depends only on whether the file exists, which is
    // what sets "Lauf" apart from "Ohne" below.
    if (turnFile) writeFile(game / "Zug" / (std::to_string(round) + ".ovrtrn"), "");
    if (stateFile) {
      // The state is written under the round's state file name, and the statistics are written for
      // round - 1.
      writeFile(game / "Spielstand" / state::stateFileName(round), devkit::writeState(devkit::richWorld(round, "Anna")));
      writeFile(game / "Stat.ovrStt", net::serializeStatistics({name, round - 1, "Anna", {}}));
    }
    if (signInRecord) {
      // ASSERT in this void helper leaves only addGame, not the test that called it.
      ASSERT_TRUE(store::WriteSignInRecord(base, name, {"Anna", "Adler", "KEY123"}));
    }
  }

  // Returns nullopt when no row's first cell matches. selectGame and openGame take that as no
  // selection, and the tests also use the result as a true or false test for whether the row is
  // there.
  static std::optional<size_t> rowOf(const MainWindowModel& m, const std::string& name) {
    for (size_t i = 0; i < m.gameRows().size(); ++i)
      if (m.gameRows()[i].cells[0] == name) return i;
    return std::nullopt;
  }
};

// The remaining time is the interval in seconds minus sinceLastPoll, split into minutes and
// seconds with both parts truncated toward zero. For example, 300 - 365 = -65 gives "-1min
// -5sek." and 300 - 179 = 121 gives "2min  1sek.".
TEST_F(MainWindowFixture, CountdownCountsToTheNextRefreshAndGoesNegative) {
  MainWindowModel model(session);
  struct Case {
    int64_t sinceLastPoll;
    int32_t intervalMs;
    const char* text;
  } cases[] = {
      {300, 300000, "Aktualisierung: 0min  0sek."},   // right after the start-up
      {305, 300000, "Aktualisierung: 0min  -5sek."},  // due since five seconds, no event since
      {0, 300000, "Aktualisierung: 5min  0sek."},
      {179, 300000, "Aktualisierung: 2min  1sek."},
      {365, 300000, "Aktualisierung: -1min  -5sek."},
      {0, 60000, "Aktualisierung: 1min  0sek."},
  };
  for (const Case& c : cases) {
    session.preferences.msgIntervall = c.intervalMs;
    session.lastPollTime = clock.now() - c.sinceLastPoll;
    EXPECT_EQ(model.countdownText(), c.text) << c.sinceLastPoll;
    // With no game open, the countdown is followed by the empty fields "Einzelbefehle: " and "ZAT:
    // " and an empty last field.
    EXPECT_EQ(model.statusFields(), (std::vector<std::string>{c.text, "Einzelbefehle: ", "ZAT: ", ""}));
  }
}

// The refresh runs only when strictly more than one interval has passed since the last poll and no
// modal dialog is open; when it runs, it sets lastPollTime to now, so the countdown restarts at
// the full interval.
TEST_F(MainWindowFixture, AutomaticRefreshRunsOnlyOnAnEventAfterTheIntervalWithoutModalDialog) {
  MainWindowModel model(session);
  const int64_t start = clock.now();
  session.lastPollTime = start - 300;  // as the start-up leaves it
  EXPECT_FALSE(model.eventArrived(false)) << "not after the interval within the same second";
  clock.advance(1);
  EXPECT_FALSE(model.eventArrived(true)) << "a modal dialog is open";
  EXPECT_EQ(session.lastPollTime, start - 300);
  EXPECT_TRUE(ui.progressTitles.empty());
  // At 301 seconds with no modal dialog the refresh runs, and its progress titles are recorded.
  EXPECT_TRUE(model.eventArrived(false));
  EXPECT_EQ(session.lastPollTime, start + 1);
  EXPECT_FALSE(ui.progressTitles.empty()) << "the refresh ran";
  EXPECT_EQ(model.countdownText(), "Aktualisierung: 5min  0sek.");
  clock.advance(300);
  EXPECT_FALSE(model.eventArrived(false)) << "exactly one interval is not yet past it";
}

TEST_F(MainWindowFixture, NothingStartsWhileATransferRuns) {
  MainWindowModel model(session);
  session.lastPollTime = clock.now() - 600;  // the automatic refresh is due
  // The user's clicks and the window's events arrive while the refresh waits for the server.
  int nested = 0;
  // The counter lets only the first poll make the nested calls; every later poll returns at once,
  // so the nested refresh cannot recurse through this callback.
  ui.onPoll = [&] {
    if (nested++ > 0) return;
    model.refresh();
    model.sendTurn();
    EXPECT_FALSE(model.eventArrived(false));
  };
  model.refresh();
  EXPECT_GT(nested, 0) << "the refresh asked while it waited";
  // Exactly one "Spielliste holen" progress title means the nested refresh did not start.
  EXPECT_EQ(std::count(ui.progressTitles.begin(), ui.progressTitles.end(), "Spielliste holen"), 1);
  EXPECT_TRUE(ui.messagesTitled("Fehler").empty()) << "the send did not run";
  ui.onPoll = nullptr;
  // The manual refresh left lastPollTime unchanged and the clock has not moved, so the automatic
  // refresh is still due once the transfer is over.
  EXPECT_TRUE(model.eventArrived(false)) << "once the refresh has ended";
}

TEST_F(MainWindowFixture, SelectingAGameSetsTitleButtonsAndDetails) {
  addGame("Ende", store::kEnded, 9, false, false, false);
  addGame("Lauf", store::kRunning, 3, true, false, false);
  addGame("Ohne", store::kRunning, 3, false, false, false);
  addGame("Pause", store::kPaused, 3, true, false, false);
  addGame("Wart", store::kWaitingForStart, 0, false, false, false);
  // A pending sign-in file shows up as a row in the game list, but selecting it counts as no game.
  writeFile(base / "Spiele" / "Neu-Signin.nfo", "x\r\n");
  MainWindowModel model(session);
  model.reloadLists();
  EXPECT_EQ(model.title(), "Wirtschaftssimulation - kein Spiel selektiert");
  // With no selection, sending, deleting and messaging everyone are all disabled.
  EXPECT_FALSE(model.sendEnabled() || model.deleteGameEnabled() || model.messageAllEnabled());

  // Sending needs a running game that has a turn file for its round, deleting needs an ended game,
  // and messaging everyone and the details pane need any real game.
  struct Case {
    std::string row;
    std::string title;
    bool send, del, messageAll;
  } cases[] = {
      {"Lauf", "Wirtschaftssimulation - Lauf", true, false, true},
      {"Ohne", "Wirtschaftssimulation - Ohne", false, false, true},  // no turn file yet
      {"Pause", "Wirtschaftssimulation - Pause", false, false, true},
      {"Ende", "Wirtschaftssimulation - Ende", false, true, true},
      {"Wart", "Wirtschaftssimulation - Wart", false, false, true},
      {"Neu-Signin.nfo", "Wirtschaftssimulation - kein Spiel selektiert", false, false, false},  // pending
  };
  for (const Case& c : cases) {
    const auto row = rowOf(model, c.row);
    ASSERT_TRUE(row) << c.row;
    model.selectGame(row);
    EXPECT_EQ(model.title(), c.title) << c.row;
    EXPECT_EQ(model.sendEnabled(), c.send) << c.row;
    EXPECT_EQ(model.deleteGameEnabled(), c.del) << c.row;
    EXPECT_EQ(model.messageAllEnabled(), c.messageAll) << c.row;
    EXPECT_EQ(model.details().empty(), !c.messageAll) << c.row;
  }
  model.selectGame(rowOf(model, "Lauf"));
  EXPECT_EQ(session.currentGame.name, "Lauf");
  // Selecting nothing also clears the session's current game name.
  model.selectGame(std::nullopt);
  EXPECT_EQ(session.currentGame.name, "");
  EXPECT_EQ(model.title(), "Wirtschaftssimulation - kein Spiel selektiert");
}

TEST_F(MainWindowFixture, OpeningAGameChecksStatusStateFileAndSignIn) {
  addGame("Wart", store::kWaitingForStart, 0, false, true, true);
  addGame("Ende", store::kEnded, 4, false, false, true);
  addGame("Pause", store::kPaused, 5, false, true, true);
  addGame("Lauf", store::kRunning, 6, false, true, true);
  addGame("Fremd", store::kRunning, 2, false, true, false);  // no sign-in record
  MainWindowModel model(session);
  model.reloadLists();

  struct Case {
    std::string game;
    bool opened;
    std::vector<std::string> problems;
  } cases[] = {
      {"Wart", false, {"Das Spiel Wart ist noch nicht gestartet."}},
      {"Ende", false,
       {"Das Spiel Ende ist beendet.\nSie können den Spielstand ansehen, aber keine Aktionen mehr machen.",
        "Der Spielstand für Runde 4 ist noch nicht vorhanden.\nProbieren sie 'Aktualisieren'."}},
      {"Pause", true,
       {"Das Spiel Pause pausiert gerade.\nSie können den Spielstand bearbeiten, aber keine während der Pause keine "
        "Züge verschicken."}},
      {"Fremd", false, {}},
      {"Lauf", true, {}},
  };
  // The state and the sign-in lines are reset for each case, so that what one case loads cannot
  // leak into the next.
  for (const Case& c : cases) {
    ui.shown.clear();
    session.gameState = state::GameState{};
    session.signInLines.assign(3, "");
    // A waiting game does not open; an ended game without a state file shows two problems; a
    // paused game opens with a warning; a game without a sign-in record refuses to open and shows
    // neither a Problem nor a Fehler message; a running game opens.
    const OpenGameResult r = model.openGame(rowOf(model, c.game));
    EXPECT_EQ(r.opened, c.opened) << c.game;
    EXPECT_EQ(ui.messagesTitled("Problem"), c.problems) << c.game;
    EXPECT_TRUE(ui.messagesTitled("Fehler").empty()) << c.game;
    if (c.opened) {
      EXPECT_EQ(r.playerName, "Anna");
      EXPECT_EQ(r.round, session.currentGame.round);
      EXPECT_EQ(session.gameState.round, r.round) << "the round's state is loaded";
      ASSERT_TRUE(r.window);
      EXPECT_EQ(r.window->round(), r.round);
      // An opened game's window greets the player with its round in the third status field.
      EXPECT_EQ(r.window->statusFields()[2], "Willkommen zu Spielzug " + std::to_string(r.round) + ", Anna");
    } else {
      EXPECT_FALSE(r.window);
    }
  }
}

// Sending with no game selected reports an error. Deleting removes the game's directory and clears
// the selection, but the row stays until showTab refills the list.
TEST_F(MainWindowFixture, SendWithoutSelectionAndDeletingAnEndedGame) {
  addGame("Ende", store::kEnded, 9, false, false, false);
  MainWindowModel model(session);
  model.reloadLists();
  model.sendTurn();
  EXPECT_EQ(ui.messagesTitled("Fehler"), std::vector<std::string>{"Keinen Spielzug gewählt"});

  model.selectGame(rowOf(model, "Ende"));
  ASSERT_TRUE(model.deleteGameEnabled());
  model.deleteGame();
  EXPECT_FALSE(fs::exists(base / "Spiele" / "Ende"));
  EXPECT_TRUE(rowOf(model, "Ende")) << "the row stays until the list is filled again";
  EXPECT_EQ(model.title(), "Wirtschaftssimulation - kein Spiel selektiert");
  EXPECT_FALSE(model.deleteGameEnabled());
  model.showTab(Tab::Spiele);
  EXPECT_FALSE(rowOf(model, "Ende"));
}

TEST_F(MainWindowFixture, MessageListSelectsTogglesAndDeletes) {
  // Each message file is written as a header, an empty line and a body; the numeric date decides
  // the order of the list.
  auto message = [&](const std::string& name, platform::DateValue date, const std::string& kind) {
    net::Message m;
    m.path = base / "StdMsgs" / name;
    m.text = "Subject: Ovrel..x\r\nBetreff: Zu " + name + "\r\n\r\nText von " + name;
    writeFile(m.path, m.text);
    m.kind = kind;
    m.sender = "Admin";
    m.dateText = "Tag " + name;
    m.date = date;
    return m;
  };
  // The messages are given out of date order, and the model sorts them newest first.
  session.messages = {message("alt", 100, "Message 1"), message("neu", 300, "Zug 2"), message("mitte", 200, "Spiel")};
  MainWindowModel model(session);
  model.showTab(Tab::Msgs);
  ASSERT_EQ(model.messageRows().size(), 3u);
  EXPECT_EQ(model.messageRows()[0].cells[2], "Zu neu") << "newest first";
  EXPECT_EQ(model.messageRows()[1].cells[0], "Spiel");
  EXPECT_EQ(model.messageRows()[1].cells[2], "") << "no detail for other kinds";
  EXPECT_EQ(model.messageRows()[2].cells[1], "Admin");

  auto selected = [&] {
    std::vector<bool> s;
    for (const MessageRow& r : model.messageRows()) s.push_back(r.selected);
    return s;
  };
  // In sorted order, rows 0 and 2 are "neu" and "alt". The text pane shows the last selected row:
  // its received date, an empty line and its body.
  model.selectMessages({0, 2});
  EXPECT_EQ(model.messageText(), "Erhalten: Tag alt\n\nText von alt") << "the last selected row";
  // Toggling inverts each row's selection.
  model.toggleMessages();
  EXPECT_EQ(selected(), (std::vector<bool>{false, true, false}));
  model.selectAllMessages();
  EXPECT_EQ(selected(), (std::vector<bool>{true, true, true}));

  model.selectMessages({0, 2});
  // Deleting removes the files and the session entries of the selected rows, keeps "mitte" and
  // empties the text pane.
  model.deleteMessages();
  EXPECT_FALSE(fs::exists(base / "StdMsgs" / "neu"));
  EXPECT_FALSE(fs::exists(base / "StdMsgs" / "alt"));
  EXPECT_TRUE(fs::exists(base / "StdMsgs" / "mitte"));
  ASSERT_EQ(model.messageRows().size(), 1u);
  ASSERT_EQ(session.messages.size(), 1u);
  EXPECT_EQ(session.messages[0].dateText, "Tag mitte");
  EXPECT_EQ(model.messageText(), "");
}

TEST_F(MainWindowFixture, ComposeOffersAdminAndTheSelectedGamesParticipants) {
  addGame("Lauf", store::kRunning, 3, false, false, false);
  MainWindowModel model(session);
  model.reloadLists();
  // Without a selected game, Admin is the only receiver; with a game, its participants follow
  // Admin, and composeMessage(true) leaves the single receiver unset.
  EXPECT_EQ(model.composeMessage(false).receivers, std::vector<std::string>{"Admin"});
  model.selectGame(rowOf(model, "Lauf"));
  const net::ComposedMessage one = model.composeMessage(false);
  EXPECT_EQ(one.game, "Lauf");
  EXPECT_EQ(one.receivers, (std::vector<std::string>{"Admin", "Anna", "Bernd"}));
  EXPECT_EQ(one.receiver, "Admin");
  EXPECT_FALSE(model.composeMessage(true).receiver) << "to everyone in the list";
}

// The body starts after a line that consists only of "--X--" or, failing that, after the first
// empty line, whether lines end in CRLF, LF or CR; if there is neither, the whole text is
// returned.
TEST(MessageBody, StartsAfterTheHeaderMarkOrTheFirstEmptyLine) {
  struct Case {
    const char* text;
    const char* body;
  } cases[] = {
      {"A: 1\r\nB: 2\r\n\r\nHallo\r\nWelt", "Hallo\r\nWelt"},
      {"A: 1\n\nHallo", "Hallo"},
      {"A: 1\r\rHallo", "Hallo"},
      {"A: 1\r\nB: 2", "A: 1\r\nB: 2"},  // no empty line: everything
      {"", ""},
      {"Sender: Admin\r\n--X--\r\nHallo Anna,\r\n\r\nwillkommen", "Hallo Anna,\r\n\r\nwillkommen"},
      {"Sender: A\n--X--\nText", "Text"},
      {"Betreff: a--X--b\r\n\r\nText", "Text"},  // the mark counts only as a line of its own
  };
  for (const Case& c : cases) EXPECT_EQ(MainWindowModel::messageBody(c.text), c.body) << c.text;
}

}  // namespace
}  // namespace ovrel::shell
