// ovrelctl state: loads a round's state file as the client does and shows what it holds.
#include <charconv>
#include <fstream>
#include <iostream>
#include <string>

#include "commands.hpp"
#include "console_ui.hpp"
#include "platform/files.hpp"
#include "state/formatting.hpp"
#include "state/state_loader.hpp"
#include "state_args.hpp"
#include "state_json.hpp"
#include "store/store_paths.hpp"

namespace ovrelctl {

namespace {

namespace st = ovrel::state;

// Prints one "name: count" line for any list and shows nothing else about the list.
template <typename T>
void count(std::ostream& out, const char* name, const std::vector<T>& list) {
  out << name << ": " << list.size() << "\n";
}

// Prints the round, the player name only for a player-variant state and one count line per list,
// then up to three players, companies and banks with their money figures.
void printSummary(std::ostream& out, const st::GameState& s, bool withPlayer) {
  using st::MoneyText;
  out << "round: " << s.round << "\n";
  if (withPlayer) out << "player: " << s.playerName << "\n";
  count(out, "players", s.players);
  count(out, "companies", s.companies);
  count(out, "banks", s.banks);
  count(out, "notices", s.notices);
  count(out, "bankruptcyCases", s.bankruptcyCases);
  count(out, "profitLossLines", s.profitLossLines);
  count(out, "ceoVotes", s.ceoVotes);
  count(out, "reservedListA", s.reservedListA);
  // The size is cast to a signed type before subtracting, so an empty forest list prints "numbers
  // 0..-1" rather than a wrapped huge number, and three forests print 0..2.
  out << "forests: " << s.forests.size() << " (numbers 0.." << static_cast<long long>(s.forests.size()) - 1 << ")\n";
  // One fewer than the list holds is printed, and 0 for an empty list, so the unsigned subtraction
  // never wraps.
  out << "workers: " << (s.workers.empty() ? 0 : s.workers.size() - 1) << "\n";
  count(out, "jobOffers", s.jobOffers);
  count(out, "employments", s.employments);
  count(out, "machines", s.machines);
  count(out, "computers", s.computers);
  count(out, "economy", s.economy);
  count(out, "reservedNamedList", s.reservedNamedList);
  count(out, "trades", s.trades);
  count(out, "goodsMarket", s.goodsMarket);
  count(out, "marketOffers", s.marketOffers);
  count(out, "loggingRights", s.loggingRights);
  count(out, "stocks", s.stocks);
  count(out, "creditOffers", s.creditOffers);
  count(out, "bonds", s.bonds);
  count(out, "loans", s.loans);
  count(out, "funds", s.funds);
  count(out, "savingsAccounts", s.savingsAccounts);
  count(out, "blockEntries", s.blockEntries);
  count(out, "currentAccounts", s.currentAccounts);
  count(out, "levyDebts", s.levyDebts);
  count(out, "lawInitiatives", s.lawInitiatives);
  count(out, "shareOrders", s.shareOrders);
  count(out, "fundOrders", s.fundOrders);
  count(out, "debtCollections", s.debtCollections);

  // At most three entries of each kind are listed, fewer when the list is shorter.
  constexpr size_t kShown = 3;
  for (size_t k = 0; k < s.players.size() && k < kShown; ++k) {
    const auto& p = s.players[k];
    out << "players[" << k << "]: " << p.name << " (id " << p.id() << ") cash " << MoneyText(p.cash())
        << ", equity " << MoneyText(p.equity()) << "\n";
  }
  for (size_t k = 0; k < s.companies.size() && k < kShown; ++k) {
    const auto& c = s.companies[k];
    out << "companies[" << k << "]: " << c.name << " (id " << c.id() << ") cash " << MoneyText(c.cash())
        << ", profit " << MoneyText(c.profit()) << ", equity " << MoneyText(c.equity()) << "\n";
  }
  for (size_t k = 0; k < s.banks.size() && k < kShown; ++k) {
    const auto& b = s.banks[k];
    out << "banks[" << k << "]: " << b.name << " (id " << b.id() << ") equity " << MoneyText(b.equity()) << "\n";
  }
}

int runState(const Args& input) {
  Args args = input;
  // The --json flag is taken out before the state arguments are parsed, so the loader does not see
  // it.
  const bool asJson = takeFlag(args, "--json");
  LoadedState loaded;
  if (const auto exit = loadStateFromArgs(args, 1, "state FILE [--player NAME | --full] [--round N] [--json]", loaded)) {
    return *exit;
  }
  // After loading, only the state file may be left; any other argument is a usage error.
  if (args.size() != 1) return usageError("usage: state FILE [--player NAME | --full] [--round N] [--json]");
  const st::GameState& state = loaded.state;
  const auto& options = loaded.options;

  // The player name is shown only when the state was loaded in the player variant.
  const bool withPlayer = options.variant == st::StateVariant::Player;
  if (asJson) {
    // Compact JSON with non-ASCII text left unescaped; invalid UTF-8 in names is replaced instead
    // of making dump throw.
    std::cout << statejson::stateJson(state, withPlayer).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
              << "\n";
  } else {
    printSummary(std::cout, state, withPlayer);
  }
  return 0;
}

}  // namespace

// The same usage text is used here as in runState's own errors.
OVRELCTL_COMMAND("state", "state FILE [--player NAME | --full] [--round N] [--json]", runState);

}  // namespace ovrelctl
