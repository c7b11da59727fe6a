// The package unpacker on any bytes, against a real folder: whatever the package names, files are
// written below the player folder only. A guard file beside the player folder must stay as it was,
// and nothing may appear outside the player folder. Entries are capped low so that every input runs
// quickly; the caps themselves are checked by the unit tests.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include "net/package.hpp"
#include "platform/files.hpp"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kGuardText = "Wache";

struct Playground {
  fs::path root;   // a fresh temporary folder
  fs::path base;   // root/aussen/Spieler: the player folder
  fs::path guard;  // root/aussen/Wache.txt, beside it
  std::set<std::string> outside;  // everything below root but outside base, as it was at the start
};

// Every entry below root that is not base or below it, as relative paths.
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

constexpr std::string_view kPrefix = "ovrel-unpack-";

// libFuzzer ends the process without running exit handlers, so each run removes the folders that
// runs before it left: their names carry the id of a process that no longer exists.
void removeLeftovers(const fs::path& tmp) {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(tmp, ec)) {
    const std::string name = e.path().filename().string();
    if (!name.starts_with(kPrefix)) continue;
    const std::string pid = name.substr(kPrefix.size(), name.find('-', kPrefix.size()) - kPrefix.size());
    if (!pid.empty() && !fs::exists("/proc/" + pid)) ovrel::platform::removeTree(e.path());
  }
}

Playground& playground() {
  static Playground p = [] {
    Playground made;
    const fs::path tmp = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    removeLeftovers(tmp);
    std::string pattern = (tmp / (std::string(kPrefix) + std::to_string(getpid()) + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) __builtin_trap();
    made.root = pattern;
    made.base = made.root / "aussen" / "Spieler";
    made.guard = made.root / "aussen" / "Wache.txt";
    fs::create_directories(made.base);
    if (!ovrel::platform::safeSave(made.guard, kGuardText)) __builtin_trap();
    made.outside = entriesOutside(made);
    return made;
  }();
  return p;
}

bool isBelow(const fs::path& file, const fs::path& dir) {
  const fs::path rel = file.lexically_normal().lexically_relative(dir.lexically_normal());
  return !rel.empty() && *rel.begin() != ".." && rel.is_relative();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Playground& p = playground();
  ovrel::platform::removeTree(p.base);
  fs::create_directories(p.base);
  const fs::path package = p.base / "1.pak";
  if (!ovrel::platform::safeSave(package, std::string_view(reinterpret_cast<const char*>(data), size))) {
    __builtin_trap();
  }

  ovrel::net::UnpackLimits limits;
  limits.maxEntryBytes = 1u << 20;
  limits.maxTotalBytes = 4u << 20;
  const auto report = ovrel::net::unpackPackageFile(p.base, package, nullptr, limits);

  std::string guard;
  if (!ovrel::platform::readWholeFile(p.guard, guard) || guard != kGuardText) __builtin_trap();
  if (entriesOutside(p) != p.outside) __builtin_trap();
  for (const fs::path& written : report.written) {
    if (!isBelow(written, p.base)) __builtin_trap();
  }
  if (!report.isPackage && !report.written.empty()) __builtin_trap();
  return 0;
}
