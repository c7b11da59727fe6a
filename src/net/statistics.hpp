#pragma once
// The per-game statistics file "Spiele/<game>/Stat.ovrStt": one snapshot per round of the
// players, the shares and the funds, added the first time the player opens the round, so that the
// charts can show histories the state file of one round cannot.
//
// File (Latin-1 lines ended by CR LF and little-endian int32, no header or padding):
//   game name (line), last round (int32), player name (line), then three sections - players,
//   shares, funds - each: S, then S snapshots: round, M, then M entries: key (line) and the values
//   1, 2, 4, 5, 6, 7 (value 3 lives only in memory).
//
// Values per list (-1: does not apply):
//   player: 1 player id, 5 balance sheet total and 6 profit (negative: loss) of the private
//           balance sheet, 7 equity; 2, 3, 4 are -1. (Files of earlier versions kept the record's
//           second value plus savings in 5 and -1 in 6.)
//   share:  1 stock id, 2 price per share, 3 number of shares; from the issuing company:
//           4 equity, 5 balance sheet total, 6 profit, 7 dividend per share; from an issuing bank:
//           4 equity, 5 the sum of the asset rows its "Finanz-Info" shows (initial shares at
//           their nominal value included), 6 and 7 -1. A stock without issuer has 4..7 = -1.
//   fund:   1 fund id, 2 unit price, 5 the units all participants hold times the unit price;
//           3, 4, 6, 7 are -1.
// Money sums are taken in 64 bits and held at the 32-bit limits when stored.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/log.hpp"
#include "platform/ui.hpp"
#include "state/game_state.hpp"
#include "turn/read_outcome.hpp"
#include "turn/state_index.hpp"
#include "views/statistics_lists.hpp"

namespace ovrel::net {

inline constexpr std::string_view kStatisticsFile = "Stat.ovrStt";

// The lists live with the views, which chart them; this file reads and writes them.
using views::RoundSnapshot;
using views::StatEntry;
using views::Statistics;

std::filesystem::path statisticsPath(const std::filesystem::path& base, std::string_view game);

// What a statistics file holds.
struct StatisticsFile {
  std::string game;
  int32_t lastRound = 0;
  std::string playerName;
  Statistics lists;
};

// Reads the bytes. A key repeated within one snapshot overwrites the earlier entry. A file cut
// short, or with a negative count, keeps what came before the fault.
turn::ReadOutcome parseStatistics(std::string_view bytes, StatisticsFile& out);
std::string serializeStatistics(const StatisticsFile& file);

// Clears the lists and fills them from the game's file; returns the last round stored. 0 when:
//   there is no file yet (nothing is shown: a player who joins in a later round has none);
//   the file is there but cannot be read (for a round above 1 the box "Fehler" / "Konnte die
//   statistischen Angaben nicht lesen.\n" is shown);
//   it belongs to another game ("Fehler" / "Statistischen Angaben gehören nicht zu diesem
//   Spiel.\n"; the lists stay empty);
//   it is damaged (logged; the lists keep what could be read, and the next AddRoundStatistics
//   rewrites the file).
int32_t ReadStatistics(const std::filesystem::path& base, std::string_view game, int32_t round, Statistics& lists,
                       platform::Ui& ui, platform::Log* log);

// The snapshots of one round of the loaded state.
RoundSnapshot playerSnapshot(const state::GameState& state, int32_t round);
RoundSnapshot shareSnapshot(const state::GameState& state, int32_t round);
RoundSnapshot fundSnapshot(const state::GameState& state, int32_t round);

// Appends the round's snapshots to the three lists (replacing a snapshot of the same round) and
// rewrites the whole file with `round` as the last round, by a safe save. False when the file could
// not be written; the snapshots stay in memory and nothing is shown.
bool AddRoundStatistics(const std::filesystem::path& base, std::string_view game, int32_t round,
                        std::string_view playerName, const state::GameState& state, Statistics& lists);
// The same with the index of the state, whose tables the game window's lists share.
bool AddRoundStatistics(const std::filesystem::path& base, std::string_view game, int32_t round,
                        std::string_view playerName, const turn::StateIndex& index, Statistics& lists);

}  // namespace ovrel::net
