// The state file parser: any bytes must end in a result without a crash, a hang, a read outside
// the input or an allocation far beyond its size. The first byte chooses how the rest is read:
// bit 0 the full variant (else the player variant), bit 1 with a round check, bit 2 with a
// player check.
#include <cstdint>
#include <string_view>

#include "state/state_loader.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ovrel::state;
  if (size < 1) return 0;
  const uint8_t mode = data[0];
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  StateReadOptions options;
  options.variant = (mode & 1) != 0 ? StateVariant::Full : StateVariant::Player;
  if ((mode & 2) != 0) options.expectedRound = 7;
  if ((mode & 4) != 0) options.expectedPlayer = "Anna";

  GameState state;
  const StateReadResult result = readState(bytes, options, state);
  if (result == StateReadResult::Loaded) {
    // Tables are sized by what the bytes hold: a forest record takes 128 bytes, a worker 121.
    if (state.workers.empty() || state.workers.size() - 1 > bytes.size() / 121) __builtin_trap();
    if (state.forests.size() > bytes.size() / 128 + 1) __builtin_trap();
  }
  return 0;
}
