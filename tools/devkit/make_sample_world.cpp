// Writes a sample world as a state file, for trying ovrelctl without a server and for measuring:
//   ovrel-sample-world FILE            a small, rich world (player variant, round 7, player "Anna")
//   ovrel-sample-world --large FILE    the benchmarks' large world (full variant, about 100 MB)
#include <iostream>
#include <string_view>

#include "devkit/state_writer.hpp"
#include "platform/files.hpp"

int main(int argc, char** argv) {
  const bool large = argc == 3 && std::string_view(argv[1]) == "--large";
  if ((argc != 2 && !large) || argv[argc - 1][0] == '-') {
    std::cerr << "usage: ovrel-sample-world [--large] FILE\n";
    return 2;
  }
  const char* file = argv[argc - 1];
  std::string bytes;
  if (large) {
    ovrel::devkit::StateWriteOptions options;
    options.variant = ovrel::state::StateVariant::Full;
    bytes = ovrel::devkit::writeState(ovrel::devkit::largeWorld(ovrel::devkit::LargeWorldParams{}), options);
  } else {
    bytes = ovrel::devkit::writeState(ovrel::devkit::richWorld(7, "Anna"));
  }
  if (!ovrel::platform::safeSave(file, bytes)) {
    std::cerr << "ovrel-sample-world: cannot write " << file << "\n";
    return 1;
  }
  return 0;
}
