#pragma once
// The rows of the main window's game list, computed without any widget: one row per game folder
// of the player with its settings and the state of the current round's turn, then one row per
// sign-in request still waiting for the server's confirmation.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/log.hpp"

namespace ovrel::net {

struct Rgb {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

struct GameListRow {
  // The columns "Name", "ZAT", "Runde", "Spieler", "Status", "Details". A game that is not running
  // has no "Details" column (five cells).
  std::vector<std::string> cells;
  Rgb colour;
  // Item state 1: a game of the player. Pending sign-ins are not marked.
  bool marked = false;
  // The game folder the row stands for; "" for a pending sign-in.
  std::string game;

  // The entry as one text, columns separated by line feeds.
  [[nodiscard]] std::string entryText() const;
};

struct GameList {
  std::vector<GameListRow> rows;
  std::optional<size_t> selected;  // the row of the game selected before, if it is still there
};

// The status names of the list; "" for a status outside 0..3.
std::string_view gameStatusName(int32_t status);
// The "Details" text of a running game: the state of the turn file of `round`:
// "Abgeschickt  (" + N + " Befehle)" once sent, "Noch nicht abgeschickt  (" + N + " Befehle)"
// before, "Noch nicht bearbeitet" without a turn file. A damaged turn file counts the commands
// that can be read, and is logged.
std::string turnStateText(const std::filesystem::path& base, std::string_view game, int32_t round,
                          platform::Log* log);

// Builds the list: for every folder of "Spiele" whose name does not start with ".", in name order,
// the newest settings of the game (a game without settings shows empty and zero values); then for
// every "*.nfo" file in "Spiele" a pending sign-in row. `currentGame` is selected again.
GameList RefreshTurnList(const std::filesystem::path& base, std::string_view currentGame, platform::Log* log);

}  // namespace ovrel::net
