// The worker assignment, training, machine set-up, logging set-up, law and CEO vote dialogs open
// from their buttons (the logging set-up from a right click on a sawing machine) in the game window
// over the demo world, and "OK" puts their lines into the turn; "Stimme abgeben" asks yes or no.
// With OVREL_SHOTS set, each dialog is saved as a picture.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QtTest/QTest>
#include <fstream>

#include "devkit/settings_writer.hpp"
#include "devkit/state_writer.hpp"
#include "devserver/demo_world.hpp"
#include "gui/ceo_vote_dialog.hpp"
#include "gui/game_window.hpp"
#include "gui/law_dialog.hpp"
#include "gui/logging_set_up_dialog.hpp"
#include "gui/machine_set_up_dialog.hpp"
#include "gui/training_dialog.hpp"
#include "gui/worker_assignment_dialog.hpp"
#include "demo_game_fixture.hpp"
#include "gui_support.hpp"
#include "net/statistics.hpp"
#include "state/state_loader.hpp"
#include "store/sign_in.hpp"
#include "support/scripted_ui.hpp"
#include "support/temp_dir.hpp"
#include "turn/describe.hpp"
#include "views/politics_views.hpp"

namespace ovrel::gui {
namespace {

using testing::rightClickRow;
using testing::rowStartingWith;
using testing::whenShown;

namespace fs = std::filesystem;
using shell::GameButton;
using shell::GameList;
using shell::GameTab;

// Returns the index of the first row whose id matches, or -1 when no row has it; the law list is
// searched this way by law number instead of by row position.
int rowWithId(const ListView* list, int64_t id) {
  const auto& rows = list->rowModel()->rows();
  for (size_t r = 0; r < rows.size(); ++r) {
    if (rows[r].id == id) return static_cast<int>(r);
  }
  return -1;
}

// The fixture runs over the demo game, and model, ui, click and lastLine come from
// DemoGameFixture; the helpers here only switch tabs and pick the player's company.
struct WorkDialogsTest : testing::DemoGameFixture {

  // Setting the tab index alone is not enough: refresh() fills the lists and buttons of the new
  // tab, which the row lookups and button checks that follow then read.
  void show(GameWindow& window, GameTab tab) {
    window.tabs()->setCurrentIndex(static_cast<int>(tab));
    window.refresh();
  }

  // Selects Anna's company on "Firmen".
  void selectOwnCompany(GameWindow& window) {
    show(window, GameTab::Firmen);
    ListView* companies = window.listOf(GameList::Companies);
    companies->selectRow(rowStartingWith(companies, 0, "Holzbetrieb Anna"));
    // Status field 2 reports the selected company; this confirms the row found by its name prefix
    // was really selected.
    ASSERT_EQ(window.statusField(2)->fullText(), "Firma ausgewählt: Holzbetrieb Anna");
  }

};

// All dialogs run in one window over one model, so commands pile up in model->turn(). After each
// step lastLine() is the line that step added, and the closing "Aktionen" check covers all of
// them.
TEST_F(WorkDialogsTest, EachDialogOpensFromItsButtonAndOkReachesTheTurn) {
  ASSERT_TRUE(model);
  GameWindow window(*model, fs::path(OVREL_DATA_DIR));
  window.show();
  selectOwnCompany(window);

  // "Arbeit zuweisen": the worker without a machine to the charcoal kiln.
  show(window, GameTab::Arbeiter);
  // whenShown sets up the handler before the click that opens the dialog; the handler drives the
  // dialog while it is shown and closes it with OK.
  whenShown<WorkerAssignmentDialog>([](WorkerAssignmentDialog& d) {
    EXPECT_EQ(d.windowTitle(), "Arbeiter zuweisen");
    EXPECT_EQ(d.workers()->model()->headerData(1, Qt::Horizontal).toString(), "Ausbildung");
    // Assign stays disabled until both a worker and a machine are selected, and it turns on only
    // after both selectRow calls.
    EXPECT_FALSE(d.assignButton()->isEnabled());
    const int rosa = rowStartingWith(d.workers(), 0, "Rosa");
    ASSERT_GE(rosa, 0);
    d.workers()->selectRow(rosa);
    const int kiln = rowStartingWith(d.machines(), 0, "Meiler");
    ASSERT_GE(kiln, 0);
    d.machines()->selectRow(kiln);
    EXPECT_TRUE(d.assignButton()->isEnabled());
    EXPECT_FALSE(d.releaseButton()->isEnabled()) << "a machine row, not a worker place";
    d.assignButton()->click();
    // Assigning first fills the dialog's own command list, and only OK hands these lines to the
    // turn.
    ASSERT_EQ(d.commands()->model()->rowCount(), 1);
    EXPECT_TRUE(d.commands()->model()->index(0, 0).data().toString().startsWith("Arbeiter Rosa"));
    // With the filter on, a single worker remains in the list.
    d.onlyWithoutWork()->setChecked(true);
    EXPECT_EQ(d.workers()->model()->rowCount(), 1);
    testing::shot(d, "dialog-worker-assignment");
    d.okButton()->click();
  });
  click(window, GameButton::AssignWork);
  // The assignment line in the turn starts with "Pr;A;", and the status bar confirms it.
  EXPECT_TRUE(lastLine().starts_with("Pr;A;")) << lastLine();
  EXPECT_EQ(window.statusField(2)->fullText(), "Arbeiter zugewiesen");

  // "Ausbilden" for the first worker.
  window.listOf(GameList::Workers)->selectRow(0);
  // Eleven skills are offered, and OK stays off both with no skill selected and for a skill the
  // worker already has, which the title then reports.
  whenShown<TrainingDialog>([](TrainingDialog& d) {
    EXPECT_EQ(d.skills()->model()->rowCount(), 11);
    EXPECT_FALSE(d.okButton()->isEnabled());
    d.skills()->selectRow(2);  // Maschinist-Säge: the demo crews have it
    EXPECT_TRUE(d.windowTitle().endsWith("hat diese Ausbildung schon")) << d.windowTitle().toStdString();
    EXPECT_FALSE(d.okButton()->isEnabled());
    d.skills()->selectRow(0);
    EXPECT_TRUE(d.windowTitle().endsWith("ausbilden für Werbung")) << d.windowTitle().toStdString();
    testing::shot(d, "dialog-training");
    d.okButton()->click();
  });
  click(window, GameButton::Train);
  // After choosing "Werbung" at row 0, the training line starts with "Ar;U;" and ends with ";1".
  EXPECT_TRUE(lastLine().starts_with("Ar;U;")) << lastLine();
  EXPECT_TRUE(lastLine().ends_with(";1")) << lastLine();

  // A right click on the saw: the logging set-up; "OK" without an age class is refused.
  show(window, GameTab::Produktion);
  ListView* machines = window.listOf(GameList::Machines);
  // Column 5 of the machine list holds the activity, and the row reading "in Wald fällen" is the
  // saw whose right click opens the logging dialog.
  const int saw = rowStartingWith(machines, 5, "in Wald fällen");
  ASSERT_GE(saw, 0);
  // This collects the titles of refusal messages, because the dialog's message box is replaced so
  // that no real box blocks the test.
  std::vector<std::string> refusals;
  whenShown<LoggingSetUpDialog>([&refusals](LoggingSetUpDialog& d) {
    EXPECT_EQ(d.windowTitle(), "Einstellungen Abholzen");
    d.setMessageBox(
        [&refusals](QWidget*, const std::string& title, const std::string&) { refusals.push_back(title); });
    EXPECT_GT(d.forests()->model()->rowCount(), 1);
    // Filter 2 narrows the forests down to the player's own, which leaves exactly one.
    d.filter(2)->click();  // nur eigener Wald
    ASSERT_EQ(d.forests()->model()->rowCount(), 1);
    d.forests()->selectRow(0);
    // This first OK has no age class checked, so it is refused with "Fehlende Einstellungen" and
    // the dialog stays open for the second try below.
    d.okButton()->click();
    EXPECT_EQ(refusals, (std::vector<std::string>{"Fehlende Einstellungen"}));
    ASSERT_TRUE(d.isVisible()) << "a refusal keeps the dialog open";
    // With age classes 0 and 2 and a quantity of 40, the line ends with ";5;40", and column 7 of
    // the saw then starts with "holzt in Wald ".
    d.ageClass(0)->setChecked(true);
    d.ageClass(2)->setChecked(true);
    testing::typeInto(d.quantity(), "40");
    testing::shot(d, "dialog-logging-set-up");
    d.okButton()->click();
  });
  rightClickRow(machines, saw);
  EXPECT_TRUE(lastLine().starts_with("Pr;MD;")) << lastLine();
  EXPECT_TRUE(lastLine().ends_with(";5;40")) << lastLine();
  EXPECT_TRUE(machines->model()->index(saw, 7).data().toString().startsWith("holzt in Wald "));
  // A right click on the kiln must neither open the logging dialog nor add a command, so the
  // command count is compared before and after it.
  const size_t beforeKiln = model->turn().commands.size();
  rightClickRow(machines, rowStartingWith(machines, 1, "Meiler"));
  EXPECT_EQ(model->turn().commands.size(), beforeKiln) << "the kiln is no sawing machine";

  // "Einstellungen" for the kiln: the machine list shows the planned amount.
  const int kiln = rowStartingWith(machines, 1, "Meiler");
  // Selecting the kiln makes it the target of the "Einstellungen" button.
  machines->selectRow(kiln);
  whenShown<MachineSetUpDialog>([](MachineSetUpDialog& d) {
    EXPECT_TRUE(d.windowTitle().startsWith("Maschine einstellen: Meiler - "))
        << d.windowTitle().toStdString();
    EXPECT_TRUE(d.details()->toPlainText().startsWith("Produktionskosten: "))
        << d.details()->toPlainText().toStdString();
    // The max button fills in the largest amount, 80 here, and typing 60 overrides it; column 4 of
    // the machine list then shows planned/maximum as "60/80".
    d.maxButton()->click();
    EXPECT_EQ(d.quantity()->text(), "80");
    testing::typeInto(d.quantity(), "60");
    testing::shot(d, "dialog-machine-set-up");
    d.okButton()->click();
  });
  click(window, GameButton::SetUpMachine);
  EXPECT_TRUE(lastLine().starts_with("Pr;ME;")) << lastLine();
  EXPECT_TRUE(lastLine().ends_with(";5;7")) << lastLine();
  EXPECT_EQ(machines->model()->index(kiln, 4).data().toString(), "60/80");
  testing::shot(window, "dialog-produktion-planned");

  // "Initiative" for "Bank gründen" (law 18); afterwards no second law.
  show(window, GameTab::Politik);
  ListView* laws = window.listOf(GameList::Laws);
  // Law 18 is found by its id, not by its row position.
  laws->selectRow(rowWithId(laws, 18));
  whenShown<LawDialog>([](LawDialog& d) {
    EXPECT_EQ(d.windowTitle(), "Neue Initiative einbringen für Bank gründen");
    ASSERT_TRUE(d.spin());
    // OK stays off while the value equals the law in force. Typing 1'500'000, with apostrophes as
    // group marks, moves the slider to the same number and updates the new law text.
    EXPECT_FALSE(d.okButton()->isEnabled()) << "the law in force";
    testing::typeInto(d.spin(), "1'500'000");
    EXPECT_EQ(d.slider()->value(), 1'500'000);
    EXPECT_EQ(d.newText()->text(), "Die Mindestkapital für neue Banken ist 1'500'000");
    testing::shot(d, "dialog-law-numeric");
    d.okButton()->click();
  });
  click(window, GameButton::Initiative);
  // The initiative line holds the player id, law 18 and the plain number 1500000 without group
  // marks.
  EXPECT_EQ(lastLine(), "Po;G;" + std::to_string(model->player().id()) + ";18;1500000;0");
  // After one initiative, the button stays disabled even for another law (24).
  laws->selectRow(rowWithId(laws, 24));
  window.refresh();
  EXPECT_FALSE(window.buttonOf(GameButton::Initiative)->isEnabled());

  // "Stimme abgeben": a yes/no box; "Ja" is vote 0.
  window.listOf(GameList::Initiatives)->selectRow(0);
  // The scripted ui answers the yes/no box with Yes, which the vote line records as 0.
  ui.answers = {platform::Answer::Yes};
  click(window, GameButton::Vote);
  ASSERT_FALSE(ui.shown.empty());
  EXPECT_EQ(ui.shown.back().title, "Stimme abgeben");
  EXPECT_EQ(lastLine(), "Po;S;" + std::to_string(model->player().id()) + ";1;0;0");

  // "CEO wählen": a double click on a candidate votes.
  show(window, GameTab::Firmen);
  // The first entity is marked " (Wahl mgl.)". voteFor(0) adds one vote, and withdraw turns on
  // only once that vote row is selected.
  whenShown<CeoVoteDialog>([](CeoVoteDialog& d) {
    EXPECT_EQ(d.windowTitle(), "Neuen CEO wählen");
    ASSERT_GT(d.entities()->model()->rowCount(), 0);
    EXPECT_TRUE(d.entities()->model()->index(0, 0).data().toString().endsWith(" (Wahl mgl.)"));
    ASSERT_GT(d.candidates()->model()->rowCount(), 0);
    d.voteFor(0);
    EXPECT_EQ(d.votes()->model()->rowCount(), 1);
    EXPECT_FALSE(d.withdrawButton()->isEnabled());
    d.votes()->selectRow(0);
    EXPECT_TRUE(d.withdrawButton()->isEnabled());
    testing::shot(d, "dialog-ceo-vote");
    d.okButton()->click();
  });
  click(window, GameButton::CeoVote);
  EXPECT_TRUE(lastLine().starts_with("Au;CEO;")) << lastLine();

  // "Aktionen" describes every line.
  show(window, GameTab::Aktionen);
  // The "Aktionen" list has one row per turn command, in the same order, and each row equals
  // DescribeCommand for its line over the current state.
  ListView* commands = window.listOf(GameList::Commands);
  ASSERT_EQ(commands->model()->rowCount(), static_cast<int>(model->turn().commands.size()));
  for (int r = 0; r < commands->model()->rowCount(); ++r) {
    const std::string line = model->turn().commands[static_cast<size_t>(r)].text;
    const QString described = commands->model()->index(r, 0).data().toString();
    EXPECT_FALSE(described.isEmpty()) << line;
    EXPECT_EQ(described.toStdString(), turn::DescribeCommand(model->state(), line));
  }
}

// Builds each law dialog straight from a LawDialogModel without the window. It checks that the
// controls fit the kind of law, and that after one change the dialog's new text and OK state agree
// with the model.
TEST_F(WorkDialogsTest, EveryLeftSideOfTheLawDialog) {
  ASSERT_TRUE(model);
  const turn::StateIndex index(model->state());
  std::vector<int> listed;
  // The listed laws are gathered once over 1..kLawCount and shared by every case.
  for (int l = 1; l <= state::kLawCount; ++l) {
    if (views::lawListed(model->state(), l)) listed.push_back(l);
  }
  // Each case gives the number of option buttons, whether a slider or a list is shown, and the
  // name of the picture.
  struct Case {
    int law;
    size_t options;
    bool slider;
    bool list;
    const char* shot;
  } cases[] = {
      {9, 2, false, false, "dialog-law-two-settings"}, {4, 3, false, false, "dialog-law-options"},
      {21, 3, true, false, "dialog-law-benefit"},      {30, 0, true, false, "dialog-law-age-limit"},
      {34, 0, false, true, "dialog-law-forest"},       {35, 4, false, true, "dialog-law-voting-rule"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.law);
    turn::LawDialogModel m(index, c.law, model->player().id(), listed);
    // With a null parent, the dialog is built but never shown.
    LawDialog d(m, nullptr);
    EXPECT_EQ(d.options().size(), c.options);
    EXPECT_EQ(d.slider() != nullptr, c.slider);
    EXPECT_EQ(d.list() != nullptr, c.list);
    EXPECT_FALSE(d.currentText()->text().isEmpty());
    // List laws get their last row picked and law 35 gets its fourth option clicked, so a changed
    // choice is compared and not only the starting one.
    if (c.list) {
      ASSERT_GT(d.list()->model()->rowCount(), 0);
      d.list()->selectRow(d.list()->model()->rowCount() - 1);
    }
    if (c.law == 35) d.options()[3]->click();
    // Moving the slider up by one takes the value off the current one before the new text and the
    // OK state are compared with the model.
    if (c.slider) d.slider()->setValue(d.slider()->value() + 1);
    EXPECT_EQ(d.newText()->text().toStdString(), m.newText());
    EXPECT_FALSE(d.newText()->text().isEmpty());
    EXPECT_EQ(d.okButton()->isEnabled(), m.okEnabled());
    testing::shot(d, c.shot);
  }
}

}  // namespace
}  // namespace ovrel::gui
