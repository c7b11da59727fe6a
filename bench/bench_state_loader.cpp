// Loading a large state file against reading its bytes: a world of 10^5 workers, machines,
// forests and list elements and 10^4 companies (over 100 MB) is written once to a temporary file;
// the benchmark then times loading it into a fresh GameState and, as the baseline, reading the same
// file with read() into a buffer that is allocated once and reused, so that the baseline pays for
// the system calls and the copy out of the page cache but for no fresh memory. Each is run five
// times and the medians are compared. It prints the time ratio (load ÷ read, at most 5) and the
// peak of the memory in use during one load relative to the file size (at most 2).
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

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

constexpr double kTimeLimit = 5;
constexpr double kMemoryLimit = 2;

std::filesystem::path gFile;
size_t gFileSize = 0;

state::StateReadOptions loadOptions() {
  state::StateReadOptions o;
  o.variant = state::StateVariant::Full;
  return o;
}

// The whole file with read() into buffer, which holds the file size; the number of bytes read.
size_t readInto(std::vector<char>& buffer) {
  const int fd = ::open(gFile.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  size_t got = 0;
  while (got < buffer.size()) {
    const ssize_t r = ::read(fd, buffer.data() + got, buffer.size() - got);
    if (r <= 0) break;
    got += static_cast<size_t>(r);
  }
  ::close(fd);
  return got;
}

void BM_ReadBytes(benchmark::State& bs) {
  std::vector<char> buffer(gFileSize);
  for (auto _ : bs) {
    if (readInto(buffer) != gFileSize) bs.SkipWithError("read failed");
    benchmark::DoNotOptimize(buffer.data());
    benchmark::ClobberMemory();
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

BENCHMARK(BM_ReadBytes)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);
BENCHMARK(BM_LoadState)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);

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
  if (read > 0 && load > 0) {
    const double ratio = load / read;
    std::printf("load time / read() into a reused buffer: %.2f (limit %.0f) %s\n", ratio, kTimeLimit,
                ratio <= kTimeLimit ? "ok" : "TOO SLOW");
  }
  std::printf("peak memory during the load / file size: %.2f (limit %.0f) %s\n", memoryRatio, kMemoryLimit,
              memoryRatio <= kMemoryLimit ? "ok" : "TOO MUCH");
  return 0;
}
