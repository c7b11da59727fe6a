// Building every list of the game window against loading the world they show: a world of 10^5
// workers, machines, forests and list elements and 10^4 companies (over 100 MB) is written to a
// temporary file; the benchmark times loading it and building every list of the game window once
// (its tabs and tool windows, each with its preset filter; the dialogs' lists are built when a dialog
// opens). It prints the time ratio (views ÷ load, at most 1) and the memory the built rows hold
// relative to the file size (at most 1).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_support.hpp"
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

// The context the game window has after opening: the first player, the first company it acts for.
views::ViewContext contextFor(const turn::StateIndex& index, const state::GameState& s) {
  views::ViewContext ctx(index);
  ctx.player = s.players.empty() ? nullptr : &s.players.front();
  for (const auto& c : s.companies) {
    if (ctx.actsFor(1, c.id())) {
      ctx.selectedCompany = c.id();
      break;
    }
  }
  return ctx;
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

BENCHMARK(BM_LoadState)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BuildEveryView)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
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
    const size_t before = gLive.load();
    const auto built = views::buildEveryView(ctx, &statistics);
    memoryRatio = static_cast<double>(gLive.load() - before) / static_cast<double>(gFileSize);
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
      const size_t before = gLive.load();
      const auto start = std::chrono::steady_clock::now();
      const views::View v = entry.build(ctx, request, error);
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      costs.push_back({entry.name, ms, gLive.load() - before});
    }
    std::sort(costs.begin(), costs.end(), [](const Cost& a, const Cost& b) { return a.ms > b.ms; });
    for (size_t i = 0; i < std::min<size_t>(costs.size(), 8); ++i) {
      std::printf("  %-18.*s %7.1f ms %7.1f MB\n", static_cast<int>(costs[i].name.size()), costs[i].name.data(),
                  costs[i].ms, static_cast<double>(costs[i].bytes) / 1e6);
    }
  }

  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::error_code ec;
  std::filesystem::remove(gFile, ec);

  const double load = reporter.cpuTimes["BM_LoadState"];
  const double views = reporter.cpuTimes["BM_BuildEveryView"];
  if (load > 0 && views > 0) std::printf("views / load (processor time): %.2f (limit 1)\n", views / load);
  std::printf("memory of the built views (with the index) / file size: %.2f (limit 1)\n", memoryRatio);
  return 0;
}
