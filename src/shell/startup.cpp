/*
 * Runs the client from its arguments to its exit. runClient parses the command line, derives and
 * creates the client folder, builds one Session and hands control to runPlayers. runPlayers then
 * loops over the players the WindowHost offers, and takes each through startPlayerRun, the host's
 * event loop and endPlayerRun, with one MainWindowModel per run. startPlayerRun keeps a fixed
 * order: the log opens before anything is logged, preferences load before the player folder is
 * final, and pending messages are appended after the standard ones are loaded. Failures before the
 * session exists are shown through the Ui and end with an exit code.
 */
#include "shell/startup.hpp"

#include <cstdlib>
#include <exception>

#include "net/messages.hpp"
#include "platform/files.hpp"
#include "store/directories.hpp"
#include "store/store_paths.hpp"

namespace ovrel::shell {

namespace fs = std::filesystem;

// Arguments are read left to right, and the first bad one stops parsing with only error set. A
// repeated option is accepted and the last valid address wins, so "--server a --server=b:81" keeps
// b:81.
CommandLine parseCommandLine(const std::vector<std::string>& args) {
  CommandLine out;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::string value;
    if (a == "--server") {
      // "--server" as the last argument has no value to take, so it is reported instead of reading
      // past the vector.
      if (i + 1 >= args.size()) {
        out.error = "--server braucht HOST[:PORT]";
        return out;
      }
      // The value is consumed here so that the loop does not treat it as the next option.
      value = args[++i];
    } else if (a.rfind("--server=", 0) == 0) {
      // This skips the 9 characters of "--server=", so "--server=host:8080" yields "host:8080".
      value = a.substr(9);
    } else {
      out.error = "Unbekanntes Argument: " + a;
      return out;
    }
    auto server = net::parseServerAddress(value);
    if (!server) {
      out.error = "Ungültige Serveradresse: " + value;
      return out;
    }
    out.server = std::move(server);
  }
  return out;
}

// An empty string counts as unset. A relative XDG_DATA_HOME such as "data" is skipped and HOME
// gives e.g. /home/u/.local/share. When none is usable, the empty path makes makeClientFolder
// report the failure.
fs::path applicationDataFolder(const char* appData, const char* xdgDataHome, const char* home) {
  if (appData && *appData) return fs::path(appData);
  if (xdgDataHome && *xdgDataHome && fs::path(xdgDataHome).is_absolute()) return fs::path(xdgDataHome);
  if (home && *home) return fs::path(home) / ".local" / "share";
  return {};
}

fs::path applicationDataFolder() {
  return applicationDataFolder(std::getenv("APPDATA"), std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

// The path is built one level at a time and only levels that are not already directories are
// created. The first failure returns nothing, and levels already made stay.
std::optional<fs::path> makeClientFolder(const fs::path& base, platform::Ui& ui) {
  if (base.empty()) {
    ui.message("Fehler", "Kein Ordner für die Daten des Programms gefunden (APPDATA oder HOME).");
    return std::nullopt;
  }
  fs::path folder = base;
  for (const char* name : {"Ovrel", "Client"}) {
    folder /= name;
    if (!platform::isDirectory(folder) && !platform::makeDirectories(folder)) {
      ui.message("Fehler", "Der Ordner " + platform::folderText(folder) + " konnte nicht erstellt werden.");
      return std::nullopt;
    }
  }
  return folder;
}

void writeLogHeader(platform::Log& log, const platform::Clock& clock, const std::vector<std::string>& systemLines) {
  log.LogAppend("Datum: " + platform::formatDate(clock.now(), "%dd.%mm.%yyyy - %hh:%ii"));
  log.LogAppend("--- Hardware");
  for (const std::string& line : systemLines) log.LogAppend(line);
}

// The source names are collected first so that, after processing, exactly the files that were read
// can be deleted.
PlayerRunStart processPendingMessages(Session& session) {
  PlayerRunStart out;
  std::vector<net::FetchedMessage> pending = net::LoadPendingMessages(session.exchange);
  std::vector<std::string> sources;
  for (const net::FetchedMessage& m : pending) sources.push_back(m.source);
  try {
    net::ExchangeActions actions(session.exchange);
    std::vector<net::Message> kept = net::ProcessMessages(session.exchange, pending, actions);
    for (net::Message& m : kept) session.messages.push_back(std::move(m));
    out.pendingProcessed = true;
  } catch (const std::exception& e) {
    // The files stay in "Tmp" and are tried again at the next start.
    session.log.LogAppend(std::string("Messages in Tmp konnten nicht verarbeitet werden: ") + e.what());
    return out;
  }
  const fs::path tmp = session.playerFolder() / std::string(store::kTmpDir);
  const std::string prefix = std::string(store::kTmpDir) + "/";
  for (const std::string& source : sources) {
    // Each source is taken to begin with the Tmp folder name and a slash: "Tmp/a.msg" becomes
    // "a.msg" inside tmp. Only successful removals are counted.
    const std::string name = source.substr(prefix.size());
    if (platform::removeFile(tmp / name)) ++out.pendingDeleted;
  }
  return out;
}

// A missing folder is left untouched. Only a real change returns true, so foldersTightened never
// counts a folder that was already private or could not be changed.
bool tightenPlayerFolder(const fs::path& folder, platform::Log& log) {
  if (!platform::isDirectory(folder)) return false;
  switch (platform::restrictFolderToOwner(folder)) {
    case platform::RestrictResult::AlreadyPrivate: return false;
    case platform::RestrictResult::Tightened:
      log.LogAppend("Rechte des Spielerordners auf 0700 gesetzt: " + platform::folderText(folder));
      return true;
    case platform::RestrictResult::Failed:
      log.LogAppend("Rechte des Spielerordners konnten nicht auf 0700 gesetzt werden: " + platform::folderText(folder));
      return false;
  }
  // This is reached only for a result outside the three listed cases.
  return false;
}

PlayerRunStart startPlayerRun(Session& session, const PlayerChoice& choice, WindowHost& host, MainWindowModel& model,
                              const std::vector<std::string>& systemLines) {
  session.beginPlayer(choice);
  PlayerRunStart out;
  out.logHeader = session.log.open(session.playerFolder(), session.ui);
  if (out.logHeader) writeLogHeader(session.log, session.clock, systemLines);
  // Folders made by earlier versions, or by hand, may be open to every user of the machine; the
  // log, the profile and the sign-in records below them hold the player key. The profile may move
  // the player's data to a folder of its own: that one is the player folder from then on.
  const fs::path chosenFolder = session.playerFolder();
  if (tightenPlayerFolder(chosenFolder, session.log)) ++out.foldersTightened;

  // The window opens before the preferences load, so moveMainWindow below has a window to move.
  host.openMainWindow(model);

  const PreferencesLoad load = LoadPreferences(session.preferences, session.log);
  // The stored folder replaces the chosen one before anything else uses the player folder;
  // chosenFolder keeps the old value for the comparison below.
  session.setPlayerFolder(session.preferences.playerFolder);
  session.applyPreferences();
  if (load.matched) host.moveMainWindow(session.preferences.windowX, session.preferences.windowY);
  // A second folder is tightened only when it differs from the first, so no folder is logged or
  // counted twice and foldersTightened stays at most 2.
  if (session.playerFolder() != chosenFolder && tightenPlayerFolder(session.playerFolder(), session.log)) {
    ++out.foldersTightened;
  }

  store::EnsureBaseDirectories(session.playerFolder(), session.log, session.ui);
  // A crash or a broken-off transfer leaves its temporary file behind, up to a whole package.
  for (const fs::path& left : platform::cleanSaveLeftovers(session.playerFolder())) {
    session.log.LogAppend("Unvollständige Datei entfernt: " + left.string());
    ++out.leftoversRemoved;
  }
  // Assigning replaces the list. Pending messages are processed only afterwards, so the messages
  // they keep are appended and not overwritten.
  session.messages = net::LoadStandardMessages(session.playerFolder());
  const PlayerRunStart pending = processPendingMessages(session);
  out.pendingProcessed = pending.pendingProcessed;
  out.pendingDeleted = pending.pendingDeleted;

  session.currentGame = store::Game{};
  model.reloadLists();
  // msgIntervall is divided by 1000 before subtracting, so 60000 puts lastPollTime 60 clock units
  // before now and the first check finds the interval already elapsed.
  session.lastPollTime = session.clock.now() - session.preferences.msgIntervall / 1000;
  return out;
}

void endPlayerRun(Session& session, WindowHost& host) {
  // The position is read while the window still exists, before closeMainWindow.
  const auto [x, y] = host.mainWindowPosition();
  session.preferences.windowX = x;
  session.preferences.windowY = y;
  WritePreferences(session.preferences, session.log);
  host.closeMainWindow();
}

void runPlayers(Session& session, WindowHost& host, const std::vector<std::string>& systemLines) {
  for (;;) {
    const PlayerChoice choice = host.choosePlayer(session.clientFolder);
    // An empty name ends the loop, and the log of the last run is closed only after it.
    if (choice.name.empty()) break;
    MainWindowModel model(session);
    startPlayerRun(session, choice, host, model, systemLines);
    host.runMainWindow(model);
    endPlayerRun(session, host);
  }
  session.log.close();
}

int runClient(const std::vector<std::string>& args, WindowHost& host, platform::Ui& ui, const platform::Clock& clock) {
  const CommandLine cmd = parseCommandLine(args);
  // The command line is checked before any folder is created, so a bad argument leaves the file
  // system untouched.
  if (!cmd.error.empty()) {
    ui.message("Fehler", cmd.error);
    return 2;
  }
  const std::optional<fs::path> clientFolder = makeClientFolder(applicationDataFolder(), ui);
  if (!clientFolder) return 1;
  Session session(*clientFolder, ui, clock);
  // The address overrides the session's exchange server for this run only.
  if (cmd.server) session.exchange.server = *cmd.server;
  runPlayers(session, host, platform::systemDescriptionLines());
  return 0;
}

}  // namespace ovrel::shell
