// Loading a large state file against reading its bytes: a world of 10^5 workers, machines,
// forests and list elements and 10^4 companies (over 100 MB) is written once to a temporary file;
// the benchmark then times loading it into a GameState and, as the baseline, reading the same
// bytes into memory. It prints the time ratio (load ÷ read, at most 8) and the peak of the memory
// in use during one load relative to the file size (at most 3).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_support.hpp"
#include "devkit/state_writer.hpp"
#include "platform/files.hpp"
#include "platform/ui.hpp"
#include "state/state_loader.hpp"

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
