// Seeds of the state loader: small state files of both variants, each preceded by the byte that
// tells the target which variant to read.
#include <string>

#include "devkit/state_writer.hpp"
#include "seedgen.hpp"

namespace {

using namespace ovrel;
using state::OwnerRef;
using state::StateVariant;

// The fuzz target reads the player variant when bit 0 of the first byte is clear.
std::string seed(StateVariant variant, const std::string& file) {
  // `Full` maps to 1 and anything else to 0, so bit 0 of this byte alone carries the variant.
  return std::string(1, variant == StateVariant::Full ? '\x01' : '\x00') + file;
}

// One player (2), a company (5) and a bank, both owned by the player. The player holds 40 of the
// company's stock 11. There is a forest, one worker, a machine, a loan and a law, all referring to
// the ids created here.
state::GameState smallWorld() {
  devkit::WorldBuilder b(3, "Anna");
  b.addPlayer("Anna", 2, 15000);
  b.addCompany("Holzwerke AG", 5, OwnerRef{2, 0}, 90000);
  b.addBank("Bank Süd", 1, OwnerRef{2, 0}, 500000);
  b.addStock("Holzwerke AG", 11, 120, OwnerRef{5, 1});
  b.holdShares(OwnerRef{2, 0}, "Holzwerke AG", OwnerRef{5, 1}, 40);
  b.setForest(2, OwnerRef{5, 1}, 1000, {100, 50, 20});
  b.addWorker("Fritz", 900);
  // `lastWorkerNumber()` is Fritz's number, put into the machine's first worker slot.
  b.addMachine(7, OwnerRef{5, 1}, 0).workers(0) = b.lastWorkerNumber();
  b.addLoan("Kredit", 3, OwnerRef{5, 1}, 1, 20000);
  b.setLaw(5, 700);
  return b.take();
}

void stateSeeds(const std::filesystem::path& dir) {
  const state::GameState small = smallWorld();
  const state::GameState rich = devkit::richWorld();
  // Default options, so the player variant; only `full` sets `Full`.
  devkit::StateWriteOptions player;
  devkit::StateWriteOptions full;
  full.variant = StateVariant::Full;

  // Filled by `writeState` with the offset of each section in the file it writes.
  devkit::StateLayout layout;
  const std::string richPlayer = devkit::writeState(rich, player, &layout);
  // Keeps only the bytes before the Economy section of the rich player file.
  const std::string olderFile = richPlayer.substr(0, layout.start(state::StateSection::Economy));
  // This call refills `layout`, so the replace below uses offsets in the small file, not the rich
  // one.
  std::string hugeCount = devkit::writeState(small, player, &layout);
  // Overwrites the four bytes at the start of the Workers section with a count far larger than the
  // file.
  hugeCount.replace(layout.start(state::StateSection::Workers), 4, std::string("\xFF\xFF\xFF\x3F", 4));

  // Pairs each seed name with its bytes so one loop writes them all.
  const struct {
    const char* name;
    std::string bytes;
  } seeds[] = {
      {"small-player", seed(StateVariant::Player, devkit::writeState(small, player))},
      {"small-full", seed(StateVariant::Full, devkit::writeState(small, full))},
      {"rich-player", seed(StateVariant::Player, richPlayer)},
      {"rich-full", seed(StateVariant::Full, devkit::writeState(rich, full))},
      {"older-file", seed(StateVariant::Player, olderFile)},
      {"huge-count", seed(StateVariant::Player, hugeCount)},
  };
  for (const auto& s : seeds) seedgen::writeSeed(dir, s.name, s.bytes);
}


}  // namespace

SEEDGEN_TARGET("state_loader", stateSeeds);
