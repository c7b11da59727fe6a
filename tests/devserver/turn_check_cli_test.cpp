// `ovrelctl turn check` on the demo world as a player who has just joined it sees it: a turn with a
// sale of more goods than the company's stock, a worker assigned and given notice, and a standing
// order for a machine that is gone gives exactly those three Fehler, and exit code 1.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "net/turn_file.hpp"
#include "platform/ui.hpp"
#include "state/state_loader.hpp"
#include "support/temp_dir.hpp"

using namespace ovrel;

namespace {

struct ProgramRun {
  int exitCode = -1;
  std::string out;
};

ProgramRun run(const std::string& command) {
  ProgramRun r;
  FILE* p = ::popen((command + " 2>/dev/null").c_str(), "r");
  if (p == nullptr) return r;
  char buffer[4096];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) r.out.append(buffer, n);
  const int status = ::pclose(p);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

std::string quoted(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

}  // namespace

TEST(TurnCheckCli, TheDemoPlayersThreeMistakesAreExactlyTheFehler) {
  const test::TempDir dir;
  const auto stateFile = dir / "6.ovrgam";
  ASSERT_EQ(run(std::string(OVREL_DEVSERVER) + " --demo-state " + quoted(stateFile)).exitCode, 0);

  state::GameState world;
  platform::SilentUi ui;
  state::StateReadOptions options;
  options.expectedPlayer = "Anna";
  ASSERT_TRUE(state::loadStateFile(stateFile, options, world, ui));
  const state::Player* anna = nullptr;
  for (const auto& p : world.players) {
    if (p.name == "Anna") anna = &p;
  }
  ASSERT_NE(anna, nullptr);
  const state::Company* firm = nullptr;
  for (const auto& c : world.companies) {
    if (c.controllerId() == anna->id() && c.controllerKind() == 0) firm = &c;
  }
  ASSERT_NE(firm, nullptr);
  // A worker of the company without a machine, and one of its machines.
  int32_t idle = 0;
  for (size_t n = 1; n < world.workers.size(); ++n) {
    if (world.workers[n].employerRef() == firm->id() && world.workers[n].machineId() == 0) idle = static_cast<int32_t>(n);
  }
  int32_t machine = 0, gone = 1;
  for (const auto& m : world.machines) {
    if (m.ownerId() == firm->id() && m.ownerKind() == 1 && machine == 0) machine = m.id();
    gone = std::max(gone, m.id() + 1);
  }
  ASSERT_NE(idle, 0);
  ASSERT_NE(machine, 0);
  const int32_t rawWoodStock = firm->arrayA[1];  // Rohholz, goods 3, mask 4

  const std::string f = std::to_string(firm->id());
  turn::Turn turn;
  const auto add = [&](const std::string& line) { turn.commands.push_back({line, firm->id(), 1, 0}); };
  add("Ha;WV;" + f + ";1;4;" + std::to_string(rawWoodStock + 1) + ";30;0;0;-1");
  add("Pr;A;" + std::to_string(idle) + ";" + std::to_string(machine));
  add("Ar;K;" + std::to_string(idle) + ";2");
  add("Pr;Pr;" + std::to_string(anna->id()) + ";" + std::to_string(gone));
  const auto turnFile = dir / "6.ovrtrn";
  test::writeFile(turnFile, net::serializeTurnFile(turn, world.round));

  const std::string check = std::string(OVRELCTL) + " turn check " + quoted(turnFile) + " --state " + quoted(stateFile) +
                            " --player Anna";
  const ProgramRun json = run(check + " --json");
  EXPECT_EQ(json.exitCode, 1);
  const auto result = nlohmann::json::parse(json.out);
  EXPECT_EQ(result["errors"], 3);
  EXPECT_EQ(result["hints"], 0);
  ASSERT_EQ(result["findings"].size(), 3u);
  EXPECT_EQ(result["findings"][0]["command"], 1);
  EXPECT_EQ(result["findings"][0]["message"], "Verkauf von " + std::to_string(rawWoodStock + 1) + " Rohholz, Firma '" +
                                                  firm->name + "' hat aber nur " + std::to_string(rawWoodStock) +
                                                  ": 1 zu viel.");
  EXPECT_EQ(result["findings"][1]["command"], 3);
  EXPECT_EQ(result["findings"][2]["command"], 4);
  EXPECT_EQ(result["findings"][2]["message"], "Die Maschine " + std::to_string(gone) + " gibt es nicht.");
  for (const auto& finding : result["findings"]) EXPECT_EQ(finding["severity"], "Fehler");

  // The plain form: one finding per line, the command's number first.
  const ProgramRun plain = run(check);
  EXPECT_EQ(plain.exitCode, 1);
  EXPECT_EQ(std::count(plain.out.begin(), plain.out.end(), '\n'), 3);
  EXPECT_EQ(plain.out.rfind("1\tFehler\tFirma '" + firm->name + "'\t", 0), 0u) << plain.out;

  // Without the three lines the turn passes; a missing state file is a bad argument.
  turn.commands = {turn.commands[1]};
  test::writeFile(turnFile, net::serializeTurnFile(turn, world.round));
  EXPECT_EQ(run(check).exitCode, 0);
  EXPECT_EQ(run(std::string(OVRELCTL) + " turn check " + quoted(turnFile) + " --state " + quoted(dir / "fehlt.ovrgam")).exitCode, 2);
  EXPECT_EQ(run(std::string(OVRELCTL) + " turn check " + quoted(turnFile)).exitCode, 2);
}
