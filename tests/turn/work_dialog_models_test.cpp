// The worker assignment, training, machine set-up and logging set-up dialogs: their lists and
// texts, what they refuse, the lines "OK" adds and the machine records they plan.
#include <gtest/gtest.h>

#include <functional>

#include "state/formatting.hpp"
#include "turn/logging_set_up_dialog_model.hpp"
#include "turn/machine_set_up_dialog_model.hpp"
#include "turn/training_dialog_model.hpp"
#include "turn/worker_assignment_dialog_model.hpp"
#include "work_world.hpp"

namespace ovrel::turn {
namespace {

using namespace testing;

constexpr platform::DateValue kNow = 1772366400;

// world is declared before index because members are built in declaration order, and index is
// built from world. Each test gets a fresh world and an empty turn.
struct WorkDialogTest : ::testing::Test {
  state::GameState world = workWorld();
  StateIndex index{world};
  Turn turn;

  // Dereferences the lookup directly; the tests pass only kSaw, which workWorld adds.
  const state::Machine& machine(int32_t id) const { return *index.machine(id); }
};

// Strips rows down to their cells so that whole tables can be compared with one EXPECT_EQ.
std::vector<std::vector<std::string>> cellsOf(const std::vector<DialogRow>& rows) {
  std::vector<std::vector<std::string>> out;
  for (const auto& r : rows) out.push_back(r.cells);
  return out;
}

// Karla Hasel has no employment with Holz AG, so only four workers are listed. Rosa has no machine
// and shows "---".
TEST_F(WorkDialogTest, AssignmentListsTheWorkersAndEveryWorkerPlace) {
  WorkerAssignmentDialogModel m(index, kHolz);
  using Cells = std::vector<std::vector<std::string>>;
  EXPECT_EQ(cellsOf(m.workers()), (Cells{{"Lotte Esche", "Maschinist-Säge", "Säge - 71"},
                                         {"Max Ulme", "keine", "Säge - 71"},
                                         {"Jan Pappel", "Maschinist-Meiler, Computer", "Meiler - 72"},
                                         {"Rosa Weißdorn", "keine", "---"}}));
  m.setOnlyWithoutWork(true);
  EXPECT_EQ(cellsOf(m.workers()), (Cells{{"Rosa Weißdorn", "keine", "---"}}));
  m.setOnlyWithoutWork(false);
  EXPECT_EQ(m.workers().size(), 4u);

  // The saw's crew needs three places, the kiln's (automation 100) two.
  EXPECT_EQ(cellsOf(m.machines()), (Cells{{"Säge - 71", "in Wald fällen -> Rohholz"},
                                          {"    Lotte Esche", ""},
                                          {"    Max Ulme", ""},
                                          {"    -- fehlt --", ""},
                                          {"Meiler - 72", "Brennholz -> Holzkohle"},
                                          {"    Jan Pappel", ""},
                                          {"    -- fehlt --", ""}}));
  // Row numbers count the machine headers too: row 0 is the saw, row 3 its empty place, row 4 the
  // kiln and row 5 Jan's place.
  EXPECT_FALSE(m.isPlace(0));
  EXPECT_TRUE(m.isPlace(3));

  // workers are row numbers in workers() and machineRow a row in machines(). Row 9 is past the
  // four worker rows.
  struct Case {
    std::vector<size_t> workers;
    std::optional<size_t> machineRow;
    bool assign, release;
  } cases[] = {
      {{}, 0, false, false},  // no worker
      {{3}, std::nullopt, false, false},
      {{3}, 0, true, false},    // a machine row
      {{3}, 3, true, false},    // an empty place names its machine, but releases no one
      {{0, 1}, 5, true, true},  // a place with a worker
      {{9}, 0, false, false},   // a row that is not there
  };
  for (const Case& c : cases) {
    // value_or(99) only labels the failure output.
    EXPECT_EQ(m.canAssign(c.workers, c.machineRow), c.assign) << c.machineRow.value_or(99);
    EXPECT_EQ(m.canRelease(c.machineRow), c.release) << c.machineRow.value_or(99);
  }
}

// The case data show that a planned line holds the worker's number and the machine's id, not the
// row numbers picked in the dialog. A release uses -1 as the machine.
TEST_F(WorkDialogTest, AssignmentPlansLinesAndOkAddsThemInListOrder) {
  struct Case {
    const char* name;
    std::function<void(WorkerAssignmentDialogModel&)> act;
    std::vector<std::string> planned;
    std::vector<std::string> turnLines;
  } cases[] = {
      {"two workers to one machine",
       [](auto& m) {
         // Worker rows 0 and 3 are Lotte (number 1) and Rosa (number 4). Machine row 4 is the
         // kiln, 72.
         m.assign({0, 3}, 4);
       },
       {"Pr;A;1;72", "Pr;A;4;72"},
       {"Pr;A;1;72", "Pr;A;4;72"}},
      {"the same worker twice: the key rule keeps the later line",
       [](auto& m) {
         m.assign({3}, 0);
         // Row 6 is the kiln's empty place. Both lines stay planned, but the turn keeps only the
         // later one.
         m.assign({3}, 6);
       },
       {"Pr;A;4;71", "Pr;A;4;72"},
       {"Pr;A;4;72"}},
      {"a release", [](auto& m) { m.release(5); }, {"Pr;A;3;-1"}, {"Pr;A;3;-1"}},
      {"Löschen removes the chosen lines",
       [](auto& m) {
         m.assign({0, 1, 3}, 0);
         // Three lines are planned, for workers 1, 2 and 4. Removing pending rows 2 and 0 leaves
         // only worker 2's line.
         m.removePending({2, 0});
       },
       {"Pr;A;2;71"},
       {"Pr;A;2;71"}},
      {"the filtered list's rows",
       [](auto& m) {
         m.setOnlyWithoutWork(true);
         // With the filter on, worker row 0 is Rosa, so the line names worker 4 rather than Lotte.
         m.assign({0}, 4);
       },
       {"Pr;A;4;72"},
       {"Pr;A;4;72"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh turn and model per case, so planned lines do not carry over between cases.
    Turn t;
    WorkerAssignmentDialogModel m(index, kHolz);
    c.act(m);
    EXPECT_EQ(m.pendingLines(), c.planned);
    const auto pending = m.pending();
    for (size_t i = 0; i < pending.size(); ++i) {
      EXPECT_EQ(pending[i].cells[0], DescribeCommand(index, c.planned[i]));
      EXPECT_EQ(pending[i].cells[1], c.planned[i]);
    }
    // commit returns every planned line, even where the turn keeps fewer. In the same-worker case,
    // two lines are added but one remains.
    const auto added = m.commit(t, kNow);
    EXPECT_EQ(added.size(), c.planned.size());
    EXPECT_EQ(linesOf(t.commands), c.turnLines);
    for (const auto& cmd : t.commands) {
      // Each line carries the company as its actor, with actor kind 1.
      EXPECT_EQ(cmd.actorId, kHolz);
      EXPECT_EQ(cmd.actorKind, 1);
    }
    expectDescribed(world, t.commands);
    EXPECT_EQ(m.commitStatus(), "Arbeiter zugewiesen");
  }
  EXPECT_EQ(DescribeCommand(index, "Pr;A;1;72"), "Arbeiter Lotte Esche der Maschine 'Meiler - 72' zuweisen.");
}

TEST_F(WorkDialogTest, TrainingOffersEverySkillButThoseTheWorkerHas) {
  TrainingDialogModel m(index, kJan, kHolz);
  EXPECT_EQ(m.openStatus(), "Arbeiter ausbilden");
  // Row r offers skill r + 1. Jan holds bits 1 << 4 and 1 << 11, so rows 3 and 10 are the skills
  // he already has.
  ASSERT_EQ(m.skills().size(), 11u) << "skills 1..11; \"keine\" is no training";
  for (const auto& row : m.skills()) {
    EXPECT_EQ(row.cells[1], std::to_string(trainingRounds(row.id))) << row.cells[0];
    EXPECT_EQ(row.cells[2], state::MoneyText(trainingCost(row.id))) << row.cells[0];
  }
  EXPECT_EQ(m.skills()[0].cells, (std::vector<std::string>{"Werbung", "4", "6'000"}));
  // With nothing selected, the title ends after "für ".
  EXPECT_EQ(m.title(), "Jan Pappel ausbilden für ");
  EXPECT_FALSE(m.okEnabled());
  EXPECT_TRUE(m.commit(turn, kNow).empty()) << "nothing chosen";

  struct Case {
    size_t row;
    std::string title;
    bool ok;
  } cases[] = {
      {3, "Jan Pappel hat diese Ausbildung schon", false},   // Maschinist-Meiler
      {10, "Jan Pappel hat diese Ausbildung schon", false},  // Computer
      {2, "Jan Pappel ausbilden für Maschinist-Säge", true},
      {0, "Jan Pappel ausbilden für Werbung", true},
  };
  for (const Case& c : cases) {
    m.select(c.row);
    EXPECT_EQ(m.title(), c.title);
    EXPECT_EQ(m.okEnabled(), c.ok) << c.title;
    // A skill the worker already has adds nothing, even when commit is called.
    if (!c.ok) {
      EXPECT_TRUE(m.commit(turn, kNow).empty()) << c.title;
    }
  }
  m.select(2);
  const auto added = m.commit(turn, kNow);
  // Jan's worker number and the skill of row 2 are both 3 here.
  ASSERT_EQ(linesOf(added), (std::vector<std::string>{"Ar;U;3;3"}));
  EXPECT_EQ(added[0].actorId, kHolz);
  EXPECT_EQ(DescribeCommand(index, added[0].text),
            "Firma 'Holz AG': Arbeiter 'Jan Pappel' für Maschinist-Säge ausbilden. Kosten: 3'000. Dauer: 3.");
}

TEST_F(WorkDialogTest, SetUpShowsTheFiguresOfEachCombinationAndRefusesEqualGoods) {
  // Inputs come from the saw's rawGoods bits (felling, raw wood) and outputs from its
  // finishedGoods bits (raw wood, boards), in bit order.
  MachineSetUpDialogModel m(machine(kSaw));
  EXPECT_EQ(m.title(), "Maschine einstellen: Säge - 71");
  EXPECT_EQ(m.openStatus(), "Maschine 'Säge - 71' einstellen");
  EXPECT_EQ(cellsOf(m.inputs()), (std::vector<std::vector<std::string>>{{"in Wald fällen"}, {"Rohholz"}}));
  EXPECT_EQ(cellsOf(m.outputs()), (std::vector<std::vector<std::string>>{{"Rohholz"}, {"Bretter"}}));
  EXPECT_EQ(m.input(), 0u) << "the machine's own input";
  EXPECT_EQ(m.output(), 0u);
  // The saw's loggingSettings(1) of 2500, divided by 100, gives 25.
  EXPECT_EQ(m.quantity(), 25) << "a felling machine keeps its trees × 100";

  // Built from the saw's productionCost of 1400 and productionQuantity of 100. Its condition of 90
  // gives the 10% reduction.
  const std::string figures =
      "Produktionskosten: 1'400\nmaximale Produktionsmenge: 100\nReduktion durch Reparaturbedarf um: 10%"
      "\naktuelle Produktionsmenge: ";
  struct Case {
    std::optional<size_t> in, out;
    int64_t quantity;
    std::string details;
    bool refused;
  } cases[] = {
      {0, 0, 25, figures + "25\nbisherige Produktionszeit: 4 Runden", false},
      {0, 1, 500, figures + "90\nbisherige Produktionszeit: 4 Runden", false},  // at most 90 % of 100
      {1, 0, 25, "keine mögliche Kombination", true},                           // Rohholz to Rohholz
      {std::nullopt, 1, 25, "keine mögliche Kombination", false},
  };
  for (const Case& c : cases) {
    m.selectInput(c.in);
    m.selectOutput(c.out);
    m.setQuantity(c.quantity);
    EXPECT_EQ(m.details(), c.details) << c.in.value_or(9) << c.out.value_or(9);
    EXPECT_EQ(m.refusal().has_value(), c.refused);
  }
  m.selectInput(1);
  m.selectOutput(0);
  EXPECT_EQ(m.refusal(), (DialogMessage{"Problem", "Input und Output kann nicht gleich sein"}));
  EXPECT_TRUE(m.commit(turn, kNow).empty());
  EXPECT_TRUE(turn.commands.empty()) << "equal input and output add nothing";
  EXPECT_TRUE(m.plannedMachines().empty());

  // setQuantity clamps to the range 0 to 100'000. setMaximum takes the machine's
  // productionQuantity of 100.
  m.setQuantity(-5);
  EXPECT_EQ(m.quantity(), 0);
  m.setQuantity(200'000);
  EXPECT_EQ(m.quantity(), 100'000);
  m.setMaximum();
  EXPECT_EQ(m.quantity(), 100);
}

TEST_F(WorkDialogTest, SetUpAddsTheLineAndPlansTheRecord) {
  struct Case {
    size_t in, out;
    int64_t quantity;
    std::string line;
    // inputBits and outputBits are the goods bits the planned record must hold. planned is its
    // loggingSettings(1).
    int32_t inputBits, outputBits, planned;
  } cases[] = {
      {1, 1, 60, "Pr;ME;71;3;4", goodsBit(kRawWood), goodsBit(kBoardsGoods), 60},
      {0, 0, 30, "Pr;ME;71;1;3", goodsBit(kFelling), goodsBit(kRawWood), 3000},  // trees × 100
  };
  for (const Case& c : cases) {
    Turn t;
    MachineSetUpDialogModel m(machine(kSaw));
    m.selectInput(c.in);
    m.selectOutput(c.out);
    m.setQuantity(c.quantity);
    const auto added = m.commit(t, kNow);
    ASSERT_EQ(linesOf(added), (std::vector<std::string>{c.line}));
    EXPECT_EQ(added[0].actorId, kHolz);
    EXPECT_EQ(added[0].actorKind, 1);
    expectDescribed(world, added);
    const auto planned = m.plannedMachines();
    ASSERT_EQ(planned.size(), 1u);
    EXPECT_EQ(planned[0].id(), kSaw);
    EXPECT_EQ(planned[0].inputGoods(), c.inputBits) << c.line;
    EXPECT_EQ(planned[0].outputGoods(), c.outputBits) << c.line;
    EXPECT_EQ(planned[0].loggingSettings(1), c.planned) << c.line;
    // The entered quantity does not overwrite the machine's maximum.
    EXPECT_EQ(planned[0].productionQuantity(), 100) << "the maximum stays";
  }
  EXPECT_EQ(DescribeCommand(index, "Pr;ME;71;3;4"),
            "Firma 'Holz AG' ': Maschine 'Säge - 71' einstellen: Input: Rohholz  /  Output: Bretter");
}

// The forest list as the forest views fill it: forest 2 is public, forest 3 Holz AG's.
LoggingForestRows fakeForests(int filter, int32_t chosen) {
  // filter 1 hides the Holz AG forest, and filter 2 hides the public one. reselect points at the
  // row whose id equals chosen, so the model can pick it again.
  LoggingForestRows out;
  out.columns = {"Einheit", "Besitzer", "Zustand", "Rechte"};
  if (filter != 2) out.rows.push_back({{"2", "Öffentlich", "", "0"}, 2, ""});
  if (filter != 1) out.rows.push_back({{"3", "Firma 'Holz AG' ", "", "0"}, 3, ""});
  for (size_t r = 0; r < out.rows.size(); ++r) {
    if (out.rows[r].id == chosen) out.reselect = r;
  }
  return out;
}

TEST_F(WorkDialogTest, LoggingChoosesTheEarlierForestAgainAndRefusesWithoutForestOrAgeClass) {
  // The model starts from the saw's loggingForest 3, which is row 1, and from its age bits 1 << 2.
  // Its quantity is 2500 / 100 = 25.
  LoggingSetUpDialogModel m(machine(kSaw), fakeForests);
  EXPECT_EQ(m.openStatus(), "Abholzen von  Maschine 'Säge - 71'");
  EXPECT_EQ(m.forest(), 3);
  EXPECT_EQ(m.forestRow(), 1u);
  EXPECT_EQ(m.forests().reselect, 1u);
  EXPECT_EQ(m.ageClassSet(), 1 << 2);
  EXPECT_EQ(m.quantity(), 25);

  // Filter 1 hides forest 3, so no forest is chosen and a refusal stands until the forest is shown
  // again.
  m.setFilter(1);
  EXPECT_EQ(m.forest(), -1) << "filtered out: not chosen";
  EXPECT_TRUE(m.refusal());
  m.setFilter(0);
  EXPECT_EQ(m.forest(), 3) << "shown again: chosen again";

  const DialogMessage missing{"Fehlende Einstellungen",
                              "Sie müssen einen Wald und mindestens eine Altergruppe wählen"};
  // Age rows are bit numbers. {0, 2} gives 1 | 4 = 5, row 11 gives 1 << 11, and choosing all sets
  // bits 0 to 11, which is 4095.
  struct Case {
    std::optional<size_t> forestRow;
    std::vector<size_t> ages;
    bool all;
    std::optional<int32_t> set;  // nothing: refused
  } cases[] = {
      {0, {0, 2}, false, 5},
      {1, {11}, false, 1 << 11},
      {1, {}, true, 4095},
      {1, {}, false, std::nullopt},
      {std::nullopt, {0}, false, std::nullopt},
  };
  for (const Case& c : cases) {
    LoggingSetUpDialogModel d(machine(kSaw), fakeForests);
    d.selectForest(c.forestRow);
    // Clears the saw's preset class 2, so each case sets only its own classes.
    d.setAgeClass(2, false);
    for (size_t a : c.ages) d.setAgeClass(a, true);
    if (c.all) d.chooseAllAgeClasses();
    if (c.set) {
      EXPECT_FALSE(d.refusal());
      EXPECT_EQ(d.ageClassSet(), *c.set);
    } else {
      EXPECT_EQ(d.refusal(), missing);
      Turn t;
      EXPECT_TRUE(d.commit(t, kNow).empty());
      EXPECT_TRUE(t.commands.empty());
    }
  }
}

TEST_F(WorkDialogTest, LoggingAddsTheQuantityAsEnteredAndPlansItTimesHundred) {
  LoggingSetUpDialogModel m(machine(kSaw), fakeForests);
  // Forest row 0 is public forest 2. Adding class 0 to the preset class 2 gives 5, hence the line
  // "Pr;MD;71;2;5;40".
  m.selectForest(0);
  m.setAgeClass(0, true);
  m.setQuantity(40);
  const auto added = m.commit(turn, kNow);
  ASSERT_EQ(linesOf(added), (std::vector<std::string>{"Pr;MD;71;2;5;40"}));
  EXPECT_EQ(added[0].actorId, kHolz);
  expectDescribed(world, added);
  const auto planned = m.plannedMachines();
  ASSERT_EQ(planned.size(), 1u);
  EXPECT_EQ(planned[0].loggingForest(), 2);
  EXPECT_EQ(planned[0].loggingSettings(0), 5);
  // The line carries 40 as entered; the planned record holds 40 × 100.
  EXPECT_EQ(planned[0].loggingSettings(1), 4000);

  m.setMaximum();
  EXPECT_EQ(m.quantity(), 100);
  m.setQuantity(1'000'000);
  EXPECT_EQ(m.quantity(), 100'000);
}

}  // namespace
}  // namespace ovrel::turn
