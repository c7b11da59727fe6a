// Loading a large state file against reading its bytes: a world of 10^5 workers, machines,
// forests and list elements and 10^4 companies (over 100 MB) is written once to a temporary file;
// the benchmark then times loading it into a fresh GameState and, as the baseline, reading the same
// file with read() into a buffer that is allocated once and reused, so that the baseline pays for
// the system calls and the copy out of the page cache but for no fresh memory. Each is run five
// times and the medians are compared. It prints the time ratio (load ÷ read, at most 5) and the
// peak of the memory in use during one load relative to the file size (at most 2).
//
// Repeated loads in one process reuse memory the allocator kept from the load before. The first
// load in a process gets every page of the world fresh from the kernel, which costs about as much
// again as the parse; it is timed too, in processes of their own, and printed for information.
//
// Measured on the shared two-core machine (RelWithDebInfo, medians of five runs): load ÷ read 1.1 to
// 1.2 and memory 1.11 (first load in a fresh process 2.3 to 2.4 times the read); the whole process,
// ovrelctl against cat, 4.5-5.1 with a peak of 1.24 times the file. Before, with the file read
// into a buffer on a second thread: 2.4 to 3.6 (first load 4.6 to 5.2) and 6.2-7.7; when the
// loader read the whole file into a zero-filled string first and then parsed it: 7.2 and 2.11.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "bench_support.hpp"
#include "devkit/state_writer.hpp"
#include "platform/files.hpp"
#include "platform/memory.hpp"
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

// A child process that loads the file once and prints the milliseconds it took.
int loadOnce(const char* file) {
  platform::prepareHeapForLargeWorlds();  // as the programs' main does
  FailingUi ui;
  state::GameState s;
  const auto start = std::chrono::steady_clock::now();
  state::loadStateFile(file, loadOptions(), s, ui);
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  if (s.workers.size() < 2) return 1;
  std::printf("%.3f\n", ms);
  return 0;
}

// The median time of the first load in a fresh process, over five processes; 0 when that fails.
double firstLoadMs() {
  const auto medians = medianOfFreshRuns("--load-once '" + gFile.string() + "'", 1);
  return medians.empty() ? 0 : medians[0];
}

// `ovrelctl state FILE --full` against `cat FILE`, both to /dev/null, each a fresh process, in
// pairs one right after the other: what a player waits for, from starting the program to its end.
// Run from a small process of its own (`--whole-process FILE SIZE`): a child's peak memory counts
// what its parent held until the child started its program, and this benchmark holds a world.
// Prints the median times of cat and of ovrelctl, the median of the pairs' ratios, and the peak
// memory of the ovrelctl process relative to the file size.
int wholeProcess(const char* file, const char* size) {
#ifdef OVREL_CTL
  constexpr int kPairs = 11;
  PairedTimes pairs;
  std::vector<double> peaks;
  for (int k = 0; k < kPairs; ++k) {
    const auto cat = runProcess({"cat", file});
    const auto load = runProcess({OVREL_CTL, "state", file, "--full"});
    if (!cat || !load) return 1;
    pairs.add(0, {cat->wallMs, 0});
    pairs.add(1, {load->wallMs, 0});
    peaks.push_back(load->peakBytes);
  }
  std::sort(peaks.begin(), peaks.end());
  std::printf("%.3f %.3f %.3f %.3f\n", pairs.medianWall(0), pairs.medianWall(1), pairs.medianRatio(),
              peaks[peaks.size() / 2] / std::strtod(size, nullptr));
  return 0;
#else
  (void)file;
  (void)size;
  return 1;
#endif
}

void printWholeProcessRatio() {
  const auto n = freshRun("--whole-process '" + gFile.string() + "' " + std::to_string(gFileSize), 4);
  if (n.empty()) {
    std::printf("whole process: not measured (no ovrelctl, or a run failed)\n");
    return;
  }
  std::printf("whole process, ovrelctl state / cat (medians of 11 pairs): %.1f / %.1f ms = %.2f (limit 5), "
              "median of the pairs' ratios %.2f; peak memory of ovrelctl / file size %.2f (limit 1.3)\n",
              n[1], n[0], n[1] / n[0], n[2], n[3]);
}

BENCHMARK(BM_ReadBytes)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);
BENCHMARK(BM_LoadState)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string_view(argv[1]) == "--load-once") return loadOnce(argv[2]);
  if (argc == 4 && std::string_view(argv[1]) == "--whole-process") return wholeProcess(argv[2], argv[3]);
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
    const MemoryCount count;
    state::loadStateFile(gFile, loadOptions(), s, ui);
    memoryRatio = static_cast<double>(count.peak()) / static_cast<double>(gFileSize);
    std::printf("state in memory after the load: %.1f MB\n", static_cast<double>(count.live()) / 1e6);
  }

  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const double firstLoad = firstLoadMs();
  printWholeProcessRatio();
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
  if (read > 0 && firstLoad > 0) {
    std::printf("first load in a fresh process: %.1f ms, %.2f times the read (for information)\n", firstLoad,
                firstLoad / read);
  }
  return 0;
}
