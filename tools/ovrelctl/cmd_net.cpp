// ovrelctl fetch, upload, decode, unpack and refresh: the exchange with the game server on the
// command line.
#include <algorithm>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "commands.hpp"
#include "console_ui.hpp"
#include "net/exchange.hpp"
#include "net/http.hpp"
#include "net/messages.hpp"
#include "net/package.hpp"
#include "net/package_decoder.hpp"
#include "net/refresh.hpp"
#include "net/upload.hpp"
#include "platform/byte_io.hpp"
#include "platform/clock.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"
#include "store/directories.hpp"

namespace ovrelctl {

namespace {

namespace fs = std::filesystem;
namespace net = ovrel::net;
namespace platform = ovrel::platform;

// A compressed entry's decoded data is held in memory whole; the package reader allows no more.
constexpr uint32_t kMaxDecodedBytes = net::UnpackLimits{}.maxEntryBytes;
// "User.nfo" holds four short lines.
constexpr size_t kMaxUserInfoBytes = size_t{1} << 20;

// "--server HOST[:PORT]" when given; the build's default host otherwise. Nothing when malformed.
std::optional<net::ServerAddress> serverOption(Args& args, bool& ok) {
  // An absent option gives the default host with no port; a malformed one gives nothing, which
  // callers report as a usage error.
  const std::string text = takeOption(args, "--server", ok);
  if (text.empty()) return net::ServerAddress{net::defaultServerHost(), std::nullopt};
  return net::parseServerAddress(text);
}

int runFetch(const Args& args) {
  if (args.size() != 2) return usageError("usage: fetch URL FILE");
  // The URL is encoded the way the client encodes every download URL.
  return net::HttpGetToFile(net::EncodeUrl(args[0]), args[1]) ? 0 : 1;
}

int runUpload(const Args& given) {
  Args args = given;
  bool ok = true;
  const auto server = serverOption(args, ok);
  if (!ok || !server || args.size() != 2) return usageError("usage: upload --server HOST[:PORT] USER FILE");
  platform::SystemClock clock;
  ConsoleUi ui(std::cout);
  // The upload port comes from the given address, or the default upload port when none was given.
  const net::UploadTarget target{server->host, server->uploadPort(net::kDefaultUploadPort), net::UploadLimits{}};
  const auto result = net::UploadLocalFile(target, args[0], args[1], clock, ui);
  // The file is checked only when no connection was made, so a missing file is reported as
  // unreadable rather than as a network failure.
  if (!result.connected && !platform::isFile(args[1])) {
    std::cerr << "Die Datei " << args[1] << " kann nicht gelesen werden.\n";
    return 1;
  }
  // Without an answer there is no code to print, and the exit code is 1.
  if (!result.answered) return 1;
  std::cout << result.code << "\n";
  // An answer that refuses the file is no delivery.
  if (!result.taken()) {
    std::cerr << "Der Server hat die Datei abgelehnt (" << net::refusalText(result) << ").\n";
    return 1;
  }
  return 0;
}

int runDecode(const Args& args) {
  if (args.size() != 2) return usageError("usage: decode ENTRY OUT");
  std::string entry;
  if (!platform::readWholeFile(args[0], entry, size_t{1} << 30)) {
    std::cerr << "Die Datei " << args[0] << " kann nicht gelesen werden.\n";
    return 1;
  }
  // The entry must hold at least a whole header and begin with the bytes "JC"; only then is its
  // declared decoded size asked for.
  if (entry.size() < net::kEntryHeaderSize || entry.compare(0, 2, "JC") != 0) {
    std::cerr << args[0] << " ist kein komprimierter Eintrag.\n";
    return 1;
  }
  const uint32_t size = net::DecodedSize(entry);
  // The size is checked before allocating, so an entry that claims more than the package reader
  // allows never reserves that much memory.
  if (size > kMaxDecodedBytes) {
    std::cerr << args[0] << ": " << size << " Bytes sind mehr, als ein Eintrag haben darf.\n";
    return 1;
  }
  std::string out(size, '\0');
  const auto r = net::decodeEntry(entry, reinterpret_cast<uint8_t*>(out.data()), out.size());
  // The output is saved even when decoding failed, so a damaged entry still leaves the bytes
  // decoded so far with zeros after them; the status decides the exit code afterwards.
  if (!platform::safeSave(args[1], out)) {
    std::cerr << "Die Datei " << args[1] << " kann nicht geschrieben werden.\n";
    return 1;
  }
  switch (r.status) {
    case net::DecodeStatus::Ok: return 0;
    case net::DecodeStatus::ChecksumMismatch: std::cerr << "Die Prüfsumme stimmt nicht.\n"; return 1;
    default: std::cerr << "Der Eintrag ist beschädigt (" << r.written << " Bytes entpackt).\n"; return 1;
  }
}

int runUnpack(const Args& args) {
  if (args.size() != 2) return usageError("usage: unpack PAK BASEDIR");
  // The base folder is created first, because unpacking writes below it.
  if (!platform::makeDirectories(args[1])) {
    std::cerr << "Den Ordner " << args[1] << " gibt es nicht und er kann nicht angelegt werden.\n";
    return 1;
  }
  const auto report = net::unpackPackageFile(args[1], args[0], nullptr);
  // Written files go to stdout and problems to stderr; success needs the package opened and every
  // file written.
  for (const auto& file : report.written) std::cout << file.string() << "\n";
  for (const auto& problem : report.problems) std::cerr << problem << "\n";
  return report.opened && report.allWritten ? 0 : 1;
}

int runRefresh(const Args& given) {
  Args args = given;
  constexpr const char* kUsage = "usage: refresh --folder PLAYERFOLDER [--server HOST[:PORT]] [--auto] [--yes | --no]";
  bool ok = true;
  const std::string folder = takeOption(args, "--folder", ok);
  const auto server = serverOption(args, ok);
  const bool automatic = takeFlag(args, "--auto");
  const bool yes = takeFlag(args, "--yes");
  const bool no = takeFlag(args, "--no");
  // --yes and --no exclude each other, and any leftover argument is a usage error.
  if (!ok || !server || folder.empty() || (yes && no) || !args.empty()) return usageError(kUsage);
  const fs::path base = folder;
  if (!platform::isDirectory(base)) {
    std::cerr << "Den Spielerordner " << folder << " gibt es nicht.\n";
    return 1;
  }
  std::string userInfo;
  // The player folder must hold a readable User.nfo before anything is logged or created.
  if (!platform::readWholeFile(base / "User.nfo", userInfo, kMaxUserInfoBytes)) {
    std::cerr << "Die Datei " << (base / "User.nfo").string() << " kann nicht gelesen werden.\n";
    return 1;
  }

  platform::SystemClock clock;
  ConsoleUi ui(std::cout, yes);
  platform::Log log(clock);
  // The log is opened in the player folder before the base folders are ensured, so that step
  // already has a log to write to.
  log.open(base, ui);
  ovrel::store::EnsureBaseDirectories(base, log, ui);

  net::Exchange ex(base, log, ui, clock);
  ex.server = *server;
  // First name, surname, name in the game, e-mail address; missing lines stay empty.
  platform::ByteReader r(userInfo);
  // A line that cannot be read becomes empty, so four entries are always appended.
  for (int i = 0; i < 4; ++i) {
    std::string line;
    if (!r.readText(line)) line.clear();
    ex.userInfo.push_back(line);
  }

  net::RefreshOptions options;
  options.mode = automatic ? net::RefreshMode::Automatic : net::RefreshMode::User;
  // An automatic run follows the three start-up preferences; the tool reads no profile, so they
  // have the values a player without a profile has: sign-ins and state downloads off, the update
  // check on.
  options.preferences = net::RefreshPreferences{false, false, true};
  net::RefreshHooks hooks;
  std::vector<net::Message> messages;
  // When Refresh invokes this hook, the message step runs with actions on the same exchange, and
  // its messages are kept for printing after Refresh returns.
  hooks.messages = [&ex, &messages] {
    net::ExchangeActions actions(ex);
    messages = net::RunMessageStep(ex, actions);
  };
  const auto result = net::Refresh(ex, options, hooks);
  for (const auto& m : messages) {
    // A message without a game shows "-" in the game column.
    std::cout << "Nachricht: " << (m.game.empty() ? "-" : m.game) << " | " << m.kind << " | " << m.sender << " | "
              << m.dateText << "\n";
  }

  // When the refresh closes the client for an update, the game list is not printed and the exit
  // code is still 0.
  if (result.closeClient) {
    std::cout << "Der Client wird für das Update beendet.\n";
    return 0;
  }
  std::cout << "Spiele:\n";
  for (const auto& row : result.turnList.rows) {
    std::string line = row.entryText();
    // Multi-line entry texts are folded onto one output line with "|" between the parts.
    std::replace(line.begin(), line.end(), '\n', '|');
    std::cout << "  " << line << "\n";
  }
  return 0;
}

}  // namespace

// Each command is registered under its name with the usage shown for it.
OVRELCTL_COMMAND("fetch", "fetch URL FILE", runFetch);
OVRELCTL_COMMAND("upload", "upload [--server HOST[:PORT]] USER FILE", runUpload);
OVRELCTL_COMMAND("decode", "decode ENTRY OUT", runDecode);
OVRELCTL_COMMAND("unpack", "unpack PAK BASEDIR", runUnpack);
OVRELCTL_COMMAND("refresh", "refresh --folder PLAYERFOLDER [--server HOST[:PORT]] [--auto] [--yes | --no]",
                 runRefresh);

}  // namespace ovrelctl
