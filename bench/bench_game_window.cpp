// Opening the game window's model on a world of over 100 MB against loading that world alone: the
// model loads the state, adds the round to the statistics, loads the turn and the standing
// commands, and then every list of the ten tabs and the two tool windows is filled, with the first
// company the player acts for selected. The two are timed in turn, loading then opening, in every
// round; prints the median over the rounds of open ÷ load (at most 2).
#include <malloc.h>

#include <cstdio>
#include <limits>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.hpp"
#include "devkit/state_writer.hpp"
#include "net/statistics.hpp"
#include "platform/clock.hpp"
#include "platform/files.hpp"
#include "platform/ui.hpp"
#include "shell/game_window_model.hpp"
#include "shell/session.hpp"
#include "state/state_loader.hpp"

namespace {

using namespace ovrel;

constexpr std::string_view kGame = "Bench";

std::filesystem::path gRoot;
std::filesystem::path gBase;
std::string gPlayer;
int32_t gRound = 0;

std::filesystem::path statisticsFile() { return gBase / "Spiele" / std::string(kGame) / "Stat.ovrStt"; }

// Loading the state alone, then opening the game window, in turn in every iteration (the pairs
// give the ratio).
PairedTimes gPairs;

void BM_LoadThenOpen(benchmark::State& bs) {
  platform::SilentUi ui;
  platform::FixedClock clock(platform::makeDate(2026, 3, 1, 12, 0, 0));
  shell::Session session(gRoot, ui, clock);
  session.beginPlayer(shell::PlayerChoice{"Bench", gBase, {"Bench", "Bench", gPlayer, ""}});
  session.currentGame.name = std::string(kGame);
  std::vector<shell::GameList> every;
  for (size_t l = 0; l < shell::kGameListCount; ++l) every.push_back(static_cast<shell::GameList>(l));
  size_t rows = 0;
  for (auto _ : bs) {
    auto* alone = new state::GameState;
    gPairs.time(0, [&] {
      if (!state::loadState(gBase, kGame, gRound, gPlayer, *alone, ui) || alone->round != gRound)
        bs.SkipWithError("not loaded");
    });
    bs.PauseTiming();
    delete alone;
    // Every opening is the round's first: the statistics gain the round each time.
    std::error_code ec;
    std::filesystem::remove(statisticsFile(), ec);
    session.gameState = state::GameState{};
    bs.ResumeTiming();

    std::unique_ptr<shell::GameWindowModel> model;
    gPairs.time(1, [&] {
      model = shell::GameWindowModel::open(session, gRound, gPlayer);
      if (!model) return;
      const auto& acting = model->list(shell::GameList::ActingCompanies);
      if (!acting.rows.empty()) model->selectRows(shell::GameList::ActingCompanies, {0});
      model->buildLists(every);
      rows = 0;
      for (const auto l : every) rows += model->list(l).rows.size();
      // Opening is done when the round is in the statistics too (that runs beside the lists).
      rows += model->statistics().players.size();
    });
    if (!model) {
      bs.SkipWithError("not opened");
      break;
    }
    benchmark::DoNotOptimize(rows);

    bs.PauseTiming();
    model.reset();
    bs.ResumeTiming();
  }
  bs.counters["rows"] = static_cast<double>(rows);
}

// The part of opening that adds the round to the statistics, alone: where the time of opening goes.
void BM_AddRoundStatistics(benchmark::State& bs) {
  platform::SilentUi ui;
  state::GameState s;
  if (!state::loadState(gBase, kGame, gRound, gPlayer, s, ui)) bs.SkipWithError("not loaded");
  for (auto _ : bs) {
    views::Statistics lists;
    net::AddRoundStatistics(gBase, kGame, gRound, gPlayer, s, lists);
    benchmark::DoNotOptimize(lists);
  }
}

// The lists are built side by side on the machine's cores: the limit is on the wall time a player
// waits for; the processor time of all threads is printed beside it.
BENCHMARK(BM_LoadThenOpen)->Unit(benchmark::kMillisecond)->MinTime(5.0)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_AddRoundStatistics)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  startSecondThread();
  // Both steps of a pair are timed on a heap that keeps what was freed: otherwise the C library
  // hands the memory of one step back to the kernel and the next step pays for fresh pages, the
  // more so the more the step before it freed, and the order of the pair decides the ratio.
  ::mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
  ::mallopt(M_MMAP_THRESHOLD, 32 << 20);
  benchmark::Initialize(&argc, argv);
  gRoot = std::filesystem::temp_directory_path() / ("ovrel-bench-game-window-" + std::to_string(::getpid()));
  gBase = gRoot / "Bench";
  size_t fileSize = 0;
  {
    state::GameState world = devkit::largeWorld(devkit::LargeWorldParams{});
    gPlayer = world.playerName;
    gRound = world.round;
    const std::string bytes = devkit::writeState(world);  // the player variant, as the client gets it
    fileSize = bytes.size();
    const auto game = gBase / "Spiele" / std::string(kGame);
    std::error_code ec;
    for (const char* sub : {"Spielstand", "Zug", "Logos"})
      std::filesystem::create_directories(game / sub, ec);
    if (!platform::safeSave(game / "Spielstand" / state::stateFileName(gRound), bytes)) {
      std::fprintf(stderr, "cannot write the state file below %s\n", gBase.c_str());
      return 1;
    }
  }
  std::printf("state file: %.1f MB\n", static_cast<double>(fileSize) / 1e6);

  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::error_code ec;
  std::filesystem::remove_all(gRoot, ec);

  const double load = gPairs.medianWall(0);
  const double statistics = reporter.times["BM_AddRoundStatistics"];
  if (gPairs.pairs() > 0 && load > 0) {
    std::printf("load state %.1f ms, open game window %.1f ms (medians of %zu rounds in turn)\n", load,
                gPairs.medianWall(1), gPairs.pairs());
    std::printf("open game window / load state: %.2f (limit 2); processor time of all threads: %.2f\n",
                gPairs.medianRatio(), gPairs.medianRatio(true));
    std::printf("  of which adding the round to the statistics / load state: %.2f\n", statistics / load);
  }
  return 0;
}
