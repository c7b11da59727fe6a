/*
 * Finds a snapshot's entry by a linear scan of its entries; null when no key matches.
 */
#include "views/statistics_lists.hpp"

namespace ovrel::views {

const StatEntry* RoundSnapshot::find(std::string_view key) const {
  for (const auto& e : entries) {
    if (e.key == key) return &e;
  }
  return nullptr;
}

}  // namespace ovrel::views
