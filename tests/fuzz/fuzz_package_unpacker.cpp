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
#include "playground.hpp"

namespace {

namespace fs = std::filesystem;

using fuzzplay::Playground;

Playground& playground() {
  static Playground p = fuzzplay::makePlayground("ovrel-unpack-");
  return p;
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

  fuzzplay::checkOutside(p);
  for (const fs::path& written : report.written) {
    if (!fuzzplay::isBelow(written, p.base)) __builtin_trap();
  }
  if (!report.isPackage && !report.written.empty()) __builtin_trap();
  return 0;
}
