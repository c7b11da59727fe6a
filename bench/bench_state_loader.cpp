// Loading a large state file against reading its bytes: a world of 10^5 workers, machines,
// forests and list elements and 10^4 companies (over 100 MB) is written once to a temporary file;
// the benchmark then times loading it into a GameState and, as the baseline, reading the same
// bytes into memory. It prints the time ratio (load ÷ read, at most 8) and the peak of the memory
// in use during one load relative to the file size (at most 3).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <new>
#include <string>

#include "devkit/state_writer.hpp"
#include "platform/files.hpp"
#include "platform/ui.hpp"
#include "state/state_loader.hpp"

// ---- memory in use, counted by the global operator new and delete

namespace {

std::atomic<size_t> gLive{0};
std::atomic<size_t> gPeak{0};

// Kept out of line so that the compiler does not pair a new with the free inside.
[[gnu::noinline]] void* countedAlloc(size_t n) {
  void* p = std::malloc(n == 0 ? 1 : n);
  if (p == nullptr) return nullptr;
  const size_t live = gLive.fetch_add(malloc_usable_size(p), std::memory_order_relaxed) + malloc_usable_size(p);
  size_t peak = gPeak.load(std::memory_order_relaxed);
  while (live > peak && !gPeak.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
  }
  return p;
}

[[gnu::noinline]] void countedFree(void* p) noexcept {
  if (p == nullptr) return;
  gLive.fetch_sub(malloc_usable_size(p), std::memory_order_relaxed);
  std::free(p);
}

}  // namespace

void* operator new(size_t n) {
  if (void* p = countedAlloc(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t n) {
  if (void* p = countedAlloc(n)) return p;
  throw std::bad_alloc();
}
void* operator new(size_t n, const std::nothrow_t&) noexcept { return countedAlloc(n); }
void* operator new[](size_t n, const std::nothrow_t&) noexcept { return countedAlloc(n); }
void operator delete(void* p) noexcept { countedFree(p); }
void operator delete[](void* p) noexcept { countedFree(p); }
void operator delete(void* p, size_t) noexcept { countedFree(p); }
void operator delete[](void* p, size_t) noexcept { countedFree(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { countedFree(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { countedFree(p); }

namespace {

using namespace ovrel;

// Messages of the loader would mean the file did not load; the benchmark then stops.
class FailingUi : public platform::SilentUi {
 public:
  void message(std::string_view title, std::string_view text) override {
    std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(title.size()), title.data(), static_cast<int>(text.size()),
                 text.data());
    std::exit(1);
  }
};

std::filesystem::path gFile;
size_t gFileSize = 0;

state::StateReadOptions loadOptions() {
  state::StateReadOptions o;
  o.variant = state::StateVariant::Full;
  return o;
}

void BM_ReadBytes(benchmark::State& bs) {
  for (auto _ : bs) {
    std::string bytes;
    if (!platform::readWholeFile(gFile, bytes) || bytes.size() != gFileSize) bs.SkipWithError("read failed");
    benchmark::DoNotOptimize(bytes.data());
  }
  bs.SetBytesProcessed(static_cast<int64_t>(bs.iterations()) * static_cast<int64_t>(gFileSize));
}

void BM_LoadState(benchmark::State& bs) {
  FailingUi ui;
  const auto options = loadOptions();
  for (auto _ : bs) {
    auto* s = new state::GameState;
    state::loadStateFile(gFile, options, *s, ui);
    if (s->workers.size() < 2) bs.SkipWithError("nothing loaded");
    benchmark::DoNotOptimize(s);
    bs.PauseTiming();
    delete s;
    bs.ResumeTiming();
  }
  bs.SetBytesProcessed(static_cast<int64_t>(bs.iterations()) * static_cast<int64_t>(gFileSize));
}

BENCHMARK(BM_ReadBytes)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LoadState)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Keeps the time per iteration of every run for the ratio printed at the end.
class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  RecordingReporter() : ConsoleReporter(isatty(STDOUT_FILENO) != 0 ? OO_Defaults : OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs) {
      if (run.run_type == Run::RT_Iteration && !run.error_occurred) times[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  gFile = std::filesystem::temp_directory_path() / ("ovrel-bench-state-" + std::to_string(::getpid()) + ".ovrgam");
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
  std::printf("state file: %.1f MB\n", static_cast<double>(gFileSize) / 1e6);

  // Peak memory of one load into a fresh state, above what was in use before.
  double memoryRatio = 0;
  {
    FailingUi ui;
    state::GameState s;
    const size_t before = gLive.load();
    gPeak.store(before);
    state::loadStateFile(gFile, loadOptions(), s, ui);
    memoryRatio = static_cast<double>(gPeak.load() - before) / static_cast<double>(gFileSize);
    std::printf("state in memory after the load: %.1f MB\n", static_cast<double>(gLive.load() - before) / 1e6);
  }

  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::error_code ec;
  std::filesystem::remove(gFile, ec);

  const double read = reporter.times["BM_ReadBytes"];
  const double load = reporter.times["BM_LoadState"];
  if (read > 0 && load > 0) std::printf("load time / read time: %.2f (limit 8)\n", load / read);
  std::printf("peak memory during the load / file size: %.2f (limit 3)\n", memoryRatio);
  return 0;
}
