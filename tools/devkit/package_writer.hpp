#pragma once
// State packages (".pak") for tests, fixtures and the local game server: an index entry and one
// entry per file, each stored as it is or compressed with the entry encoder.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "devkit/package_encoder.hpp"

namespace ovrel::devkit {

struct PackageFile {
  std::string directory;  // relative to the player folder, ending in "\" ("Spiele\Wald\Logos\")
  std::string name;       // file name ("1-4.png")
  std::string content;
  bool compress = false;
  EncodeOptions options;  // used when compress is set
};

// One entry: decoded size, stored size (both uint32 LE), stored bytes. A compressed entry whose
// encoding happens to be exactly as long as the data is stored instead, since equal sizes mean
// "stored" to the reader.
std::string packageEntry(std::string_view content, bool compress, const EncodeOptions& options = {});

// The index text: per file the directory line, the name line (Latin-1, CR LF) and the file's size
// as the int32 the reader skips.
std::string packageIndex(const std::vector<PackageFile>& files);

// The whole package: the index entry (compressed when compressIndex), then the files' entries.
std::string packageBytes(const std::vector<PackageFile>& files, bool compressIndex = false);

// Writes the package to a file, creating its parent folders.
bool writePackage(const std::filesystem::path& file, const std::vector<PackageFile>& files,
                  bool compressIndex = false);

}  // namespace ovrel::devkit
