#pragma once
// The state file options shared by the commands that read a round's state:
// FILE [--player NAME | --full] [--round N].
#include <optional>

#include "commands.hpp"
#include "state/game_state.hpp"
#include "state/state_loader.hpp"

namespace ovrelctl {

struct LoadedState {
  // Never freed: a command ends the process right after it is done with the world, and the kernel
  // takes the process's memory back at once, where freeing the 10^5 records of a large world one
  // by one before that costs a tenth of the load again.
  ovrel::state::GameState& state = *new ovrel::state::GameState;
  ovrel::state::StateReadOptions options;
};

// Takes the options out of args (args[0] is then the file), loads the file with the loader's checks
// and messages. Returns the exit code to end with on failure (2 usage, 1 not loaded), nothing on
// success. minPositional counts FILE and what follows it.
std::optional<int> loadStateFromArgs(Args& args, size_t minPositional, const char* usage, LoadedState& out);

}  // namespace ovrelctl
