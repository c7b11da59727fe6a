// The turn's hot paths against baselines measured in the same run:
// - AddCommand of 10^4 lines into one turn, beside building 10^4 strings of the same lines with
//   reserve + append;
// - DescribeCommand of 10^5 lines of 24 described codes against a large world (10^5 workers,
//   machines, forests and list elements, 10^4 companies; the lines name records all over it),
//   beside building the same 10^5 description strings with reserve + append of their words
//   (limit: 4 times the baseline);
// - StoreTurn + LoadTurn of 10^4 commands, beside saving the same bytes the same way (temporary
//   file, flush to disk, rename) and reading them back (limit: 3 times the baseline);
// - CheckTurn of a turn of 10^4 lines against the large world, with a fresh StateIndex each time
//   (its tables are built on first use, as after opening a round), beside loading that world from
//   its state file of about 100 MB (limit: 0.05 times the load).
// Ratios of work in memory use processor time, the file ratio and the check elapsed time. The
// limits are checked on passes taken in turns with their baselines (the median of the rounds),
// which the load of other programs on the machine disturbs least.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <unordered_set>
#include <string>
#include <vector>

#include "devkit/state_writer.hpp"
#include "net/turn_file.hpp"
#include "platform/files.hpp"
#include "platform/ui.hpp"
#include "state/state_loader.hpp"
#include "turn/command.hpp"
#include "turn/describe.hpp"
#include "turn/state_index.hpp"
#include "turn/turn_check.hpp"

namespace {

using namespace ovrel;

constexpr size_t kAddLines = 10000;
constexpr size_t kDescribeLines = 100000;
constexpr size_t kStoredCommands = 10000;
constexpr size_t kCheckedLines = 10000;

std::vector<std::string> gAddLines;
// Lines to describe against one world, their descriptions, and the words of each description
// (each with the blank after it) for the baseline.
struct DescribeSet {
  state::GameState* world = nullptr;
  std::vector<std::string> lines;
  std::vector<std::string> descriptions;
  std::vector<std::vector<std::string_view>> words;
};
DescribeSet gLarge;
// The same lines against a world small enough to stay in the processor's caches: shows what the
// descriptions cost apart from fetching records from memory.
DescribeSet gSmall;
std::filesystem::path gBase;
turn::Turn gStored;
// The turns to check against the large world: one as a player composes it (its companies' own
// machines, workers, goods, research, shares), and the worst case, lines of every described code
// given for anyone, nearly every one of them with a finding or two (each costs its description).
turn::Turn gChecked;
turn::Turn gWrong;

// The large world's values are random, so nobody owns anything of it: the first 2'000 companies are
// given to the first player, and the first 10^4 machines and their workers to those companies.
// Then the player's turn: 10^4 lines over those records. Done before anything else reads the world.
void makeCheckedTurn(state::GameState& w) {
  const int32_t player = w.players.front().id();
  const size_t companies = std::min<size_t>(2000, w.companies.size());
  for (size_t c = 0; c < companies; ++c) {
    w.companies[c].controllerId() = player;
    w.companies[c].controllerKind() = 0;
    w.companies[c].cash() = 10'000'000;
  }
  // Machines whose id no earlier machine carries (the random world repeats ids; a line names the
  // first record with its id).
  std::vector<size_t> mine;
  {
    std::unordered_set<int32_t> seen;
    for (size_t k = 0; k < w.machines.size(); ++k) {
      if (seen.insert(w.machines[k].id()).second && mine.size() < kCheckedLines && mine.size() + 1 < w.workers.size()) {
        mine.push_back(k);
      }
    }
  }
  for (size_t k = 0; k < mine.size(); ++k) {
    state::Machine& m = w.machines[mine[k]];
    const state::Company& owner = w.companies[k % companies];
    m.ownerId() = owner.id();
    m.ownerKind() = 1;
    m.automation() = 0;
    m.workers(0) = static_cast<int32_t>(k + 1);
    m.workers(1) = m.workers(2) = 0;
    w.workers[k + 1].employerRef() = owner.id();
  }
  for (size_t k = 0; k < mine.size(); ++k) {
    const state::Machine& machine = w.machines[mine[k]];
    const std::string m = std::to_string(machine.id()), c = std::to_string(machine.ownerId());
    const std::string worker = std::to_string(k + 1), stock = std::to_string(w.stocks[k % w.stocks.size()].id());
    std::string line;
    switch (k % 8) {
      case 0: line = "Pr;Pr;" + std::to_string(player) + ";" + m; break;
      case 1: line = "Pr;ME;" + m + ";3;4"; break;
      case 2: line = "Pr;A;" + worker + ";" + m; break;
      case 3: line = "Ha;WK;" + c + ";1;8;" + std::to_string(10 + k) + ";30;0;0;-1"; break;
      case 4: line = "Fo;I;" + c + ";0;1;" + std::to_string(900 + k); break;
      case 5: line = "Ar;U;" + worker + ";3"; break;
      case 6: line = "Pr;Mr;" + m + ";50"; break;
      default: line = "Ha;AK;" + c + ";1;" + stock + ";" + std::to_string(1 + k) + ";10;0;0"; break;
    }
    gChecked.commands.push_back({line, machine.ownerId(), 1, 0});
  }
}
std::string gStoredBytes;

// A mix as a player builds it: trading orders that accumulate, machine set-ups that replace per
// machine, wage changes that replace often, credits.
void makeAddLines() {
  for (size_t i = 0; i < kAddLines; ++i) {
    const std::string n = std::to_string(i);
    switch (i % 4) {
      case 0: gAddLines.push_back("Ha;WK;3;1;8;" + n + ";35;0;0;-1"); break;
      case 1: gAddLines.push_back("Pr;ME;" + n + ";3;4"); break;
      case 2: gAddLines.push_back("Ar;LV;3;" + std::to_string(i % 100) + ";" + n); break;
      default: gAddLines.push_back("Fi;KA;4;0;12;10'000"); break;
    }
  }
}

// Lines of every described code naming records of the large world.
void makeDescribeLines(DescribeSet& set) {
  const state::GameState& s = *set.world;
  const auto id = [](const auto& list, size_t k) { return std::to_string(list[k % list.size()].id()); };
  for (size_t i = 0; i < kDescribeLines; ++i) {
    const size_t k = i * 7919;
    const std::string company = id(s.companies, k), machine = id(s.machines, k), player = id(s.players, k);
    const std::string bank = id(s.banks, k), worker = std::to_string(1 + k % (s.workers.size() - 1));
    const std::string stock = id(s.stocks, k), offer = id(s.marketOffers, k), amount = std::to_string(k % 2000000);
    std::string line;
    switch (i % 24) {
      case 0: line = "Wa;F;" + company + ";1;" + std::to_string(k % 1000) + ";1"; break;
      case 1: line = "Pr;A;" + worker + ";" + machine; break;
      case 2: line = "Pr;ME;" + machine + ";3;4"; break;
      case 3: line = "Pr;Pr;" + player + ";" + machine; break;
      case 4: line = "Au;LB;" + player + ";" + company + ";3"; break;
      case 5: line = "Au;CEO;" + player + ";" + company + ";1;" + player + ";0"; break;
      case 6: line = "Au;CLW;" + company + ";1;" + amount; break;
      case 7: line = "Au;FG;Neue Holz AG;" + player + ";0;" + amount + ";100"; break;
      case 8: line = "Ha;AK;" + player + ";0;" + stock + ";50;" + amount + ";0;0"; break;
      case 9: line = "Ha;WK;" + company + ";1;8;" + amount + ";35;7;9;-1"; break;
      case 10: line = "Ha;MV;" + company + ";1;" + machine + ";" + amount + "; 0; 0"; break;
      case 11: line = "Ha;MK;" + company + ";1;" + offer + ";" + amount + "; 0; 0"; break;
      case 12: line = "Ar;U;" + worker + ";3"; break;
      case 13: line = "Ar;AE;" + worker + ";" + company + ";" + amount; break;
      case 14: line = "Ar;LV;" + company + ";" + worker + ";" + amount; break;
      case 15: line = "Fo;I;" + company + ";4;2;" + amount; break;
      case 16: line = "Fi;KA;" + player + ";0;" + id(s.creditOffers, k) + ";10'000"; break;
      case 17: line = "Fi;KT;" + id(s.loans, k) + ";" + amount; break;
      case 18: line = "Fi;GS;" + player + ";0;" + bank + ";1'000"; break;
      case 19: line = "Fi;DA;" + company + ";1;" + amount; break;
      case 20: line = "Fi;IK;" + player + ";0;" + stock + ";20;0;0"; break;
      case 21: line = "Fi;KKF;" + player + ";0;" + bank; break;
      case 22: line = "Po;G;" + player + ";8;" + std::to_string(k % 100) + ";0"; break;
      default: line = "Po;S;" + player + ";" + id(s.lawInitiatives, k) + ";0;0"; break;
    }
    set.lines.push_back(std::move(line));
  }
  const turn::StateIndex index(s);
  for (const auto& line : set.lines) set.descriptions.push_back(turn::DescribeCommand(index, line));
  for (const std::string_view d : set.descriptions) {
    std::vector<std::string_view> words;
    size_t start = 0;
    for (size_t i = 0; i < d.size(); ++i) {
      if (d[i] == ' ') {
        words.push_back(d.substr(start, i + 1 - start));
        start = i + 1;
      }
    }
    if (start < d.size()) words.push_back(d.substr(start));
    set.words.push_back(std::move(words));
  }
}

void BM_AddCommand(benchmark::State& bs) {
  for (auto _ : bs) {
    turn::Turn t;
    for (const auto& line : gAddLines) turn::AddCommand(t, 3, 1, line, 1'700'000'000);
    benchmark::DoNotOptimize(t.commands.data());
  }
  bs.SetItemsProcessed(static_cast<int64_t>(bs.iterations() * gAddLines.size()));
}

void BM_AddBaseline(benchmark::State& bs) {
  for (auto _ : bs) {
    std::vector<std::string> out;
    for (const auto& line : gAddLines) {
      std::string s;
      s.reserve(line.size());
      s.append(line);
      out.push_back(std::move(s));
    }
    benchmark::DoNotOptimize(out.data());
  }
  bs.SetItemsProcessed(static_cast<int64_t>(bs.iterations() * gAddLines.size()));
}

void describeAll(benchmark::State& bs, const DescribeSet& set) {
  // One index per loaded round; it is built before the timing (BM_IndexBuild shows its cost).
  const turn::StateIndex index(*set.world);
  for (const auto& line : set.lines) turn::DescribeCommand(index, line);
  for (auto _ : bs) {
    for (const auto& line : set.lines) {
      std::string d = turn::DescribeCommand(index, line);
      benchmark::DoNotOptimize(d.data());
    }
  }
  bs.SetItemsProcessed(static_cast<int64_t>(bs.iterations() * set.lines.size()));
}

void buildAll(benchmark::State& bs, const DescribeSet& set) {
  for (auto _ : bs) {
    for (size_t i = 0; i < set.descriptions.size(); ++i) {
      std::string d;
      d.reserve(set.descriptions[i].size());
      for (const std::string_view word : set.words[i]) d.append(word);
      benchmark::DoNotOptimize(d.data());
    }
  }
  bs.SetItemsProcessed(static_cast<int64_t>(bs.iterations() * set.descriptions.size()));
}

// Processor time of this thread, in seconds.
double threadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The ratio of describing every line of the set to building its descriptions, measured in turns
// (baseline pass, description pass, ...) so that a slow phase of the machine hits both; the median
// of the rounds.
double interleavedRatio(const DescribeSet& set, int rounds = 9) {
  const turn::StateIndex index(*set.world);
  for (const auto& line : set.lines) turn::DescribeCommand(index, line);
  std::vector<double> ratios;
  for (int r = 0; r < rounds; ++r) {
    double start = threadSeconds();
    for (size_t i = 0; i < set.descriptions.size(); ++i) {
      std::string d;
      d.reserve(set.descriptions[i].size());
      for (const std::string_view word : set.words[i]) d.append(word);
      benchmark::DoNotOptimize(d.data());
    }
    const double built = threadSeconds() - start;
    start = threadSeconds();
    for (const auto& line : set.lines) {
      std::string d = turn::DescribeCommand(index, line);
      benchmark::DoNotOptimize(d.data());
    }
    const double described = threadSeconds() - start;
    if (built > 0) ratios.push_back(described / built);
  }
  if (ratios.empty()) return 0;
  std::sort(ratios.begin(), ratios.end());
  return ratios[ratios.size() / 2];
}

void BM_Describe(benchmark::State& bs) { describeAll(bs, gLarge); }
void BM_DescribeBaseline(benchmark::State& bs) { buildAll(bs, gLarge); }
void BM_DescribeSmallWorld(benchmark::State& bs) { describeAll(bs, gSmall); }
void BM_DescribeSmallWorldBaseline(benchmark::State& bs) { buildAll(bs, gSmall); }

void BM_IndexBuild(benchmark::State& bs) {
  for (auto _ : bs) {
    const turn::StateIndex index(*gLarge.world);
    // Touch every list the descriptions use once.
    for (size_t i = 0; i < 24; ++i) benchmark::DoNotOptimize(turn::DescribeCommand(index, gLarge.lines[i]));
  }
}

void BM_StoreLoad(benchmark::State& bs) {
  for (auto _ : bs) {
    if (!net::StoreTurn(gBase, "Wald", 7, gStored)) bs.SkipWithError("store failed");
    turn::Turn back;
    if (net::LoadTurn(gBase, "Wald", 7, back, nullptr).status != turn::ReadStatus::Read ||
        back.commands.size() != kStoredCommands) {
      bs.SkipWithError("load failed");
    }
    benchmark::DoNotOptimize(back.commands.data());
  }
  bs.SetItemsProcessed(static_cast<int64_t>(bs.iterations() * kStoredCommands));
}

// StoreTurn + LoadTurn against saving and reading the bytes, by elapsed time, in turns so that a
// slow phase of the disk hits both; the median of the rounds.
double interleavedStoreLoadRatio(int rounds = 15) {
  const auto raw = gBase / "Spiele" / "Wald" / "Zug" / "raw.bin";
  std::vector<double> ratios;
  for (int r = 0; r < rounds; ++r) {
    auto start = std::chrono::steady_clock::now();
    platform::safeSave(raw, gStoredBytes);
    std::string back;
    platform::readWholeFile(raw, back);
    benchmark::DoNotOptimize(back.data());
    const std::chrono::duration<double> plain = std::chrono::steady_clock::now() - start;
    start = std::chrono::steady_clock::now();
    net::StoreTurn(gBase, "Wald", 7, gStored);
    turn::Turn loaded;
    net::LoadTurn(gBase, "Wald", 7, loaded, nullptr);
    benchmark::DoNotOptimize(loaded.commands.data());
    const std::chrono::duration<double> turnFile = std::chrono::steady_clock::now() - start;
    if (plain.count() > 0) ratios.push_back(turnFile.count() / plain.count());
  }
  if (ratios.empty()) return 0;
  std::sort(ratios.begin(), ratios.end());
  return ratios[ratios.size() / 2];
}

void BM_StoreLoadBaseline(benchmark::State& bs) {
  const auto file = gBase / "Spiele" / "Wald" / "Zug" / "raw.bin";
  for (auto _ : bs) {
    if (!platform::safeSave(file, gStoredBytes)) bs.SkipWithError("save failed");
    std::string back;
    if (!platform::readWholeFile(file, back) || back.size() != gStoredBytes.size()) bs.SkipWithError("read failed");
    benchmark::DoNotOptimize(back.data());
  }
  bs.SetItemsProcessed(static_cast<int64_t>(bs.iterations() * kStoredCommands));
}

// With the round's index, which the window keeps per loaded round (its tables built before).
// `helperFrom`: the length of turn from which the check takes a second thread (SIZE_MAX: never).
void checkTurn(benchmark::State& bs, const turn::Turn& turn, size_t helperFrom = turn::kCheckHelperFrom) {
  const turn::StateIndex index(*gLarge.world);
  turn::CheckTurn(index, turn, &gLarge.world->players.front());  // builds the index's tables
  size_t findings = 0;
  for (auto _ : bs) {
    const auto check = turn::CheckTurn(index, turn, &gLarge.world->players.front(), helperFrom);
    findings = check.findings.size();
    benchmark::DoNotOptimize(check.findings.data());
  }
  bs.counters["findings"] = static_cast<double>(findings);
  bs.SetItemsProcessed(static_cast<int64_t>(bs.iterations() * turn.commands.size()));
}
void BM_CheckTurn(benchmark::State& bs) { checkTurn(bs, gChecked); }
void BM_CheckTurnEveryLineWrong(benchmark::State& bs) { checkTurn(bs, gWrong); }
// The same on one thread: what the checking thread's own work costs, without the other core's
// help (whose availability moves the two-thread figure most).
void BM_CheckTurnOneThread(benchmark::State& bs) { checkTurn(bs, gChecked, SIZE_MAX); }

// Checking a turn against loading the large world from its file, by elapsed time, in turns; the
// median of the rounds. The round's index is built once after loading, as the window keeps it;
// building it is printed beside (with it, the first check after opening a round). Fifteen rounds:
// on a virtual machine a round's check and load move with the host (single rounds from 0.03 to
// 0.09), and the median of more rounds moves less from run to run.
double checkAgainstLoadRatio(const std::filesystem::path& file, const turn::Turn& turn, int rounds = 15) {
  platform::SilentUi ui;
  state::StateReadOptions options;
  options.variant = state::StateVariant::Full;
  std::vector<double> ratios, loads, checks, indexes, again;
  size_t findings = 0;
  for (int r = 0; r < rounds; ++r) {
    auto start = std::chrono::steady_clock::now();
    auto* world = new state::GameState;
    if (!state::loadStateFile(file, options, *world, ui)) return 0;
    const std::chrono::duration<double, std::milli> load = std::chrono::steady_clock::now() - start;
    start = std::chrono::steady_clock::now();
    auto* index = new turn::StateIndex(*world);
    benchmark::DoNotOptimize(index->currentAccountCredit(0, 0));  // the accounts and rights by owner
    for (const auto& c : turn.commands) benchmark::DoNotOptimize(turn::DescribeCommand(*index, c.text).size());
    const std::chrono::duration<double, std::milli> indexed = std::chrono::steady_clock::now() - start;
    start = std::chrono::steady_clock::now();
    const auto check = turn::CheckTurn(*index, turn, &world->players.front());
    const std::chrono::duration<double, std::milli> checked = std::chrono::steady_clock::now() - start;
    findings = check.findings.size();
    // The same check once more right after, for information: what the first one pays for the
    // caches and branch history that the load and the descriptions replaced.
    start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(turn::CheckTurn(*index, turn, &world->players.front()).errors);
    again.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    if (r == 0) {
      // What the check finds, for whoever tunes it: the first finding and the last.
      for (const auto* f : {check.findings.empty() ? nullptr : &check.findings.front(),
                            check.findings.empty() ? nullptr : &check.findings.back()}) {
        if (f != nullptr) std::printf("  finding at %zu: %s\n", f->position + 1, f->message.c_str());
      }
    }
    delete index;
    delete world;
    loads.push_back(load.count());
    checks.push_back(checked.count());
    indexes.push_back(indexed.count());
    if (load.count() > 0) ratios.push_back(checked.count() / load.count());
  }
  if (ratios.empty()) return 0;
  for (auto* v : {&ratios, &loads, &checks, &indexes, &again}) std::sort(v->begin(), v->end());
  std::printf("load of the world %.1f ms, check of %zu lines %.2f ms with %zu findings, (the index and the\n"
              "  descriptions of the lines, once per round: %.1f ms) (medians); the rounds' ratios %.4f-%.4f\n",
              loads[loads.size() / 2], turn.commands.size(), checks[checks.size() / 2], findings,
              indexes[indexes.size() / 2], ratios.front(), ratios.back());
  std::printf("  the same check again right after the first: %.2f ms (median)\n", again[again.size() / 2]);
  return ratios[ratios.size() / 2];
}

// Each is run five times; the ratios use the medians.
BENCHMARK(BM_AddBaseline)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_AddCommand)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_DescribeBaseline)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Describe)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_DescribeSmallWorldBaseline)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_DescribeSmallWorld)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_IndexBuild)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_StoreLoadBaseline)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_StoreLoad)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
// The check may use a second thread: elapsed time is its figure, and the processor time beside it
// is that of the whole process (both threads).
BENCHMARK(BM_CheckTurn)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)
    ->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_CheckTurnEveryLineWrong)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)
    ->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_CheckTurnOneThread)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  RecordingReporter() : ConsoleReporter(isatty(STDOUT_FILENO) != 0 ? OO_Defaults : OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs) {
      // The median of the repetitions: one run disturbed by other programs does not decide.
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median" && !run.error_occurred) {
        realTimes[run.run_name.function_name] = run.GetAdjustedRealTime();
        cpuTimes[run.run_name.function_name] = run.GetAdjustedCPUTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> realTimes;
  std::map<std::string, double> cpuTimes;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  makeAddLines();
  gLarge.world = new state::GameState(devkit::largeWorld(devkit::LargeWorldParams{}));
  makeCheckedTurn(*gLarge.world);
  makeDescribeLines(gLarge);
  devkit::LargeWorldParams small;
  small.workers = small.machines = small.forests = small.listLength = 1000;
  small.companies = small.players = 100;
  small.banks = 10;
  small.economyRounds = 1;
  gSmall.world = new state::GameState(devkit::largeWorld(small));
  makeDescribeLines(gSmall);

  gBase = std::filesystem::temp_directory_path() / ("ovrel-bench-turn-" + std::to_string(::getpid()));
  std::filesystem::create_directories(gBase / "Spiele" / "Wald" / "Zug");
  for (size_t i = 0; i < kStoredCommands; ++i) {
    gStored.commands.push_back({gLarge.lines[i], static_cast<int32_t>(i % 1000), static_cast<int32_t>(i % 3),
                                1'700'000'000 + static_cast<int32_t>(i)});
  }
  gStoredBytes = net::serializeTurnFile(gStored, 7);
  {
    const state::GameState& w = *gLarge.world;
    for (size_t i = 0; i < kCheckedLines; ++i) {
      const size_t k = i * 104729;
      int32_t id = 0, kind = static_cast<int32_t>(i % 3);
      if (kind == 0) id = w.players[k % w.players.size()].id();
      if (kind == 1) id = w.companies[k % w.companies.size()].id();
      if (kind == 2) id = w.banks[k % w.banks.size()].id();
      gWrong.commands.push_back({gLarge.lines[(i * 7) % gLarge.lines.size()], id, kind, 0});
    }
  }
  std::printf("turn file of %zu commands: %zu bytes\n", kStoredCommands, gStoredBytes.size());

  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  // Work in memory is compared by processor time, which other programs on the machine disturb
  // less; the files by elapsed time, which includes waiting for the disk.
  const auto ratio = [](std::map<std::string, double>& times, const char* name, const char* baseline) {
    const double t = times[name], b = times[baseline];
    return t > 0 && b > 0 ? t / b : 0.0;
  };
  const auto perSecond = [&](const char* name, size_t lines) {
    const double ms = reporter.cpuTimes[name];
    return ms > 0 ? static_cast<double>(lines) / (ms / 1000.0) : 0.0;
  };
  auto& cpu = reporter.cpuTimes;
  std::printf("AddCommand: %.0f lines/s, baseline %.0f lines/s, ratio %.2f\n", perSecond("BM_AddCommand", kAddLines),
              perSecond("BM_AddBaseline", kAddLines), ratio(cpu, "BM_AddCommand", "BM_AddBaseline"));
  std::printf("DescribeCommand: %.0f lines/s, baseline %.0f lines/s, ratio of the medians %.2f\n",
              perSecond("BM_Describe", kDescribeLines), perSecond("BM_DescribeBaseline", kDescribeLines),
              ratio(cpu, "BM_Describe", "BM_DescribeBaseline"));
  std::printf("DescribeCommand / baseline, passes in turns: %.2f (limit 4)\n", interleavedRatio(gLarge));
  std::printf("the same in a world that stays in the caches: %.2f\n", interleavedRatio(gSmall));
  std::printf("StoreTurn + LoadTurn / save + read of the same bytes, ratio of the medians: %.2f\n",
              ratio(reporter.realTimes, "BM_StoreLoad", "BM_StoreLoadBaseline"));
  std::printf("StoreTurn + LoadTurn / save + read, passes in turns: %.2f (limit 3)\n", interleavedStoreLoadRatio());
  {
    const auto file = gBase / "large.ovrgam";
    devkit::StateWriteOptions o;
    o.variant = state::StateVariant::Full;
    const std::string bytes = devkit::writeState(*gLarge.world, o);
    if (platform::safeSave(file, bytes)) {
      std::printf("state file of the large world: %.1f MB\n", static_cast<double>(bytes.size()) / 1e6);
      std::printf("CheckTurn of a player's %zu lines / loading the world, passes in turns: %.4f (limit 0.05)\n",
                  gChecked.commands.size(), checkAgainstLoadRatio(file, gChecked));
      std::printf("the same, every line wrong (for information): %.4f\n", checkAgainstLoadRatio(file, gWrong, 5));
    }
  }
  std::error_code ec;
  std::filesystem::remove_all(gBase, ec);
  return 0;
}
