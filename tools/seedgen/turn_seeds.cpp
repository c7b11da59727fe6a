// Seeds of the turn file readers (turn file, standing commands, statistics: the target feeds the
// same bytes to all three).
#include <string>

#include "net/statistics.hpp"
#include "net/turn_file.hpp"
#include "seedgen.hpp"
#include "turn/standing_commands.hpp"

namespace {

using namespace ovrel;

void turnSeeds(const std::filesystem::path& dir) {
  turn::Turn t;
  t.sendCounter = 2;
  t.commands = {{"Fi;KA;4;0;1;10'000", 4, 0, 1765500000},
                {"Ar;E;5;1;12;900; 0; 0", 5, 1, 1765500060},
                {"Au;FG;Holzfäller AG;50000", 4, 0, 1765500120}};
  const std::string turnBytes = net::serializeTurnFile(t, 7);
  seedgen::writeSeed(dir, "turn", turnBytes);
  seedgen::writeSeed(dir, "empty_turn", net::serializeTurnFile(turn::Turn{}, 7));
  seedgen::writeSeed(dir, "cut_turn", turnBytes.substr(0, turnBytes.size() - 7));

  // A command count far beyond the bytes that follow it.
  std::string huge = net::serializeTurnFile(turn::Turn{}, 7);
  huge.replace(16, 4, std::string("\xFF\xFF\xFF\x7F", 4));
  seedgen::writeSeed(dir, "huge_count", huge + "x\r\n");

  // Texts ended by LF and by NUL instead of CR LF.
  std::string ends = turnBytes;
  for (size_t at = ends.find("\r\n"); at != std::string::npos; at = ends.find("\r\n", at + 1)) {
    ends.replace(at, 2, (at % 2) ? std::string("\n") : std::string(1, '\0'));
  }
  seedgen::writeSeed(dir, "lf_and_nul", ends);

  turn::StandingCommands standing;
  standing.commands = {{"Wa;P;3;1", 4, 0, 0}, {"Fi;GS;4;0;2;2'500", 4, 0, 0}};
  seedgen::writeSeed(dir, "standing", turn::serializeStandingCommands(standing));

  net::StatisticsFile stats;
  stats.game = "Waldmark";
  stats.lastRound = 4;
  stats.playerName = "Anna";
  seedgen::writeSeed(dir, "statistics", net::serializeStatistics(stats));
}

}  // namespace

SEEDGEN_TARGET("turn_reader", turnSeeds);
