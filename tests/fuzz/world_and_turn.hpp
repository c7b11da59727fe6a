#pragma once
// The input of the fuzz targets that read a turn against a world: one mode byte (each target says
// what its bits choose), two bytes (little-endian) giving the length of the turn text that follows
// (command lines separated by "\n"), then a state file of the player variant.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "state/state_loader.hpp"

namespace fuzzplay {

struct WorldAndTurn {
  uint8_t mode = 0;
  std::string_view turnText;
  ovrel::state::GameState state;
};

// Nothing when the bytes are too short or the state does not load.
inline std::optional<WorldAndTurn> readWorldAndTurn(const uint8_t* data, size_t size) {
  if (size < 3) return std::nullopt;
  WorldAndTurn in;
  in.mode = data[0];
  const size_t turnLength = std::min<size_t>(data[1] | (size_t{data[2]} << 8), size - 3);
  in.turnText = std::string_view(reinterpret_cast<const char*>(data + 3), turnLength);
  const std::string_view stateBytes(reinterpret_cast<const char*>(data + 3 + turnLength), size - 3 - turnLength);
  ovrel::state::StateReadOptions options;
  if (ovrel::state::readState(stateBytes, options, in.state) != ovrel::state::StateReadResult::Loaded) return std::nullopt;
  return in;
}

// Calls `each` with every line of the turn text, the last one included even when empty.
template <typename Each>
void forEachLine(std::string_view text, Each each) {
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = std::min(text.find('\n', start), text.size());
    each(text.substr(start, end - start));
    start = end + 1;
  }
}

}  // namespace fuzzplay
