#pragma once
// The state file options shared by the commands that read a round's state:
// FILE [--player NAME | --full] [--round N].
#include <optional>

#include "commands.hpp"
#include "state/game_state.hpp"
#include "state/state_loader.hpp"

namespace ovrelctl {

struct LoadedState {
  ovrel::state::GameState state;
  ovrel::state::StateReadOptions options;
};

// Takes the options out of args (args[0] is then the file), loads the file with the loader's checks
// and messages. Returns the exit code to end with on failure (2 usage, 1 not loaded), nothing on
// success. minPositional counts FILE and what follows it.
std::optional<int> loadStateFromArgs(Args& args, size_t minPositional, const char* usage, LoadedState& out);

}  // namespace ovrelctl
