// ovrelctl describe: the German description of command lines against a round's state.
#include <charconv>
#include <iostream>
#include <string>

#include "commands.hpp"
#include "console_ui.hpp"
#include "platform/files.hpp"
#include "state/state_loader.hpp"
#include "turn/describe.hpp"
#include "turn/state_index.hpp"

namespace ovrelctl {

namespace {

namespace st = ovrel::state;

constexpr const char* kUsage = "describe STATEFILE [--player NAME | --full] [--round N] LINE...";

int runDescribe(const Args& input) {
  Args args = input;
  bool ok = true;
  const std::string player = takeOption(args, "--player", ok);
  const std::string roundText = takeOption(args, "--round", ok);
  const bool full = takeFlag(args, "--full");
  if (!ok) return usageError("--player and --round need a value");
  if (args.size() < 2) return usageError(std::string("usage: ") + kUsage);
  if (full && !player.empty()) return usageError("--player and --full exclude each other");

  st::StateReadOptions options;
  options.variant = full ? st::StateVariant::Full : st::StateVariant::Player;
  if (!player.empty()) options.expectedPlayer = player;
  if (!roundText.empty()) {
    int32_t round = 0;
    const auto [end, ec] = std::from_chars(roundText.data(), roundText.data() + roundText.size(), round);
    if (ec != std::errc() || end != roundText.data() + roundText.size()) return usageError("--round needs a number");
    options.expectedRound = round;
  }

  const std::filesystem::path file = args[0];
  if (!ovrel::platform::isFile(file)) {
    std::cerr << "Die Datei " << file.string() << " gibt es nicht.\n";
    return 1;
  }
  ConsoleUi ui(std::cerr);
  st::GameState state;
  if (!st::loadStateFile(file, options, state, ui)) return 1;

  const ovrel::turn::StateIndex index(state);
  for (size_t i = 1; i < args.size(); ++i) std::cout << ovrel::turn::DescribeCommand(index, args[i]) << "\n";
  return 0;
}

}  // namespace

OVRELCTL_COMMAND("describe", kUsage, runDescribe);

}  // namespace ovrelctl
