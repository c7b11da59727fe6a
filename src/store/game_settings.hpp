#pragma once
// One game's settings (".ovrset"): a binary file of Latin-1 lines (CR LF) and raw little-endian
// int32 values, with no header or padding. The Game record holds the fields in file order, the
// participant and the invitation list included, so that one value carries everything a settings
// file says (the player run keeps the selected game's as its current game).
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace ovrel::store {

inline constexpr std::string_view kSettingsExtension = ".ovrset";
// A settings file holds a few hundred bytes per player; a file above this size is not one and is
// treated as unreadable rather than loaded into memory whole.
inline constexpr size_t kMaxSettingsFileBytes = size_t{16} << 20;

// Game status values.
enum GameStatus : int32_t { kWaitingForStart = 0, kRunning = 1, kPaused = 2, kEnded = 3 };

struct Game {
  std::string name;                 // the game's name exactly as the server lists it
  int32_t status = 0;               // GameStatus
  int32_t referenceDate = 0;        // running: the day the game began; before: base of the start date
  std::array<std::string, 5> texts; // carried and written back, not interpreted
  int32_t maxPlayers = 0;           // 0 = unlimited
  int32_t playersSignedIn = 0;
  int32_t totalRounds = 0;          // 0 = unlimited
  int32_t daysPerRound = 0;
  int32_t dueDate = 0;              // due date of the current round
  int32_t startCondition = 0;       // 0: starts on referenceDate + startFigure days; else by players
  int32_t startFigure = 0;          // days (startCondition 0) or minimum number of players
  int32_t lateSignIn = 0;           // 1 = players may still sign in after the start
  int32_t invitedOnly = 0;          // non-zero = only invited players may sign in
  int32_t evaluateWhenAllMoved = 0; // non-zero = evaluate as soon as all players have moved
  int32_t round = 0;                // current round number
  std::string remark;               // "Bemerkung"
  std::vector<std::string> participants;  // "Teilnehmer", one entry per player
  std::vector<std::string> invitations;   // "Einladungen"

  friend bool operator==(const Game&, const Game&) = default;
};

// The file's bytes for a record; the counts are the lists' sizes.
std::string settingsBytes(const Game& game);

// Parses a settings file's bytes into game (replacing everything in it). A file that ends early
// reads every missing field as "" or 0 and a missing count as 0; once one field is cut short,
// nothing after it is read. List entries are added only while bytes are left, so a count larger
// than the file can hold neither allocates for it nor loops on it.
void parseSettings(std::string_view bytes, Game& game);

// Reads one settings file. When it cannot be opened (or exceeds kMaxSettingsFileBytes) the record is reset (empty texts, zeros, no
// entries) and the result is false.
bool ReadSettingsFile(const std::filesystem::path& file, Game& game);

// Loads the settings of game for round wanted (-1: the newest) from "Spiele/<game>/Setting":
// among the files "<n>.ovrset" (n decimal digits, up to the first "."), the one with n = wanted,
// else the largest n below wanted; a file numbered above wanted is never chosen. When none fits
// (or the game name is unsafe) the record is reset and the result is false; callers see missing
// settings by the empty name.
bool SelectSettingsFile(const std::filesystem::path& base, std::string_view game, int32_t wanted,
                        Game& out);

// The number of the settings file that SelectSettingsFile(base, game, -1, ...) reads, or -1 when the
// game has none (or its name is unsafe).
int32_t NewestSettingsNumber(const std::filesystem::path& base, std::string_view game);

// Saves a change the client makes itself to a game's settings (a participant added, removed or
// renamed) under the number of the game's newest settings file, so that it is what the next
// SelectSettingsFile(-1) reads. A file numbered by the round instead would outrank every later
// download ("0.ovrset") for good. False, with nothing written, when the game has no settings file.
bool RewriteNewestSettings(const std::filesystem::path& base, const Game& game);

// The settings file of a game's round: "Spiele/<name>/Setting/<round>.ovrset".
std::filesystem::path settingsFilePath(const std::filesystem::path& base, std::string_view game,
                                       int32_t round);

// Saves the record as "Spiele/<name>/Setting/<round>.ovrset", replacing any file of that name
// (temporary file and rename, so the old file survives a failed save). False, with nothing
// written, for an unsafe game name, a negative round (no reader would ever choose that file) or a
// missing "Setting" folder.
bool WriteSettingsFile(const std::filesystem::path& base, const Game& game);

}  // namespace ovrel::store
