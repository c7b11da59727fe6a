// Sorting and searching the largest list of the game window over the large world (10^5 workers,
// machines, forests and list elements, 10^4 companies; over 100 MB as a state file): what a player
// waits for after a click on a column's heading or a key typed into the search field. Every column
// is sorted both ways, and the list is searched for a text many rows hold, one few rows hold and
// one none holds, alone and with a sort. It prints the slowest of each kind against the limit of
// 100 ms a click may take.
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "bench_support.hpp"
#include "bench_world.hpp"
#include "devkit/state_writer.hpp"
#include "turn/state_index.hpp"
#include "views/catalogue.hpp"
#include "views/sorting.hpp"

namespace {

using namespace ovrel;

constexpr double kLimitMs = 100;

struct Largest {
  std::string name;
  views::View view;
};
Largest gList;

// Search texts: the start of the first row's first cell (many rows share it), the whole of a cell
// in the middle of the list (few rows hold it), and a text no row holds.
std::vector<std::string> searches() {
  const auto& rows = gList.view.rows;
  const std::string_view first = rows.front().cells[0];
  const std::string_view middle = rows[rows.size() / 2].cells[0];
  return {std::string(first.substr(0, 3)), std::string(middle), "kein Treffer"};
}

// Arranges the largest list as a click or a key would: its order for the sort and the search.
void arrange(benchmark::State& bs, views::ListSort sort, const std::string& search) {
  for (auto _ : bs) {
    auto order = views::arrangeRows(gList.view.rows, sort, search);
    benchmark::DoNotOptimize(order.data());
  }
}

}  // namespace

int main(int argc, char** argv) {
  startSecondThread();
  benchmark::Initialize(&argc, argv);
  const state::GameState world = devkit::largeWorld(devkit::LargeWorldParams{});
  std::printf("state file: %.1f MB\n", static_cast<double>(devkit::writeState(world).size()) / 1e6);
  {
    turn::StateIndex index(world);
    const auto ctx = contextFor(index, world);
    for (const auto& entry : views::viewCatalogue()) {
      views::ViewRequest request;
      request.company = ctx.selectedCompany;
      std::string error;
      views::View v = entry.build(ctx, request, error);
      if (v.rows.size() > gList.view.rows.size()) gList = {std::string(entry.name), std::move(v)};
    }
  }
  if (gList.view.rows.empty()) {
    std::fprintf(stderr, "no list has rows\n");
    return 1;
  }
  const size_t columns = gList.view.rows.front().cells.size();
  std::printf("largest list: %s, %zu rows, %zu columns\n", gList.name.c_str(), gList.view.rows.size(),
              columns);
  const auto texts = searches();
  for (size_t i = 0; i < texts.size(); ++i) {
    std::printf("  search %zu \"%s\": %zu rows\n", i, texts[i].c_str(),
                views::arrangeRows(gList.view.rows, {}, texts[i]).size());
  }

  // Each benchmark has a name of its own: the reporter keeps one time per name.
  const auto add = [](const std::string& name, views::ListSort sort, const std::string& search) {
    benchmark::RegisterBenchmark(name.c_str(), arrange, sort, search)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(3);
  };
  for (size_t c = 0; c < columns; ++c) {
    for (bool descending : {false, true}) {
      add("BM_Sort/" + std::to_string(c) + (descending ? "/ab" : "/auf"),
          {static_cast<int32_t>(c), descending}, "");
    }
  }
  for (size_t i = 0; i < texts.size(); ++i) {
    add("BM_Search/" + std::to_string(i), {}, texts[i]);
    add("BM_SearchSorted/" + std::to_string(i), {0, false}, texts[i]);
  }
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  // The slowest of each kind (names are "kind/arguments").
  std::map<std::string, std::pair<double, std::string>> slowest;
  for (const auto& [name, ms] : reporter.times) {  // in the benchmarks' unit, milliseconds
    const std::string kind = name.substr(0, name.find('/'));
    if (ms > slowest[kind].first) slowest[kind] = {ms, name};
  }
  for (const auto& [kind, worst] : slowest) {
    std::printf("%-16s slowest %-22s %7.1f ms (limit %.0f ms)\n", kind.c_str(), worst.second.c_str(),
                worst.first, kLimitMs);
  }
  return 0;
}
