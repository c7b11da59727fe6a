// Opening the game window's model on a world of over 100 MB against loading that world alone: the
// model loads the state, adds the round to the statistics, loads the turn and the standing
// commands, and then every list of the ten tabs and the two tool windows is filled, with the first
// company the player acts for selected. Prints the ratio open ÷ load (at most 2), measured two
// ways, each as the median over pairs timed one right after the other:
// - the first opening in a fresh process against loading in a fresh process: what a player waits
//   for, since the client's heap has never held a world before it opens one (and the C library
//   returns the memory of a closed one to the kernel). Both steps pay for fresh memory pages.
// - repeated in one process on a heap that keeps what was freed: the computing alone.
// And what a player waits for in the client: from the double click to the window's first painted
// tab (offscreen Qt, fresh processes), less the load, against the load (at most 1, aim 0.5); the
// window builds only the lists of the tab it shows, and, as the client opens it, only the shown
// tab's controls before that paint. The fresh processes set the heap up as the client's main does.
//
// Every list is built, and the first 50 rows of each made, as a window draws them (the long lists
// make their rows when drawn). Measured on the two-core machine, busy (2026-12-14): the load 47-60
// ms in a fresh process, 24-25 ms repeated; first opening 1.32-1.42, repeated 1.49-1.61 (1.84-2.03
// and 2.24-2.28 while every row of the long lists was made at once); first painted tab 0.61-0.68,
// and in the fastest phases (loads of 32-42 ms) 0.68-0.84 with the tool windows made after the
// first paint (0.94-0.99 before).
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.hpp"
#include "devkit/state_writer.hpp"
#include "net/statistics.hpp"
#include "platform/clock.hpp"
#include "platform/files.hpp"
#include "platform/memory.hpp"
#include "platform/ui.hpp"
#include "shell/game_window_model.hpp"
#include "shell/session.hpp"
#include "state/state_loader.hpp"

#ifdef OVREL_BENCH_GUI
#include <QApplication>
#include <QEvent>
#include <QTabWidget>

#include "gui/game_window.hpp"

namespace {
// Notes the first paint of the widget it watches.
class PaintWatch : public QObject {
 public:
  bool painted = false;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted = true;
    return QObject::eventFilter(watched, event);
  }
};
}  // namespace
#endif

namespace {

using namespace ovrel;

constexpr std::string_view kGame = "Bench";
// The rows a list shows at once in a large window.
constexpr size_t kRowsOnAScreen = 50;

std::filesystem::path gRoot;
std::filesystem::path gBase;
std::string gPlayer;
int32_t gRound = 0;

std::filesystem::path statisticsFile() { return gBase / "Spiele" / std::string(kGame) / "Stat.ovrStt"; }

bool loadAlone(state::GameState& s) {
  platform::SilentUi ui;
  return state::loadState(gBase, kGame, gRound, gPlayer, s, ui) && s.round == gRound;
}

// Opens the model and fills every list; the rows filled, 0 when the model did not open. Every
// opening is the round's first: the statistics gain the round each time.
size_t openAndFill(shell::Session& session, std::unique_ptr<shell::GameWindowModel>& model) {
  model = shell::GameWindowModel::open(session, gRound, gPlayer);
  if (!model) return 0;
  const auto& acting = model->list(shell::GameList::ActingParticipants);
  if (!acting.rows.empty()) model->selectRows(shell::GameList::ActingParticipants, {0});
  std::vector<shell::GameList> every;
  for (size_t l = 0; l < shell::kGameListCount; ++l) every.push_back(static_cast<shell::GameList>(l));
  model->buildLists(every);
  // Each list as a window draws it first: the rows of a screen. Long lists make only those.
  size_t rows = 0;
  views::Row scratch;
  for (const auto l : every) {
    const views::Rows& list = model->list(l).rows;
    rows += list.size();
    for (size_t r = 0; r < std::min<size_t>(list.size(), kRowsOnAScreen); ++r) rows += list.row(r, scratch).cells.size();
  }
  // Opening is done when the round is in the statistics too (that runs beside the lists).
  return rows + model->statistics().players.size();
}

void prepareOpening(shell::Session& session) {
  std::error_code ec;
  std::filesystem::remove(statisticsFile(), ec);
  session.gameState = state::GameState{};
}

struct BenchSession {
  platform::SilentUi ui;
  platform::FixedClock clock{platform::makeDate(2026, 3, 1, 12, 0, 0)};
  shell::Session session{gRoot, ui, clock};
  BenchSession() {
    session.beginPlayer(shell::PlayerChoice{"Bench", gBase, {"Bench", "Bench", gPlayer, ""}});
    session.currentGame.name = std::string(kGame);
  }
};

// Loading the state alone, then opening the game window, in turn in every iteration.
PairedTimes gRepeated;

void BM_LoadThenOpen(benchmark::State& bs) {
  BenchSession bench;
  size_t rows = 0;
  for (auto _ : bs) {
    auto* alone = new state::GameState;
    bool loaded = false;
    gRepeated.time(0, [&] { loaded = loadAlone(*alone); });
    bs.PauseTiming();
    delete alone;
    prepareOpening(bench.session);
    bs.ResumeTiming();
    if (!loaded) {
      bs.SkipWithError("not loaded");
      break;
    }

    std::unique_ptr<shell::GameWindowModel> model;
    gRepeated.time(1, [&] { rows = openAndFill(bench.session, model); });
    if (!model) {
      bs.SkipWithError("not opened");
      break;
    }
    benchmark::DoNotOptimize(rows);
    bs.PauseTiming();
    model.reset();
    bs.ResumeTiming();
  }
  bs.counters["rows"] = static_cast<double>(rows);
}

// The part of opening that adds the round to the statistics, alone: where the time of opening goes.
void BM_AddRoundStatistics(benchmark::State& bs) {
  state::GameState s;
  if (!loadAlone(s)) bs.SkipWithError("not loaded");
  for (auto _ : bs) {
    views::Statistics lists;
    net::AddRoundStatistics(gBase, kGame, gRound, gPlayer, s, lists);
    benchmark::DoNotOptimize(lists);
  }
}

// The lists are built side by side on the machine's cores: the limit is on the wall time a player
// waits for; the processor time of all threads is printed beside it.
BENCHMARK(BM_LoadThenOpen)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(5.0)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK(BM_AddRoundStatistics)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Repetitions(5)->MeasureProcessCPUTime()->UseRealTime();

#ifdef OVREL_BENCH_GUI
// What a player waits for between the double click on the game and the window's first tab on the
// screen: the model opens (loading the state), the window is built and shown, and the time is
// taken when the tab's page has painted (offscreen). The application object exists before, as it
// does in the running client.
bool openAndPaint(shell::Session& session) {
  std::unique_ptr<shell::GameWindowModel> model = shell::GameWindowModel::open(session, gRound, gPlayer);
  if (!model) return false;
  gui::GameWindow window(*model, OVREL_DATA_DIR, nullptr, gui::GameWindow::Building::ShownTabFirst);
  QWidget* page = window.tabs()->currentWidget();
  PaintWatch watch;
  page->installEventFilter(&watch);
  window.show();
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!watch.painted && std::chrono::steady_clock::now() < until) {
    QApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  page->removeEventFilter(&watch);
  return watch.painted;
}
#endif

// In a fresh process (--load-once / --open-once / --paint-once ROOT PLAYER ROUND): one step, timed;
// prints its wall and processor time in milliseconds.
int stepOnce(std::string_view step, const char* root, const char* player, const char* round) {
  platform::prepareHeapForLargeWorlds();  // as the client's main does
  gRoot = root;
  gBase = gRoot / "Bench";
  gPlayer = player;
  gRound = std::atoi(round);
  PairedTimes times;
  bool done = false;
  if (step == "--load-once") {
    state::GameState s;
    times.time(0, [&] { done = loadAlone(s); });
  } else if (step == "--paint-once") {
#ifdef OVREL_BENCH_GUI
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "bench_game_window";
    static char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    BenchSession bench;
    prepareOpening(bench.session);
    times.time(0, [&] { done = openAndPaint(bench.session); });
#endif
  } else {
    BenchSession bench;
    prepareOpening(bench.session);
    std::unique_ptr<shell::GameWindowModel> model;
    times.time(0, [&] { done = openAndFill(bench.session, model) > 0; });
  }
  if (!done) return 1;
  std::printf("%.3f %.3f\n", times.medianWall(0), times.medianProcessor(0));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  startSecondThread();
  if (argc == 5 && (std::string_view(argv[1]) == "--load-once" || std::string_view(argv[1]) == "--open-once" ||
                    std::string_view(argv[1]) == "--paint-once"))
    return stepOnce(argv[1], argv[2], argv[3], argv[4]);
  // Both steps of a pair are timed on a heap that keeps what was freed: otherwise the C library
  // hands the memory of one step back to the kernel and the next step pays for fresh pages, the
  // more so the more the step before it freed, and the order of the pair decides the ratio.
  ::mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
  ::mallopt(M_MMAP_THRESHOLD, 32 << 20);
  benchmark::Initialize(&argc, argv);
  gRoot = std::filesystem::temp_directory_path() / ("ovrel-bench-game-window-" + std::to_string(::getpid()));
  gBase = gRoot / "Bench";
  size_t fileSize = 0;
  {
    state::GameState world = devkit::largeWorld(devkit::LargeWorldParams{});
    gPlayer = world.playerName;
    gRound = world.round;
    const std::string bytes = devkit::writeState(world);  // the player variant, as the client gets it
    fileSize = bytes.size();
    const auto game = gBase / "Spiele" / std::string(kGame);
    std::error_code ec;
    for (const char* sub : {"Spielstand", "Zug", "Logos"})
      std::filesystem::create_directories(game / sub, ec);
    if (!platform::safeSave(game / "Spielstand" / state::stateFileName(gRound), bytes)) {
      std::fprintf(stderr, "cannot write the state file below %s\n", gBase.c_str());
      return 1;
    }
  }
  std::printf("state file: %.1f MB\n", static_cast<double>(fileSize) / 1e6);

  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  // Fresh processes, loading and opening in turn.
  PairedTimes first;
  const std::string where = " '" + gRoot.string() + "' '" + gPlayer + "' " + std::to_string(gRound);
  PairedTimes painted;  // load, then double click to the first painted tab
  for (int k = 0; k < 7; ++k) {
    const auto load = freshRun("--load-once" + where, 2);
    const auto open = freshRun("--open-once" + where, 2);
    if (load.empty() || open.empty()) break;
    first.add(0, {load[0], load[1]});
    first.add(1, {open[0], open[1]});
#ifdef OVREL_BENCH_GUI
    const auto loadAgain = freshRun("--load-once" + where, 2);
    const auto paint = freshRun("--paint-once" + where, 2);
    if (loadAgain.empty() || paint.empty()) continue;
    painted.add(0, {loadAgain[0], loadAgain[1]});
    // What the window adds to the load: the second number of the pair.
    painted.add(1, {paint[0] - loadAgain[0], paint[1] - loadAgain[1]});
#endif
  }
  std::error_code ec;
  std::filesystem::remove_all(gRoot, ec);

  if (first.pairs() > 0) {
    std::printf(
        "first opening in a fresh process: load state %.1f ms, open game window %.1f ms; "
        "open / load %.2f (limit 2), median of %zu pairs; processor time of all threads: %.2f\n",
        first.medianWall(0), first.medianWall(1), first.medianRatio(), first.pairs(),
        first.medianRatio(true));
  }
  if (painted.pairs() > 0) {
    std::printf(
        "double click to the first painted tab, fresh processes (offscreen): load state %.1f ms, then "
        "the window until its first tab is painted %.1f ms more; that / load %.2f (limit 1, aim 0.5), "
        "median of %zu pairs\n",
        painted.medianWall(0), painted.medianWall(1), painted.medianRatio(), painted.pairs());
  }
  const double load = gRepeated.medianWall(0);
  if (gRepeated.pairs() > 0 && load > 0) {
    std::printf(
        "repeated in one process: load state %.1f ms, open game window %.1f ms; open / load %.2f "
        "(limit 2), median of %zu pairs; processor time of all threads: %.2f\n",
        load, gRepeated.medianWall(1), gRepeated.medianRatio(), gRepeated.pairs(),
        gRepeated.medianRatio(true));
    std::printf("  of which adding the round to the statistics / load state: %.2f\n",
                reporter.times["BM_AddRoundStatistics"] / load);
  }
  return 0;
}
