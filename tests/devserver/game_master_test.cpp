/*
 * Tests the development game master and its HTTP server end to end through the client's own
 * exchange code. The covered flows are the demo setup with its four games, a sign-in that
 * publishes a key, settings, a state package and a welcome message, the rules for who may join,
 * the refresh cycle followed by a signed turn upload, a game whose name holds special characters,
 * and advancing rounds. gtest builds a new fixture for each test, so every test starts from a
 * fresh temporary folder in which SetUp has just created the demo. The helpers drive the client in
 * the order it needs: sign in, confirm, then download, unpack and load a package.
 */
#include "devserver/game_master.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "devkit/settings_writer.hpp"
#include "devserver/demo_world.hpp"
#include "net/messages.hpp"
#include "net/outgoing.hpp"
#include "net/package.hpp"
#include "net/refresh.hpp"
#include "net/turn_file.hpp"
#include "platform/byte_io.hpp"
#include "platform/files.hpp"
#include "server_fixture.hpp"
#include "state/state_loader.hpp"
#include "store/game_settings.hpp"
#include "store/sign_in.hpp"

using namespace ovrel;
using devserver::kDemoInvitation;
using devserver::kDemoRunning;
using devserver::kDemoRunningRound;
using devserver::kDemoUmlaut;
using devserver::kDemoWaiting;
using test::readFile;
using test::writeFile;
namespace fs = std::filesystem;

namespace {

// Copies of the demo game names as std::string, so that + can build paths and file names from
// them.
const std::string kRunning(kDemoRunning);
const std::string kWaiting(kDemoWaiting);
const std::string kInvitation(kDemoInvitation);
const std::string kUmlaut(kDemoUmlaut);

class GameMasterTest : public test::ServerFixture {
 protected:
  void SetUp() override {
    ServerFixture::SetUp();
    // Every test relies on the demo being created here in an empty folder; a second createDemo in
    // the same folder answers Existing instead.
    ASSERT_EQ(master.createDemo(), devserver::GameMaster::DemoSetup::Created);
  }

  // Reads the game's settings file on the server side; a failed read records a test failure and
  // returns a default-constructed Game.
  store::Game serverSettings(const std::string& game) {
    store::Game g;
    EXPECT_TRUE(store::ReadSettingsFile(master.settingsFile(game), g));
    return g;
  }
  // Signs in through the client; the server's key from its confirmation ("" when there is none).
  std::string signIn(const std::string& game) {
    if (!net::SignInToGame(ex, game)) return "";
    const std::string msgId = net::signInMessageId(ex.userInfo);
    if (!net::CheckSignInConfirmed(ex, game, msgId)) return "";
    std::string key;
    // The confirmation file is removed after reading, so that a later signIn in the same test
    // reads only its own confirmation.
    EXPECT_TRUE(store::ReadConfirmationKey(base, key));
    platform::removeFile(store::confirmationPath(base));
    return key;
  }
  // The client's refresh cycle with its message step; kept receives the messages it kept.
  net::RefreshResult refresh(std::vector<net::Message>& kept) {
    net::RefreshHooks hooks;
    // The hook runs at Refresh's message step and assigns kept by reference, so kept stays as it
    // was if Refresh never reaches that step.
    hooks.messages = [&] {
      net::ExchangeActions actions(ex);
      kept = net::RunMessageStep(ex, actions);
    };
    return net::Refresh(ex, {}, hooks);
  }
  // Downloads and unpacks the player's package of a round into the player folder, and loads it.
  bool loadPackage(const std::string& game, int32_t round, const std::string& key, state::GameState& world) {
    const fs::path pak = base / "got.pak";
    // The path follows the package layout, e.g. game "X", round 4 and key "abc" give
    // "/Spielstand/X/Ovrel.X.4.abc.pak"; the && chain stops at the first failing step (download,
    // unpack, state file present, load as the exchange's player).
    const std::string path = "/Spielstand/" + game + "/Ovrel." + game + "." + std::to_string(round) + "." + key + ".pak";
    return net::HttpGetToFile(ex.url(path), pak) && net::UnpackStatePackage(base, pak, &log) &&
           platform::isFile(base / "Spiele" / game / "Spielstand" / state::stateFileName(round)) &&
           state::loadState(base, game, round, ex.playerName(), world, ui);
  }
};

TEST_F(GameMasterTest, TheDemoHoldsFourGamesThatTheClientCanFetch) {
  // SetUp has already created the demo, so the second call finds it; another master whose folder
  // already holds a file refuses with NotEmpty and writes no demo.
  EXPECT_EQ(master.createDemo(), devserver::GameMaster::DemoSetup::Existing);
  writeFile(dir / "other/x.txt", "x");
  devserver::GameMaster other(dir / "other", clock, serverLog);
  EXPECT_EQ(other.createDemo(), devserver::GameMaster::DemoSetup::NotEmpty);

  ASSERT_TRUE(net::DownloadGameList(ex, ""));
  // The expected settings of each demo game; the waiting game is still at round 0.
  const struct {
    std::string game;
    int32_t status;
    int32_t round;
    int32_t invitedOnly;
  } games[] = {{kRunning, store::kRunning, kDemoRunningRound, 0},
               {kWaiting, store::kWaitingForStart, 0, 0},
               {kInvitation, store::kRunning, 2, 1},
               {kUmlaut, store::kRunning, 3, 0}};
  for (const auto& g : games) {
    SCOPED_TRACE(g.game);
    store::Game settings;
    ASSERT_TRUE(store::ReadSettingsFile(base / "Settings" / (g.game + ".ovrset"), settings));
    EXPECT_EQ(settings.name, g.game);
    EXPECT_EQ(settings.status, g.status);
    EXPECT_EQ(settings.round, g.round);
    EXPECT_EQ(settings.invitedOnly, g.invitedOnly);
    // In every demo game the count of signed-in players equals the number of participants.
    EXPECT_EQ(settings.playersSignedIn, static_cast<int32_t>(settings.participants.size()));

    state::StateReadOptions full;
    full.variant = state::StateVariant::Full;
    full.expectedRound = g.round;
    state::GameState world;
    // Each game's full world file for its current round must load and report that round; ui.shown
    // staying empty means none of these loads showed anything through the ui.
    ASSERT_TRUE(state::loadStateFile(master.worldFile(g.game, g.round), full, world, ui));
    EXPECT_EQ(world.round, g.round);
  }
  EXPECT_TRUE(ui.shown.empty());

  state::StateReadOptions full;
  full.variant = state::StateVariant::Full;
  state::GameState running;
  ASSERT_TRUE(state::loadStateFile(master.worldFile(kRunning, kDemoRunningRound), full, running, ui));
  EXPECT_GE(running.companies.size(), 2u);
  EXPECT_GE(running.workers.size(), 5u);
  EXPECT_GE(running.machines.size(), 3u);
  EXPECT_FALSE(running.stocks.empty());
  EXPECT_FALSE(running.loans.empty());
  EXPECT_FALSE(running.funds.empty());
  EXPECT_FALSE(running.savingsAccounts.empty());
  EXPECT_EQ(running.economy.size(), static_cast<size_t>(kDemoRunningRound - 1));
  EXPECT_TRUE(std::any_of(running.forests.begin(), running.forests.end(), [](const state::Forest& f) { return f.trees(6) > 0; }));

  const fs::path build = base / "build";
  ASSERT_TRUE(net::HttpGetToFile(ex.url("/ServerUpload/Client.Ovrel.txt"), build));
  // The client build file is compared byte for byte, including its embedded zero bytes, hence the
  // explicit length of 4.
  EXPECT_EQ(readFile(build), std::string("\x05\0\0\0", 4));
}

TEST_F(GameMasterTest, ASignInPublishesKeySettingsPackageAndWelcome) {
  const std::string key = signIn(kRunning);
  // A key has exactly kPlayerKeyLength characters, all letters or digits.
  ASSERT_EQ(key.size(), devserver::kPlayerKeyLength);
  EXPECT_TRUE(std::all_of(key.begin(), key.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }));

  const store::Game settings = serverSettings(kRunning);
  // Joining appends the in-game name after the two demo participants and raises playersSignedIn to
  // match.
  EXPECT_EQ(settings.participants, (std::vector<std::string>{"Greta Holz", "Karl Stamm", "Anna"}));
  EXPECT_EQ(settings.playersSignedIn, 3);

  // The package holds a compressed entry, and unpacks into the player's state with logos.
  std::string pak;
  ASSERT_TRUE(platform::readWholeFile(master.packageFile(kRunning, kDemoRunningRound, key), pak));
  std::string_view rest = pak;
  net::PackageEntry entry;
  bool compressed = false;
  while (net::nextPackageEntry(rest, entry) == net::EntryRead::Entry) compressed = compressed || entry.compressed();
  EXPECT_TRUE(compressed);
  state::GameState world;
  ASSERT_TRUE(loadPackage(kRunning, kDemoRunningRound, key, world));
  EXPECT_EQ(world.playerName, "Anna");
  const auto anna = std::find_if(world.players.begin(), world.players.end(), [](const state::Player& p) { return p.name == "Anna"; });
  ASSERT_NE(anna, world.players.end());
  EXPECT_EQ(anna->cash(), 100000);
  EXPECT_NE(anna->logo, nullptr);
  ASSERT_FALSE(world.companies.empty());
  EXPECT_NE(world.companies.front().logo, nullptr);
  EXPECT_TRUE(world.shareOrders.empty());

  const fs::path welcome = base / "welcome";
  // The welcome message is published as Ovrel.<game>.<key>.1.Msg.nfo, and its Date field must
  // equal the fixed clock's time.
  ASSERT_TRUE(net::HttpGetToFile(ex.url("/ServerUpload/Ovrel." + kRunning + "." + key + ".1.Msg.nfo"), welcome));
  const std::string text = readFile(welcome);
  EXPECT_EQ(net::GetField(text, "Subject"), "Ovrel." + kRunning + ".Message 1.Willkommen");
  EXPECT_EQ(net::GetField(text, "Sender"), "Admin");
  EXPECT_EQ(net::parseMessageDate(net::GetField(text, "Date")), clock.now());
  EXPECT_NE(text.find("willkommen im Spiel " + kRunning), std::string::npos);

  // The same request again keeps the key; another player under the same name gets none.
  EXPECT_EQ(signIn(kRunning), key);
  // Different first and last names under the game name "Anna" must not take over Anna's place, so
  // the participant count stays at 3.
  ex.userInfo = {"Anne", "Brandt", "Anna", ""};
  EXPECT_EQ(signIn(kRunning), "");
  EXPECT_EQ(serverSettings(kRunning).participants.size(), 3u);
}

TEST_F(GameMasterTest, SignInsFollowTheGameRules) {
  const struct {
    std::string game;
    std::vector<std::string> identity;  // first name, surname, name in the game, e-mail
    bool joined;
  } cases[] = {
      {kInvitation, {"Carl", "Dorn", "Carl", ""}, false},
      {kInvitation, {"Anna", "Berg", "Anna", ""}, true},                          // invited by name
      {kInvitation, {"Bruno", "Eck", "Bruno", "Bruno@Example.org"}, true},       // invited by e-mail
      {kInvitation, {"Hanna", "Buche", "Hanna Buche", ""}, false},               // the name is taken
      {kWaiting, {"Carl", "Dorn", "Carl", ""}, true},
      {"Unbekannt", {"Carl", "Dorn", "Carl", ""}, false},
  };
  // The cases run one after another in the same fixture, so players who joined earlier stay; a
  // refused sign-in returns "", which matches no participant's key.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.game + " / " + c.identity[2]);
    ex.userInfo = c.identity;
    const std::string key = signIn(c.game);
    EXPECT_EQ(!key.empty(), c.joined);
    const auto players = master.participants(c.game);
    EXPECT_EQ(std::any_of(players.begin(), players.end(), [&](const auto& p) { return p.name == c.identity[2] && p.key == key; }),
              c.joined);
  }

  // A running game that takes nobody after its start, and a full one.
  store::Game closed = serverSettings(kRunning);
  // Writing the settings file directly with lateSignIn 0 closes the running game to newcomers.
  closed.lateSignIn = 0;
  ASSERT_TRUE(devkit::writeSettingsFileTo(master.settingsFile(kRunning), closed));
  ex.userInfo = {"Carl", "Dorn", "Carl", ""};
  EXPECT_EQ(signIn(kRunning), "");
  store::Game full = serverSettings(kWaiting);
  // Setting maxPlayers to the current number of participants makes the next sign-in exceed it.
  full.maxPlayers = static_cast<int32_t>(full.participants.size());
  ASSERT_TRUE(devkit::writeSettingsFileTo(master.settingsFile(kWaiting), full));
  ex.userInfo = {"Dora", "Dorn", "Dora", ""};
  EXPECT_EQ(signIn(kWaiting), "");
}

TEST_F(GameMasterTest, TheRefreshCycleJoinsTheGameAndASentTurnArrivesSigned) {
  // Only the sign-in request is sent here; the refresh cycle that follows completes the join and
  // downloads the state.
  ASSERT_TRUE(net::SignInToGame(ex, kRunning));
  std::vector<net::Message> kept;
  EXPECT_FALSE(refresh(kept).closeClient);

  store::SignInRecord record;
  ASSERT_TRUE(store::ReadSignInRecord(base, kRunning, record));
  // The sign-in record keeps first name, surname and the key the master holds for its first listed
  // participant.
  EXPECT_EQ(record, (store::SignInRecord{"Anna", "Berg", master.participants(kRunning).at(0).key}));
  state::GameState world;
  ASSERT_TRUE(state::loadState(base, kRunning, kDemoRunningRound, "Anna", world, ui));
  EXPECT_EQ(world.playerName, "Anna");
  // The only message kept is the welcome, stored under Msgs as "Message 1 Willkommen.ovrmsg".
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_TRUE(platform::isFile(base / "Spiele" / kRunning / "Msgs" / "Message 1 Willkommen.ovrmsg"));
  EXPECT_TRUE(ui.shown.empty());

  turn::Turn turn;
  turn.commands = {{"Pr;A;1;250", 2, 0, 1}, {"Fi;K;5;Sägewerk Ost", 2, 0, 2}};
  ASSERT_TRUE(net::StoreTurn(base, kRunning, kDemoRunningRound, turn));
  ASSERT_EQ(net::SendTurnNow(ex, kRunning, kDemoRunningRound), net::SendResult::Sent);

  // The uploaded turn lands under UserUpload/<key>/ with the name "Ovrel.<game>.Zug
  // <round>.<key>.ovrtrn".
  const std::string name = "Ovrel." + kRunning + ".Zug " + std::to_string(kDemoRunningRound) + "." + record.playerKey + ".ovrtrn";
  const std::string sent = readFile(root / "UserUpload" / record.playerKey / name);
  const devserver::TurnCheck check = master.receiveTurn(record.playerKey, name, sent);
  EXPECT_TRUE(check.parsed);
  EXPECT_TRUE(check.knownPlayer);
  EXPECT_TRUE(check.signatureValid);
  EXPECT_TRUE(check.countMatches);
  EXPECT_EQ(check.round, kDemoRunningRound);
  EXPECT_EQ(check.commands, 2);

  std::string forged = sent;
  // Swapping the first byte between '0' and '1' changes the content but not its length, so the
  // signature check must fail.
  forged[0] = forged[0] == '0' ? '1' : '0';
  EXPECT_FALSE(master.receiveTurn(record.playerKey, name, forged).signatureValid);
  // Cutting the file before the second command leaves fewer commands than the turn holds, so
  // countMatches must be false.
  EXPECT_FALSE(master.receiveTurn(record.playerKey, name, sent.substr(0, sent.rfind("2;0;Fi;"))).countMatches);
  const std::string stranger = "Ovrel." + kRunning + ".Zug " + std::to_string(kDemoRunningRound) + ".Fremd.ovrtrn";
  EXPECT_FALSE(master.receiveTurn("Fremd", stranger, sent).knownPlayer);
}

TEST_F(GameMasterTest, AGameWithAnUmlautAndAnAmpersandInItsNameKeepsItsMessagesAndCommands) {
  ASSERT_TRUE(net::SignInToGame(ex, kUmlaut));
  std::vector<net::Message> kept;
  refresh(kept);
  store::SignInRecord record;
  ASSERT_TRUE(store::ReadSignInRecord(base, kUmlaut, record));
  state::GameState world;
  ASSERT_TRUE(state::loadState(base, kUmlaut, 3, "Anna", world, ui));

  // The welcome message is stored with its game and found again at the next start.
  ASSERT_EQ(kept.size(), 1u);
  // The stored message keeps the game's name unchanged and is filed under Spiele/<game>/Msgs.
  EXPECT_EQ(kept[0].game, kUmlaut);
  EXPECT_EQ(kept[0].path, base / "Spiele" / kUmlaut / "Msgs" / "Message 1 Willkommen.ovrmsg");
  EXPECT_TRUE(platform::isFile(kept[0].path));
  EXPECT_EQ(net::LoadMessages(base, kUmlaut).size(), 1u);

  // A remote command of the server reaches the game's settings.
  platform::ByteWriter command;
  // A server message carrying a Remote.AddPlayer command; the client's message step applies it,
  // and Jürgen is then listed after the existing participants.
  command.writeLine("Subject: Ovrel." + kUmlaut + ".Remote.AddPlayer");
  command.writeLine("Cmd: Ovrel." + kUmlaut + ".Add.Jürgen");
  ASSERT_TRUE(platform::safeSave(master.messageFile(kUmlaut, record.playerKey, 2), command.bytes()));
  net::ExchangeActions actions(ex);
  net::RunMessageStep(ex, actions);
  store::Game settings;
  ASSERT_TRUE(store::SelectSettingsFile(base, kUmlaut, -1, settings));
  EXPECT_EQ(settings.participants, (std::vector<std::string>{"Fritz Weide", "Anna", "Jürgen"}));

  // And a turn arrives under the game's own name.
  turn::Turn turn;
  turn.commands = {{"Pr;A;1;250", 2, 0, 1}};
  ASSERT_TRUE(net::StoreTurn(base, kUmlaut, 3, turn));
  ASSERT_EQ(net::SendTurnNow(ex, kUmlaut, 3), net::SendResult::Sent);
  // The turn file name keeps the game's name with its special characters.
  EXPECT_TRUE(platform::isFile(root / "UserUpload" / record.playerKey / ("Ovrel." + kUmlaut + ".Zug 3." + record.playerKey + ".ovrtrn")));
  EXPECT_TRUE(ui.shown.empty());
}

TEST_F(GameMasterTest, ANewRoundIsPublishedForEveryPlayer) {
  const std::string key = signIn(kRunning);
  ASSERT_FALSE(key.empty());
  const store::Game before = serverSettings(kRunning);
  state::GameState round4;
  ASSERT_TRUE(loadPackage(kRunning, kDemoRunningRound, key, round4));

  // nextRound moves the round up by one and the due date by 7 * 24 * 3600 = 604800 seconds, keeps
  // the participants, and publishes a new package under the same player key.
  ASSERT_TRUE(master.nextRound(kRunning));
  const store::Game after = serverSettings(kRunning);
  EXPECT_EQ(after.round, kDemoRunningRound + 1);
  EXPECT_EQ(after.dueDate, before.dueDate + 7 * 24 * 3600);
  EXPECT_EQ(after.participants, before.participants);
  state::GameState round5;
  ASSERT_TRUE(loadPackage(kRunning, kDemoRunningRound + 1, key, round5));
  EXPECT_EQ(round5.round, kDemoRunningRound + 1);
  EXPECT_GT(round5.forests[1].trees(0), round4.forests[1].trees(0));
  EXPECT_EQ(round5.economy.size(), round4.economy.size() + 1);

  // A waiting game starts; an unknown or ended game does not move.
  ASSERT_TRUE(master.nextRound(kWaiting));
  const store::Game started = serverSettings(kWaiting);
  EXPECT_EQ(started.status, store::kRunning);
  EXPECT_EQ(started.round, 1);
  EXPECT_EQ(started.dueDate, started.referenceDate + 3 * 24 * 3600);
  EXPECT_FALSE(master.nextRound("Unbekannt"));
  store::Game ended = serverSettings(kInvitation);
  ended.status = store::kEnded;
  ASSERT_TRUE(devkit::writeSettingsFileTo(master.settingsFile(kInvitation), ended));
  // An ended game refuses to advance, and its round stays at 2.
  EXPECT_FALSE(master.nextRound(kInvitation));
  EXPECT_EQ(serverSettings(kInvitation).round, 2);
}

}  // namespace
