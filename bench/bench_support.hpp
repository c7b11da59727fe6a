#pragma once
// What the benchmarks share: the memory in use, counted by the global operator new and delete (a
// benchmark program includes this header once, in the file with main), and a console reporter that
// keeps each benchmark's time per iteration for the ratios printed at the end.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <new>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

// Memory is counted only while a MemoryCount is alive: the timed runs pay for no bookkeeping the
// program itself does not do. Signed, because a block allocated before counting began may be freed
// while it runs.
std::atomic<bool> gCounting{false};
std::atomic<int64_t> gLive{0};
std::atomic<int64_t> gPeak{0};

// Kept out of line so that the compiler does not pair a new with the free inside.
[[gnu::noinline]] void* countedAlloc(size_t n) {
  void* p = std::malloc(n == 0 ? 1 : n);
  if (p == nullptr || !gCounting.load(std::memory_order_relaxed)) return p;
  const auto size = static_cast<int64_t>(malloc_usable_size(p));
  const int64_t live = gLive.fetch_add(size, std::memory_order_relaxed) + size;
  int64_t peak = gPeak.load(std::memory_order_relaxed);
  while (live > peak && !gPeak.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
  }
  return p;
}

[[gnu::noinline]] void countedFree(void* p) noexcept {
  if (p == nullptr) return;
  if (gCounting.load(std::memory_order_relaxed)) {
    gLive.fetch_sub(static_cast<int64_t>(malloc_usable_size(p)), std::memory_order_relaxed);
  }
  std::free(p);
}

// Counts the memory allocated from its construction on: what is still in use (`live`) and the most
// that was in use at once (`peak`), in bytes.
class MemoryCount {
 public:
  MemoryCount() {
    gLive.store(0);
    gPeak.store(0);
    gCounting.store(true);
  }
  ~MemoryCount() { gCounting.store(false); }
  MemoryCount(const MemoryCount&) = delete;
  MemoryCount& operator=(const MemoryCount&) = delete;
  [[nodiscard]] size_t live() const { return static_cast<size_t>(std::max<int64_t>(0, gLive.load())); }
  [[nodiscard]] size_t peak() const { return static_cast<size_t>(std::max<int64_t>(0, gPeak.load())); }
};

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

// Keeps the time per iteration of every run for the ratios printed at the end. A benchmark run with
// repetitions keeps the median of its repetitions: on a shared machine one slow repetition should
// not decide a ratio.
class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  RecordingReporter() : ConsoleReporter(isatty(STDOUT_FILENO) != 0 ? OO_Defaults : OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      const std::string& name = run.run_name.function_name;
      times[name] = median(repetitions[name], run.GetAdjustedRealTime());
      cpuTimes[name] = median(cpuRepetitions[name], run.GetAdjustedCPUTime());
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;  // median wall time per iteration
  // The processor time of the same runs: on a machine shared with other work the wall time of a
  // single-threaded benchmark includes waiting, its processor time does not.
  std::map<std::string, double> cpuTimes;
  std::map<std::string, std::vector<double>> repetitions, cpuRepetitions;

 private:
  static double median(std::vector<double>& all, double next) {
    all.push_back(next);
    std::vector<double> sorted = all;
    std::sort(sorted.begin(), sorted.end());
    const size_t n = sorted.size();
    return n % 2 == 1 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
  }
};

// Runs this program again with `arguments` in a fresh process, which prints `count` numbers
// (milliseconds); empty when the run fails. A first run in a fresh process pays for memory pages
// the kernel has not handed out before.
inline std::vector<double> freshRun(const std::string& arguments, size_t count) {
  std::error_code ec;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  FILE* child = ::popen(("'" + self.string() + "' " + arguments).c_str(), "r");
  if (child == nullptr) return {};
  std::vector<double> numbers;
  for (size_t i = 0; i < count; ++i) {
    double ms = 0;
    if (std::fscanf(child, "%lf", &ms) != 1) break;
    numbers.push_back(ms);
  }
  if (::pclose(child) != 0 || numbers.size() != count) return {};
  return numbers;
}

// The median of each number over five fresh runs; empty when a run fails.
inline std::vector<double> medianOfFreshRuns(const std::string& arguments, size_t count) {
  std::vector<std::vector<double>> runs(count);
  for (int k = 0; k < 5; ++k) {
    const auto numbers = freshRun(arguments, count);
    if (numbers.empty()) return {};
    for (size_t i = 0; i < count; ++i) runs[i].push_back(numbers[i]);
  }
  std::vector<double> medians;
  for (auto& r : runs) {
    std::sort(r.begin(), r.end());
    medians.push_back(r[r.size() / 2]);
  }
  return medians;
}

// Two steps timed in turn within each iteration of one benchmark: on a shared machine whose speed
// changes from second to second, a ratio of two separate benchmarks compares different moments;
// each pair here is measured under the same conditions. Times in milliseconds, wall and processor
// time of the whole process.
class PairedTimes {
 public:
  struct Time {
    double wall = 0;
    double processor = 0;
  };
  // Times `step` and adds it to series 0 or 1.
  template <typename Step>
  void time(size_t series, Step&& step) {
    const auto wall = std::chrono::steady_clock::now();
    const double processor = processorMs();
    step();
    times_[series].push_back(
        {std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall).count(),
         processorMs() - processor});
  }
  // Adds a time measured elsewhere (in another process, say).
  void add(size_t series, Time t) { times_[series].push_back(t); }
  [[nodiscard]] size_t pairs() const { return std::min(times_[0].size(), times_[1].size()); }
  // The median over the pairs of series 1 ÷ series 0.
  [[nodiscard]] double medianRatio(bool processor = false) const {
    std::vector<double> ratios;
    for (size_t i = 0; i < pairs(); ++i) {
      const double a = processor ? times_[0][i].processor : times_[0][i].wall;
      const double b = processor ? times_[1][i].processor : times_[1][i].wall;
      if (a > 0) ratios.push_back(b / a);
    }
    return median(ratios);
  }
  [[nodiscard]] double medianWall(size_t series) const {
    std::vector<double> all;
    for (const auto& t : times_[series]) all.push_back(t.wall);
    return median(all);
  }
  [[nodiscard]] double medianProcessor(size_t series) const {
    std::vector<double> all;
    for (const auto& t : times_[series]) all.push_back(t.processor);
    return median(all);
  }

  // The processor time the process has used so far.
  static double processorMs() {
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
  }

 private:
  static double median(std::vector<double> all) {
    if (all.empty()) return 0;
    std::sort(all.begin(), all.end());
    const size_t n = all.size();
    return n % 2 == 1 ? all[n / 2] : (all[n / 2 - 1] + all[n / 2]) / 2;
  }
  std::vector<Time> times_[2];
};

// A program run in a process of its own, its output to /dev/null, as a player's shell runs it:
// elapsed milliseconds and the most memory the process held at once (bytes). Nothing when it
// cannot be started or does not end with 0.
struct ProcessRun {
  double wallMs = 0;
  double peakBytes = 0;
};
inline std::optional<ProcessRun> runProcess(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  ::posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return std::nullopt;
  int status = 0;
  rusage usage{};
  if (::wait4(pid, &status, 0, &usage) != pid) return std::nullopt;
  const double wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return ProcessRun{wall, static_cast<double>(usage.ru_maxrss) * 1024.0};
}

// The client runs with several threads (the GUI toolkit's own; the game window builds its lists side
// by side), and the C library's allocator takes a lock on every call once a process has started a
// second thread. A benchmark that compares a parallel step with a single-threaded one calls this
// before it measures anything, so that both are timed under the client's condition and not the
// single-threaded one the process would otherwise enjoy until its first parallel step.
inline void startSecondThread() { std::thread([] {}).join(); }

}  // namespace
