#pragma once
// The statistics snapshots the client keeps per game: one snapshot per round of the players, the
// shares and the funds. The charts read them; the statistics file (net/statistics.hpp) stores them.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ovrel::views {

struct StatEntry {
  std::string key;                  // the decimal id of the player, stock or fund
  std::array<int32_t, 7> values{};  // value 1 .. value 7
  friend bool operator==(const StatEntry&, const StatEntry&) = default;
};

struct RoundSnapshot {
  int32_t round = 0;
  std::vector<StatEntry> entries;  // in the order they were made or read; keys are unique
  [[nodiscard]] const StatEntry* find(std::string_view key) const;
  friend bool operator==(const RoundSnapshot&, const RoundSnapshot&) = default;
};

struct Statistics {
  std::vector<RoundSnapshot> players;
  std::vector<RoundSnapshot> shares;
  std::vector<RoundSnapshot> funds;
  friend bool operator==(const Statistics&, const Statistics&) = default;
};

}  // namespace ovrel::views
