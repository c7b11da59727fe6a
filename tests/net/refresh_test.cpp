/*
 * Runs the refresh cycle and its single steps against a local scripted HTTP server from
 * ExchangeFixture: each server.answer queues the reply to the next request, in order, and paths()
 * lists the paths that were requested. ScriptedUi records progress texts, dialogs and their
 * answers, pauses and cancellation, and can cancel at a given poll or while a given text is shown.
 * The tests cover sign-in confirmation, the game list with its settings, round-state packages,
 * vanished games, the update offer, the overall transfer limit and cancellation at several points.
 * Each one checks the requests made, the files on disk, the log lines and the UI trace, so the
 * order of steps and texts is pinned down too.
 */
#include "net/refresh.hpp"

#include <gtest/gtest.h>

#include "devkit/package_writer.hpp"
#include "devkit/settings_writer.hpp"
#include "platform/byte_io.hpp"
#include "platform/codec.hpp"
#include "platform/files.hpp"
#include "store/directories.hpp"
#include "store/game_settings.hpp"
#include "store/sign_in.hpp"
#include "store/store_paths.hpp"
#include "support/exchange_fixture.hpp"
#include "support/locked_folder.hpp"
#include "support/scripted_ui.hpp"
#include "support/stepping_ticker.hpp"
#include "support/temp_dir.hpp"

using namespace ovrel;
using test::httpOk;
using test::readFile;
using test::TempDir;
using test::writeFile;
namespace fs = std::filesystem;

namespace {

using test::kNotFound;
// A 40-character hex message id; the confirmation is requested by a file name built from the game
// name and this id.
const std::string kMsgId = "0123456789abcdef0123456789abcdef01234567";

// stateDir is the game's Spielstand folder, where round states land; hostPort builds the Host
// header and the URLs the client logs, since the server listens on a local port.
class RefreshTest : public test::ExchangeFixture {
 protected:
  fs::path stateDir(const std::string& game) { return store::gameDir(base, game) / "Spielstand"; }
  std::string hostPort() const { return "127.0.0.1:" + std::to_string(server.port()); }
};

}  // namespace

// A confirmed sign-in pulls the game list straight away, fetches settings only for the game named
// in the options ("Forst" is listed but skipped), then asks for the round-2 state under the new
// key and finally the build number. The pending request and the confirmation file are gone
// afterwards.
TEST_F(RefreshTest, AConfirmedSignInBecomesAJoinedGame) {
  ASSERT_TRUE(store::WritePendingSignIn(base, "Wald",
                                        store::makePendingSignIn(kMsgId, {"Anna", "Berg", "Ab", ""}, clock.now())));
  const std::string settings = store::settingsBytes(devkit::makeGame("Wald", 2));
  server.answer(httpOk("KEY7\r\n"));
  server.answer(httpOk("Wald\r\nForst\r\n"));
  server.answer(httpOk(settings));
  server.answer(kNotFound);  // the state of round 2 is not there yet
  server.answer(kNotFound);  // no build number
  addSpare();

  int messageRuns = 0;
  std::vector<size_t> listSizes;
  net::RefreshHooks hooks;
  hooks.messages = [&messageRuns] { ++messageRuns; };
  hooks.turnListChanged = [&listSizes](const net::GameList& l) { listSizes.push_back(l.rows.size()); };
  const auto result = net::Refresh(ex, {net::RefreshMode::User, {}, "Wald"}, hooks);

  EXPECT_EQ(paths(), (std::vector<std::string>{"/ServerUpload/Ovrel.Wald." + kMsgId + ".SignedIn.nfo",
                                                "/ServerUpload/Gamelist/GameList.txt",
                                                "/ServerUpload/Gamelist/Wald.ovrset",
                                                "/Spielstand/Wald/Ovrel.Wald.2.KEY7.pak",
                                                "/ServerUpload/Client.Ovrel.txt"}));
  // The first request is checked byte for byte: HTTP/1.1 with Accept, Host and Connection: close,
  // and no other headers.
  EXPECT_EQ(server.requests()[0], "GET /ServerUpload/Ovrel.Wald." + kMsgId +
                                      ".SignedIn.nfo HTTP/1.1\r\nAccept: */*\r\nHost: " + hostPort() +
                                      "\r\nConnection: close\r\n\r\n");
  store::SignInRecord record;
  ASSERT_TRUE(store::ReadSignInRecord(base, "Wald", record));
  EXPECT_EQ(record, (store::SignInRecord{"Anna", "Berg", "KEY7"}));
  EXPECT_EQ(readFile(store::settingsFilePath(base, "Wald", 0)), settings);
  EXPECT_FALSE(fs::exists(store::pendingSignInPath(base, "Wald")));
  EXPECT_FALSE(fs::exists(store::confirmationPath(base)));
  EXPECT_TRUE(platform::listEntries(base / "Settings", "*").empty());  // "Forst" was not fetched
  // Joining creates these four subfolders below the game's folder.
  for (const char* sub : {"Msgs", "Zug", "Setting", "Spielstand"}) EXPECT_TRUE(fs::is_directory(base / "Spiele/Wald" / sub));

  const std::string url = "http://" + hostPort();
  const std::string listFile = platform::folderText(base) + "Settings/GameList.txt";
  EXPECT_EQ(logLines(), (std::vector<std::string>{
                            "--- Aktualisieren ---",
                            "Signin für Spiel Wald erhalten",
                            "--- Spielsettings laden",
                            "Datenfile mit den Spielsettings heruntergeladen: " + url +
                                "/ServerUpload/Gamelist/Gamelist.txt und nach " + listFile + " gespeichert",
                            "Suche nach Spielsettings für Wald",
                            "Angaben für Wald geholt",
                            "Aktualisierte Spielsettings wurde heruntergeladen",
                            "Lade Spielstand für Wald - KEY7 Runde 2",
                            "---Checkt Updates",
                            "Keine Infos über Updates gefunden",
                        }));
  EXPECT_EQ(ui.progressTitles,
            (std::vector<std::string>{"Bestätigung für Wald holen", "Spielliste holen",
                                      "Spielstand für Wald, Runde 2 holen", "Checke auf Updates"}));
  EXPECT_EQ(ui.progress,
            (std::vector<std::string>{
                "Vorbereiten|5", "Vorbereiten|5", "Hole die Übersicht|10", "Hole die Angaben für Wald|55",
                "Angaben für Wald geholt|55", "Abschluss|100", "Vorbereiten|5",
                "Kein Spielstand für Wald, Runde 2 vorhanden|100", "Baue Verbindung auf|5", "Hole Datei|5",
                "Keine Infos über Updates gefunden|100"}));
  EXPECT_FALSE(ui.progressOpen);
  // The pauses taken during the cycle add up to 1100 ms; no dialog was shown.
  EXPECT_EQ(ui.waitedMs, 500 + 100 + 500);
  EXPECT_TRUE(ui.shown.empty());
  EXPECT_EQ(messageRuns, 1);
  // The list is rebuilt after the update check found nothing, and at the end.
  EXPECT_EQ(listSizes, (std::vector<size_t>{1, 1}));
  ASSERT_EQ(result.turnList.rows.size(), 1u);
  EXPECT_EQ(result.turnList.rows[0].game, "Wald");
  EXPECT_EQ(result.turnList.selected, 0u);
  EXPECT_FALSE(result.closeClient);
}

// Without a confirmation the cycle goes on to the update check and only then the game list, unlike
// the confirmed case above, where the list comes right after the confirmation. The pending request
// stays and shows as a row in the turn list.
TEST_F(RefreshTest, AMissingConfirmationLeavesTheRequestForTheNextRefresh) {
  ASSERT_TRUE(store::WritePendingSignIn(base, "Mein-Wald",
                                        store::makePendingSignIn(kMsgId, {"Anna", "Berg", "Ab", ""}, clock.now())));
  server.answer(kNotFound);
  server.answer(kNotFound);
  server.answer(httpOk("Mein-Wald\r\n"));
  server.answer(kNotFound);
  addSpare();
  const auto result = net::Refresh(ex, {});
  // The whole name before "-Signin.nfo" is the game, dashes included.
  EXPECT_EQ(paths(), (std::vector<std::string>{"/ServerUpload/Ovrel.Mein-Wald." + kMsgId + ".SignedIn.nfo",
                                                "/ServerUpload/Client.Ovrel.txt",
                                                "/ServerUpload/Gamelist/GameList.txt",
                                                "/ServerUpload/Gamelist/Mein-Wald.ovrset"}));
  EXPECT_TRUE(fs::exists(store::pendingSignInPath(base, "Mein-Wald")));
  EXPECT_FALSE(fs::exists(base / "Spiele/Mein-Wald"));
  ASSERT_EQ(result.turnList.rows.size(), 1u);
  EXPECT_EQ(result.turnList.rows[0].cells[0], "Mein-Wald-Signin.nfo");
}

// With every start preference off, automatic mode neither checks the pending sign-in nor fetches
// states or updates. The turn list still has two rows: the joined game and the pending request.
TEST_F(RefreshTest, AutomaticModeWithEveryStartPreferenceOff) {
  ASSERT_TRUE(store::WritePendingSignIn(base, "Wald",
                                        store::makePendingSignIn(kMsgId, {"Anna", "Berg", "Ab", ""}, clock.now())));
  join(devkit::makeGame("Forst", 4), "K");
  const std::string forst = store::settingsBytes(devkit::makeGame("Forst", 5));
  server.answer(httpOk("Forst\r\n"));
  server.answer(httpOk(forst));
  addSpare();
  int messageRuns = 0;
  net::RefreshHooks hooks;
  hooks.messages = [&messageRuns] { ++messageRuns; };
  net::RefreshOptions options;
  options.mode = net::RefreshMode::Automatic;
  options.preferences = {false, false, false};
  const auto result = net::Refresh(ex, options, hooks);
  // Only the messages, the game list and the turn list.
  EXPECT_EQ(paths(), (std::vector<std::string>{"/ServerUpload/Gamelist/GameList.txt",
                                                "/ServerUpload/Gamelist/Forst.ovrset"}));
  EXPECT_EQ(messageRuns, 1);
  EXPECT_TRUE(fs::exists(store::pendingSignInPath(base, "Wald")));
  EXPECT_EQ(readFile(store::settingsFilePath(base, "Forst", 0)), forst);
  EXPECT_EQ(result.turnList.rows.size(), 2u);
  EXPECT_TRUE(result.loadedStates.empty());
}

// The package holds the state and a logo; the logo goes below the game folder, the state path
// comes back through the out-parameter, and no .pak file stays in the state folder.
TEST_F(RefreshTest, StateOfARunningGameFromAPackage) {
  join(devkit::makeGame("Mein Wald", 3), "K9");
  std::string state;
  for (int i = 0; i < 200; ++i) state += "Runde 3;" + std::to_string(i) + "\r\n";
  const std::string logo = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(30, '\x07');
  server.answer(httpOk(devkit::packageBytes({{"Spiele\\Mein Wald\\Spielstand\\", "3.ovrgam", state, true, {}},
                                             {"Spiele\\Mein Wald\\Logos\\", "1-2.png", logo, false, {}}},
                                            true)));
  addSpare();
  fs::path stateFile;
  ASSERT_TRUE(net::DownloadRoundState(ex, "Mein Wald", &stateFile));
  // The space in the game name is sent as %20 in both path segments.
  EXPECT_EQ(paths(), std::vector<std::string>{"/Spielstand/Mein%20Wald/Ovrel.Mein%20Wald.3.K9.pak"});
  EXPECT_EQ(stateFile, stateDir("Mein Wald") / "3.ovrgam");
  EXPECT_EQ(readFile(stateFile), state);
  EXPECT_EQ(readFile(base / "Spiele/Mein Wald/Logos/1-2.png"), logo);
  EXPECT_EQ(platform::listEntries(stateDir("Mein Wald"), "*"), std::vector<std::string>{"3.ovrgam"});
  EXPECT_EQ(ui.progressTitles, std::vector<std::string>{"Spielstand für Mein Wald, Runde 3 holen"});
  EXPECT_EQ(ui.progress, (std::vector<std::string>{"Vorbereiten|5", "Spielstand für Mein Wald, Runde 3 wird entpackt|50",
                                                   "Spielstand für Mein Wald, Runde 3 gespeichert|75"}));
  EXPECT_EQ(logLines(), (std::vector<std::string>{"Lade Spielstand für Mein Wald - K9 Runde 3",
                                                  "Spielstand download: K9Spiel Mein Wald - Runde 3"}));
  EXPECT_EQ(ui.waitedMs, 0);
}

// The previous state is replaced only by a package that arrived whole and holds it, or by a
// download that is not a package and is taken as the state itself. A package with a refused record
// still writes the state but reports failure with a 500 ms pause. A paused game makes no request
// at all.
TEST_F(RefreshTest, StateDownloadOutcomesKeepThePreviousStateUnlessANewOneArrivedWhole) {
  const std::string bareState = std::string("\x03\x00\x00\x00", 4) + "Ab\r\n" + std::string(40, '\x01');
  const std::string logoOnly = devkit::packageBytes({{"Spiele\\Wald\\Logos\\", "1-2.png", "logo", false, {}}});
  const std::string withState = devkit::packageBytes({{"Spiele\\Wald\\Spielstand\\", "3.ovrgam", "neu", true, {}}});
  const std::string refused = devkit::packageBytes({{"Spiele\\Wald\\Spielstand\\", "3.ovrgam", "neu", true, {}},
                                                    {"Spiele\\..\\..\\", "fremd.txt", "x", false, {}}});
  struct Case {
    const char* name;
    std::string answer;  // "" = no request expected
    store::Game game;
    bool ok;
    std::string stateAfter;
    int waited;
  };
  store::Game paused = devkit::makeGame("Wald", 3);
  paused.status = store::kPaused;
  const std::vector<Case> cases = {
      {"package with the state", httpOk(withState), devkit::makeGame("Wald", 3), true, "neu", 0},
      {"not a package: the download is the state", httpOk(bareState), devkit::makeGame("Wald", 3), true, bareState, 0},
      {"package without the state", httpOk(logoOnly), devkit::makeGame("Wald", 3), true, "alt", 0},
      {"package cut short", httpOk(withState.substr(0, withState.size() - 2)), devkit::makeGame("Wald", 3), false,
       "alt", 500},
      {"package with a file it may not write", httpOk(refused), devkit::makeGame("Wald", 3), false, "neu", 500},
      {"not there", kNotFound, devkit::makeGame("Wald", 3), false, "alt", 500},
      {"empty answer", httpOk(""), devkit::makeGame("Wald", 3), false, "alt", 500},
      {"transfer broken off", "HTTP/1.1 200 OK\r\nContent-Length: 99\r\n\r\nabc", devkit::makeGame("Wald", 3), false,
       "alt", 500},
      {"paused game", "", paused, false, "alt", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a freshly joined game with "alt" as its state, so results do not leak
    // from one case into the next.
    platform::removeTree(base / "Spiele/Wald");
    join(c.game, "K");
    writeFile(stateDir("Wald") / "3.ovrgam", "alt");
    const size_t before = server.requests().size();
    if (!c.answer.empty()) server.answer(c.answer);
    ui.waitedMs = 0;
    EXPECT_EQ(net::DownloadRoundState(ex, "Wald"), c.ok);
    EXPECT_EQ(server.requests().size(), before + (c.answer.empty() ? 0 : 1));
    EXPECT_EQ(readFile(stateDir("Wald") / "3.ovrgam"), c.stateAfter);
    // Whatever the outcome, no .pak or other leftover appears beside the state file.
    EXPECT_EQ(platform::listEntries(stateDir("Wald"), "*"), std::vector<std::string>{"3.ovrgam"});
    EXPECT_EQ(ui.waitedMs, c.waited);
  }
  // A package cut short or not written whole is logged and shown as a failure, never as saved.
  const auto lines = logLines();
  // Two cases fail to unpack (cut and refused record); three end as saved (state package, bare
  // state, package without the state).
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Spielstand für Wald, Runde 3 konnte nicht entpackt werden"), 2);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Spielstand download: KSpiel Wald - Runde 3"), 3);
  EXPECT_EQ(std::count(ui.progress.begin(), ui.progress.end(), "Spielstand für Wald, Runde 3 gespeichert|75"), 3);
  EXPECT_EQ(std::count(ui.progress.begin(), ui.progress.end(),
                       "Spielstand für Wald, Runde 3 konnte nicht entpackt werden|100"),
            2);
  // Without a sign-in record there is no key to ask with.
  join(devkit::makeGame("Wald", 3), "K");
  platform::removeFile(store::signInRecordPath(base, "Wald"));
  const size_t before = server.requests().size();
  addSpare();
  EXPECT_FALSE(net::DownloadRoundState(ex, "Wald"));
  EXPECT_EQ(server.requests().size(), before);
}

TEST_F(RefreshTest, GameListCountsEveryLineButFetchesOnlyGameNames) {
  join(devkit::makeGame("Beta", 0), "K");
  const std::string oldSettings = readFile(store::settingsFilePath(base, "Beta", 0));
  writeFile(base / "Settings/Alt.ovrset", "vom letzten Mal");
  const std::string alpha = store::settingsBytes(devkit::makeGame("Alpha", 0));
  server.answer(httpOk("Alpha\r\n\r\n\x01Steuer\r\nBeta\r\n..\r\n"));
  server.answer(httpOk(alpha));
  server.answer(kNotFound);
  addSpare();

  EXPECT_TRUE(net::DownloadGameList(ex, ""));
  EXPECT_EQ(paths(), (std::vector<std::string>{"/ServerUpload/Gamelist/GameList.txt",
                                                "/ServerUpload/Gamelist/Alpha.ovrset",
                                                "/ServerUpload/Gamelist/Beta.ovrset"}));
  // Five lines: Alpha at 1 of 5, Beta at 4 of 5.
  EXPECT_EQ(ui.progress, (std::vector<std::string>{"Vorbereiten|5", "Hole die Übersicht|10", "Hole die Angaben für Alpha|28",
                                                   "Angaben für Alpha geholt|28", "Hole die Angaben für Beta|82",
                                                   "Fehler beim Holen der Angaben für Beta|82", "Abschluss|100"}));
  // The Settings folder keeps only what this download fetched: the old Alt.ovrset is gone, and the
  // failed Beta leaves nothing there.
  EXPECT_EQ(platform::listEntries(base / "Settings", "*"), std::vector<std::string>{"Alpha.ovrset"});
  EXPECT_EQ(readFile(base / "Settings/Alpha.ovrset"), alpha);
  // A joined game whose settings could not be fetched keeps the ones it had.
  EXPECT_EQ(readFile(store::settingsFilePath(base, "Beta", 0)), oldSettings);
  EXPECT_EQ(ui.waitedMs, 2500);
  EXPECT_TRUE(ui.shown.empty());
  EXPECT_TRUE(logged("Settings: Angaben für Alpha suchen"));
  EXPECT_TRUE(logged("Settings: Angaben für Alpha geholt"));
  EXPECT_TRUE(logged("Fehler beim Holen der Angaben für Beta"));
  EXPECT_TRUE(logged("Spielliste: unzulässiger Spielname übersprungen: .."));
}

// A list that cannot be fetched ends progress at 100 with an error and a 2500 ms pause, and the
// Settings folder is still created.
TEST_F(RefreshTest, AGameListThatCannotBeFetched) {
  server.answer(kNotFound);
  EXPECT_FALSE(net::DownloadGameList(ex, ""));
  EXPECT_EQ(ui.progress, (std::vector<std::string>{"Vorbereiten|5", "Hole die Übersicht|10",
                                                   "Fehler: Konnte die Spielliste nicht finden|100"}));
  EXPECT_FALSE(ui.progressOpen);
  EXPECT_EQ(ui.waitedMs, 2500);
  EXPECT_TRUE(logged("Datenfile mit den Spieldaten konnte nicht von: http://" + hostPort() +
                     "/ServerUpload/Gamelist/Gamelist.txt geladen und/oder nach " + platform::folderText(base) +
                     "Settings/GameList.txt gespeichert werden"));
  EXPECT_TRUE(fs::is_directory(base / "Settings"));
}

// Folders the list does not name are looked at in name order: Alt, Kurz, Ohne and Weg are each
// asked about, while Ende, already ended, is not. Yes deletes Alt's folder; No writes settings
// marked ended, creating them for Ohne, which had none, and for Kurz, whose file held only a bare
// name. The first call is given one fetch and the second two, because only "Neu" is fetched the
// first time.
TEST_F(RefreshTest, VanishedGamesAreDeletedOrMarkedEndedAndEndedOnesNeverAsked) {
  store::Game alt = devkit::makeGame("Alt", 0);
  store::Game ende = devkit::makeGame("Ende", 0);
  ende.status = store::kEnded;
  store::Game weg = devkit::makeGame("Weg", 0);
  weg.participants = {"Ab", "Cd"};
  for (const auto* g : {&alt, &ende, &weg}) join(*g, "K");
  ASSERT_TRUE(store::EnsureGameDirectories(base, "Ohne", ui));  // no settings at all
  ASSERT_TRUE(store::EnsureGameDirectories(base, "Kurz", ui));
  writeFile(store::settingsFilePath(base, "Kurz", 0), "Kurz");  // a name without its line end
  ASSERT_TRUE(store::WritePendingSignIn(base, "Neu",
                                        store::makePendingSignIn(kMsgId, {"Anna", "Berg", "Ab", ""}, clock.now())));
  for (const int fetches : {1, 2}) {
    server.answer(httpOk("Neu\r\nWald\r\n"));
    for (int i = 0; i < fetches; ++i) server.answer(kNotFound);
  }
  // Answers are used in dialog order: Yes for Alt, No for Kurz, Ohne and Weg.
  ui.answers = {platform::Answer::Yes, platform::Answer::No, platform::Answer::No, platform::Answer::No};

  // Only "Neu" is fetched, but every folder the list does not name is looked at.
  EXPECT_FALSE(net::DownloadGameList(ex, "Neu"));
  ASSERT_EQ(ui.shown.size(), 4u);
  EXPECT_EQ(ui.shown[0].kind, "yesno");
  EXPECT_EQ(ui.shown[0].title, "Spiel 'Alt' wurde gelöscht");
  EXPECT_EQ(ui.shown[0].text, "Sollen die Spieldateien für das Spiel 'Alt' gelöscht werden?");
  EXPECT_EQ(ui.shown[1].title, "Spiel 'Kurz' wurde gelöscht");
  EXPECT_EQ(ui.shown[2].title, "Spiel 'Ohne' wurde gelöscht");
  EXPECT_EQ(ui.shown[3].title, "Spiel 'Weg' wurde gelöscht");
  EXPECT_FALSE(fs::exists(base / "Spiele/Alt"));

  store::Game read;
  for (const char* name : {"Ohne", "Kurz"}) {
    ASSERT_TRUE(store::ReadSettingsFile(store::settingsFilePath(base, name, 0), read));
    EXPECT_EQ(read.name, name);
    EXPECT_EQ(read.status, store::kEnded);
  }
  ASSERT_TRUE(store::ReadSettingsFile(store::settingsFilePath(base, "Weg", 0), read));
  store::Game expected = weg;
  expected.status = store::kEnded;
  EXPECT_EQ(read, expected);  // only the status changed
  // The pending request of another game is not touched by the list download.
  EXPECT_TRUE(fs::exists(store::pendingSignInPath(base, "Neu")));

  // The next download asks nothing: every remaining folder is marked ended.
  ui.shown.clear();
  // Now every remaining folder is ended, so no question is asked, and both listed games are
  // fetched because no name was given.
  net::DownloadGameList(ex, "");
  EXPECT_TRUE(ui.shown.empty());
  EXPECT_EQ(paths(), (std::vector<std::string>{"/ServerUpload/Gamelist/GameList.txt",
                                                "/ServerUpload/Gamelist/Neu.ovrset",
                                                "/ServerUpload/Gamelist/GameList.txt",
                                                "/ServerUpload/Gamelist/Neu.ovrset",
                                                "/ServerUpload/Gamelist/Wald.ovrset"}));
}

// Each unusable answer — empty, a redirect page, binary bytes, or lines with no valid game name —
// is rejected as a whole. No vanished-game question is asked, the old settings file stays, no
// settings are requested, and the log gives the reason.
TEST_F(RefreshTest, AnUnusableGameListChangesNothing) {
  join(devkit::makeGame("Alt", 0), "K");
  writeFile(base / "Settings/Offen.ovrset", "vom letzten Mal");
  const std::string page =
      "<html>\r\n<head><title>302 Found</title></head>\r\nThe document has moved\r\n</html>\r\n";
  struct Case {
    const char* name;
    std::string answer;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {"empty body", httpOk(""), "leer"},
      {"redirect page", "HTTP/1.1 302 Found\r\nContent-Length: " + std::to_string(page.size()) + "\r\n\r\n" + page,
       "eine HTML-Seite"},
      {"binary data", httpOk(std::string("Alpha\r\n\0\x01\x02", 10)), "Binärdaten"},
      {"no game name", httpOk("\r\n\x01Steuer\r\n../x\r\n  \r\n"), "kein gültiger Spielname"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.answer(c.answer);
    ui.waitedMs = 0;
    EXPECT_FALSE(net::DownloadGameList(ex, ""));
    EXPECT_TRUE(ui.shown.empty());  // nothing asked about "Alt"
    EXPECT_TRUE(fs::is_directory(base / "Spiele/Alt/Setting"));
    EXPECT_EQ(platform::listEntries(base / "Settings", "*"), std::vector<std::string>{"Offen.ovrset"});
    EXPECT_EQ(ui.progress.back(), "Fehler: Die Spielliste ist unbrauchbar|100");
    EXPECT_FALSE(ui.progressOpen);
    EXPECT_EQ(ui.waitedMs, 2500);
    EXPECT_EQ(logLines().back(), "Spielliste unbrauchbar (" + c.reason + "), nichts geändert");
  }
  // No settings were asked for.
  addSpare();
  EXPECT_EQ(paths(), std::vector<std::string>(cases.size(), "/ServerUpload/Gamelist/GameList.txt"));
}

// LockedFolder keeps the game folder from being emptied; where that cannot be done the test is
// skipped. After Yes, the failed deletion is shown in an error box and logged, and the locked file
// keeps its content.
TEST_F(RefreshTest, AVanishedGameWhoseFolderCannotBeDeletedIsReported) {
  join(devkit::makeGame("Alt", 0), "K");
  writeFile(base / "Spiele/Alt/Zug/3.ovrtrn", "Zug");
  const test::LockedFolder lock(base / "Spiele/Alt/Zug");
  if (!lock.locked()) GTEST_SKIP() << "this machine cannot keep a folder from being emptied";
  server.answer(httpOk("Neu\r\n"));
  server.answer(kNotFound);
  ui.answers = {platform::Answer::Yes};
  net::DownloadGameList(ex, "");
  EXPECT_EQ(ui.messagesTitled("Fehler"), std::vector<std::string>{"Der Ordner des Spiels Alt konnte nicht gelöscht werden."});
  EXPECT_TRUE(logged("Spielordner konnte nicht gelöscht werden: " + (base / "Spiele/Alt").string()));
  EXPECT_EQ(readFile(base / "Spiele/Alt/Zug/3.ovrtrn"), "Zug");
}

// Any build-number answer here leads to the offer. Yes starts the updater; if it starts, the
// client closes and the cycle stops, with no messages and no game list. No, or an updater that
// fails to start, continues with the game list, the failure adding an error box.
TEST_F(RefreshTest, TheUpdateOffer) {
  struct Case {
    const char* name;
    platform::Answer answer;
    bool starts;
    bool closes;
    std::vector<std::string> logTail;
  };
  const std::vector<Case> cases = {
      {"yes", platform::Answer::Yes, true, true, {"Version für den Client vorhanden", "Version für den Client installiert"}},
      {"no", platform::Answer::No, true, false,
       {"Version für den Client vorhanden", "Version für den Client nicht installiert", "--- Spielsettings laden"}},
      {"updater missing", platform::Answer::Yes, false, false,
       {"Version für den Client vorhanden", "Das Programm Ovrel Updater konnte nicht gestartet werden",
        "--- Spielsettings laden"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ui.shown.clear();
    ASSERT_TRUE(log.open(base, ui));
    server.answer(httpOk(std::string("\x06\x00\x00\x00", 4)));
    if (!c.closes) server.answer(kNotFound);  // the game list, when the cycle goes on
    ui.answers = {c.answer};
    std::vector<std::string> started;
    int messageRuns = 0;
    net::RefreshHooks hooks;
    hooks.messages = [&messageRuns] { ++messageRuns; };
    // The hook records each program name and returns the case's result, so "updater missing" fails
    // the start without any real process.
    hooks.startProgram = [&](std::string_view program) {
      started.emplace_back(program);
      return c.starts;
    };
    const auto result = net::Refresh(ex, {}, hooks);
    EXPECT_EQ(result.closeClient, c.closes);
    EXPECT_EQ(messageRuns, c.closes ? 0 : 1);
    ASSERT_GE(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].title, "Neuere Version");
    EXPECT_EQ(ui.shown[0].text,
              "Es ist eine neuere Version für den Client vorhanden.\nSoll diese heruntergeladen werden (Prg wird geschlossn).");
    EXPECT_EQ(started, c.answer == platform::Answer::Yes ? std::vector<std::string>{"Ovrel Updater"}
                                                         : std::vector<std::string>{});
    if (!c.starts) {
      ASSERT_EQ(ui.shown.size(), 2u);
      EXPECT_EQ(ui.shown[1].title, "Fehler");
    }
    const auto lines = logLines();
    const auto at = std::find(lines.begin(), lines.end(), c.logTail.front());
    ASSERT_NE(at, lines.end());
    // Compares the log from the first expected line onward, so earlier lines of the cycle do not
    // matter.
    EXPECT_EQ(std::vector<std::string>(at, std::min(lines.end(), at + static_cast<long>(c.logTail.size()))), c.logTail);
    if (c.closes) {
      EXPECT_EQ(lines.back(), c.logTail.back());
    }
  }
}

// Cancelling during the first state transfer ends the whole cycle. The second game, the update
// check, messages and the game list are all skipped, the old state stays, and no pause or failure
// text follows. The turn list is still built once, from what is on disk.
TEST_F(RefreshTest, AbbrechenEndsTheCycleWhereItIsAndKeepsEveryOldFile) {
  join(devkit::makeGame("Wald", 3), "K");
  join(devkit::makeGame("Zweit", 3), "K");
  writeFile(stateDir("Wald") / "3.ovrgam", "alt");
  server.add(test::trickle("HTTP/1.1 200 OK\r\nContent-Length: 60\r\n\r\n", 60, 20));
  addSpare();
  ui.cancelAtPoll = 6;  // while the package trickles in

  int messageRuns = 0;
  int listChanges = 0;
  net::RefreshHooks hooks;
  hooks.messages = [&messageRuns] { ++messageRuns; };
  hooks.turnListChanged = [&listChanges](const net::GameList&) { ++listChanges; };
  const auto result = net::Refresh(ex, {}, hooks);

  EXPECT_TRUE(result.cancelled);
  // Polls stop at the sixth, the one that cancelled, so the transfer must not poll again after
  // cancellation.
  EXPECT_EQ(ui.polls, 6) << "the transfer asked again after it was told to stop";
  // Nothing more was asked of the server: not the second game, the update, messages or the list.
  server.finish();
  EXPECT_EQ(paths(), std::vector<std::string>{"/Spielstand/Wald/Ovrel.Wald.3.K.pak"});
  EXPECT_EQ(messageRuns, 0);
  EXPECT_EQ(readFile(stateDir("Wald") / "3.ovrgam"), "alt");
  EXPECT_EQ(platform::listEntries(stateDir("Wald"), "*"), std::vector<std::string>{"3.ovrgam"});
  // No question, box, failure text or pause; the game list shows what is on disk.
  EXPECT_TRUE(ui.shown.empty());
  EXPECT_EQ(ui.waitedMs, 0);
  EXPECT_EQ(ui.progress, std::vector<std::string>{"Vorbereiten|5"});
  EXPECT_FALSE(ui.progressOpen);
  EXPECT_EQ(listChanges, 1);
  EXPECT_EQ(result.turnList.rows.size(), 2u);
  EXPECT_EQ(logLines(),
            (std::vector<std::string>{
                "--- Aktualisieren ---", "Lade Spielstand für Wald - K Runde 3",
                "Download abgebrochen: http://" + hostPort() + "/Spielstand/Wald/Ovrel.Wald.3.K.pak",
                "--- Aktualisieren abgebrochen ---"}));
}

// With the ticker adding 1000 ms per reading, ten readings reach the 10000 ms total limit. The
// trickling transfer ends there as "no state", not as a cancellation, and the cycle goes on to the
// update check and the list.
TEST_F(RefreshTest, ATricklingStateDownloadEndsAtTheOverallLimitAndTheCycleGoesOn) {
  join(devkit::makeGame("Wald", 3), "K");
  writeFile(stateDir("Wald") / "3.ovrgam", "alt");
  server.add(test::trickle("HTTP/1.1 200 OK\r\nContent-Length: 60\r\n\r\n", 60, 2));
  server.answer(kNotFound);  // no build number
  server.answer(kNotFound);  // no game list
  addSpare();
  // Each reading of the clock moves it on by a second: every transfer has ten readings.
  const test::SteppingTicker ticker(1000);
  ex.httpLimits.totalMs = 10000;
  ex.httpLimits.receiveMs = 2000;
  ex.httpLimits.ticker = &ticker;

  const auto result = net::Refresh(ex, {});
  EXPECT_FALSE(result.cancelled);
  EXPECT_EQ(paths(),
            (std::vector<std::string>{"/Spielstand/Wald/Ovrel.Wald.3.K.pak", "/ServerUpload/Client.Ovrel.txt",
                                      "/ServerUpload/Gamelist/GameList.txt"}));
  EXPECT_EQ(readFile(stateDir("Wald") / "3.ovrgam"), "alt");
  EXPECT_EQ(platform::listEntries(stateDir("Wald"), "*"), std::vector<std::string>{"3.ovrgam"});
  EXPECT_NE(
      std::find(ui.progress.begin(), ui.progress.end(), "Kein Spielstand für Wald, Runde 3 vorhanden|100"),
      ui.progress.end());
  EXPECT_FALSE(logged("--- Aktualisieren abgebrochen ---"));
}

// Cancelling while Forst's settings trickle in stops the list step at once: Heide is not fetched,
// the old Settings files stay untouched, and the game the new list no longer names keeps its
// folder without a question. Progress ends at Forst's 55 % step with no error logged.
TEST_F(RefreshTest, AbbrechenDuringTheSettingsLosesNoOfferedGameAndAsksNothing) {
  writeFile(base / "Settings/Forst.ovrset", "Forst vom letzten Mal");
  writeFile(base / "Settings/Heide.ovrset", "Heide vom letzten Mal");
  join(devkit::makeGame("Weg", 0), "K");  // the new list no longer names it
  server.answer(httpOk("Forst\r\nHeide\r\n"));
  server.add(test::trickle("HTTP/1.1 200 OK\r\n\r\n", 60, 20));
  addSpare();
  ui.cancelWhileShowing = "Hole die Angaben für Forst";
  ui.cancelWhileShowingAt = 5;  // while its answer trickles in

  EXPECT_FALSE(net::DownloadGameList(ex, ""));
  EXPECT_TRUE(ex.cancelled);
  server.finish();
  EXPECT_EQ(paths(), (std::vector<std::string>{"/ServerUpload/Gamelist/GameList.txt",
                                               "/ServerUpload/Gamelist/Forst.ovrset"}));
  EXPECT_EQ(platform::listEntries(base / "Settings", "*"),
            (std::vector<std::string>{"Forst.ovrset", "Heide.ovrset"}));
  EXPECT_EQ(readFile(base / "Settings/Forst.ovrset"), "Forst vom letzten Mal");
  EXPECT_TRUE(ui.shown.empty()) << "no question about the game the list no longer names";
  EXPECT_TRUE(fs::is_directory(store::gameDir(base, "Weg")));
  EXPECT_EQ(ui.waitedMs, 0);
  EXPECT_EQ(ui.progress.back(), "Hole die Angaben für Forst|55");
  EXPECT_FALSE(ui.progressOpen);
  EXPECT_FALSE(logged("Settings: Fehler beim Holen der Angaben für Forst"));
}

// The confirmation answered before the cancel still turns into a sign-in record, and the pending
// request is removed, even though the game-list transfer is then cancelled.
TEST_F(RefreshTest, AbbrechenAfterTheConfirmationStillJoinsTheGame) {
  ASSERT_TRUE(store::WritePendingSignIn(
      base, "Wald", store::makePendingSignIn(kMsgId, {"Anna", "Berg", "Ab", ""}, clock.now())));
  server.answer(httpOk("KEY7\r\n"));
  server.add(test::trickle("HTTP/1.1 200 OK\r\n\r\n", 60, 20));  // the game list
  addSpare();
  ui.cancelWhileShowing = "Hole die Übersicht";
  ui.cancelWhileShowingAt = 5;

  const auto result = net::Refresh(ex, {});
  EXPECT_TRUE(result.cancelled);
  EXPECT_EQ(server.finish().size(), 2u);
  store::SignInRecord record;
  ASSERT_TRUE(store::ReadSignInRecord(base, "Wald", record));
  EXPECT_EQ(record.playerKey, "KEY7");
  EXPECT_FALSE(fs::exists(store::pendingSignInPath(base, "Wald")));
  EXPECT_FALSE(logged("Konnte die Spielsettings nicht abrufen"));
  EXPECT_EQ(ui.waitedMs, 0);
  EXPECT_TRUE(logged("--- Aktualisieren abgebrochen ---"));
}

// Cancelling while the "no state" message shows stops its pause and ends the cycle; the log's last
// two lines record both.
TEST_F(RefreshTest, AbbrechenDuringAPauseEndsTheCycleToo) {
  join(devkit::makeGame("Wald", 3), "K");
  server.answer(kNotFound);
  addSpare();
  ui.cancelWhileShowing = "Kein Spielstand für Wald";
  const auto result = net::Refresh(ex, {});
  EXPECT_TRUE(result.cancelled);
  EXPECT_EQ(paths(), std::vector<std::string>{"/Spielstand/Wald/Ovrel.Wald.3.K.pak"});
  const auto lines = logLines();
  EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()),
            (std::vector<std::string>{"Wartezeit abgebrochen", "--- Aktualisieren abgebrochen ---"}));
}
