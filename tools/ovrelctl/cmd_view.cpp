// ovrelctl view: prints a list of the game window as the client builds it, as text, JSON or CSV.
#include <charconv>
#include <iostream>
#include <string>

#include "commands.hpp"
#include "net/statistics.hpp"
#include "net/turn_file.hpp"
#include "platform/files.hpp"
#include "state_args.hpp"
#include "turn/state_index.hpp"
#include "views/catalogue.hpp"
#include "view_output.hpp"

namespace ovrelctl {

namespace {

namespace vw = ovrel::views;

// This text appears in help and in usage errors from the shared state loader and the positional
// check.
constexpr const char* kUsage =
    "view STATEFILE (--player NAME | --full) VIEW [options] [--json | --csv] | view --list";

// A German message for a bad option; exit code 2.
int optionError(const std::string& text) {
  std::cerr << text << "\n";
  return 2;
}

// from_chars must consume the whole text. "12x", "" and "+5" give nothing, and so does a value
// outside the int32 range, which from_chars reports as out of range.
std::optional<int32_t> parseInt(const std::string& text) {
  int32_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Takes "--name VALUE" as a number. False (with the message printed) for a value that is not one.
bool takeNumber(Args& args, std::string_view name, std::optional<int32_t>& out) {
  bool ok = true;
  const size_t before = args.size();
  const std::string text = takeOption(args, name, ok);
  // takeOption returns "" both when the option is absent and when it has an empty value. An
  // unchanged argument count is what tells the two apart.
  if (ok && args.size() == before) return true;  // not given
  // If the option was the last word and had no value, ok is false and this reports it as not being
  // a number.
  const auto value = ok ? parseInt(text) : std::nullopt;
  if (!value) {
    optionError("Die Angabe " + std::string(name) + " braucht eine ganze Zahl.");
    return false;
  }
  out = value;
  return true;
}

// Takes "--name ID KIND".
bool takeOwner(Args& args, std::string_view name, std::optional<ovrel::state::OwnerRef>& out) {
  // Only the first occurrence is taken. For example, "--owner 7 1" gives OwnerRef{7, 1}, and those
  // three words are erased.
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] != name) continue;
    const auto id = i + 1 < args.size() ? parseInt(args[i + 1]) : std::nullopt;
    const auto kind = i + 2 < args.size() ? parseInt(args[i + 2]) : std::nullopt;
    if (!id || !kind) {
      optionError("Die Angabe " + std::string(name) + " braucht eine Nummer und eine Art (0 Spieler, 1 Firma, 2 Bank).");
      return false;
    }
    out = ovrel::state::OwnerRef{*id, *kind};
    args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 3);
    return true;
  }
  return true;
}

// One line per catalogue entry: its name, its options, then its filters as --filter "a" | "b".
int listViews() {
  for (const auto& entry : vw::viewCatalogue()) {
    std::cout << entry.name;
    if (!entry.options.empty()) std::cout << "  " << entry.options;
    for (size_t i = 0; i < entry.filters.size(); ++i) {
      std::cout << (i == 0 ? "  --filter \"" : " | \"") << entry.filters[i] << "\"";
    }
    std::cout << "\n";
  }
  return 0;
}

int runView(const Args& input) {
  Args args = input;
  // --list is checked first and ignores every other argument.
  if (takeFlag(args, "--list")) return listViews();

  vw::ViewRequest request;
  bool ok = true;
  const bool json = takeFlag(args, "--json");
  const bool csv = takeFlag(args, "--csv");
  request.own = takeFlag(args, "--own");
  const std::string turnFile = takeOption(args, "--turn", ok);
  const std::string statisticsFile = takeOption(args, "--statistics", ok);
  // The filter uses the same size test as takeNumber, so an empty --filter value still sets
  // request.filter.
  const size_t before = args.size();
  const std::string filter = takeOption(args, "--filter", ok);
  if (!ok) return optionError("Jede Angabe braucht einen Wert.");
  if (args.size() != before) request.filter = filter;
  if (json && csv) return optionError("--json und --csv schliessen sich aus.");
  // Each numeric option fills its own request field. The first value that is not a number stops
  // the command with 2.
  for (auto [name, target] : {std::pair{"--company", &request.company}, {"--bank", &request.bank},
                              {"--machine", &request.machine}, {"--worker", &request.worker},
                              {"--panel", &request.panel}, {"--kind", &request.kind}, {"--line", &request.line},
                              {"--code", &request.code}, {"--forest", &request.forest}}) {
    if (!takeNumber(args, name, *target)) return 2;
  }
  if (!takeOwner(args, "--owner", request.owner) || !takeOwner(args, "--participant", request.participant)) return 2;

  LoadedState loaded;
  // The view options are removed first, so that the loader sees only FILE, VIEW and the state
  // options. minPositional is 2 for FILE and VIEW.
  if (auto code = loadStateFromArgs(args, 2, kUsage, loaded)) return *code;
  // Any word left besides FILE and VIEW is a usage error.
  if (args.size() != 2) return usageError(std::string("usage: ") + kUsage);
  const vw::CatalogueEntry* entry = vw::findView(args[1]);
  if (entry == nullptr) return optionError("Unbekannte Ansicht '" + args[1] + "' (ovrelctl view --list zeigt alle).");

  ovrel::turn::Turn turn;
  if (!turnFile.empty()) {
    std::string bytes;
    if (!ovrel::platform::readWholeFile(turnFile, bytes)) {
      std::cerr << "Die Datei " << turnFile << " kann nicht gelesen werden.\n";
      return 1;
    }
    const auto outcome = ovrel::net::parseTurnFile(bytes, turn);
    // A problem in the turn or statistics file is printed, but the view is still built from what
    // was parsed.
    if (!outcome.problem.empty()) std::cerr << turnFile << ": " << outcome.problem << "\n";
  }
  ovrel::net::StatisticsFile statistics;
  if (!statisticsFile.empty()) {
    std::string bytes;
    if (!ovrel::platform::readWholeFile(statisticsFile, bytes)) {
      std::cerr << "Die Datei " << statisticsFile << " kann nicht gelesen werden.\n";
      return 1;
    }
    const auto outcome = ovrel::net::parseStatistics(bytes, statistics);
    if (!outcome.problem.empty()) std::cerr << statisticsFile << ": " << outcome.problem << "\n";
    // The pointer refers to the local statistics, which stays alive until build has returned.
    request.statistics = &statistics.lists;
  }

  const auto& s = loaded.state;
  ovrel::turn::StateIndex index(s);
  vw::ViewContext ctx(index);
  // ctx.player is set only with --player. With --full, or when no player has that name, it stays
  // unset.
  if (loaded.options.expectedPlayer) {
    for (const auto& p : s.players) {
      if (p.name == *loaded.options.expectedPlayer) {
        ctx.player = &p;
        break;
      }
    }
  }
  if (!turnFile.empty()) ctx.turn = &turn;
  // A company or bank that was not given is selected as 0.
  ctx.selectedCompany = request.company.value_or(0);
  ctx.selectedBank = request.bank.value_or(0);

  std::string error;
  const vw::View view = entry->build(ctx, request, error);
  // The view reports bad requests through the error text, and that ends the command with exit 2.
  if (!error.empty()) return optionError(error);
  printView(std::cout, view, json ? ViewFormat::Json : csv ? ViewFormat::Csv : ViewFormat::Plain);
  return 0;
}

}  // namespace

OVRELCTL_COMMAND("view", kUsage, runView);

}  // namespace ovrelctl
