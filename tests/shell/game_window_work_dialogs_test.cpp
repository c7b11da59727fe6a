// The game window opens the worker, machine, logging, law and CEO vote dialogs for the right
// actor, closing one puts its lines into the turn and its planned machine records into the lists,
// and "Stimme abgeben" asks yes or no.
#include <gtest/gtest.h>

#include "devkit/settings_writer.hpp"
#include "shell/game_window_model.hpp"
#include "round_fixture.hpp"
#include "state/lookups.hpp"
#include "state/state_loader.hpp"
#include "support/scripted_ui.hpp"
#include "support/temp_dir.hpp"
#include "turn/work_world.hpp"

namespace ovrel::shell {
namespace {

namespace fs = std::filesystem;
using namespace turn::testing;

// These are the dialogs that makeAvailable switches on; while a dialog is not available, its open
// call returns nothing and its button stays disabled, as the first test checks before calling
// makeAvailable.
constexpr GameDialog kWorkDialogs[] = {
    GameDialog::WorkerAssignment, GameDialog::Training, GameDialog::MachineSetUp,
    GameDialog::LoggingSetUp,     GameDialog::Law,      GameDialog::CeoVoteDialog};

// Each test starts from the work world opened at kRound by the constructor; m (the game window
// model) and ui (the scripted UI whose answers the tests set and whose shown messages they read)
// come from RoundFixture.
struct GameWindowWorkDialogs : shell::testing::RoundFixture {
  GameWindowWorkDialogs() { openRound(workWorld(), kRound); }

  // Tests call this before they open any of the work dialogs.
  void makeAvailable() {
    for (GameDialog d : kWorkDialogs) m->setDialogAvailable(d, true);
  }

  // The row of the list whose id is `id`.
  size_t rowOf(GameList list, int64_t id) {
    // This is a linear search by id. When no row has the id, a non-fatal failure is recorded and
    // row 0 is returned, so the calling test keeps running.
    const auto& rows = m->list(list).rows;
    for (size_t r = 0; r < rows.size(); ++r) {
      if (rows[r].id == id) return r;
    }
    ADD_FAILURE() << "no row " << id;
    return 0;
  }

  // Each turn command is written as "actorId/actorKind: text", so an expectation such as "10/1:
  // ..." reads as actor 10 of kind 1 followed by the command text.
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    for (const auto& c : m->turn().commands) {
      out.push_back(std::to_string(c.actorId) + "/" + std::to_string(c.actorKind) + ": " + c.text);
    }
    return out;
  }
};

// Buttons stay disabled until their dialogs are available; the company dialogs open only for the
// acting company, and the logging set-up opens only for a sawing machine's row.
TEST_F(GameWindowWorkDialogs, ButtonsWaitForTheirDialogsAndTheActingCompany) {
  ASSERT_TRUE(m);
  m->selectCompany(kHolz);
  m->selectRows(GameList::Workers, {0});
  m->selectRows(GameList::Machines, {0});
  for (GameButton b :
       {GameButton::AssignWork, GameButton::Train, GameButton::SetUpMachine, GameButton::CeoVote}) {
    // The buttons are disabled even though a company, a worker and a machine are selected, because
    // no dialog has been made available yet.
    EXPECT_FALSE(m->button(b).enabled) << m->button(b).label << ": no dialog yet";
  }
  EXPECT_FALSE(m->openWorkerAssignmentDialog());
  EXPECT_FALSE(m->openLoggingSetUpDialog(0));

  makeAvailable();
  EXPECT_TRUE(m->openWorkerAssignmentDialog());
  EXPECT_TRUE(m->openTrainingDialog());
  EXPECT_TRUE(m->openMachineSetUpDialog());
  // The logging set-up takes a row of the machine list, not a machine id. The saw's row opens it;
  // the kiln's row and row 9, which does not exist, both return nothing.
  EXPECT_TRUE(m->openLoggingSetUpDialog(rowOf(GameList::Machines, kSaw)));
  EXPECT_FALSE(m->openLoggingSetUpDialog(rowOf(GameList::Machines, kKiln))) << "not a sawing machine";
  EXPECT_FALSE(m->openLoggingSetUpDialog(9)) << "no such row";

  m->selectCompany(kFremd);  // someone else's company: looked at, not acted for
  EXPECT_FALSE(m->openWorkerAssignmentDialog());
  EXPECT_FALSE(m->openTrainingDialog());
  EXPECT_FALSE(m->openMachineSetUpDialog());
  // With nothing selected there is no company to act for, so the worker dialog refuses to open,
  // while the CEO vote dialog still opens and its title fills the third status field.
  m->clearSelection();
  EXPECT_FALSE(m->openWorkerAssignmentDialog());
  EXPECT_TRUE(m->openCeoVoteDialog()) << "the player's";
  EXPECT_EQ(m->statusFields()[2], "Neuen CEO wählen");
}

// Assigning, cancelling and training all end in closeDialog, and only the dialogs closed with true
// add lines to the turn.
TEST_F(GameWindowWorkDialogs, WorkersAreAssignedAndTrainedForTheCompany) {
  ASSERT_TRUE(m);
  makeAvailable();
  m->selectCompany(kHolz);
  auto assignment = m->openWorkerAssignmentDialog();
  ASSERT_TRUE(assignment);
  EXPECT_EQ(m->statusFields()[2], "Arbeiter zuweisen");
  assignment->assign({0, 3}, 4);
  // Closing with true commits the dialog: the third status field changes from the dialog's title
  // to "Arbeiter zugewiesen", and the machine list already shows the crew the turn will have.
  m->closeDialog(*assignment, true);
  EXPECT_EQ(m->statusFields()[2], "Arbeiter zugewiesen");
  // The machine list shows the crew as the turn will have it.
  EXPECT_EQ(m->list(GameList::Machines).rows[rowOf(GameList::Machines, kKiln)].cells[3],
            "Jan Pappel/Lotte Esche/Rosa Weißdorn/");

  auto cancelled = m->openWorkerAssignmentDialog();
  cancelled->release(1);
  // Closing with false drops the release, so the expected lines below contain nothing for it.
  m->closeDialog(*cancelled, false);

  m->selectRows(GameList::Workers, {rowOf(GameList::Workers, kJan)});
  auto training = m->openTrainingDialog();
  ASSERT_TRUE(training);
  EXPECT_EQ(m->statusFields()[2], "Arbeiter ausbilden");
  EXPECT_EQ(training->title(), "Jan Pappel ausbilden für ");
  // Choice 2 is the training that the status text below names, with a cost of 3'000 and a duration
  // of 3.
  training->select(2);
  m->closeDialog(*training, true);
  // The two assignment lines come before the training line, in the order the dialogs were
  // accepted.
  EXPECT_EQ(lines(), (std::vector<std::string>{"10/1: Pr;A;1;72", "10/1: Pr;A;4;72", "10/1: Ar;U;3;3"}));
  EXPECT_EQ(m->statusFields()[2],
            "Firma 'Holz AG': Arbeiter 'Jan Pappel' für Maschinist-Säge ausbilden. Kosten: 3'000. Dauer: 3.");
}

TEST_F(GameWindowWorkDialogs, SetUpAndLoggingPlanTheMachineThatTheListAndWaldAbholzenShow) {
  ASSERT_TRUE(m);
  makeAvailable();
  m->selectCompany(kHolz);
  const size_t saw = rowOf(GameList::Machines, kSaw);
  m->selectRows(GameList::Machines, {saw});

  // Input 1 and output 0 name the same good, so accepting this set-up leaves the turn empty.
  auto equal = m->openMachineSetUpDialog();
  ASSERT_TRUE(equal);
  EXPECT_EQ(m->statusFields()[2], "Maschine 'Säge - 71' einstellen");
  equal->selectInput(1);
  equal->selectOutput(0);
  m->closeDialog(*equal, true);
  EXPECT_TRUE(m->turn().commands.empty()) << "Rohholz to Rohholz adds nothing";

  auto setUp = m->openMachineSetUpDialog();
  setUp->selectInput(0);  // in Wald fällen
  setUp->selectOutput(1);
  // The list cell shows 30 as typed, while the machine record is changed at once: its output goods
  // become the boards bit before the turn is sent.
  setUp->setQuantity(30);
  m->closeDialog(*setUp, true);
  const auto& row = m->list(GameList::Machines).rows[saw];
  EXPECT_EQ(row.cells[4], "30/100") << "the planned trees as typed (the record keeps 3'000)";
  EXPECT_EQ(row.cells[5], "in Wald fällen");
  EXPECT_EQ(row.cells[6], "Bretter");
  const state::Machine* record = state::findMachine(m->state(), kSaw);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->outputGoods(), goodsBit(kBoardsGoods)) << "the record is planned";

  auto logging = m->openLoggingSetUpDialog(saw);
  ASSERT_TRUE(logging);
  EXPECT_EQ(m->statusFields()[2], "Abholzen von  Maschine 'Säge - 71'");
  EXPECT_EQ(logging->forests().columns,
            (std::vector<std::string>{"Einheit", "Besitzer", "Zustand", "Rechte"}));
  // The logging dialog starts on the row of the forest the machine is already set to, which has id
  // 3.
  ASSERT_TRUE(logging->forestRow());
  EXPECT_EQ(logging->forests().rows[*logging->forestRow()].id, 3) << "the machine's forest";
  logging->setFilter(1);  // öffentlicher Wald
  // The filter leaves exactly one forest, and index 0 selects it.
  ASSERT_EQ(logging->forests().rows.size(), 1u);
  logging->selectForest(0);
  logging->setAgeClass(0, true);
  logging->setQuantity(40);
  m->closeDialog(*logging, true);
  // After the dialog is accepted, the list's logging cell names the newly chosen forest together
  // with a percentage.
  EXPECT_EQ(m->list(GameList::Machines).rows[saw].cells[7], "holzt in Wald 2 (90%)");

  // "Wald abholzen" on forest 3 takes the age classes and the quantity the record now keeps.
  m->selectRows(GameList::Forests, {rowOf(GameList::Forests, 3)});
  // logForest calls this callback to let the user choose a machine. The check makes sure exactly
  // one row is offered, naming the saw with its new forest, and returning 0 chooses that row.
  m->setListChoice([](const ListChoice& c) -> std::optional<size_t> {
    EXPECT_EQ(c.rows, (std::vector<std::vector<std::string>>{{"Säge - 71 - (Wald 2)"}}));
    return 0;
  });
  m->logForest();
  // The set-up line and the line from "Wald abholzen" are left in the turn; the dialog's own
  // logging line is no longer among them.
  EXPECT_EQ(lines(), (std::vector<std::string>{"10/1: Pr;ME;71;1;4", "10/1: Pr;MD;71;3;5;40"}))
      << "the second logging line replaces the first (same machine)";
}

// A dialog's commit is one step: undone, its lines leave the turn and the machine it planned shows
// its set-up as the world had it; redone, both come back.
TEST_F(GameWindowWorkDialogs, UndoingASetUpTakesBackItsLinesAndThePlannedMachine) {
  ASSERT_TRUE(m);
  makeAvailable();
  m->selectCompany(kHolz);
  const size_t saw = rowOf(GameList::Machines, kSaw);
  // The record and the row are copied here, so the state changes that follow cannot alter the
  // values undo is compared against.
  const state::Machine original = *state::findMachine(m->state(), kSaw);
  const std::vector<std::string> originalRow = m->list(GameList::Machines).rows[saw].cells;
  m->selectRows(GameList::Machines, {saw});
  auto setUp = m->openMachineSetUpDialog();
  ASSERT_TRUE(setUp);
  setUp->selectInput(0);
  setUp->selectOutput(1);
  setUp->setQuantity(30);
  m->closeDialog(*setUp, true);
  const std::vector<std::string> planned = lines();
  ASSERT_FALSE(planned.empty());
  const state::Machine plannedRecord = *state::findMachine(m->state(), kSaw);
  // If the set-up had not changed the record, the undo checks below would pass without proving
  // anything.
  ASSERT_NE(plannedRecord.values, original.values);
  const std::vector<std::string> plannedRow = m->list(GameList::Machines).rows[saw].cells;

  // A single undo takes back both the turn lines and the record values, and the list row is
  // rebuilt from the restored record.
  m->undo();
  EXPECT_TRUE(lines().empty());
  EXPECT_EQ(state::findMachine(m->state(), kSaw)->values, original.values);
  EXPECT_EQ(m->list(GameList::Machines).rows[saw].cells, originalRow);
  m->redo();
  EXPECT_EQ(lines(), planned);
  EXPECT_EQ(state::findMachine(m->state(), kSaw)->values, plannedRecord.values);
  EXPECT_EQ(m->list(GameList::Machines).rows[saw].cells, plannedRow);

  // A cancelled dialog is no step.
  auto cancelled = m->openMachineSetUpDialog();
  ASSERT_TRUE(cancelled);
  m->closeDialog(*cancelled, false);
  // The cancelled dialog added no undo step, so this undo takes back the set-up that redo restored
  // above.
  m->undo();
  EXPECT_TRUE(lines().empty()) << "the undo took back the set-up, not the cancelled dialog";
}

TEST_F(GameWindowWorkDialogs, OneLawProposalPerTurnAndVotesAskYesOrNo) {
  ASSERT_TRUE(m);
  makeAvailable();
  m->selectRows(GameList::Laws, {rowOf(GameList::Laws, 18)});
  auto cancelled = m->openLawDialog();
  ASSERT_TRUE(cancelled);
  EXPECT_EQ(m->statusFields()[2], "Neue Initiative einbringen für Bank gründen");
  // The value set in a dialog that is later cancelled leaves no line in the turn.
  cancelled->setValue(3'000'000);
  m->closeDialog(*cancelled, false);
  EXPECT_TRUE(m->turn().commands.empty()) << "a cancelled law dialog adds nothing";

  auto law = m->openLawDialog();
  law->setValue(3'000'000);
  m->closeDialog(*law, true);
  // Law and vote lines carry actor 5 of kind 0, the same actor as the CEO vote in the next test,
  // whereas the company work above carried 10/1.
  EXPECT_EQ(lines(), (std::vector<std::string>{"5/0: Po;G;5;18;3000000;0"}));
  m->selectRows(GameList::Laws, {rowOf(GameList::Laws, 24)});
  // After one accepted proposal, both the Initiative button and the dialog refuse a further law,
  // even a different one.
  EXPECT_FALSE(m->button(GameButton::Initiative).enabled) << "a second law after Po;G";
  EXPECT_FALSE(m->openLawDialog());

  m->selectRows(GameList::Initiatives, {rowOf(GameList::Initiatives, 8)});
  // Each vote() call uses up one scripted answer: the first gets yes, the second no and the third
  // cancel.
  ui.answers = {platform::Answer::Yes, platform::Answer::No, platform::Answer::Cancel};
  m->vote();
  ASSERT_FALSE(ui.shown.empty());
  EXPECT_EQ(ui.shown.back().kind, "yesnocancel");
  EXPECT_EQ(ui.shown.back().title, "Stimme abgeben");
  EXPECT_NE(ui.shown.back().text.find("Pauschales Arbeitslosengeld"), std::string::npos);
  EXPECT_EQ(m->statusFields()[2],
            "Spieler 'Anna' : Ja zur Gesetzesvorlage: 'Arbeitslosengeld wird pauschal bezahlt: 600'");
  m->vote();
  m->vote();
  EXPECT_EQ(lines(), (std::vector<std::string>{"5/0: Po;G;5;18;3000000;0", "5/0: Po;S;5;8;1;0"}))
      << "Nein replaces Ja (same initiative); cancelling adds nothing";
}

TEST_F(GameWindowWorkDialogs, LawThirtyFiveOffersTheListedLawsAndCeoVotesReachTheTurn) {
  ASSERT_TRUE(m);
  makeAvailable();
  m->selectRows(GameList::Laws, {rowOf(GameList::Laws, 35)});
  auto rules = m->openLawDialog();
  ASSERT_TRUE(rules);
  std::vector<int64_t> offered;
  for (const auto& r : rules->listRows()) offered.push_back(r.id);
  std::vector<int64_t> listed;
  for (const auto& r : m->list(GameList::Laws).rows) listed.push_back(r.id);
  // For law 35 the dialog offers the same ids in the same order as the laws list.
  EXPECT_EQ(offered, listed);
  m->closeDialog(*rules, false);

  auto ceo = m->openCeoVoteDialog();
  ASSERT_TRUE(ceo);
  ceo->vote(0, 1);
  m->closeDialog(*ceo, true);
  // The CEO vote reaches the turn only because the dialog was closed with true.
  EXPECT_EQ(lines(), (std::vector<std::string>{"5/0: Au;CEO;5;10;1;7;0"}));
  EXPECT_EQ(m->statusFields()[2], "Anna: Für Spieler 'Cora'  als CEO für Firma 'Holz AG'  votieren");
}

}  // namespace
}  // namespace ovrel::shell
