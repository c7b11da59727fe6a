// The game window opens with its ten tabs over the model, a click on a direct action reaches the
// model, and the statistics chart draws. With OVREL_SHOTS set, every tab and tool window is saved.
#include "gui/game_window.hpp"

#include <gtest/gtest.h>

#include <QAction>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTreeWidget>
#include <fstream>

#include "demo_game_fixture.hpp"
#include "devkit/settings_writer.hpp"
#include "devkit/state_writer.hpp"
#include "devserver/demo_world.hpp"
#include "gui/info_window.hpp"
#include "gui/list_choice_dialog.hpp"
#include "gui/qt_text.hpp"
#include "gui/share_issue_dialog.hpp"
#include "gui_support.hpp"
#include "net/statistics.hpp"
#include "state/state_loader.hpp"
#include "store/sign_in.hpp"
#include "support/scripted_ui.hpp"
#include "support/temp_dir.hpp"
#include "views/private_views.hpp"
#include "views/sorting.hpp"

namespace ovrel::gui {
namespace {

namespace fs = std::filesystem;
using shell::GameButton;
using shell::GameList;

// The fixture is used as it is; click and lastLine come from it.
struct GameWindowTest : testing::DemoGameFixture {};

// Made as the client makes it, the window has the shown tab's controls at once; a tab chosen
// before the first paint is made when chosen, the others once the shown tab has painted.
TEST_F(GameWindowTest, MakesTheShownTabFirstAndTheOthersAfterItsFirstPaint) {
  ASSERT_TRUE(model);
  // With ShownTabFirst only the shown tab is made at construction; listOf answers nullptr for a
  // list on a tab not yet made, as Machines on tab 4 shows below.
  GameWindow window(*model, fs::path(OVREL_DATA_DIR), nullptr, GameWindow::Building::ShownTabFirst);
  ASSERT_EQ(window.tabs()->count(), 10);
  EXPECT_TRUE(window.tabBuilt(0));
  for (int t = 1; t < 10; ++t) EXPECT_FALSE(window.tabBuilt(t)) << t;
  EXPECT_GT(window.listOf(GameList::PrivateAktiva)->model()->rowCount(), 3);
  EXPECT_EQ(window.listOf(GameList::Machines), nullptr);
  // Round 6 is the fixture's round, devserver::kDemoRunningRound, shown in the welcome.
  EXPECT_EQ(window.statusField(2)->fullText(), "Willkommen zu Spielzug 6, Anna");

  // The player's company, chosen on "Firmen" (made when chosen), acts on "Produktion" (too).
  window.tabs()->setCurrentIndex(1);
  // Choosing a tab before the first paint makes it at once.
  ASSERT_TRUE(window.tabBuilt(1));
  ListView* companies = window.listOf(GameList::Companies);
  for (int r = 0; r < companies->model()->rowCount(); ++r) {
    if (companies->model()->index(r, 0).data().toString() == "Holzbetrieb Anna") companies->selectRow(r);
  }
  ASSERT_EQ(window.statusField(2)->fullText(), "Firma ausgewählt: Holzbetrieb Anna");
  // "Produktion" is made on choice as well, and its machines are those of the company selected on
  // "Firmen".
  window.tabs()->setCurrentIndex(4);
  ASSERT_TRUE(window.tabBuilt(4));
  ListView* machines = window.listOf(GameList::Machines);
  ASSERT_NE(machines, nullptr);
  EXPECT_GT(machines->model()->rowCount(), 0);
  // Each list takes its accessible name from the caption in shell::gameListInfo.
  EXPECT_EQ(machines->accessibleName(), qtext(shell::gameListInfo(GameList::Machines).caption));
  machines->selectRow(0);
  window.buttonOf(GameButton::Produce)->click();
  ASSERT_EQ(model->turn().commands.size(), 1u);
  // The window has never been shown, so there was no first paint and the remaining tabs are still
  // unmade.
  EXPECT_FALSE(window.tabBuilt(9));

  // The tool windows come after the first paint too, unless one is opened before it.
  EXPECT_EQ(window.listOf(GameList::TurnCheck), nullptr);
  // The summary action is found by its text among the window's actions.
  QAction* summary = nullptr;
  for (QAction* action : window.findChildren<QAction*>()) {
    if (action->text() == "Zusammenfassung") summary = action;
  }
  ASSERT_NE(summary, nullptr);
  // Triggering the action before the first paint makes the summary window at once and opens it in
  // the model.
  summary->trigger();
  ASSERT_TRUE(model->summaryOpen());
  ListView* notices = window.listOf(GameList::Summary);
  ASSERT_NE(notices, nullptr);
  EXPECT_TRUE(notices->window()->isVisible());
  // The window shows one row for each row of the model's summary list.
  EXPECT_EQ(notices->model()->rowCount(), static_cast<int>(model->list(GameList::Summary).rows.size()));
  EXPECT_EQ(notices->accessibleName(), qtext(shell::gameListInfo(GameList::Summary).caption));
  // A second trigger toggles the summary closed and hides its window.
  summary->trigger();
  EXPECT_FALSE(notices->window()->isVisible());

  window.show();
  // The remaining tabs are made after the first paint, so events are pumped up to 100 times for 10
  // ms each, about one second at most, until the last tab exists.
  for (int i = 0; i < 100 && !window.tabBuilt(9); ++i) QApplication::processEvents(QEventLoop::AllEvents, 10);
  for (int t = 0; t < 10; ++t) EXPECT_TRUE(window.tabBuilt(t)) << t;
  EXPECT_NE(window.listOf(GameList::TurnCheck), nullptr);
  // The tabs made late show the model's state: the turn's line on "Aktionen".
  window.tabs()->setCurrentIndex(9);
  // The one row is the "Produzieren" line added before this tab existed, so a late tab shows the
  // model's state.
  EXPECT_EQ(window.listOf(GameList::Commands)->model()->rowCount(), 1);
  EXPECT_TRUE(window.buttonOf(GameButton::Undo)->isEnabled());
  testing::shot(window, "game-made-late-aktionen");
  window.tabs()->setCurrentIndex(2);
  testing::shot(window, "game-made-late-wald");
  window.close();
}

TEST_F(GameWindowTest, OpensWithItsTabsAndActionsReachTheModel) {
  ASSERT_TRUE(model);
  GameWindow window(*model, fs::path(OVREL_DATA_DIR));
  ASSERT_EQ(window.tabs()->count(), 10);
  // Every tab fits the window's size of 1024 x 788.
  EXPECT_LE(window.minimumSizeHint().width(), shell::kGameWindowWidth);
  EXPECT_LE(window.minimumSizeHint().height(), shell::kGameWindowHeight);
  for (int t = 0; t < window.tabs()->count(); ++t) {
    // Each tab page must fit in the window width less 24 pixels; the message names the tab that
    // does not.
    EXPECT_LE(window.tabs()->widget(t)->minimumSizeHint().width(), shell::kGameWindowWidth - 24)
        << window.tabs()->tabText(t).toStdString();
  }
  EXPECT_EQ(window.tabs()->tabText(0), "Privat");
  EXPECT_EQ(window.tabs()->tabText(9), "Aktionen");
  EXPECT_EQ(window.statusField(2)->fullText(), "Willkommen zu Spielzug 6, Anna");
  EXPECT_GT(window.listOf(GameList::PrivateAktiva)->model()->rowCount(), 3);
  testing::shot(window, "game-privat");

  // Select the player's company on "Firmen": the company lists fill.
  window.tabs()->setCurrentIndex(1);
  window.refresh();
  ListView* companies = window.listOf(GameList::Companies);
  // Stays -1 if the company is missing, which the assertion below reports.
  int own = -1;
  for (int r = 0; r < companies->model()->rowCount(); ++r) {
    if (companies->model()->index(r, 0).data().toString() == "Holzbetrieb Anna") own = r;
  }
  ASSERT_GE(own, 0);
  companies->selectRow(own);
  EXPECT_EQ(window.statusField(2)->fullText(), "Firma ausgewählt: Holzbetrieb Anna");
  // Selecting the company fills its balance list, here with more than ten rows.
  EXPECT_GT(window.listOf(GameList::CompanyBalance)->model()->rowCount(), 10);
  testing::shot(window, "game-firmen");

  // "Produzieren" on the first machine adds "Pr;Pr".
  window.tabs()->setCurrentIndex(4);
  window.refresh();
  window.listOf(GameList::Machines)->selectRow(0);
  QPushButton* produce = window.buttonOf(GameButton::Produce);
  ASSERT_TRUE(produce->isEnabled());
  produce->click();
  // Status field 0 counts the turn's lines.
  EXPECT_EQ(window.statusField(0)->fullText(), "Anz. Befehle: 1");
  ASSERT_EQ(model->turn().commands.size(), 1u);
  EXPECT_TRUE(model->turn().commands[0].text.starts_with("Pr;Pr;"));
  testing::shot(window, "game-produktion");

  // Visiting the other tabs only shows and saves them; the command count checked after the loop
  // stays 1.
  for (int tab : {2, 3, 5, 6, 7, 9}) {
    window.tabs()->setCurrentIndex(tab);
    window.refresh();
    // Indexed by tab number; tabs 0, 1, 4 and 8 have empty names because their shots are taken
    // elsewhere in this test.
    static const char* names[] = {"", "", "game-wald", "game-arbeiter", "", "game-forschung", "game-handel",
                                  "game-politik", "", "game-aktionen"};
    testing::shot(window, names[tab]);
  }
  EXPECT_EQ(window.listOf(GameList::Commands)->model()->rowCount(), 1);

  // The tool windows open from the tool bar and fill; the information windows show their rows.
  model->toggleSummary();
  model->toggleProfitLoss();
  window.refresh();
  EXPECT_GT(window.listOf(GameList::Summary)->model()->rowCount(), 0);
  // The profit and loss list has a fixed 22 rows over the demo world.
  EXPECT_EQ(window.listOf(GameList::ProfitLoss)->model()->rowCount(), 22);
  // A list's window() is the tool window that holds it, which is what is saved.
  if (auto* summary = window.listOf(GameList::Summary)->window()) testing::shot(*summary, "game-summary");
  if (auto* profitLoss = window.listOf(GameList::ProfitLoss)->window()) testing::shot(*profitLoss, "game-profit-loss");
  // Toggling again closes both, so later tabs are shown without the tool windows.
  model->toggleSummary();
  model->toggleProfitLoss();
  window.refresh();
  {
    window.tabs()->setCurrentIndex(4);
    window.refresh();
    window.listOf(GameList::Machines)->selectRow(0);
    // The machine information follows the machine row selected just before.
    const auto info = model->machineInfoWindow();
    ASSERT_TRUE(info);
    Icons icons(std::filesystem::path(OVREL_DATA_DIR) / "icons");
    InfoWindow machine(*info, &icons, &window);
    // The information window takes its title from the first of its texts.
    EXPECT_EQ(machine.windowTitle().toStdString(), info->texts.front());
    testing::shot(machine, "game-machine-info");
    const auto company = model->companyInfoWindow(0);
    ASSERT_TRUE(company);
    InfoWindow companyWindow(*company, &icons, &window);
    testing::shot(companyWindow, "game-company-info");
  }

  // A series of the macro tree draws its lines.
  window.tabs()->setCurrentIndex(8);
  window.refresh();
  // Tab 8 holds two trees; the first lists the series the chart draws.
  auto trees = window.tabs()->widget(8)->findChildren<QTreeWidget*>();
  ASSERT_EQ(trees.size(), 2);
  trees[0]->setCurrentItem(trees[0]->topLevelItem(1));  // "gezahlte Steuern": five series
  // The chart draws one line for each of the five series under "gezahlte Steuern".
  EXPECT_EQ(window.statisticsChart()->seriesCount(), 5);
  testing::shot(window, "game-statistiken");
}

TEST_F(GameWindowTest, TheDemoPlayersBankIssuesSharesForItself) {
  ASSERT_TRUE(model);
  GameWindow window(*model, fs::path(OVREL_DATA_DIR));
  window.show();
  window.tabs()->setCurrentIndex(1);
  window.refresh();
  ListView* companies = window.listOf(GameList::Companies);
  int bank = -1;
  for (int r = 0; r < companies->model()->rowCount(); ++r) {
    // Banks are listed with " (Bank)" after the name, while the status below shows the name alone.
    if (companies->model()->index(r, 0).data().toString() == "Bank Anna (Bank)") bank = r;
  }
  ASSERT_GE(bank, 0) << "banks are listed on \"Firmen\"";
  companies->selectRow(bank);
  EXPECT_EQ(window.statusField(2)->fullText(), "Bank ausgewählt: Bank Anna");
  EXPECT_TRUE(window.statusField(1)->fullText().startsWith("Bank Anna: "));
  // A bank has no storage, so that button stays disabled while share issue is enabled.
  EXPECT_FALSE(window.buttonOf(GameButton::StorageCmd)->isEnabled());
  ASSERT_TRUE(window.buttonOf(GameButton::IssueShares)->isEnabled());
  // The dialog is accepted with its presets.
  testing::whenShown<ShareIssueDialog>([](ShareIssueDialog& d) { d.okButton()->click(); });
  click(window, GameButton::IssueShares);
  ASSERT_EQ(model->turn().commands.size(), 1u);
  // The line is made for the bank, actor kind 2, and that kind also appears as a ";2;" field in
  // its text.
  EXPECT_EQ(model->turn().commands[0].actorKind, 2);
  EXPECT_TRUE(model->turn().commands[0].text.starts_with("Fi;NA;")) << model->turn().commands[0].text;
  EXPECT_NE(model->turn().commands[0].text.find(";2;"), std::string::npos) << "actor kind 2 in the line";

  // A long message is cut in its field: the window keeps its width.
  const int width = window.width();
  model->clearSelection();
  window.refresh();
  // A 400-character message is far wider than the field.
  window.statusField(2)->setFullText(QString(400, QChar('x')));
  // Events are processed so any layout change would take effect before the width is compared.
  QApplication::processEvents();
  EXPECT_EQ(window.width(), width);
  // The field shows a shortened text and keeps the whole one in its tooltip.
  EXPECT_NE(window.statusField(2)->text(), window.statusField(2)->fullText());
  EXPECT_EQ(window.statusField(2)->toolTip(), window.statusField(2)->fullText());
}

TEST_F(GameWindowTest, SendingATurnWithFehlerAsksFirstAndShowsTheFindings) {
  ASSERT_TRUE(model);
  GameWindow window(*model, fs::path(OVREL_DATA_DIR));
  window.show();
  // A turn without lines starts with no findings.
  EXPECT_EQ(window.checkStatus()->fullText(), "Prüfung: 0 Fehler, 0 Hinweise");
  // A machine set to produce and offered for sale in the same turn: a Fehler.
  for (const auto& c : model->state().companies) {
    // The company is selected through the model, not the list; actingCompany is 0 when none is
    // acting.
    if (c.name == "Holzbetrieb Anna") model->selectCompany(c.id());
  }
  ASSERT_NE(model->actingCompany(), 0);
  window.tabs()->setCurrentIndex(4);
  window.refresh();
  window.listOf(GameList::Machines)->selectRow(0);
  click(window, GameButton::Produce);
  // Queued answer to the price question that offering the machine asks through the scripted UI.
  ui.inputs.push_back("5'000");
  click(window, GameButton::OfferMachine);
  ASSERT_EQ(model->turn().commands.size(), 2u);
  EXPECT_TRUE(window.checkStatus()->fullText().startsWith("Prüfung: 1 Fehler")) << window.checkStatus()->fullText().toStdString();

  std::vector<std::string> asked;
  // The send question is replaced; answering "Anzeigen" must neither send nor close.
  window.setSendQuestion([&](const std::string& question) {
    asked.push_back(question);
    return views::SendAnswer::Anzeigen;
  });
  click(window, GameButton::EndWithSend);
  // The question is asked once, with the number of Fehler in it.
  ASSERT_EQ(asked, std::vector<std::string>{"Der Zug enthält 1 Fehler. Trotzdem senden?"});
  EXPECT_TRUE(window.isVisible()) << "nothing is sent or closed";
  EXPECT_FALSE(window.result().sendRequested);
  ListView* findings = window.listOf(GameList::TurnCheck);
  // "Anzeigen" opens the findings window, with at least the one Fehler.
  ASSERT_TRUE(findings->window()->isVisible()) << "\"Anzeigen\" opens the findings";
  ASSERT_GE(findings->model()->rowCount(), 1);
  testing::shot(*findings->window(), "game-turn-check");
}

TEST_F(GameWindowTest, WhatChangedSinceThePreviousRoundShowsAtTheFirstOpening) {
  namespace fs = std::filesystem;
  // The same game folder the fixture wrote.
  const fs::path game = dir / "Anna" / "Spiele" / std::string(devserver::kDemoRunning);
  model.reset();  // the fixture's opening has added the round to the statistics: start again
  // The round before: the same world, Anna a little poorer.
  auto games = devserver::demoGames(clock.now());
  state::GameState before = std::move(games.front().world);
  devserver::addJoiningPlayer(before, "Anna");
  before.playerName = "Anna";
  // The earlier state is stored as round - 1, the round the changes are counted from.
  before.round = round - 1;
  for (auto& p : before.players) {
    // 5000 less cash for Anna gives the changes list something to show.
    if (p.name == "Anna") p.cash() -= 5000;
  }
  std::ofstream(game / "Spielstand" / state::stateFileName(round - 1), std::ios::binary) << devkit::writeState(before);
  // Statistics that end at round - 1 make the reopening below the round's first opening.
  std::ofstream(game / "Stat.ovrStt", std::ios::binary)
      << net::serializeStatistics({std::string(devserver::kDemoRunning), round - 1, "Anna", {}});
  model = shell::GameWindowModel::open(session, round, "Anna");
  ASSERT_TRUE(model);
  GameWindow window(*model, fs::path(OVREL_DATA_DIR));
  window.show();
  window.refresh();
  ListView* changes = window.listOf(GameList::Changes);
  // At the round's first opening the changes window opens by itself, without any toggle.
  ASSERT_TRUE(changes->window()->isVisible()) << "opened by itself at the round's first opening";
  EXPECT_GT(changes->model()->rowCount(), 1);
  EXPECT_TRUE(changes->window()->windowTitle().startsWith("Veränderungen seit Runde"));
  testing::shot(*changes->window(), "game-changes");

  // "Runde": the round before opens read-only over this window; closing it returns here.
  bool shown = false;
  // The earlier round opens as a modal GameWindow, so it is handled like a dialog.
  testing::whenShown<GameWindow>([&](GameWindow& earlier) {
    shown = true;
    EXPECT_TRUE(earlier.windowTitle().endsWith(" (Rückblick)")) << earlier.windowTitle().toStdString();
    // The review is read-only: founding a company is disabled there.
    EXPECT_FALSE(earlier.buttonOf(GameButton::FoundCompany)->isEnabled());
    earlier.tabs()->setCurrentIndex(8);
    earlier.refresh();
    auto trees = earlier.tabs()->widget(8)->findChildren<QTreeWidget*>();
    ASSERT_EQ(trees.size(), 2);
    trees[0]->setCurrentItem(trees[0]->topLevelItem(1));
    // The review's chart marks the round it shows.
    EXPECT_EQ(earlier.statisticsChart()->markedRound(), std::optional<int32_t>(round - 1)) << "the charts mark the round shown";
    testing::shot(earlier, "game-review");
    // Ending the review returns to the current window, as the checks after chooseRound show.
    earlier.buttonOf(GameButton::EndWithSend)->click();
  });
  // Returns only after the review has closed.
  window.chooseRound(round - 1);
  EXPECT_TRUE(shown);
  EXPECT_EQ(window.statisticsChart()->markedRound(), std::nullopt) << "the current round's window marks nothing";
  EXPECT_TRUE(window.isVisible());
  // The session's state is the current round again after the review.
  EXPECT_EQ(session.gameState.round, round);
}

TEST(NewLogo, TheFileFilterIsOneAFileChooserReads) {
  testing::app();
  test::TempDir folder;
  // One PNG and one other file, so the filter has something to exclude.
  for (const char* name : {"logo.png", "notes.txt"}) std::ofstream(folder / name) << "x";
  QFileDialog chooser(nullptr, "Neues Icon laden. Grösse 16x16", QString::fromStdString(folder.path().string()),
                      qtext(shell::kLogoFileFilter));
  // The non-native dialog is what holds a QFileSystemModel child to inspect.
  chooser.setOption(QFileDialog::DontUseNativeDialog);
  auto* files = chooser.findChild<QFileSystemModel*>();
  ASSERT_TRUE(files);
  // The filter must reduce to "*.png" alone.
  EXPECT_EQ(files->nameFilters(), QStringList{"*.png"}) << "the chooser lists the PNG files of a folder";
}

TEST(ListChoiceDialog, NothingIsChosenUntilThePlayerChooses) {
  testing::app();
  shell::ListChoice choice{"Kontokorrent eröffnen", "Bei welcher Bank soll eröffnet werden",
                           {"Bank  (Limite)", "Zins"}, {{"Waldbank: 20'000", " (1.50/9.00%)"}, {"Nordbank: 10'000", ""}}};
  ListChoiceDialog dialog(choice, nullptr, nullptr);
  EXPECT_EQ(dialog.list()->model()->headerData(1, Qt::Horizontal).toString(), "Zins");
  EXPECT_EQ(dialog.list()->model()->columnCount(), 2) << "cells in their columns, not joined";
  // No row is preselected, so OK starts disabled.
  EXPECT_TRUE(dialog.list()->selectedRowNumbers().empty());
  EXPECT_FALSE(dialog.ok()->isEnabled());
  dialog.ok()->click();
  // Clicking the disabled OK chooses nothing.
  EXPECT_FALSE(dialog.chosen());
  testing::shot(dialog, "list-choice");
  dialog.list()->selectRow(1);
  EXPECT_TRUE(dialog.ok()->isEnabled());
  dialog.ok()->click();
  // chosen gives the index of the selected row, 1 here.
  EXPECT_EQ(dialog.chosen(), std::optional<size_t>(1));

  // Closed without a row: nothing.
  testing::whenShown<ListChoiceDialog>([](ListChoiceDialog& d) { d.reject(); });
  // A rejected dialog yields no choice.
  EXPECT_FALSE(runListChoice(choice, nullptr, nullptr));
}

TEST_F(GameWindowTest, SortingAndSearchingNeverChangeWhatACommandActsOn) {
  ASSERT_TRUE(model);
  {
    GameWindow window(*model, fs::path(OVREL_DATA_DIR));
    window.show();
    window.tabs()->setCurrentIndex(1);
    window.refresh();
    ListView* companies = window.listOf(GameList::Companies);
    const int total = companies->model()->rowCount();
    ASSERT_GT(total, 2);
    // Names descending: a click, and another.
    testing::clickHeading(companies, companies->horizontalHeader(), 0);
    testing::clickHeading(companies, companies->horizontalHeader(), 0);
    for (int r = 1; r < total; ++r) {
      // compareCells must be >= 0 for each pair of neighbouring rows, which is descending order.
      EXPECT_GE(views::compareCells(companies->model()->index(r - 1, 0).data().toString().toStdString(),
                                    companies->model()->index(r, 0).data().toString().toStdString()),
                0)
          << "row " << r;
    }
    // After sorting, view row 0 maps to another game row, so a wrong row mapping would show below.
    EXPECT_NE(companies->sourceRow(companies->model()->index(0, 0)), 0) << "the order is not the game's";

    // The row the player picks is the one the model selects and acts for, by its id.
    companies->selectRow(0);
    // The id of the row at view position 0, as the row model holds it.
    const int64_t picked = companies->rowModel()->idAt(0);
    const auto selected = model->selectedRows(GameList::Companies);
    ASSERT_EQ(selected.size(), 1u);
    // The model's selected index into its own list must point at a row with the same id, whatever
    // the view order.
    EXPECT_EQ(model->list(GameList::Companies).rows[selected.front()].id, picked);
    EXPECT_EQ(model->selected(), views::participantOfRow(picked));
    const QString name = companies->model()->index(0, 0).data().toString();
    // The status ends with the name without its " (...)" suffix: "Bank Anna (Bank)" gives "Bank
    // Anna"; with no " (" indexOf gives -1 and left(-1) keeps the whole name.
    EXPECT_TRUE(window.statusField(2)->fullText().endsWith(name.left(name.indexOf(" ("))))
        << name.toStdString();

    // A search: the heading counts; the selected row stays selected in the model while hidden.
    ListSearch* search = window.searchOf(GameList::Companies);
    ASSERT_NE(search, nullptr);
    // The lowercase "anna" must still match the "Anna" names.
    testing::typeInto(search->field(), "anna");
    const int found = companies->model()->rowCount();
    ASSERT_GT(found, 0);
    ASSERT_LT(found, total);
    // While searching, the heading shows found and total, e.g. "Firmen (3 von 12)".
    EXPECT_EQ(search->headingText(), QString("Firmen (%1 von %2)").arg(found).arg(total));
    // Filtering may hide the selected row but does not change the model's selection.
    EXPECT_EQ(model->selected(), views::participantOfRow(picked));
    testing::shot(window, "game-firmen-sorted-searched");
    // Escape clears the search and leaves the window open.
    QTest::keyClick(search->field(), Qt::Key_Escape);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(search->headingText(), "Firmen");
    EXPECT_EQ(companies->model()->rowCount(), total);
    // After the search is cleared, the selected view row again carries the picked id.
    EXPECT_EQ(companies->rowModel()->idAt(companies->selectionModel()->selectedRows().front().row()), picked);

    // Every long list has its field under its heading; the notices count beside their field.
    const std::pair<GameList, const char*> headings[] = {
        {GameList::Forests, "Wald"},           {GameList::LoggingRights, "Abholzungsrechte handeln"},
        {GameList::JobMarket, "Arbeitsmarkt"}, {GameList::MachineMarket, "Maschinenmarkt"},
        {GameList::GoodsTrade, "Waren"},       {GameList::ShareTrade, "Aktien"},
        {GameList::Trades, "Börsenhandel"},    {GameList::Summary, ""}};
    for (const auto& [list, heading] : headings) {
      ListSearch* field = window.searchOf(list);
      ASSERT_NE(field, nullptr) << heading;
      // The summary's field has an empty heading, since its count stands beside the field.
      EXPECT_EQ(field->headingText(), QString::fromUtf8(heading));
    }
    // Short lists such as the machines have no search field.
    EXPECT_EQ(window.searchOf(GameList::Machines), nullptr);
    window.tabs()->setCurrentIndex(6);
    window.refresh();
    testing::typeInto(window.searchOf(GameList::ShareTrade)->field(), "bank");
    testing::shot(window, "game-handel-searched");

    // Ending the turn without sending closes the window; afterwards the session's preferences hold
    // the companies sort.
    click(window, GameButton::EndWithoutSend);
  }
  // The order is kept for the next opening.
  ASSERT_EQ(session.preferences.lists.count("companies"), 1u);
  // Column 0 with true, the descending order set by the two clicks.
  EXPECT_EQ(session.preferences.lists.at("companies").sort, (views::ListSort{0, true}));
  model = shell::GameWindowModel::open(session, round, "Anna");
  ASSERT_TRUE(model);
  GameWindow again(*model, fs::path(OVREL_DATA_DIR));
  again.tabs()->setCurrentIndex(1);
  again.refresh();
  // The reopened window applies the stored sort to the companies list and shows its indicator.
  EXPECT_EQ(again.listOf(GameList::Companies)->rowModel()->sort(), (views::ListSort{0, true}));
  EXPECT_TRUE(again.listOf(GameList::Companies)->horizontalHeader()->isSortIndicatorShown());
}

}  // namespace
}  // namespace ovrel::gui
