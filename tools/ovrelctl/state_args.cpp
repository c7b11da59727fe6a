/*
 * Turns the shared state options into StateReadOptions and checks that the file exists and can be
 * opened. It then looks for a logo folder and loads the file through the loader, with a ConsoleUi
 * on stderr. The options must be taken out before the positional checks, so callers remove their
 * own options first.
 */
#include "state_args.hpp"

#include <cstdint>
#include <fstream>
#include <iostream>

#include "console_ui.hpp"
#include "platform/files.hpp"
#include "platform/text.hpp"
#include "store/store_paths.hpp"

namespace ovrelctl {

namespace st = ovrel::state;

std::optional<int> loadStateFromArgs(Args& args, size_t minPositional, const char* usage, LoadedState& out) {
  bool ok = true;
  const std::string player = takeOption(args, "--player", ok);
  const std::string roundText = takeOption(args, "--round", ok);
  const bool full = takeFlag(args, "--full");
  if (!ok) return usageError("--player and --round need a value");
  // Once the options are gone, args[0] must be the file. A leading "--" there means an option this
  // loader does not know.
  if (args.size() < minPositional || args[0].starts_with("--")) return usageError(std::string("usage: ") + usage);
  if (full && !player.empty()) return usageError("--player and --full exclude each other");

  st::StateReadOptions& options = out.options;
  // Without --full the player variant is read, even when no --player is given.
  options.variant = full ? st::StateVariant::Full : st::StateVariant::Player;
  if (!player.empty()) options.expectedPlayer = player;
  if (!roundText.empty()) {
    const auto round = ovrel::platform::parseDecimal(roundText, INT32_MIN, INT32_MAX);
    if (!round) return usageError("--round needs a number");
    options.expectedRound = static_cast<int32_t>(*round);
  }

  const std::filesystem::path file = args[0];
  if (!ovrel::platform::isFile(file)) {
    std::cerr << "Die Datei " << file.string() << " gibt es nicht.\n";
    return 1;
  }
  // Opening the file separates "cannot be read" from "does not exist" before the loader runs.
  if (!std::ifstream(file, std::ios::binary)) {
    std::cerr << "Die Datei " << file.string() << " kann nicht gelesen werden.\n";
    return 1;
  }
  // A file in a game's "Spielstand" folder finds its logos beside it, in the game's "Logos" folder.
  const auto logoDir = file.parent_path().parent_path() / std::string(ovrel::store::kLogosDir);
  if (ovrel::platform::isDirectory(logoDir)) options.logoDir = logoDir;

  ConsoleUi ui(std::cerr);
  if (!st::loadStateFile(file, options, out.state, ui)) return 1;
  return std::nullopt;
}

}  // namespace ovrelctl
