/*
 * Checks names that came from outside before they become path parts below a base folder.
 * resolveGamePath splits a backslash-separated game path and passes each part through isSafeName
 * before joining it, so no part can climb out of base.
 */
#include "store/store_paths.hpp"

namespace ovrel::store {

bool isSafeName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (const char c : name) {
    // The cast to unsigned char keeps bytes above 0x7F (UTF-8 or Latin-1 letters) from comparing
    // as negative and being taken for control characters.
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F || c == '/' || c == '\\' || c == ':') return false;
  }
  return true;
}

std::filesystem::path gameDir(const std::filesystem::path& base, std::string_view game) {
  return base / std::string(kGamesDir) / std::string(game);
}

std::optional<std::filesystem::path> resolveGamePath(const std::filesystem::path& base,
                                                     std::string_view gamePath) {
  if (gamePath.empty()) return std::nullopt;
  std::filesystem::path out = base;
  size_t start = 0;
  while (start < gamePath.size()) {
    // Example: "Logos\a.bmp" yields "Logos" and then "a.bmp". "Logos\" yields "Logos" and the loop
    // ends without an empty part. "\x" yields an empty first part and is refused.
    const size_t end = gamePath.find('\\', start);
    const std::string_view part =
        gamePath.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (!isSafeName(part)) return std::nullopt;
    out /= std::string(part);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return out;
}

}  // namespace ovrel::store
