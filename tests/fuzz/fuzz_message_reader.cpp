// The message reader on any bytes, as one fetched message, against a real player folder with one
// joined game ("Wald"): whatever the message names, files are written below the player folder only.
// A guard file beside the player folder must stay as it was, and nothing may appear outside the
// player folder. Remote commands that would reach the server are answered by a stand-in.
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include "net/messages.hpp"
#include "platform/clock.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"
#include "playground.hpp"
#include "store/game_settings.hpp"
#include "store/sign_in.hpp"
#include "store/store_paths.hpp"

namespace {

namespace fs = std::filesystem;
using namespace ovrel;

// The player folder, and the settings of the joined game written into it before every input.
struct MessagePlayground : fuzzplay::Playground {
  std::string settings;
};

MessagePlayground& playground() {
  static MessagePlayground p = [] {
    MessagePlayground made{fuzzplay::makePlayground("ovrel-messages-"), {}};
    store::Game game;
    game.name = "Wald";
    game.status = store::kRunning;
    game.round = 3;
    game.participants = {"K1", "P2"};
    made.settings = store::settingsBytes(game);
    return made;
  }();
  return p;
}

struct StandInActions final : net::RemoteActions {
  bool reloadGameData(std::string_view) override { return true; }
  bool reloadSettings(std::string_view) override { return false; }
  void sendTurn(std::string_view, int32_t) override {}
  bool downloadStatePackage(std::string_view, std::string_view, int32_t) override { return true; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MessagePlayground& p = playground();
  platform::removeTree(p.base);
  const fs::path game = store::gameDir(p.base, "Wald");
  for (const char* sub : {"Msgs", "Zug", "Setting", "Spielstand"}) fs::create_directories(game / sub);
  fs::create_directories(p.base / std::string(store::kStdMsgsDir));
  if (!platform::safeSave(store::settingsFilePath(p.base, "Wald", 0), p.settings) ||
      !store::WriteSignInRecord(p.base, "Wald", {"Anna", "Berg", "K1"})) {
    __builtin_trap();
  }

  platform::FixedClock clock(1'746'352'800);
  platform::Log log(clock);  // never opened: writes nothing
  platform::SilentUi ui;
  net::Exchange ex(p.base, log, ui, clock);
  ex.userInfo = {"Anna", "Berg", "Ab", ""};
  StandInActions actions;
  net::MessageLimits limits;
  limits.maxAttachmentBytes = 1u << 20;
  std::vector<net::FetchedMessage> fetched{{"Fuzz/1", std::string(reinterpret_cast<const char*>(data), size)}};
  const auto kept = net::ProcessMessages(ex, fetched, actions, limits);

  fuzzplay::checkOutside(p);
  if (!fetched.empty() || kept.size() > 1) __builtin_trap();
  for (const auto& m : kept) {
    if (!m.path.empty() && !fuzzplay::isBelow(m.path, p.base)) __builtin_trap();
  }
  return 0;
}
