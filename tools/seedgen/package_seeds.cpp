// Seeds of the package unpacker: small packages made by the devkit writer, with stored and
// compressed entries, a compressed index, logos and a state file, and one with hostile names.
#include <string>

#include "devkit/package_writer.hpp"
#include "seedgen.hpp"

namespace {

using ovrel::devkit::packageBytes;
using ovrel::devkit::PackageFile;

// Every seed except the last two is a complete package from `packageBytes`. Each entry gives a
// backslash directory, a name, the content and a flag; "stored-only" sets that flag false on both
// entries.
void packageSeeds(const std::filesystem::path& dir) {
  std::string state;
  // Sixty lines from nine firm names, so the state text is repetitive.
  for (int i = 0; i < 60; ++i) state += "Firma " + std::to_string(i % 9) + ";" + std::to_string(i * 113) + "\r\n";
  // The explicit length 16 keeps the literal's embedded NUL bytes; without it the string would end
  // at the first "\0". Then 24 bytes of 0x01 follow.
  const std::string logo = std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) + std::string(24, '\x01');

  seedgen::writeSeed(dir, "state-and-logos",
                     packageBytes({{"Spiele\\Wald\\Spielstand\\", "3.ovrgam", state, true, {}},
                                   {"Spiele\\Wald\\Logos\\", "0-2.png", logo, false, {}},
                                   {"Spiele\\Wald\\Logos\\", "1-5.png", logo + logo, true, {}}}));
  // A single entry with the state doubled, plus the extra `true` argument to `packageBytes` that
  // sets this seed apart.
  seedgen::writeSeed(dir, "compressed-index",
                     packageBytes({{"Spiele\\Wald\\Spielstand\\", "4.ovrgam", state + state, true, {}}}, true));
  seedgen::writeSeed(dir, "stored-only", packageBytes({{"Spiele\\Forst\\Logos\\", "2-1.png", "klein", false, {}},
                                                       {"Spiele\\Forst\\", "Notiz.txt", "", false, {}}}));
  // A parent directory, a "..\..\" climb out of "Spiele", a drive prefix and a control byte in a
  // name, followed by one ordinary logo.
  seedgen::writeSeed(dir, "hostile-names", packageBytes({{"..\\", "Wache.txt", "weg", false, {}},
                                                         {"Spiele\\..\\..\\", "x", "x", true, {}},
                                                         {"C:\\", "y", "y", false, {}},
                                                         {"Spiele\\", "z\x01", "z", false, {}},
                                                         {"Spiele\\Wald\\Logos\\", "1-1.png", logo, false, {}}}));
  // An index naming one entry, wrapped by `packageEntry` alone, with no entry data after it.
  seedgen::writeSeed(dir, "index-without-entries",
                     ovrel::devkit::packageEntry(ovrel::devkit::packageIndex(
                                                     {{"Spiele\\Wald\\Spielstand\\", "5.ovrgam", "", false, {}}}),
                                                 false));
  // Zero-byte input.
  seedgen::writeSeed(dir, "empty", "");
}

}  // namespace

SEEDGEN_TARGET("package_unpacker", packageSeeds);
