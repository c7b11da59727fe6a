// ovrelctl describe: the German description of command lines against a round's state.
#include <iostream>
#include <string>

#include "commands.hpp"
#include "state_args.hpp"
#include "turn/describe.hpp"
#include "turn/state_index.hpp"

namespace ovrelctl {

namespace {

namespace st = ovrel::state;

constexpr const char* kUsage = "describe STATEFILE [--player NAME | --full] [--round N] LINE...";

int runDescribe(const Args& input) {
  Args args = input;
  LoadedState loaded;
  // On a usage or load error the helper's exit code is returned at once.
  if (const auto exit = loadStateFromArgs(args, 2, kUsage, loaded)) return *exit;
  const st::GameState& state = loaded.state;

  // The index is built once from the loaded state and shared by every description.
  const ovrel::turn::StateIndex index(state);
  // args[0] is the state file, so each remaining argument is one command line, described on its
  // own output line.
  for (size_t i = 1; i < args.size(); ++i) std::cout << ovrel::turn::DescribeCommand(index, args[i]) << "\n";
  return 0;
}

}  // namespace

OVRELCTL_COMMAND("describe", kUsage, runDescribe);

}  // namespace ovrelctl
