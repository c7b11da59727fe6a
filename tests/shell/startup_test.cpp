/*
 * Tests the start-up code: command-line parsing, finding the client data folder and the loop that
 * runs one player after another. FakeHost stands in for the window layer: it hands out queued
 * player choices, records each call, and checks at window opening that the log is already open.
 * StartupFixture gives a session on a temporary folder with a fixed clock. The tests either drive
 * runPlayers for the whole loop or call startPlayerRun and endPlayerRun for a single run, then
 * inspect the player folder for permissions, logs, leftover files, messages and the server
 * address.
 */
#include "shell/startup.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/files.hpp"
#include "shell/preferences.hpp"
#include "shell/profile_cipher.hpp"
#include "support/scripted_ui.hpp"
#include "support/temp_dir.hpp"

namespace ovrel::shell {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::writeFile;

// --server takes host or host:port, as a separate argument or after "=". A missing value, port 0,
// a port above 65535 or an unknown option sets an error. A bare host leaves the port unset.
TEST(CommandLineTest, ServerOption) {
  struct Case {
    std::vector<std::string> args;
    std::string host;  // "" when no server is given
    std::optional<uint16_t> port;
    bool error;
  } cases[] = {
      {{}, "", std::nullopt, false},
      {{"--server", "spiel.example"}, "spiel.example", std::nullopt, false},
      {{"--server", "127.0.0.1:8081"}, "127.0.0.1", 8081, false},
      {{"--server=localhost:9000"}, "localhost", 9000, false},
      {{"--server"}, "", std::nullopt, true},
      {{"--server", "host:0"}, "", std::nullopt, true},
      {{"--server", "host:70000"}, "", std::nullopt, true},
      {{"--anders"}, "", std::nullopt, true},
  };
  for (const Case& c : cases) {
    const CommandLine cmd = parseCommandLine(c.args);
    EXPECT_EQ(!cmd.error.empty(), c.error) << testing::PrintToString(c.args);
    // On an error the other fields are not checked.
    if (c.error) continue;
    EXPECT_EQ(cmd.server.has_value(), !c.host.empty());
    if (cmd.server) {
      EXPECT_EQ(cmd.server->host, c.host);
      EXPECT_EQ(cmd.server->port, c.port);
    }
  }
}

// A non-empty appData wins, and an empty one counts as absent. A relative XDG value is skipped for
// home/.local/share. Without any of the three, the result is an empty path.
TEST(ClientFolderTest, AppDataFirstThenTheUsersDataFolder) {
  struct Case {
    const char* appData;
    const char* xdg;
    const char* home;
    fs::path expected;
  } cases[] = {
      {"/w/AppData", "/x", "/h", "/w/AppData"},
      {"", "/x/data", "/h", "/x/data"},
      {nullptr, "relativ", "/h", "/h/.local/share"},  // a relative XDG_DATA_HOME is ignored
      {nullptr, nullptr, "/h", "/h/.local/share"},
      {nullptr, nullptr, nullptr, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(applicationDataFolder(c.appData, c.xdg, c.home), c.expected);

  test::TempDir dir;
  test::ScriptedUi ui;
  // The folder is Ovrel/Client below the given root and is created. When a file stands in the way,
  // no folder is returned and one "Fehler" box is shown.
  const auto folder = makeClientFolder(dir.path(), ui);
  ASSERT_TRUE(folder);
  EXPECT_EQ(*folder, dir / "Ovrel" / "Client");
  EXPECT_TRUE(fs::is_directory(*folder));
  writeFile(dir / "Datei", "");
  EXPECT_FALSE(makeClientFolder(dir / "Datei", ui));
  EXPECT_EQ(ui.messagesTitled("Fehler").size(), 1u);
}

// Records the window layer's calls and checks the start-up's order at each of them.
struct FakeHost : WindowHost {
  std::vector<PlayerChoice> choices;
  std::vector<std::string> calls;
  std::vector<std::string> countdowns;
  std::vector<std::string> titles;
  std::vector<bool> foldersAtOpen;
  Session* session = nullptr;

  PlayerChoice choosePlayer(const fs::path&) override {
    calls.push_back("choose");
    // An empty queue returns a default choice, and the start-up loop stops on it after the last
    // queued player.
    if (choices.empty()) return {};
    PlayerChoice c = choices.front();
    choices.erase(choices.begin());
    return c;
  }
  void openMainWindow(MainWindowModel&) override {
    calls.push_back("open");
    // The log is open before the window; the working folders come after it.
    EXPECT_TRUE(session->log.isOpen());
    // Records whether the working folders already exist at opening, so the test can see they are
    // made after the window opens.
    foldersAtOpen.push_back(fs::exists(session->playerFolder() / "Spiele"));
  }
  void moveMainWindow(int x, int y) override { calls.push_back("move " + std::to_string(x) + "," + std::to_string(y)); }
  void runMainWindow(MainWindowModel& model) override {
    calls.push_back("run");
    countdowns.push_back(model.countdownText());
    titles.push_back(model.title());
  }
  // The position the host reports; a later run of the same player is moved there.
  std::pair<int, int> mainWindowPosition() override { return {11, 22}; }
  void closeMainWindow() override { calls.push_back("close"); }
};

struct StartupFixture : ::testing::Test {
  test::TempDir dir;
  test::ScriptedUi ui;
  platform::FixedClock clock{platform::makeDate(2026, 3, 1, 12, 0, 0)};
  Session session{dir.path(), ui, clock};
  FakeHost host;

  PlayerChoice player(const std::string& name) {
    fs::create_directories(dir / name);
    return PlayerChoice{name, dir / name, {"Vor", "Nach", name, ""}};
  }
};

TEST_F(StartupFixture, EachPlayerRunHasAFreshLogAndEndsBackAtThePlayerSelection) {
  host.session = &session;
  // The third choice brings back the first player, whose earlier run is the only one followed by a
  // move, to the 11,22 the host reported. Only that run also finds Spiele at opening, because
  // working folders are made after the window opens.
  host.choices = {player("Anna"), player("Bert"), player("Anna")};
  runPlayers(session, host, {"OS: Linux", "OS-Version: 1", "Processor: x64"});

  EXPECT_EQ(host.calls, (std::vector<std::string>{"choose", "open", "run", "close", "choose", "open", "run", "close",
                                                  "choose", "open", "move 11,22", "run", "close", "choose"}));
  EXPECT_EQ(host.foldersAtOpen, (std::vector<bool>{false, false, true}));
  for (const std::string& c : host.countdowns) EXPECT_EQ(c, "Aktualisierung: 0min  0sek.");
  for (const std::string& t : host.titles) EXPECT_EQ(t, "Wirtschaftssimulation - kein Spiel selektiert");
  EXPECT_FALSE(session.log.isOpen()) << "closed when the selection ends the program";

  // Bert's log holds the header stamped with the fixed clock and the hardware lines passed to
  // runPlayers, and nothing from Anna's run.
  const std::string bert = readFile(dir / "Bert" / "Ovrel.log");
  EXPECT_NE(bert.find(": Datum: 01.03.2026 - 12:00\r\n"), std::string::npos);
  EXPECT_NE(bert.find(": --- Hardware\r\n"), std::string::npos);
  EXPECT_NE(bert.find(": Processor: x64\r\n"), std::string::npos);
  EXPECT_EQ(bert.find("Anna"), std::string::npos) << "nothing of another player's run";
  for (const char* name : {"Anna", "Bert"}) {
    EXPECT_TRUE(fs::is_regular_file(dir / name / "Ovrel.ovkprfs")) << name;
    for (const char* sub : {"StdMsgs", "Spiele", "Settings", "Tmp"}) EXPECT_TRUE(fs::is_directory(dir / name / sub));
  }
}

TEST_F(StartupFixture, AnOpenPlayerFolderIsClosedAtStartUpAndLoggedOnce) {
  const PlayerChoice anna = player("Anna");
  // The folder is opened up to 0755 and the umask is set to 0, so any mode tighter than that comes
  // from the start-up itself.
  ASSERT_EQ(::chmod(anna.playerFolder.c_str(), 0755), 0);
  test::UmaskGuard mask(0);
  host.session = &session;
  const std::string line =
      ": Rechte des Spielerordners auf 0700 gesetzt: " + platform::folderText(anna.playerFolder) + "\r\n";
  {
    MainWindowModel model(session);
    EXPECT_EQ(startPlayerRun(session, anna, host, model, {}).foldersTightened, 1u);
    EXPECT_EQ(test::modeOf(anna.playerFolder), 0700);
    EXPECT_NE(readFile(anna.playerFolder / "Ovrel.log").find(line), std::string::npos);
    endPlayerRun(session, host);
  }
  // What the run wrote below it is the owner's alone, whatever the umask.
  EXPECT_EQ(test::modeOf(anna.playerFolder / "Ovrel.log"), 0600);
  EXPECT_EQ(test::modeOf(anna.playerFolder / "Ovrel.ovkprfs"), 0600);
  for (const char* sub : {"StdMsgs", "Spiele", "Settings", "Tmp"}) EXPECT_TRUE(fs::is_directory(anna.playerFolder / sub));

  MainWindowModel model(session);
  // The folder is already 0700, so nothing is tightened. The search also finds nothing, so this
  // run's log does not hold the first run's line.
  EXPECT_EQ(startPlayerRun(session, anna, host, model, {}).foldersTightened, 0u);
  EXPECT_EQ(readFile(anna.playerFolder / "Ovrel.log").find("Rechte des Spielerordners"), std::string::npos)
      << "nothing to say once the folder is closed";
}

// A profile that moved the player's data elsewhere: that folder is the player folder and is
// closed too, each folder logged once.
TEST_F(StartupFixture, AMovedPlayerFolderIsClosedToo) {
  const PlayerChoice anna = player("Anna");
  const fs::path moved = dir / "Woanders";
  fs::create_directories(moved);
  ASSERT_EQ(::chmod(moved.c_str(), 0755), 0);
  ASSERT_EQ(::chmod(anna.playerFolder.c_str(), 0700), 0);
  // The enciphered profile in the chosen folder points the player to moved. Only moved is still
  // open (0755), so the count is 1 and the session's player folder becomes moved.
  Preferences stored = session.preferences;
  stored.playerFolder = moved;
  ASSERT_TRUE(platform::safeSave(anna.playerFolder / std::string(kProfileFileName),
                                 Encipher(preferencesText(stored), kProfileKey)));
  host.session = &session;
  MainWindowModel model(session);
  EXPECT_EQ(startPlayerRun(session, anna, host, model, {}).foldersTightened, 1u);
  EXPECT_EQ(session.playerFolder(), moved);
  EXPECT_EQ(test::modeOf(moved), 0700);
  EXPECT_EQ(test::modeOf(anna.playerFolder), 0700);
  endPlayerRun(session, host);
}

// Only the message file in Tmp is processed: it is kept under StdMsgs with a name built from its
// subject, listed in the model, and deleted from Tmp, while the unrelated note stays.
TEST_F(StartupFixture, LeftoverTmpMessagesAreProcessedThenDeleted) {
  const PlayerChoice anna = player("Anna");
  fs::create_directories(anna.playerFolder / "Tmp");
  writeFile(anna.playerFolder / "Tmp" / "1.ovrmsg",
            "Subject: Ovrel..Message 1.Hallo\r\nSender: Admin\r\nDate: 01/03/2026 @ 10:00:00\r\n\r\nWillkommen\r\n");
  writeFile(anna.playerFolder / "Tmp" / "notiz.txt", "bleibt");
  host.session = &session;
  MainWindowModel model(session);
  const PlayerRunStart start = startPlayerRun(session, anna, host, model, {});

  EXPECT_TRUE(start.logHeader);
  EXPECT_TRUE(start.pendingProcessed);
  EXPECT_EQ(start.pendingDeleted, 1u);
  EXPECT_FALSE(fs::exists(anna.playerFolder / "Tmp" / "1.ovrmsg"));
  EXPECT_TRUE(fs::exists(anna.playerFolder / "Tmp" / "notiz.txt"));
  EXPECT_TRUE(fs::exists(anna.playerFolder / "StdMsgs" / "Message 1 Hallo.ovrmsg")) << "kept as a standard message";
  ASSERT_EQ(model.messageRows().size(), 1u) << "and listed";
  EXPECT_EQ(model.messageRows()[0].cells[1], "Admin");
  // The last poll time is set to 300 before the fixed clock's now.
  EXPECT_EQ(session.lastPollTime, clock.now() - 300);
}

// Files ending in the save temp suffix are partial downloads or saves. Both are removed and logged
// with their full path, and the finished turn file beside them is left alone.
TEST_F(StartupFixture, LeftoversOfInterruptedSavesAndDownloadsAreRemovedAndLogged) {
  const PlayerChoice anna = player("Anna");
  const std::string tmp(platform::kSaveTempSuffix);
  const fs::path download = anna.playerFolder / "Spiele/Wald/Spielstand" / ("4.pak.download" + tmp);
  const fs::path save = anna.playerFolder / "Spiele/Wald/Zug" / ("4.ovrtrn.77-1-0" + tmp);
  writeFile(download, "halbes Paket");
  writeFile(save, "halber Zug");
  writeFile(anna.playerFolder / "Spiele/Wald/Zug/4.ovrtrn", "Zug");
  host.session = &session;
  MainWindowModel model(session);
  const PlayerRunStart start = startPlayerRun(session, anna, host, model, {});
  EXPECT_EQ(start.leftoversRemoved, 2u);
  EXPECT_FALSE(fs::exists(download));
  EXPECT_FALSE(fs::exists(save));
  EXPECT_EQ(readFile(anna.playerFolder / "Spiele/Wald/Zug/4.ovrtrn"), "Zug");
  const std::string log = readFile(anna.playerFolder / "Ovrel.log");
  for (const fs::path& p : {download, save}) {
    EXPECT_NE(log.find(": Unvollst\xE4ndige Datei entfernt: " + p.string() + "\r\n"), std::string::npos) << p;
  }
}

TEST_F(StartupFixture, ServerFromTheCommandLineServesThisRunAndLeavesThePortPreference) {
  const PlayerChoice anna = player("Anna");
  // The command-line server serves this run only: uploads and URLs use 8081 while the stored port
  // preference stays 80.
  session.exchange.server = *net::parseServerAddress("127.0.0.1:8081");
  host.session = &session;
  MainWindowModel model(session);
  startPlayerRun(session, anna, host, model, {});
  EXPECT_EQ(session.preferences.kommunikationPort, 80);
  EXPECT_EQ(session.exchange.uploadTarget().port, 8081);
  EXPECT_EQ(session.exchange.url("/ServerUpload/x"), "http://127.0.0.1:8081/ServerUpload/x");
}

}  // namespace
}  // namespace ovrel::shell
