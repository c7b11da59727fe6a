#pragma once
// A real player folder for the fuzz targets that write files: root/aussen/Spieler is the player
// folder, root/aussen/Wache.txt a guard file beside it. After each input the guard must be
// unchanged and nothing may have appeared outside the player folder.
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include "platform/files.hpp"

namespace fuzzplay {

namespace fs = std::filesystem;

inline constexpr std::string_view kGuardText = "Wache";

struct Playground {
  fs::path root;                  // a fresh temporary folder
  fs::path base;                  // root/aussen/Spieler: the player folder
  fs::path guard;                 // root/aussen/Wache.txt, beside it
  std::set<std::string> outside;  // everything below root but outside base, as it was at the start
};

// Every entry below root that is not base or below it, as relative paths.
inline std::set<std::string> entriesOutside(const Playground& p) {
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

// libFuzzer ends the process without running exit handlers, so each run removes the folders that
// runs before it left: their names carry the id of a process that no longer exists.
inline void removeLeftovers(const fs::path& tmp, std::string_view prefix) {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(tmp, ec)) {
    const std::string name = e.path().filename().string();
    if (!name.starts_with(prefix)) continue;
    const std::string pid = name.substr(prefix.size(), name.find('-', prefix.size()) - prefix.size());
    if (!pid.empty() && !fs::exists("/proc/" + pid)) ovrel::platform::removeTree(e.path());
  }
}

// A new playground in a folder named prefix + process id + "-XXXXXX" (in memory where possible).
inline Playground makePlayground(std::string_view prefix) {
  Playground made;
  const fs::path tmp = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  removeLeftovers(tmp, prefix);
  std::string pattern = (tmp / (std::string(prefix) + std::to_string(getpid()) + "-XXXXXX")).string();
  if (mkdtemp(pattern.data()) == nullptr) __builtin_trap();
  made.root = pattern;
  made.base = made.root / "aussen" / "Spieler";
  made.guard = made.root / "aussen" / "Wache.txt";
  fs::create_directories(made.base);
  if (!ovrel::platform::safeSave(made.guard, kGuardText)) __builtin_trap();
  made.outside = entriesOutside(made);
  return made;
}

// True when file lies below dir (by its names; nothing is resolved on disk).
inline bool isBelow(const fs::path& file, const fs::path& dir) {
  const fs::path rel = file.lexically_normal().lexically_relative(dir.lexically_normal());
  return !rel.empty() && *rel.begin() != ".." && rel.is_relative();
}

// Traps when the guard changed or something appeared outside the player folder.
inline void checkOutside(const Playground& p) {
  std::string guard;
  if (!ovrel::platform::readWholeFile(p.guard, guard) || guard != kGuardText) __builtin_trap();
  if (entriesOutside(p) != p.outside) __builtin_trap();
}

}  // namespace fuzzplay
