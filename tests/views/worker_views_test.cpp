/*
 * Tests the worker views against a small built world: a company's workers with their machines and
 * contracts, the market of unemployed workers, one worker's details and a company's job offers.
 * WorkerWorld builds the state afresh for each test, and each test builds a StateIndex and a
 * ViewContext over it. Where pending commands matter, the test sets a Turn on the context, and the
 * views then show what that turn will change next to the current state.
 */
#include "views/worker_views.hpp"

#include <gtest/gtest.h>

#include "devkit/state_writer.hpp"
#include "view_test_support.hpp"
#include "turn/command.hpp"

using namespace ovrel;
using views::testing::cellsOf;

namespace {

// Company 7 employs Jonas (on saw 1) and Mara (idle, contract of 4 rounds); Otto is unemployed and
// trained in two skills; company 8 made a job offer to Otto.
struct WorkerWorld {
  // The worker numbers the builder gave out, kept so the tests can build commands and check row
  // ids.
  state::GameState s;
  int32_t jonas = 0, mara = 0, otto = 0;
  WorkerWorld() {
    devkit::WorldBuilder b(3, "Anna");
    b.addPlayer("Anna", 4);
    b.addCompany("Holzwerk", 7, {4, 0});
    b.addCompany("Sägerei", 8, {4, 0});
    b.addMachine(1, {7, 1}, 0);
    b.addMachine(2, {7, 1}, 1);
    // Each employed worker gets activity 1 only when placed on a machine, plus an employment
    // record that ties its number to employer 7 of kind 1.
    auto employ = [&](const char* name, int32_t wage, int32_t machine, int32_t contract) {
      auto& w = b.addWorker(name, wage);
      w.activity() = machine != 0 ? 1 : 0;
      w.machineId() = machine;
      w.contractRounds() = contract;
      auto& e = b.world().employments.emplace_back();
      e.employerId() = 7;
      e.employerKind() = 1;
      e.workerNumber() = b.lastWorkerNumber();
      return b.lastWorkerNumber();
    };
    jonas = employ("Jonas", 1800, 1, 0);
    mara = employ("Mara", 1750, 0, 4);
    auto& o = b.addWorker("Otto", 1500);
    // Bits 1 and 3 are set, which the views show as the two skills "Werbung" and
    // "Maschinist-Säge".
    o.trainedSkills() = (1 << 1) | (1 << 3);
    // These 6 rounds reappear in the job market as the "/6" of a pending offer.
    o.contractRounds() = 6;
    otto = b.lastWorkerNumber();
    auto& offer = b.world().jobOffers.emplace_back();
    offer.employerId() = 8;
    offer.employerKind() = 1;
    offer.workerNumber() = otto;
    offer.wage() = 1550;
    // Duration 0 is shown by jobOffers as "unbefristet".
    offer.duration() = 0;
    s = b.take();
  }
};


}  // namespace

TEST(WorkerViews, WorkerListShowsMachinesContractsAndPendingAssignments) {
  WorkerWorld w;
  turn::StateIndex index(w.s);
  views::ViewContext ctx(index);
  using Cells = std::vector<std::vector<std::string>>;
  // Jonas is on machine 1, of kind 0, shown as "Säge - 1", and his contract of 0 rounds reads
  // "unbefristet"; wages are grouped with an apostrophe, so 1800 reads "1'800".
  EXPECT_EQ(cellsOf(views::workerList(ctx, 7)),
            (Cells{{"Jonas", "1'800", "Säge - 1", "unbefristet"}, {"Mara", "1'750", "---", "noch 4 Runden"}}));
  EXPECT_EQ(views::workerList(ctx, 7).rows[1].id, w.mara);
  // Company 8 employs no one, even though it has an open offer.
  EXPECT_TRUE(views::workerList(ctx, 8).rows.empty());

  turn::Turn t;
  // Machine -1 frees Jonas next round, and machine 2, of kind 1, appears for Mara as the new
  // assignment "Meiler - 2".
  turn::AddCommand(t, 7, 1, "Pr;A;" + std::to_string(w.jonas) + ";-1", 0);
  turn::AddCommand(t, 7, 1, "Pr;A;" + std::to_string(w.mara) + ";2", 0);
  ctx.turn = &t;
  const auto rows = views::workerList(ctx, 7).rows;
  EXPECT_EQ(rows[0].cells[2], "nächste Runde freigestellt");
  EXPECT_EQ(rows[1].cells[2], "neu: Meiler - 2");
}

TEST(WorkerViews, JobMarketListsTheUnemployedWithPendingOffers) {
  WorkerWorld w;
  turn::StateIndex index(w.s);
  views::ViewContext ctx(index);
  auto market = views::jobMarket(ctx);
  ASSERT_EQ(market.rows.size(), 1u);
  EXPECT_EQ(market.rows[0].cells, (std::vector<std::string>{"Otto", "1'500", "Werbung, Maschinist-Säge", ""}));
  EXPECT_EQ(market.rows[0].id, w.otto);

  turn::Turn t;
  turn::AddCommand(t, 7, 1, "Ar;AE;" + std::to_string(w.otto) + ";7;2000", 0);
  ctx.turn = &t;
  // The pending offer shows the company's name, the offered wage 2000 and Otto's 6 contract
  // rounds.
  EXPECT_EQ(views::jobMarket(ctx).rows[0].cells[3], "Holzwerk: 2'000/6");
  // The index is not rebuilt here, and the view still shows the changed contract: 0 rounds read
  // "unbefristet".
  w.s.workers[static_cast<size_t>(w.otto)].contractRounds() = 0;
  EXPECT_EQ(views::jobMarket(ctx).rows[0].cells[3], "Holzwerk: 2'000/unbefristet");
}

TEST(WorkerViews, WorkerInfoAndJobOffers) {
  WorkerWorld w;
  turn::StateIndex index(w.s);
  views::ViewContext ctx(index);
  using Cells = std::vector<std::vector<std::string>>;
  EXPECT_EQ(cellsOf(views::workerInfo(ctx, w.otto)),
            (Cells{{"Ausbildung", "Werbung"},
                   {"", "Maschinist-Säge"},
                   {"Weiterbildung", "keine"},
                   {"Dauer", ""},
                   {"Tätigkeit", "---"},
                   {"Lohn", "1'500"},
                   {"Vertrag", "noch 6 Runden"},
                   {"Kündigungsfrist", "0 Runden"},
                   {"Kündigung", "ungekündigt"}}));
  // Number 0 is the empty slot at the front of the workers, and 99 is beyond the list; both give
  // an empty view.
  EXPECT_TRUE(views::workerInfo(ctx, 0).rows.empty());
  EXPECT_TRUE(views::workerInfo(ctx, 99).rows.empty());
  // The offer shows the wage company 8 offered, 1550, not Otto's current 1500.
  EXPECT_EQ(cellsOf(views::jobOffers(ctx, 8)), (Cells{{"Otto", "1'550", "unbefristet"}}));
  EXPECT_TRUE(views::jobOffers(ctx, 7).rows.empty());
}
