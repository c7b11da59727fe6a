// Each window opens with its controls, and what the user does reaches the model. With OVREL_SHOTS
// set to a folder, every window is also saved there as a PNG to look at.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTextBrowser>
#include <QTreeWidget>
#include <cstdlib>

#include "devkit/settings_writer.hpp"
#include "gui/main_window.hpp"
#include "gui/player_dialogs.hpp"
#include "gui/row_model.hpp"
#include "gui/about_box.hpp"
#include "gui/details_window.hpp"
#include "gui/help_window.hpp"
#include "gui/message_window.hpp"
#include "gui/services_window.hpp"
#include "gui/settings_window.hpp"
#include "gui/sign_in_window.hpp"
#include "gui/sign_out_window.hpp"
#include "gui_support.hpp"
#include "shell/help_topics.hpp"
#include "support/scripted_ui.hpp"
#include "support/temp_dir.hpp"

namespace ovrel::gui {
namespace {

namespace fs = std::filesystem;

using testing::app;
using testing::shot;

// Selects the whole row through the selection model, which emits selectionChanged just as a click
// would, without needing the table to be shown.
void selectRow(QTableView* list, int row) {
  list->selectionModel()->select(list->model()->index(row, 0),
                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Each test gets a fresh temporary folder, scripted answers to questions, a fixed clock and a
// session already signed in as the player "Anna".
struct WindowsFixture : ::testing::Test {
  test::TempDir dir;
  test::ScriptedUi ui;
  platform::FixedClock clock{platform::makeDate(2026, 3, 1, 12, 0, 0)};
  shell::Session session{dir.path(), ui, clock};
  // The player folder; beginPlayer and addGame use it, and the folders "Spiele" and "StdMsgs" are
  // created in it first.
  fs::path base = dir / "Anna";

  WindowsFixture() {
    app();
    fs::create_directories(base / "Spiele");
    fs::create_directories(base / "StdMsgs");
    session.beginPlayer(shell::PlayerChoice{"Anna", base, {"Anna", "Adler", "Anna", ""}});
    session.exchange.server = net::ServerAddress{"127.0.0.1", uint16_t{1}};
  }

  // The participant name holds markup so the tests can see it is shown as literal text.
  void addGame(const std::string& name, int32_t status) {
    store::Game g = devkit::makeGame(name, 3);
    g.status = status;
    g.participants = {"Anna", "<i>Bernd</i>"};
    ASSERT_TRUE(devkit::writeGameSettings(base, g));
  }
};

TEST_F(WindowsFixture, MainWindowShowsTheGamesAndASelectionReachesTheModel) {
  addGame("Nordwald", 1);
  addGame("Pause", 2);
  shell::MainWindowModel model(session);
  model.reloadLists();
  MainWindow window(session, model);
  window.render();

  // No row is selected yet, so the title names no game.
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Wirtschaftssimulation - kein Spiel selektiert"));
  ASSERT_EQ(window.gameList()->model()->rowCount(), 2);
  ASSERT_EQ(window.gameList()->model()->columnCount(), 6);
  // Buttons that act on one game stay disabled until a game is selected.
  for (const char* text : {"Befehle senden", "Spiel löschen", "Nachricht an alle Spieler"})
    EXPECT_FALSE(window.button(QString::fromUtf8(text))->isEnabled()) << text;
  for (const char* text : {"Aktualisieren", "Toggle", "All", "Del", "Antworten", "Nachricht an Spieler"})
    EXPECT_NE(window.button(QString::fromUtf8(text)), nullptr) << text;
  EXPECT_EQ(window.panel()->tabText(0), QStringLiteral("Spiele"));
  EXPECT_EQ(window.panel()->tabText(1), QStringLiteral("Msgs"));
  EXPECT_TRUE(window.statusField(0)->text().startsWith(QStringLiteral("Aktualisierung: ")));

  // The paused game is blue; a participant's name stays a text, markup and all.
  int paused = -1;
  // The test does not rely on the list's row order; it finds the "Pause" row by its name.
  for (int r = 0; r < 2; ++r)
    if (window.gameList()->model()->index(r, 0).data().toString() == QStringLiteral("Pause")) paused = r;
  ASSERT_GE(paused, 0);
  // Status 2 shows the game in blue.
  EXPECT_EQ(window.gameList()->model()->index(paused, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 255));

  selectRow(window.gameList(), paused);
  ASSERT_TRUE(model.selectedGameRow().has_value());
  // The window passes its selected row on to the model's selectedGameRow.
  EXPECT_EQ(*model.selectedGameRow(), static_cast<size_t>(paused));
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Wirtschaftssimulation - Pause"));
  EXPECT_TRUE(window.button(QStringLiteral("Nachricht an alle Spieler"))->isEnabled());
  // The details field shows "<i>Bernd</i>" as plain characters, not rendered in italics.
  EXPECT_TRUE(window.detailsField()->toPlainText().contains(QStringLiteral("<i>Bernd</i>")));
  shot(window, "main_window");

  window.panel()->setCurrentIndex(1);
  shot(window, "main_window_msgs");
}

TEST_F(WindowsFixture, MainWindowMenuAndTabsFollowTheUser) {
  shell::MainWindowModel model(session);
  model.reloadLists();
  MainWindow window(session, model);
  // Only "Abschicken" is disabled; "Services" opens its dialog.
  for (QAction* menu : window.menuBar()->actions()) {
    for (QAction* item : menu->menu()->actions()) {
      if (item->isSeparator()) continue;
      EXPECT_EQ(item->isEnabled(), item->text() != QStringLiteral("Abschicken")) << item->text().toStdString();
    }
  }

  // A tab switched without a click (Ctrl+Tab, the wheel) stays, and F1 shows its page.
  window.panel()->setCurrentIndex(1);
  // Setting the tab in code, without a click, still reaches the model.
  EXPECT_EQ(model.tab(), shell::Tab::Msgs);
  window.render();
  // render keeps the tab the user chose instead of resetting it.
  EXPECT_EQ(window.panel()->currentIndex(), 1);
  // The help page follows the tab: 1 for "Msgs", 0 for "Spiele".
  EXPECT_EQ(model.helpPage(), 1);
  window.panel()->setCurrentIndex(0);
  EXPECT_EQ(model.tab(), shell::Tab::Spiele);
  EXPECT_EQ(model.helpPage(), 0);
}

TEST_F(WindowsFixture, PlayerSelectionStartsTheSelectedPlayer) {
  fs::create_directories(dir / "Bernd");
  PlayerSelectionDialog dialog(dir.path(), session.log, ui, clock);
  // The folder holds "Anna" from the fixture and "Bernd", so two players are listed.
  ASSERT_EQ(dialog.list()->model()->rowCount(), 2);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Spieler auswählen"));
  // Starting needs a selected player.
  EXPECT_FALSE(dialog.startButton()->isEnabled());
  shot(dialog, "player_selection");

  selectRow(dialog.list(), 1);
  // The title follows the selection.
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Spieler: Bernd"));
  ASSERT_TRUE(dialog.startButton()->isEnabled());
  dialog.startButton()->click();
  EXPECT_EQ(dialog.choice().name, "Bernd");
  EXPECT_EQ(dialog.result(), QDialog::Accepted);

  PlayerSelectionDialog quitting(dir.path(), session.log, ui, clock);
  quitting.quitButton()->click();
  // Quitting leaves the choice with an empty name.
  EXPECT_EQ(quitting.choice().name, "");
}

TEST_F(WindowsFixture, NewPlayerFiltersTheNameAndCreatesThePlayer) {
  // "Anna" is passed as a name that already exists.
  shell::NewPlayerDialog model(dir.path(), {"Anna"}, session.log, ui, clock);
  NewPlayerWindow window(model);
  shot(window, "new_player");
  window.firstName()->setText(QStringLiteral("Carla"));
  window.surname()->setText(QStringLiteral("Cramer"));
  window.playerName()->setText(QStringLiteral("Car la!"));
  window.signInButton()->click();
  // Signing in drops the space and the "!" from the player name, which reads "Carla" afterwards.
  EXPECT_EQ(window.playerName()->text(), QStringLiteral("Carla"));
  // The player folder is created with its User.nfo.
  EXPECT_TRUE(fs::exists(dir / "Carla" / "User.nfo"));
  EXPECT_EQ(window.result(), QDialog::Accepted);
}

TEST_F(WindowsFixture, SettingsPagesFollowTheListAndOkTakesTheInterval) {
  shell::SettingsDialogModel model(session);
  SettingsWindow window(model);
  EXPECT_EQ(window.pages()->count(), 3);
  window.pages()->setCurrentRow(1);
  // The page list and the tabs stay in step in both directions.
  EXPECT_EQ(window.tabs()->currentIndex(), 1);
  EXPECT_TRUE(window.folderLabel()->text().startsWith(QStringLiteral("Speicherpfad: ")));
  shot(window, "settings_paths");
  window.tabs()->setCurrentIndex(0);
  EXPECT_EQ(window.pages()->currentRow(), 0);
  shot(window, "settings_connection");
  window.interval()->setValue(7);
  window.option(1)->setChecked(false);
  window.takeAndAccept();
  // The interval box counts minutes; the preference is stored in milliseconds, 7 × 60000.
  EXPECT_EQ(session.preferences.msgIntervall, 7 * 60000);
  // Unchecking option 1 stores 0 in spielstartUpdate.
  EXPECT_EQ(session.preferences.spielstartUpdate, 0);
}

TEST_F(WindowsFixture, MessageWindowOffersTheReceiversOfItsMode) {
  struct Case {
    bool toAll;
    QStringList items;
  } cases[] = {
      {false, {QStringLiteral("Admin"), QStringLiteral("Anna"), QStringLiteral("<i>Bernd</i>")}},
      {true, {QStringLiteral("An alle Spieler")}},
  };
  for (const Case& c : cases) {
    net::ComposedMessage m;
    m.game = "Nordwald";
    m.receivers = {"Admin", "Anna", "<i>Bernd</i>"};
    // A message with a receiver offers each receiver in the given order; without one it is
    // addressed to everyone.
    if (!c.toAll) m.receiver = "Admin";
    MessageWindow window(session.exchange, m);
    QStringList items;
    for (int i = 0; i < window.receivers()->count(); ++i) items << window.receivers()->itemText(i);
    EXPECT_EQ(items, c.items);
    if (!c.toAll) {
      // Index 2 is "<i>Bernd</i>", which goes back into the message unchanged.
      window.receivers()->setCurrentIndex(2);
      window.subject()->setText(QStringLiteral("Holz"));
      window.body()->setPlainText(QStringLiteral("Kaufe Holz."));
      const net::ComposedMessage composed = window.message();
      EXPECT_EQ(composed.receiver, std::optional<std::string>("<i>Bernd</i>"));
      EXPECT_EQ(composed.subject, "Holz");
      EXPECT_EQ(composed.body, "Kaufe Holz.");
      shot(window, "message");
    } else {
      // The "everyone" mode leaves receiver empty.
      EXPECT_FALSE(window.message().receiver.has_value());
    }
  }
}

TEST_F(WindowsFixture, SignOutIsEnabledOnlyWithASelectedGame) {
  addGame("Nordwald", 1);
  shell::SignOutDialog model(base, ui);
  SignOutWindow window(model);
  // The one game written by addGame is listed.
  ASSERT_EQ(window.list()->model()->rowCount(), 1);
  EXPECT_FALSE(window.signOutButton()->isEnabled());
  selectRow(window.list(), 0);
  EXPECT_TRUE(window.signOutButton()->isEnabled());
  EXPECT_FALSE(window.info()->toPlainText().isEmpty());
  shot(window, "sign_out");
  // The queued Yes answers the confirmation the sign-out button asks for.
  ui.answers.push_back(platform::Answer::Yes);
  window.signOutButton()->click();
  EXPECT_TRUE(window.removed());
  // Signing out deletes the game's folder.
  EXPECT_FALSE(fs::exists(base / "Spiele" / "Nordwald"));
}

TEST_F(WindowsFixture, HelpShowsEveryPageOfTheTopicTree) {
  // Three levels up from this source file, then "data": the folder that holds the help pages.
  const fs::path data = fs::path(__FILE__).parent_path().parent_path().parent_path() / "data";
  HelpWindow window(data, 0);
  EXPECT_FALSE(window.display()->toPlainText().isEmpty());
  // The title ends in a space.
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Ovrel - Hilfe "));
  shot(window, "help");
  // Every page a tree entry leads to is there and has text.
  for (int page = -1; page < 40; ++page) {
    const auto file = shell::helpPageFile(page);
    if (!file) continue;
    window.showPage(page);
    EXPECT_TRUE(fs::exists(data / *file)) << *file;
    EXPECT_FALSE(window.display()->toPlainText().isEmpty()) << *file;
  }
  AboutBox about;
  shot(about, "about");
}

TEST_F(WindowsFixture, ServicesEnableTheGameControlsWithAGame) {
  addGame("Nordwald", 1);
  shell::ServicesDialog model(base, "");
  ServicesWindow window(model, session.exchange);
  ASSERT_EQ(window.games()->count(), 1);
  // The game controls are disabled until a game is selected.
  EXPECT_FALSE(window.reminder()->isEnabled());
  EXPECT_FALSE(window.hours()->isEnabled());
  window.games()->setCurrentRow(0);
  EXPECT_TRUE(window.reminder()->isEnabled());
  EXPECT_TRUE(window.hours()->isEnabled());
  EXPECT_TRUE(window.gameMessageButton()->isEnabled());
  window.reminder()->setChecked(true);
  // Once the reminder box is toggled, the hours field follows it: enabled while checked, disabled
  // when unchecked.
  EXPECT_TRUE(window.hours()->isEnabled());
  EXPECT_TRUE(model.reminder());
  window.reminder()->setChecked(false);
  EXPECT_FALSE(window.hours()->isEnabled());
  shot(window, "services");
}

}  // namespace
}  // namespace ovrel::gui
