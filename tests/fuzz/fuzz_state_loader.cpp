// The state file parser: any bytes must end in a result without a crash, a hang, a read outside
// the input or an allocation far beyond its size. The first byte chooses how the rest is read:
// bit 0 the full variant (else the player variant), bit 1 with a round check, bit 2 with a
// player check; bits 3 to 7 the size of the buffer (1 to 32 bytes) through which the same bytes
// are read once more as a file, which must give the same result and the same world.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "devkit/state_writer.hpp"
#include "state/state_loader.hpp"

namespace {

// The bytes as a file in memory, named by its /proc path.
std::string asFile(std::string_view bytes) {
  static const int fd = ::memfd_create("state", MFD_CLOEXEC);
  if (fd < 0 || ::ftruncate(fd, 0) != 0) __builtin_trap();
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (n <= 0) __builtin_trap();
    done += static_cast<size_t>(n);
  }
  return "/proc/self/fd/" + std::to_string(fd);
}

}  // namespace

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

  GameState fromFile;
  // Mapped (with every table read on a second thread, or none) or read into a buffer, in pieces
  // of 1 to 16 bytes.
  StateFileReading how;
  how.pieceBytes = 1 + ((mode >> 3) & 15);
  how.mapped = (mode & 0x80) != 0 || (mode & 0x40) == 0;
  how.sideThreadFromBytes = (mode & 0x80) != 0 ? 0 : SIZE_MAX;
  how.sideTableFromBytes = 0;
  const auto fileResult = readStateFile(asFile(bytes), options, fromFile, how);
  if (!fileResult || *fileResult != result) __builtin_trap();
  if (result == StateReadResult::Loaded) {
    ovrel::devkit::StateWriteOptions all;
    all.variant = StateVariant::Full;
    if (fromFile.playerName != state.playerName || fromFile.round != state.round ||
        ovrel::devkit::writeState(fromFile, all) != ovrel::devkit::writeState(state, all)) {
      __builtin_trap();
    }
  }
  return 0;
}
