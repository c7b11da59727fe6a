#pragma once
// The refresh cycle ("Aktualisieren"): brings the player's local game store up to date with the
// server. In order: confirmed sign-ins become joined games (A), the current round's state of every
// running game is downloaded (B), the server is asked for a newer client (C), the messages are
// fetched and processed, the settings of all offered games are fetched, and the game list is
// rebuilt. Every step logs, shows its progress and continues with the next game or step when a
// download fails; nothing is retried within one cycle.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "net/client_update.hpp"
#include "net/exchange.hpp"
#include "net/game_list.hpp"

namespace ovrel::net {

enum class RefreshMode {
  User = 0,       // the menu command: every step runs
  Automatic = 1,  // the timer: steps A, B, C run only when their preference is on
};

// The three start-up preferences that govern steps A, B and C of an automatic refresh.
struct RefreshPreferences {
  bool signIns = true;         // "SpielstartAktualisieren"
  bool stateDownloads = true;  // "SpielstartSpielstand"
  bool updateCheck = true;     // "SpielstartUpdate"
};

// What the cycle leaves to its caller.
struct RefreshHooks {
  // Fetches and processes the player's messages (runs after step C in every mode).
  std::function<void()> messages;
  // The game list was rebuilt (once after a negative update check, and at the end).
  std::function<void(const GameList&)> turnListChanged;
  // Starts the updater; platform::startProgram when empty.
  ProgramStarter startProgram;
};

struct RefreshOptions {
  RefreshMode mode = RefreshMode::User;
  RefreshPreferences preferences;
  // The game selected in the main window, selected again in the rebuilt list.
  std::string currentGame;
};

struct RefreshResult {
  // The user chose to install a newer client and the updater was started: the client must close as
  // if its main window had been closed. The rest of the cycle did not run.
  bool closeClient = false;
  // The rebuilt game list (empty when the cycle ended for the updater).
  GameList turnList;
  // The state files downloaded in step B ("Spiele/<game>/Spielstand/<round>.ovrgam").
  std::vector<std::filesystem::path> loadedStates;
  // The user ended the cycle with "Abbrechen" (see Refresh).
  bool cancelled = false;
};

// Every transfer of the cycle shows its progress window. When the user ends one with "Abbrechen",
// the cycle stops right there: the transfer's temporary file is removed and every old file stays,
// no further request is made, nothing more is asked or shown and no pause is waited; the step
// that ran keeps what had arrived before (a confirmed sign-in still becomes a joined game,
// messages already fetched are processed), "--- Aktualisieren abgebrochen ---" is logged and the
// game list is rebuilt from what is on disk.
RefreshResult Refresh(Exchange& ex, const RefreshOptions& options, const RefreshHooks& hooks = {});

// Fetches "Settings/GameList.txt" and the settings of the listed games: into
// "Spiele/<g>/Setting/0.ovrset" for a joined game, else into "Settings/<g>.ovrset" (afterwards
// "Settings" holds only the offered games fetched now). game "" takes every listed game, otherwise
// only the line equal to game. Then asks about every local game folder the list no longer names
// (Yes deletes it, a folder that cannot be deleted is logged and shown in a "Fehler" box; No marks
// its settings ended so that the question is not asked again; ended games are never asked about).
// Ended by the user ("Abbrechen"), it keeps every settings file it has not replaced yet, asks
// nothing and removes nothing. A list that holds no well-formed game entry (a line that is a plain
// game name), or that is a page of markup or binary data, is unusable: it is logged ("Spielliste
// unbrauchbar (...), nichts geändert") and nothing is fetched, emptied, asked or deleted. True when
// at least one settings file was fetched. Listed names that may not become a folder name are logged
// and skipped.
bool DownloadGameList(Exchange& ex, std::string_view game);

// Downloads the server's confirmation of a sign-in request into "Spiele/Signin.ovrset". True when
// it was there.
bool CheckSignInConfirmed(Exchange& ex, std::string_view game, std::string_view msgId);

// Downloads the state of the current round (newest settings) of a running game, with the player key
// of its sign-in record. The previous state file of that round is replaced only by a state file
// that arrived whole; it stays when the download fails or brings none. True when the package was
// downloaded and unpacked whole (only then is "Spielstand download: ..." logged); stateFile (when
// given) receives the state file that download wrote, if any.
bool DownloadRoundState(Exchange& ex, std::string_view game, std::filesystem::path* stateFile = nullptr);

// Downloads and unpacks "Spiele/<game>/Spielstand/<round>.pak". A download that is not a package
// becomes the round's state file itself; the package is deleted afterwards. An empty download is
// no state. A package that cannot be read, arrived cut short (nothing of it is written, the
// previous state stays) or whose files were not all written is logged and shown as "Spielstand
// für <game>, Runde <round> konnte nicht entpackt werden", followed by the wait of a missing
// state. True when the package was downloaded and unpacked whole.
bool DownloadStatePackage(Exchange& ex, std::string_view game, std::string_view key, int32_t round,
                          std::filesystem::path* stateFile = nullptr);

}  // namespace ovrel::net
