// Every view over any state and any pending commands: no crash, no read outside a record or a
// name table, no division by zero, whatever ids, kinds, counts and goods bits the bytes hold.
// Input: one mode byte (bits 0-2 choose the selected company, bits 3-5 the selected bank, by their
// position in the lists; bit 6 shows no pending commands), two bytes (little-endian) giving the
// length of the turn text that follows (command lines separated by "\n"), then a state file of the
// player variant. The comparison of two rounds reads the loader's owner columns: it must list what
// it lists from the records themselves.
#include <cstdint>
#include <string>
#include <string_view>

#include "net/statistics.hpp"
#include "state/state_loader.hpp"
#include "turn/command.hpp"
#include "views/catalogue.hpp"
#include "views/changes_view.hpp"
#include "world_and_turn.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ovrel;
  auto input = fuzzplay::readWorldAndTurn(data, size);
  if (!input) return 0;
  const uint8_t mode = input->mode;
  const state::GameState& s = input->state;

  turn::Turn t;
  fuzzplay::forEachLine(input->turnText, [&](std::string_view line) { turn::AddCommand(t, 1, 1, line, 0); });

  views::Statistics statistics;
  statistics.players.push_back(net::playerSnapshot(s, s.round));
  statistics.shares.push_back(net::shareSnapshot(s, s.round));
  statistics.funds.push_back(net::fundSnapshot(s, s.round));

  turn::StateIndex index(s);
  views::ViewContext ctx(index);
  for (const auto& p : s.players) {
    if (p.name == s.playerName) {
      ctx.player = &p;
      break;
    }
  }
  if ((mode & 0x40) == 0) ctx.turn = &t;
  if (const size_t c = mode & 7; c < s.companies.size()) ctx.selectedCompany = s.companies[c].id();
  if (const size_t b = (mode >> 3) & 7; b < s.banks.size()) ctx.selectedBank = s.banks[b].id();
  const auto views = views::buildEveryView(ctx, &statistics, true);
  for (const auto& v : views) {
    for (const auto& row : v.rows) {
      if (row.cells.size() > 64) __builtin_trap();
    }
  }

  // Against a round without any of the long lists' records, each record of an actor is a row: the
  // same rows whether the owners are read from the columns or from the records.
  state::GameState earlier = s;
  earlier.machines.clear();
  earlier.computers.clear();
  earlier.forests.clear();
  earlier.loggingRights.clear();
  earlier.loans.clear();
  earlier.savingsAccounts.clear();
  earlier.employments.clear();
  earlier.trades.clear();
  earlier.ownerColumns = {};
  state::GameState bare = s;
  bare.ownerColumns = {};
  const views::View fromColumns = views::changesView(earlier, s, s.playerName);
  const views::View fromRecords = views::changesView(earlier, bare, s.playerName);
  if (fromColumns.rows.size() != fromRecords.rows.size()) __builtin_trap();
  for (size_t i = 0; i < fromColumns.rows.size(); ++i) {
    if (!(fromColumns.rows[i].cells == fromRecords.rows[i].cells)) __builtin_trap();
  }
  return 0;
}
