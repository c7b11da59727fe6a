// Building every list of the game window against loading the world they show: a world of 10^5
// workers, machines, forests and list elements and 10^4 companies (over 100 MB) is written to a
// temporary file; the benchmark times loading it and building every list of the game window once
// (its tabs and tool windows, each with its preset filter; the dialogs' lists are built when a dialog
// opens), repeated in one process and as the first opening in fresh processes. It prints the time
// ratios (views ÷ load, limit 1) and the memory the built rows hold relative to the file size
// (limit 1).
// Measured on the shared 2-core machine: views 12-25 ms against loading 28-40 ms repeated (0.4-0.6),
// 58-70 ms against 75-100 ms in a fresh process (0.64-0.8); memory 0.47. The lists are built side
// by side on both cores; the limits are on wall time, with the processor time printed beside.
#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_support.hpp"
#include "bench_world.hpp"
#include "devkit/state_writer.hpp"
#include "platform/files.hpp"
#include "platform/ui.hpp"
#include "state/state_loader.hpp"
#include "views/catalogue.hpp"

namespace {

using namespace ovrel;

std::filesystem::path gFile;
size_t gFileSize = 0;
state::GameState gWorld;

state::StateReadOptions loadOptions() {
  state::StateReadOptions o;
  o.variant = state::StateVariant::Full;
  return o;
}

void BM_LoadState(benchmark::State& bs) {
  platform::SilentUi ui;
  const auto options = loadOptions();
  for (auto _ : bs) {
    auto* s = new state::GameState;
    if (!state::loadStateFile(gFile, options, *s, ui)) bs.SkipWithError("not loaded");
    benchmark::DoNotOptimize(s);
    bs.PauseTiming();
    delete s;
    bs.ResumeTiming();
  }
}

void BM_BuildEveryView(benchmark::State& bs) {
  const views::Statistics statistics;
  for (auto _ : bs) {
    // A fresh index, as after opening a round: its tables are built on first use.
    auto* index = new turn::StateIndex(gWorld);
    const auto ctx = contextFor(*index, gWorld);
    auto* built = new std::vector<views::View>(views::buildEveryView(ctx, &statistics));
    benchmark::DoNotOptimize(built);
    bs.PauseTiming();
    delete built;
    delete index;
    bs.ResumeTiming();
  }
}

// The lists are built side by side on the machine's cores: the limit is on the wall time a player
// waits for; the processor time of all threads is printed beside it.
BENCHMARK(BM_LoadState)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_BuildEveryView)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5)->MeasureProcessCPUTime()->UseRealTime();

// In a fresh process (--once FILE): loads the world, then builds every list, and prints both times
// in milliseconds. The first opening of a round is what a player waits for; both steps then pay for
// memory pages the kernel has not handed out before.
int openOnce(const char* file) {
  platform::SilentUi ui;
  state::GameState s;
  const auto start = std::chrono::steady_clock::now();
  if (!state::loadStateFile(file, loadOptions(), s, ui)) return 1;
  const auto loaded = std::chrono::steady_clock::now();
  turn::StateIndex index(s);
  const auto ctx = contextFor(index, s);
  const views::Statistics statistics;
  const auto built = views::buildEveryView(ctx, &statistics);
  const auto done = std::chrono::steady_clock::now();
  benchmark::DoNotOptimize(built.data());
  std::printf("%.3f %.3f\n", std::chrono::duration<double, std::milli>(loaded - start).count(),
              std::chrono::duration<double, std::milli>(done - loaded).count());
  return 0;
}

// The medians of five first openings in fresh processes: {load, views} in milliseconds.
std::pair<double, double> firstOpening() {
  const auto medians = medianOfFreshRuns("--once '" + gFile.string() + "'", 2);
  if (medians.size() != 2) return {0, 0};
  return {medians[0], medians[1]};
}

}  // namespace

int main(int argc, char** argv) {
  startSecondThread();
  if (argc == 3 && std::string_view(argv[1]) == "--once") return openOnce(argv[2]);
  benchmark::Initialize(&argc, argv);
  gFile = std::filesystem::temp_directory_path() / ("ovrel-bench-views-" + std::to_string(::getpid()) + ".ovrgam");
  {
    devkit::StateWriteOptions o;
    o.variant = state::StateVariant::Full;
    const std::string bytes = devkit::writeState(devkit::largeWorld(devkit::LargeWorldParams{}), o);
    gFileSize = bytes.size();
    if (!platform::safeSave(gFile, bytes)) {
      std::fprintf(stderr, "cannot write %s\n", gFile.c_str());
      return 1;
    }
  }
  platform::SilentUi ui;
  if (!state::loadStateFile(gFile, loadOptions(), gWorld, ui)) {
    std::fprintf(stderr, "cannot load %s\n", gFile.c_str());
    return 1;
  }
  std::printf("state file: %.1f MB\n", static_cast<double>(gFileSize) / 1e6);

  // What the built rows hold: the memory in use after building, above what was in use before.
  double memoryRatio = 0;
  size_t rows = 0;
  {
    turn::StateIndex index(gWorld);
    const auto ctx = contextFor(index, gWorld);
    const views::Statistics statistics;
    const MemoryCount count;
    const auto built = views::buildEveryView(ctx, &statistics);
    memoryRatio = static_cast<double>(count.live()) / static_cast<double>(gFileSize);
    for (const auto& v : built) rows += v.rows.size();
  }
  std::printf("views: %zu rows\n", rows);

  // Where the time and the memory go, per view (the slowest first), for whoever tunes them.
  {
    turn::StateIndex index(gWorld);
    const auto ctx = contextFor(index, gWorld);
    views::buildEveryView(ctx, nullptr);  // the index's tables, built once
    struct Cost {
      std::string_view name;
      double ms;
      size_t bytes;
    };
    std::vector<Cost> costs;
    for (const auto& entry : views::viewCatalogue()) {
      views::ViewRequest request;
      std::string error;
      request.company = ctx.selectedCompany;
      const auto start = std::chrono::steady_clock::now();
      const MemoryCount count;
      const views::View v = entry.build(ctx, request, error);
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      costs.push_back({entry.name, ms, count.live()});
    }
    std::sort(costs.begin(), costs.end(), [](const Cost& a, const Cost& b) { return a.ms > b.ms; });
    for (size_t i = 0; i < std::min<size_t>(costs.size(), 8); ++i) {
      std::printf("  %-18.*s %7.1f ms %7.1f MB\n", static_cast<int>(costs[i].name.size()), costs[i].name.data(),
                  costs[i].ms, static_cast<double>(costs[i].bytes) / 1e6);
    }
  }

  const auto [firstLoad, firstViews] = firstOpening();

  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::error_code ec;
  std::filesystem::remove(gFile, ec);

  const double load = reporter.times["BM_LoadState"];
  const double views = reporter.times["BM_BuildEveryView"];
  const double loadCpu = reporter.cpuTimes["BM_LoadState"];
  const double viewsCpu = reporter.cpuTimes["BM_BuildEveryView"];
  if (load > 0 && views > 0) {
    std::printf("views / load, repeated in one process: %.2f (limit 1); processor time of all threads: %.2f\n",
                views / load, viewsCpu / loadCpu);
  }
  if (firstLoad > 0 && firstViews > 0) {
    std::printf("first opening in a fresh process: load %.1f ms, views %.1f ms, views / load %.2f (limit 1)\n",
                firstLoad, firstViews, firstViews / firstLoad);
  }
  std::printf("memory of the built views (with the index) / file size: %.2f (limit 1)\n", memoryRatio);
  return 0;
}
