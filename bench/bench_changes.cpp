// Comparing two rounds' states of a world of over 100 MB ("Veränderungen") against loading one of
// them. The first player of the generated world is given companies, a bank and their machines,
// forests, rights, loans, accounts, workers and trades; the second round moves every company's
// money, every price, a share of the machines and workers, and replaces every notice, as a real
// round would. Prints the ratio compare ÷ load (limit 0.5) as the median over pairs timed one right
// after the other (fresh indexes for both worlds each time, as for a round just opened), and the
// memory the comparison holds at its peak relative to the file size.
// Measured on the 2-core machine, quiet (2026-12-14): compare 6.1-7.6 ms against loading 17-27 ms,
// 0.23-0.36 (processor time 11-13 ms, the comparison on both cores); with a build beside it 10-11
// ms, 0.31-0.44. Before the owner columns: 11-15 ms, 0.44-0.59. Memory 0.1 of the file size. Each of the two walks over a world's long lists read about 57 MB (5 ms);
// with the loader's owner columns it reads 3.6 MB of owner codes and the actors' records (about
// 1 ms of processor time). The 10^5 new notices cost hashing 0.8-1.1 ms a side, matching about
// 1 ms and their rows 1.5-2.5 ms.
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench_support.hpp"
#include "devkit/state_writer.hpp"
#include "platform/files.hpp"
#include "platform/ui.hpp"
#include "state/state_loader.hpp"
#include "views/changes_view.hpp"

namespace {

using namespace ovrel;

state::StateReadOptions loadOptions() {
  state::StateReadOptions o;
  o.variant = state::StateVariant::Player;
  o.expectedPlayer = "Spieler 1";
  return o;
}

// What the first player acts for and has: every 100th company and the first bank, and about 1 %
// of each long list.
state::GameState firstRound() {
  state::GameState s = devkit::largeWorld(devkit::LargeWorldParams{});
  const state::OwnerRef me{1, 0};
  std::vector<state::OwnerRef> actors = {me, {1, 2}};
  for (size_t k = 0; k < s.companies.size(); k += 100) {
    s.companies[k].controllerId() = 1;
    s.companies[k].controllerKind() = 0;
    actors.push_back({s.companies[k].id(), 1});
  }
  s.banks.front().controllerId() = 1;
  s.banks.front().controllerKind() = 0;
  auto owner = [&](size_t k) { return actors[k / 100 % actors.size()]; };
  auto give = [&](auto& list, auto set) {
    for (size_t k = 0; k < list.size(); k += 100) set(list[k], owner(k));
  };
  give(s.machines, [](auto& m, state::OwnerRef o) { m.ownerId() = o.id, m.ownerKind() = o.kind; });
  give(s.computers, [](auto& c, state::OwnerRef o) { c.ownerId() = o.id, c.ownerKind() = o.kind; });
  give(s.forests, [](auto& f, state::OwnerRef o) { f.ownerId() = o.id, f.ownerKind() = o.kind; });
  give(s.loggingRights, [](auto& r, state::OwnerRef o) { r.holderId() = o.id, r.holderKind() = o.kind; });
  give(s.loans, [](auto& l, state::OwnerRef o) { l.borrowerId() = o.id, l.borrowerKind() = o.kind; });
  give(s.savingsAccounts, [](auto& a, state::OwnerRef o) { a.ownerId() = o.id, a.ownerKind() = o.kind; });
  give(s.employments, [](auto& e, state::OwnerRef o) { e.employerId() = o.id, e.employerKind() = o.kind; });
  give(s.trades, [](auto& t, state::OwnerRef o) { t.partyAId() = o.id, t.partyAKind() = o.kind, t.itemKind() = 1; });
  return s;
}

state::GameState nextRound(state::GameState s) {
  ++s.round;
  for (auto& c : s.companies) c.cash() += c.id() % 1000 - 500;
  for (auto& p : s.players) p.cash() += 17;
  for (auto& st : s.stocks) st.price() += st.id() % 3 - 1;
  for (size_t k = 0; k < s.machines.size(); k += 50) s.machines[k].id() += 1000000;
  for (size_t k = 0; k < s.employments.size(); k += 50) s.employments[k].workerNumber() += 1;
  for (auto& w : s.workers) w.wage() += 10;
  for (auto& n : s.notices) n.text += " (neu)";
  s.laws.setting(24) += 100;
  return s;
}

bool writeFile(const std::filesystem::path& file, const state::GameState& s, size_t& size) {
  const std::string bytes = devkit::writeState(s);
  size = bytes.size();
  return platform::safeSave(file, bytes);
}

}  // namespace

int main(int argc, char** argv) {
  startSecondThread();
  benchmark::Initialize(&argc, argv);
  const auto dir = std::filesystem::temp_directory_path();
  const auto oldFile = dir / ("ovrel-bench-changes-old-" + std::to_string(::getpid()) + ".ovrgam");
  const auto newFile = dir / ("ovrel-bench-changes-new-" + std::to_string(::getpid()) + ".ovrgam");
  size_t fileSize = 0;
  {
    state::GameState first = firstRound();
    first.playerName = "Spieler 1";
    size_t oldSize = 0;
    if (!writeFile(oldFile, first, oldSize) || !writeFile(newFile, nextRound(std::move(first)), fileSize)) {
      std::fprintf(stderr, "cannot write the state files\n");
      return 1;
    }
  }
  platform::SilentUi ui;
  state::GameState before;
  state::GameState after;
  if (!state::loadStateFile(oldFile, loadOptions(), before, ui) || !state::loadStateFile(newFile, loadOptions(), after, ui)) {
    std::fprintf(stderr, "cannot load the state files\n");
    return 1;
  }
  std::printf("state file: %.1f MB\n", static_cast<double>(fileSize) / 1e6);

  size_t rows = 0;
  double memoryRatio = 0;
  {
    const MemoryCount count;
    const auto v = views::changesView(before, after, "Spieler 1");
    rows = v.rows.size();
    memoryRatio = static_cast<double>(count.peak()) / static_cast<double>(fileSize);
  }
  std::printf("changes: %zu rows\n", rows);

  PairedTimes times;
  for (int k = 0; k < 15; ++k) {
    auto* s = new state::GameState;
    times.time(0, [&] {
      if (!state::loadStateFile(newFile, loadOptions(), *s, ui)) std::fprintf(stderr, "not loaded\n");
      benchmark::DoNotOptimize(s);
    });
    delete s;
    // As the loaded world is freed outside its timing, so is the comparison's list.
    views::View v;
    times.time(1, [&] {
      v = views::changesView(before, after, "Spieler 1");
      benchmark::DoNotOptimize(v.rows.all().data());
    });
  }
  std::error_code ec;
  std::filesystem::remove(oldFile, ec);
  std::filesystem::remove(newFile, ec);
  std::printf("load %.1f ms, compare %.1f ms (medians; processor time %.1f / %.1f ms)\n", times.medianWall(0),
              times.medianWall(1), times.medianProcessor(0), times.medianProcessor(1));
  std::printf("compare / load: %.2f (limit 0.5); processor time: %.2f\n", times.medianRatio(),
              times.medianRatio(true));
  std::printf("peak memory of the comparison / file size: %.3f\n", memoryRatio);
  return 0;
}
