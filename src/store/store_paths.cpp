#include "store/store_paths.hpp"

namespace ovrel::store {

bool isSafeName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (const char c : name) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F || c == '/' || c == '\\' || c == ':') return false;
  }
  return true;
}

std::filesystem::path gameDir(const std::filesystem::path& base, std::string_view game) {
  return base / std::string(kGamesDir) / std::string(game);
}

}  // namespace ovrel::store
