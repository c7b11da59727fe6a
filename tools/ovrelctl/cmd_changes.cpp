// ovrelctl changes: what changed for a player from one round's state to another's, as the window
// "Veränderungen" lists it.
#include <iostream>
#include <string>

#include "commands.hpp"
#include "state_args.hpp"
#include "view_output.hpp"
#include "views/changes_view.hpp"

namespace ovrelctl {

namespace {

constexpr const char* kUsage = "changes OLDSTATE NEWSTATE --player NAME [--json | --csv]";

int runChanges(const Args& input) {
  Args args = input;
  const bool json = takeFlag(args, "--json");
  const bool csv = takeFlag(args, "--csv");
  bool ok = true;
  const std::string player = takeOption(args, "--player", ok);
  if (!ok || player.empty()) return usageError("--player needs a name");
  if (json && csv) return usageError("--json and --csv exclude each other");
  if (args.size() != 2 || args[0].starts_with("--") || args[1].starts_with("--")) {
    return usageError(std::string("usage: ") + kUsage);
  }
  // Both files with the client's player check: only states of the same player are compared.
  LoadedState before;
  LoadedState after;
  for (auto [file, loaded] : {std::pair{args[0], &before}, {args[1], &after}}) {
    Args one = {file, "--player", player};
    if (auto code = loadStateFromArgs(one, 1, kUsage, *loaded)) return *code;
  }
  const auto view = ovrel::views::changesView(before.state, after.state, player);
  printView(std::cout, view, json ? ViewFormat::Json : csv ? ViewFormat::Csv : ViewFormat::Plain);
  return 0;
}

}  // namespace

OVRELCTL_COMMAND("changes", kUsage, runChanges);

}  // namespace ovrelctl
