// The undo history over a turn of 10^4 lines, as the game window uses it, beside the baselines of
// the same run:
// - a step: the turn copied before the change, a line added that replaces an older one by key, and
//   the edit between before and after recorded (what every command added in the window costs),
//   beside AddCommand alone and the copy of the turn alone;
// - undoing and redoing that step.
// Each step keeps the two lines it touched, never the turn ("kept lines" counter).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "turn/command.hpp"
#include "turn/turn_history.hpp"

namespace {

using namespace ovrel;

constexpr int kLines = 10000;

// A wage line per worker: each its own key ("Ar;LV;company;worker").
std::string wageLine(int worker, int wage) {
  return "Ar;LV;17;" + std::to_string(worker) + ";" + std::to_string(wage);
}

turn::Turn largeTurn() {
  turn::Turn t;
  for (int w = 0; w < kLines; ++w) turn::AddCommand(t, 17, 1, wageLine(w, 1000), 1767225600);
  return t;
}

void BM_CopyTurn(benchmark::State& state) {
  const turn::Turn t = largeTurn();
  for (auto _ : state) {
    std::vector<turn::Command> copy = t.commands;
    benchmark::DoNotOptimize(copy.data());
  }
}
BENCHMARK(BM_CopyTurn)->Unit(benchmark::kMicrosecond);

void BM_AddCommandReplacing(benchmark::State& state) {
  turn::Turn t = largeTurn();
  int worker = 0;
  for (auto _ : state) {
    // The middle of the turn at first; the replaced line moves to the end, so the next worker's
    // line is the oldest one left in front.
    turn::AddCommand(t, 17, 1, wageLine((kLines / 2 + worker++) % kLines, 1200), 1767225600);
  }
}
BENCHMARK(BM_AddCommandReplacing)->Unit(benchmark::kMicrosecond);

void BM_RecordStep(benchmark::State& state) {
  turn::Turn t = largeTurn();
  turn::StandingCommands standing;
  turn::TurnHistory history;
  int worker = 0;
  size_t kept = 0;
  for (auto _ : state) {
    const std::vector<turn::Command> before = t.commands;
    turn::AddCommand(t, 17, 1, wageLine((kLines / 2 + worker++) % kLines, 1200), 1767225600);
    turn::TurnStep step;
    step.turn = turn::diffCommands(before, t.commands);
    step.standing = turn::diffCommands(standing.commands, standing.commands);
    kept = step.turn.removed.size() + step.turn.inserted.size();
    history.record(std::move(step));
  }
  state.counters["kept lines"] = static_cast<double>(kept);
}
BENCHMARK(BM_RecordStep)->Unit(benchmark::kMicrosecond);

void BM_UndoRedo(benchmark::State& state) {
  turn::Turn t = largeTurn();
  turn::StandingCommands standing;
  turn::TurnHistory history;
  const std::vector<turn::Command> before = t.commands;
  turn::AddCommand(t, 17, 1, wageLine(kLines / 2, 1200), 1767225600);
  turn::TurnStep step;
  step.turn = turn::diffCommands(before, t.commands);
  history.record(std::move(step));
  for (auto _ : state) {
    history.undo(t, standing);
    history.redo(t, standing);
  }
  benchmark::DoNotOptimize(t.commands.data());
}
BENCHMARK(BM_UndoRedo)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
