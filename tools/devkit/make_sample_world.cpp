// Writes a small, rich sample world as a state file (player variant, round 7, player "Anna"), for
// trying ovrelctl without a server.
//   ovrel-sample-world FILE
#include <iostream>

#include "devkit/state_writer.hpp"
#include "platform/files.hpp"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: ovrel-sample-world FILE\n";
    return 2;
  }
  const auto world = ovrel::devkit::richWorld(7, "Anna");
  if (!ovrel::platform::safeSave(argv[1], ovrel::devkit::writeState(world))) {
    std::cerr << "ovrel-sample-world: cannot write " << argv[1] << "\n";
    return 1;
  }
  return 0;
}
