// ovrelctl send and signin: delivering a player's turn and a sign-in request to the game server.
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "commands.hpp"
#include "console_ui.hpp"
#include "net/exchange.hpp"
#include "net/outgoing.hpp"
#include "platform/byte_io.hpp"
#include "platform/clock.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"
#include "store/directories.hpp"
#include "store/game_settings.hpp"

namespace ovrelctl {

namespace {

namespace fs = std::filesystem;
namespace net = ovrel::net;
namespace platform = ovrel::platform;
namespace store = ovrel::store;

// "User.nfo" holds a few short lines.
constexpr size_t kMaxUserInfoBytes = size_t{1} << 20;

// What both commands take: the player folder, the server and the game.
struct Target {
  // The player folder as given, checked only for being a directory.
  fs::path base;
  net::ServerAddress server;
  std::string game;
};

// Parses "--folder PLAYERFOLDER [--server HOST[:PORT]] GAME"; nothing after a usage error.
std::optional<Target> parseTarget(const Args& given, const char* usage, int& exitCode) {
  Args args = given;
  bool ok = true;
  const std::string folder = takeOption(args, "--folder", ok);
  // An empty --server value gives the default host with no port; a malformed one gives nothing and
  // so a usage error.
  const std::string serverText = takeOption(args, "--server", ok);
  std::optional<net::ServerAddress> server =
      serverText.empty() ? std::optional(net::ServerAddress{net::defaultServerHost(), std::nullopt})
                         : net::parseServerAddress(serverText);
  // Exactly one positional argument, the game name, must remain once the options are taken, and it
  // may not be empty.
  if (!ok || !server || folder.empty() || args.size() != 1 || args[0].empty()) {
    exitCode = usageError(usage);
    return std::nullopt;
  }
  // A folder that is not a directory sets exitCode to 1 instead of a usage error, and no Target is
  // returned.
  if (!platform::isDirectory(folder)) {
    std::cerr << "Den Spielerordner " << folder << " gibt es nicht.\n";
    exitCode = 1;
    return std::nullopt;
  }
  return Target{folder, *server, args[0]};
}

// The first four lines of "User.nfo" (first name, surname, name in the game, e-mail address),
// missing lines empty; nothing when the file cannot be read.
std::optional<std::vector<std::string>> readUserInfo(const fs::path& base) {
  std::string bytes;
  if (!platform::readWholeFile(base / "User.nfo", bytes, kMaxUserInfoBytes)) return std::nullopt;
  // Each readText that fails leaves its line empty, so four lines are always returned when the
  // file itself could be read.
  platform::ByteReader r(bytes);
  std::vector<std::string> lines;
  for (int i = 0; i < 4; ++i) {
    std::string line;
    if (!r.readText(line)) line.clear();
    lines.push_back(line);
  }
  return lines;
}

// Maps each send outcome to the German line printed after the game and round.
std::string resultText(net::SendResult result) {
  switch (result) {
    case net::SendResult::Sent: return "Der Spielzug wurde abgeschickt.";
    case net::SendResult::NotTaken:
      return "Der Server hat den Spielzug nicht angenommen; er gilt als nicht abgeschickt.";
    case net::SendResult::NoTurnFile: return "Für diese Runde gibt es keinen Spielzug.";
    case net::SendResult::Unreadable: return "Der Spielzug kann nicht gelesen werden.";
    case net::SendResult::BadName: return "Ohne gültiges SignIn.ovrset kann der Spielzug nicht abgeschickt werden.";
    case net::SendResult::CopyNotWritten: return "Die Sendekopie des Spielzugs kann nicht geschrieben werden.";
    case net::SendResult::CounterNotSaved:
      return "Der Spielzug wurde abgeschickt, der Sendezähler konnte aber nicht gespeichert werden.";
  }
  // Reached only for a value outside the listed cases; the caller then prints an empty text.
  return "";
}

int runSend(const Args& args) {
  int exitCode = 0;
  const auto target = parseTarget(args, "usage: send --folder PLAYERFOLDER [--server HOST[:PORT]] GAME", exitCode);
  if (!target) return exitCode;
  store::Game settings;
  // The settings give the round the turn belongs to; without them nothing is sent.
  if (!store::SelectSettingsFile(target->base, target->game, -1, settings)) {
    std::cerr << "Für das Spiel " << target->game << " gibt es keine Spielsettings.\n";
    return 1;
  }

  platform::SystemClock clock;
  ConsoleUi ui(std::cout);
  platform::Log log(clock);
  log.open(target->base, ui);
  net::Exchange ex(target->base, log, ui, clock);
  ex.server = target->server;
  // User.nfo is optional for sending: when it cannot be read, the exchange keeps its own userInfo.
  if (auto userInfo = readUserInfo(target->base)) ex.userInfo = std::move(*userInfo);

  // The round from the settings file is passed on and printed with the result.
  const net::SendResult result = net::SendTurnNow(ex, target->game, settings.round);
  std::cout << target->game << ", Runde " << settings.round << ": " << resultText(result) << "\n";
  // Delivered is what counts: a counter that could not be saved does not undo the upload.
  return result == net::SendResult::Sent || result == net::SendResult::CounterNotSaved ? 0 : 1;
}

int runSignIn(const Args& args) {
  int exitCode = 0;
  const auto target = parseTarget(args, "usage: signin --folder PLAYERFOLDER [--server HOST[:PORT]] GAME", exitCode);
  if (!target) return exitCode;
  auto userInfo = readUserInfo(target->base);
  // Unlike send, signing in requires User.nfo, and it checks for it before any log or folder is
  // made.
  if (!userInfo) {
    std::cerr << "Die Datei " << (target->base / "User.nfo").string() << " kann nicht gelesen werden.\n";
    return 1;
  }

  platform::SystemClock clock;
  ConsoleUi ui(std::cout);
  platform::Log log(clock);
  log.open(target->base, ui);
  // Only signin ensures the base folders before the exchange starts.
  store::EnsureBaseDirectories(target->base, log, ui);
  net::Exchange ex(target->base, log, ui, clock);
  ex.server = target->server;
  ex.userInfo = std::move(*userInfo);

  // A false result means the request did not arrive, and the exit code is then 1.
  if (!net::SignInToGame(ex, target->game)) {
    std::cout << "Die Anmeldung für " << target->game << " ist nicht angekommen.\n";
    return 1;
  }
  // The printed message id is derived from the user info just set on the exchange.
  std::cout << "Anmeldung für " << target->game << " übertragen, MsgID " << net::signInMessageId(ex.userInfo)
            << "; sie wartet auf die Bestätigung des Servers.\n";
  return 0;
}

}  // namespace

// Both commands share parseTarget, so they take the same options and one game name.
OVRELCTL_COMMAND("send", "send --folder PLAYERFOLDER [--server HOST[:PORT]] GAME", runSend);
OVRELCTL_COMMAND("signin", "signin --folder PLAYERFOLDER [--server HOST[:PORT]] GAME", runSignIn);

}  // namespace ovrelctl
