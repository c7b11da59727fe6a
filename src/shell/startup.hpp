#pragma once
// The start-up sequence and the outer control flow of the client, without any widget: the command
// line, the client folder, then for every chosen player one player run (fresh log with its header,
// main window, preferences, folders, standard messages, messages left in "Tmp", game list, event
// loop) until the player selection is left without a player. What needs windows is asked of a
// WindowHost; every message box goes through the Ui.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/http.hpp"
#include "shell/main_window_model.hpp"
#include "shell/player_accounts.hpp"
#include "shell/session.hpp"

namespace ovrel::shell {

// The command line of the client: "--server HOST[:PORT]" (or "--server=HOST[:PORT]"). A port given
// there serves the downloads and the uploads of this run; the "KommunikationPort" preference is
// left as it is.
struct CommandLine {
  std::optional<net::ServerAddress> server;
  std::string error;  // "" when the arguments were understood
};
// args without the program name.
CommandLine parseCommandLine(const std::vector<std::string>& args);

// The folder below which the client keeps its data: "APPDATA" when it is set and not empty; on
// other systems the user's data folder, $XDG_DATA_HOME when it is an absolute path, otherwise
// $HOME/.local/share. Empty when none of them is usable. Each argument may be null (not set).
std::filesystem::path applicationDataFolder(const char* appData, const char* xdgDataHome, const char* home);
// The same from this process's environment.
std::filesystem::path applicationDataFolder();
// The client folder: base / "Ovrel" / "Client", each created when missing. Nothing when a folder
// cannot be created (shown as "Fehler" / "Der Ordner <folder> konnte nicht erstellt werden.").
std::optional<std::filesystem::path> makeClientFolder(const std::filesystem::path& base, platform::Ui& ui);

// What the window layer does for the start-up and the player runs.
class WindowHost {
 public:
  virtual ~WindowHost() = default;
  // The player selection dialog (modal); name "" to quit the program.
  virtual PlayerChoice choosePlayer(const std::filesystem::path& clientFolder) = 0;
  // Builds and shows the main window over the model.
  virtual void openMainWindow(MainWindowModel& model) = 0;
  // Moves the main window's top left corner (its size stays).
  virtual void moveMainWindow(int x, int y) = 0;
  // The main window's event loop: returns when the window is closed ("Beenden", close box, or the
  // model's closeRequested()). The window forwards every event to the model, calling
  // model.eventArrived() first.
  virtual void runMainWindow(MainWindowModel& model) = 0;
  // Where the main window stands now (written to the preferences at the end of the run).
  virtual std::pair<int, int> mainWindowPosition() = 0;
  virtual void closeMainWindow() = 0;
};

// What the start of a player run did.
struct PlayerRunStart {
  bool logHeader = false;         // the log was created in the player folder and has its header
  bool pendingProcessed = false;  // the messages left in "Tmp" were processed
  size_t pendingDeleted = 0;      // how many of them were deleted from "Tmp" afterwards
  size_t leftoversRemoved = 0;    // temporary files of interrupted saves and downloads removed
  size_t foldersTightened = 0;    // player folders that were open to others and are 0700 now
};

// Closes an existing player folder to everyone but its owner (0700) and says so in the log once;
// a missing folder is left to whoever creates it (privately). True when it was changed.
bool tightenPlayerFolder(const std::filesystem::path& folder, platform::Log& log);

// The header block of the log: "Datum: " + now "%dd.%mm.%yyyy - %hh:%ii", "--- Hardware", then the
// system lines. Each goes through LogAppend.
void writeLogHeader(platform::Log& log, const platform::Clock& clock, const std::vector<std::string>& systemLines);

// The messages left in "Tmp": read, processed, and (only when processing succeeded) deleted. Only
// the files that were read are deleted: a file too large to read, or one that was not there when
// the folder was scanned, stays. Kept messages are appended to the session's messages.
PlayerRunStart processPendingMessages(Session& session);

// A player run up to its event loop, in order: begins the session for the player, opens a fresh
// log (header with systemLines when it lies in the player folder), opens the main window, loads
// the preferences (a stored "Path" replaces the player folder; the window moves to the stored
// position), makes sure the working folders exist, removes the temporary files that interrupted
// saves and downloads left anywhere below the player folder (each logged as "Unvollständige Datei
// entfernt: <path>"), loads the standard messages, processes the
// messages left in "Tmp", fills the game list with no game selected, and sets LastPollTime one
// interval into the past so that the first event refreshes.
PlayerRunStart startPlayerRun(Session& session, const PlayerChoice& choice, WindowHost& host, MainWindowModel& model,
                              const std::vector<std::string>& systemLines);

// The end of a player run: writes the preferences with the window's position, closes the window.
void endPlayerRun(Session& session, WindowHost& host);

// The whole program after the client folder: the player selection, one player run per chosen
// player, back to the selection after each; returns when the selection is left without a player.
// The log is closed then. systemLines: the log header's system lines.
void runPlayers(Session& session, WindowHost& host, const std::vector<std::string>& systemLines);

// The client's entry: parses the command line (a bad one shows "Fehler" and returns 2), finds and
// creates the client folder (returns 1 when that fails), then runs the players. 0 at the end.
int runClient(const std::vector<std::string>& args, WindowHost& host, platform::Ui& ui, const platform::Clock& clock);

}  // namespace ovrel::shell
