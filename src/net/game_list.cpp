/*
 * Builds the game list rows from what lies under "Spiele". Each game folder's newest settings
 * choose the row's colour, its date and status cells, and whether a "Details" cell follows. For a
 * running game, that cell comes from the current round's turn file. Each "*.nfo" file in the same
 * folder then adds a pending sign-in row after all the game rows.
 */
#include "net/game_list.hpp"

#include "net/turn_file.hpp"
#include "platform/clock.hpp"
#include "platform/files.hpp"
#include "store/game_settings.hpp"
#include "store/store_paths.hpp"

namespace ovrel::net {

namespace {

constexpr Rgb kWaitingColour{0, 196, 0};
constexpr Rgb kRunningColour{0, 0, 0};
constexpr Rgb kPausedColour{0, 0, 255};
constexpr Rgb kEndedColour{160, 160, 160};
constexpr Rgb kPendingColour{84, 196, 83};

// Running and every unknown status share the running colour; only waiting, paused and ended get
// colours of their own.
Rgb statusColour(int32_t status) {
  switch (status) {
    case store::kWaitingForStart: return kWaitingColour;
    case store::kPaused: return kPausedColour;
    case store::kEnded: return kEndedColour;
    default: return kRunningColour;
  }
}

}  // namespace

std::string GameListRow::entryText() const {
  std::string out;
  for (size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) out += '\n';
    out += cells[i];
  }
  return out;
}

std::string_view gameStatusName(int32_t status) {
  switch (status) {
    case store::kWaitingForStart: return "Wartet auf Start";
    case store::kRunning: return "Läuft";
    case store::kPaused: return "Pausiert";
    case store::kEnded: return "Beendet";
    default: return "";
  }
}

std::string turnStateText(const std::filesystem::path& base, std::string_view game, int32_t round,
                          platform::Log* log) {
  turn::Turn turn;
  const auto outcome = LoadTurn(base, game, round, turn, log);
  // Only a missing file reads as untouched; a damaged one still reports the commands that were
  // loaded.
  if (outcome.status == turn::ReadStatus::Missing) return "Noch nicht bearbeitet";
  return std::string(turn.sendCounter > 0 ? "Abgeschickt  (" : "Noch nicht abgeschickt  (") +
         std::to_string(turn.commands.size()) + " Befehle)";
}

GameList RefreshTurnList(const std::filesystem::path& base, std::string_view currentGame, platform::Log* log) {
  GameList list;
  const auto games = base / std::string(store::kGamesDir);
  for (const auto& g : platform::listEntries(games, "*", platform::EntryKind::Directories)) {
    // Hidden and unsafe folder names are skipped, so they get no row and can never be the selected
    // one.
    if (g.empty() || g.front() == '.' || !store::isSafeName(g)) continue;
    store::Game settings;
    // The result is not checked: a game without readable settings is listed with whatever a
    // freshly constructed store::Game holds.
    store::SelectSettingsFile(base, g, -1, settings);
    GameListRow row;
    row.game = g;
    row.marked = true;
    row.colour = statusColour(settings.status);
    row.cells = {g,
                 settings.dueDate == 0 ? "Spiel noch nicht gestartet"
                                       : platform::formatDate(settings.dueDate, "%yyyy.%mm.%dd-%hh.%ii"),
                 std::to_string(settings.round), std::to_string(settings.playersSignedIn),
                 std::string(gameStatusName(settings.status))};
    if (settings.status == store::kRunning) row.cells.push_back(turnStateText(base, g, settings.round, log));
    // The index is taken before the push, so it is the index the row is about to get.
    if (g == currentGame) list.selected = list.rows.size();
    list.rows.push_back(std::move(row));
  }
  for (const auto& f : platform::listEntries(games, "*.nfo", platform::EntryKind::Files)) {
    GameListRow row;
    // These are six cells, so a pending sign-in does have a "Details" column; its game stays empty
    // and marked stays false.
    row.cells = {f, "Angemeldet", "", "", "", "Warte auf Bestätigung"};
    row.colour = kPendingColour;
    list.rows.push_back(std::move(row));
  }
  return list;
}

}  // namespace ovrel::net
