// Settings files come from the server: any bytes must parse without harm, and what was parsed
// must survive writing and reading again unchanged.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "store/game_settings.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using ovrel::store::Game;
  Game first;
  ovrel::store::parseSettings(std::string_view(reinterpret_cast<const char*>(data), size), first);
  Game second;
  ovrel::store::parseSettings(ovrel::store::settingsBytes(first), second);
  if (!(first == second)) __builtin_trap();
  return 0;
}
