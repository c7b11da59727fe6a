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
#include "store/game_settings.hpp"
#include "store/sign_in.hpp"
#include "store/store_paths.hpp"

namespace {

namespace fs = std::filesystem;
using namespace ovrel;

constexpr std::string_view kGuardText = "Wache";

struct Playground {
  fs::path root;   // a fresh temporary folder
  fs::path base;   // root/aussen/Spieler: the player folder
  fs::path guard;  // root/aussen/Wache.txt, beside it
  std::set<std::string> outside;  // everything below root but outside base, as it was at the start
  std::string settings;           // the game's settings file
};

std::set<std::string> entriesOutside(const Playground& p) {
  std::set<std::string> out;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(p.root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (it->path() == p.base) {
      it.disable_recursion_pending();
      continue;
    }
    out.insert(fs::relative(it->path(), p.root).string());
  }
  return out;
}

Playground& playground() {
  static Playground p = [] {
    Playground made;
    const fs::path tmp = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (tmp / "ovrel-messages-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) __builtin_trap();
    made.root = pattern;
    made.base = made.root / "aussen" / "Spieler";
    made.guard = made.root / "aussen" / "Wache.txt";
    fs::create_directories(made.base);
    if (!platform::safeSave(made.guard, kGuardText)) __builtin_trap();
    made.outside = entriesOutside(made);
    store::Game game;
    game.name = "Wald";
    game.status = store::kRunning;
    game.round = 3;
    game.participants = {"K1", "P2"};
    made.settings = store::settingsBytes(game);
    atexit([] { platform::removeTree(playground().root); });
    return made;
  }();
  return p;
}

bool isBelow(const fs::path& file, const fs::path& dir) {
  const fs::path rel = file.lexically_normal().lexically_relative(dir.lexically_normal());
  return !rel.empty() && *rel.begin() != ".." && rel.is_relative();
}

class SilentUi final : public platform::Ui {
 public:
  void message(std::string_view, std::string_view) override {}
  bool askYesNo(std::string_view, std::string_view) override { return false; }
  platform::Answer askYesNoCancel(std::string_view, std::string_view) override { return platform::Answer::Cancel; }
  std::optional<std::string> inputText(std::string_view, std::string_view, std::string_view) override {
    return std::nullopt;
  }
  std::optional<size_t> chooseFromList(std::string_view, std::string_view, const std::vector<std::string>&) override {
    return std::nullopt;
  }
  std::string chooseFolder(std::string_view, std::string_view) override { return ""; }
  std::string chooseFile(std::string_view, std::string_view, std::string_view, bool) override { return ""; }
  void openProgress(std::string_view) override {}
  void setProgress(std::string_view, int) override {}
  void closeProgress() override {}
  void wait(int) override {}
};

struct StandInActions final : net::RemoteActions {
  bool reloadGameData(std::string_view) override { return true; }
  bool reloadSettings(std::string_view) override { return false; }
  void sendTurn(std::string_view, int32_t) override {}
  bool downloadStatePackage(std::string_view, std::string_view, int32_t) override { return true; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Playground& p = playground();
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
  SilentUi ui;
  net::Exchange ex(p.base, log, ui, clock);
  ex.userInfo = {"Anna", "Berg", "Ab", ""};
  StandInActions actions;
  net::MessageLimits limits;
  limits.maxAttachmentBytes = 1u << 20;
  std::vector<net::FetchedMessage> fetched{{"Fuzz/1", std::string(reinterpret_cast<const char*>(data), size)}};
  const auto kept = net::ProcessMessages(ex, fetched, actions, limits);

  std::string guard;
  if (!platform::readWholeFile(p.guard, guard) || guard != kGuardText) __builtin_trap();
  if (entriesOutside(p) != p.outside) __builtin_trap();
  if (!fetched.empty() || kept.size() > 1) __builtin_trap();
  for (const auto& m : kept) {
    if (!m.path.empty() && !isBelow(m.path, p.base)) __builtin_trap();
  }
  return 0;
}
