// What a screen reader and a keyboard find: every list, input and button of the game window, of
// each dialog it opens, of the main window's dialogs and of the progress window has a name, every
// window announces itself as a dialog or window, the buttons' keys do not collide, and a turn is
// composed, undone and redone without the mouse.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QShortcut>
#include <QTabWidget>
#include <QTimer>
#include <QtTest/QTest>
#include <map>
#include <set>

#include "accessibility_check.hpp"
#include "demo_game_fixture.hpp"
#include "devkit/settings_writer.hpp"
#include "gui/about_box.hpp"
#include "gui/details_window.hpp"
#include "gui/game_window.hpp"
#include "gui/help_window.hpp"
#include "gui/main_window.hpp"
#include "gui/message_window.hpp"
#include "gui/player_dialogs.hpp"
#include "gui/qt_text.hpp"
#include "gui/qt_ui.hpp"
#include "gui/services_window.hpp"
#include "gui/settings_window.hpp"
#include "gui/sign_in_window.hpp"
#include "gui/sign_out_window.hpp"
#include "gui/trading_dialog.hpp"
#include "gui_support.hpp"
#include "shell/help_topics.hpp"
#include "shell/main_window_model.hpp"
#include "shell/player_accounts.hpp"
#include "shell/settings_dialog_model.hpp"
#include "shell/sign_in_models.hpp"
#include "store/game_settings.hpp"
#include "support/scripted_ui.hpp"
#include "support/temp_dir.hpp"

namespace ovrel::gui {
namespace {

namespace fs = std::filesystem;
using shell::GameButton;
using shell::GameList;
using shell::GameTab;
using testing::accessibilityProblems;
using testing::joined;
using testing::rowStartingWith;

// Fixture for the game window tests; `model` and `lastLine` come from the demo-game base. Results
// are keyed by a description of each window, so two windows walked under the same text keep only
// the later result. The final count check in the first test would then come out low.
struct AccessibilityTest : testing::DemoGameFixture {
  // What the walk found, per window.
  std::map<std::string, std::vector<std::string>> problems;

  // Replaces any earlier result stored under `what`, so walking one window twice keeps only the
  // newest problems.
  void walk(const std::string& what, QWidget& window) { problems[what] = accessibilityProblems(window); }

  // Does `open`; the modal window it shows is walked and closed again.
  void walkModal(const std::string& what, const std::function<void()>& open) {
    // Set only by the timer below, and checked after `open` returns to prove a modal window really
    // appeared.
    bool seen = false;
    // The timer is queued before `open` because `open` runs the modal window's own event loop and
    // does not return until that window closes. The zero-delay timer fires inside that loop, walks
    // the window and closes it, which lets `open` return.
    QTimer::singleShot(0, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      // A timer that fires with no modal window showing does nothing, so `seen` stays false and
      // the check below fails with the window's name.
      if (modal == nullptr) return;
      seen = true;
      walk(what, *modal);
      // A dialog is rejected rather than closed, so no command is taken from it; any other modal
      // widget is simply closed.
      if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        dialog->reject();
      } else {
        modal->close();
      }
    });
    open();
    EXPECT_TRUE(seen) << what << " showed no window";
  }

  // Tab indices are taken straight from the enum values. The refresh then fills the newly current
  // tab before anything is walked or clicked.
  static void show(GameWindow& window, GameTab tab) {
    window.tabs()->setCurrentIndex(static_cast<int>(tab));
    window.refresh();
  }

  // Each window's problems go into one failure message, listed one per line under the window's
  // name.
  void expectNoProblems() {
    for (const auto& [what, found] : problems) EXPECT_TRUE(found.empty()) << what << ":" << joined(found);
  }
};

TEST_F(AccessibilityTest, TheGameWindowAndEveryDialogItOpensNameEachControl) {
  ASSERT_TRUE(model);
  GameWindow window(*model, fs::path(OVREL_DATA_DIR));
  window.show();
  // Each tab is made current and refreshed before its walk, and the result is stored under the
  // tab's title, so tabs with the same title would overwrite each other.
  for (int t = 0; t < window.tabs()->count(); ++t) {
    window.tabs()->setCurrentIndex(t);
    window.refresh();
    walk("game window, tab " + window.tabs()->tabText(t).toStdString(), window);
  }

  // The tool windows.
  model->toggleSummary();
  // The three tool windows are switched on so that their lists exist and can be walked. They are
  // toggled again afterwards so the dialogs below open over the plain game window.
  model->toggleProfitLoss();
  model->toggleTurnCheck();
  window.refresh();
  for (GameList list : {GameList::Summary, GameList::ProfitLoss, GameList::TurnCheck}) {
    // `window()` climbs from the list to its top-level tool window, which is what gets walked and
    // named by its title.
    QWidget* tool = window.listOf(list)->window();
    walk("tool window " + tool->windowTitle().toStdString(), *tool);
  }
  model->toggleSummary();
  model->toggleProfitLoss();
  model->toggleTurnCheck();
  window.refresh();

  // The assert guards the dialog walks: clicking a disabled button shows nothing, and walkModal
  // would only report "showed no window". Because this is an ASSERT inside a lambda, it leaves
  // only the lambda.
  const auto press = [&](GameButton b) {
    QPushButton* button = window.buttonOf(b);
    ASSERT_TRUE(button->isEnabled()) << button->text().toStdString();
    button->click();
  };
  const auto dialogOf = [&](const char* what, GameButton b) { walkModal(what, [&] { press(b); }); };

  show(window, GameTab::Privat);
  dialogOf("trading", GameButton::PrivateBuyShares);
  dialogOf("founding", GameButton::FoundCompany);
  dialogOf("credit", GameButton::PrivateTakeCredit);
  dialogOf("saving", GameButton::PrivateSave);
  dialogOf("list choice", GameButton::PrivateOpenAccount);

  show(window, GameTab::Firmen);
  ListView* companies = window.listOf(GameList::Companies);
  // The company buttons below act on the selected company, so one is chosen first.
  companies->selectRow(rowStartingWith(companies, 0, "Holzbetrieb Anna"));
  dialogOf("share issue", GameButton::IssueShares);
  dialogOf("dividend", GameButton::Dividend);
  dialogOf("bankruptcy", GameButton::Bankruptcy);
  dialogOf("CEO vote", GameButton::CeoVote);

  show(window, GameTab::Arbeiter);
  dialogOf("worker assignment", GameButton::AssignWork);
  // Worker assignment is opened before any worker row is selected; training needs a selected
  // worker.
  window.listOf(GameList::Workers)->selectRow(0);
  dialogOf("training", GameButton::Train);

  show(window, GameTab::Produktion);
  ListView* machines = window.listOf(GameList::Machines);
  const int saw = rowStartingWith(machines, 5, "in Wald fällen");
  // A negative row means the logging machine was not found; the walks below need that row.
  ASSERT_GE(saw, 0);
  // A right-click on the machine row opens the logging set-up as a modal window, so it goes
  // through walkModal like the buttons.
  walkModal("logging set-up", [&] { testing::rightClickRow(machines, saw); });
  machines->selectRow(saw);
  dialogOf("machine set-up", GameButton::SetUpMachine);
  dialogOf("machine information", GameButton::MachineInfo);

  show(window, GameTab::Politik);
  window.listOf(GameList::Laws)->selectRow(0);
  dialogOf("law", GameButton::Initiative);

  expectNoProblems();
  // There are ten tabs, three tool windows and fifteen dialogs, which makes 28 entries. A lower
  // count means a walk was lost or two windows shared a key.
  EXPECT_GE(problems.size(), 28u) << "every window was walked";
}

TEST_F(AccessibilityTest, TheTradingDialogsNumberFieldsReadAsTheirLabels) {
  ASSERT_TRUE(model);
  GameWindow window(*model, fs::path(OVREL_DATA_DIR));
  window.show();
  std::set<QString> names;
  // The handler runs when the trading dialog appears and reads each number field's accessible
  // name. If it never runs, both checks below fail.
  testing::whenShown<TradingDialog>([&](TradingDialog& d) {
    for (QLineEdit* edit : d.findChildren<QLineEdit*>()) {
      QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(edit);
      names.insert(iface->text(QAccessible::Name));
    }
    d.reject();
  });
  window.buttonOf(GameButton::PrivateBuyShares)->click();
  EXPECT_TRUE(names.count("Preis")) << "the price field";
  EXPECT_TRUE(names.count(QString::fromUtf8("Stück"))) << "the quantity field";
}

// The keys of every button, tab and tool shown at one time are different: on each tab and each
// inner tab, the buttons shown, the window's own keys and the tool bar's.
TEST_F(AccessibilityTest, TheKeysOfWhatIsShownAtOnceNeverCollide) {
  ASSERT_TRUE(model);
  GameWindow window(*model, fs::path(OVREL_DATA_DIR));
  window.show();
  // The "&" marks the underlined letter in the button text. The accessible name checked next is
  // the same text without it.
  EXPECT_EQ(window.buttonOf(GameButton::PrivateOpenAccount)->text(), "E&röffnen") << "its letter underlined";
  EXPECT_EQ(QAccessible::queryAccessibleInterface(window.buttonOf(GameButton::PrivateOpenAccount))->text(QAccessible::Name),
            QString::fromUtf8("Eröffnen"));
  size_t checked = 0;
  for (int t = 0; t < window.tabs()->count(); ++t) {
    window.tabs()->setCurrentIndex(t);
    window.refresh();
    // Only the first inner tab widget of a tab is stepped through. A tab without one is checked
    // once as it stands.
    QList<QTabWidget*> inner = window.tabs()->widget(t)->findChildren<QTabWidget*>();
    const int pages = inner.isEmpty() ? 1 : inner.front()->count();
    for (int p = 0; p < pages; ++p) {
      if (!inner.isEmpty()) inner.front()->setCurrentIndex(p);
      // Key sequences are compared as strings. A second `emplace` of the same string fails, and
      // the message names both owners.
      std::map<QString, QString> keys;  // key -> what it presses
      const auto add = [&](const QKeySequence& key, const QString& what) {
        // Controls without a key are skipped, so they never collide on the empty string.
        if (key.isEmpty()) return;
        const auto [at, added] = keys.emplace(key.toString(), what);
        EXPECT_TRUE(added) << window.tabs()->tabText(t).toStdString() << " " << p << ": "
                           << key.toString().toStdString() << " for " << what.toStdString() << " and "
                           << at->second.toStdString();
      };
      // Window shortcuts and actions count on every page whether visible or not. Buttons count
      // only when they belong to this window and are visible in it, so buttons on hidden inner
      // tabs and in tool windows are left out.
      for (QShortcut* s : window.findChildren<QShortcut*>()) add(s->key(), "a key of the window");
      for (QAction* a : window.findChildren<QAction*>()) add(a->shortcut(), a->text());
      for (QAbstractButton* b : window.findChildren<QAbstractButton*>()) {
        if (b->window() == &window && b->isVisibleTo(&window)) add(b->shortcut(), b->text());
      }
      ++checked;
    }
  }
  // The eight tabs without inner tabs give one pass each; the inner pages of "Privat" and "Firmen"
  // supply the other ten passes, making 18.
  EXPECT_EQ(checked, 18u) << "the ten tabs and the inner tabs of Privat and Firmen";

  // Every button of the window has a key: its own, or one of the window's.
  std::set<QString> windowKeys;
  for (QShortcut* s : window.findChildren<QShortcut*>()) windowKeys.insert(s->key().toString());
  for (size_t b = 0; b < shell::kGameButtonCount; ++b) {
    const auto id = static_cast<GameButton>(b);
    QPushButton* button = window.buttonOf(id);
    ASSERT_TRUE(button) << b;
    // A button's model shortcut text may list several keys. Each of them must reach the button,
    // either as the button's own shortcut or as one of the window's QShortcuts.
    const QString keys = qtext(model->button(id).shortcut);
    ASSERT_FALSE(keys.isEmpty()) << button->text().toStdString();
    for (const QKeySequence& key : QKeySequence::listFromString(keys)) {
      EXPECT_TRUE(button->shortcut() == key || windowKeys.count(key.toString()) != 0) << keys.toStdString();
    }
  }
}

// From the tab to the dialog and its OK, then undone and redone: all with keys; in a window made
// whole, and in one made as the client makes it (the shown tab first, the others after it
// painted), where the keys of later tabs' buttons and the focus order must hold all the same.
void composeByKeys(AccessibilityTest& test, GameWindow::Building building) {
  auto& model = test.model;
  const auto lastLine = [&] { return test.lastLine(); };
  ASSERT_TRUE(model);
  // `building` chooses whether the window is built whole or shown tab first. Every step below must
  // hold the same in both.
  GameWindow window(*model, fs::path(OVREL_DATA_DIR), nullptr, building);
  window.show();
  // The window is activated before any key is sent, because window shortcuts respond only in the
  // active window.
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  // Keys go to the focus widget, as a user's keystrokes would, and fall back to the window when
  // nothing has focus.
  const auto press = [&](int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus != nullptr ? focus : &window, static_cast<Qt::Key>(key), modifiers);
  };

  press(Qt::Key_2, Qt::ControlModifier);
  EXPECT_EQ(window.tabs()->currentIndex(), static_cast<int>(GameTab::Firmen));
  ListView* companies = window.listOf(GameList::Companies);
  ASSERT_TRUE(qobject_cast<QLineEdit*>(QApplication::focusWidget()))
      << "the focus goes to the tab's first control, the search field above the companies";
  press(Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), companies) << "Tab goes on to the list";
  // At most one Down press per row. The loop stops as soon as the status field reports the wanted
  // company, and the assert after it catches a company that was never reached.
  for (int r = 0; r < companies->model()->rowCount(); ++r) {
    if (window.statusField(2)->fullText() == "Firma ausgewählt: Holzbetrieb Anna") break;
    press(Qt::Key_Down);
  }
  ASSERT_EQ(window.statusField(2)->fullText(), "Firma ausgewählt: Holzbetrieb Anna");

  // "Dividende" by its key (a key clicks its button as if pressed a moment); in the dialog, Tab to
  // the amount, type it, Return for "OK".
  bool shown = false;
  // The dialog opens inside a modal loop, and only after the button's animated press, so a 10 ms
  // poll looks for it instead of the zero-delay timer used in walkModal.
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (dialog == nullptr) return;
    poll.stop();
    shown = true;
    // Up to five Tab presses move the dialog's focus to its first line edit, the amount field.
    for (int i = 0; i < 5 && qobject_cast<QLineEdit*>(dialog->focusWidget()) == nullptr; ++i) {
      QTest::keyClick(dialog->focusWidget() != nullptr ? dialog->focusWidget() : dialog, Qt::Key_Tab);
    }
    QWidget* amount = dialog->focusWidget();
    ASSERT_TRUE(qobject_cast<QLineEdit*>(amount));
    // Selecting all first makes the typed "100" replace any value already in the field.
    qobject_cast<QLineEdit*>(amount)->selectAll();
    QTest::keyClicks(amount, "100");
    QTest::keyClick(amount, Qt::Key_Return);
    // Rejecting the dialog if Return left it open ensures the modal loop ends either way; the
    // command count below then reports the failure.
    if (dialog->isVisible()) qobject_cast<QDialog*>(dialog)->reject();
  });
  poll.start();
  press(Qt::Key_D, Qt::AltModifier);
  // Waits up to 200 × 10 ms = 2 s for the poll to see the dialog.
  for (int i = 0; i < 200 && !shown; ++i) QTest::qWait(10);
  poll.stop();
  ASSERT_TRUE(shown) << "Alt+D opens the dividend dialog";
  // Exactly one command proves that Return accepted the dialog.
  ASSERT_EQ(model->turn().commands.size(), 1u) << "Return pressed OK";
  const std::string line = lastLine();
  EXPECT_TRUE(line.starts_with("Fi;DA;")) << line;

  // The offscreen platform hands the activation back to no window once the dialog is gone; a
  // desktop gives it back to the game window.
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

  // On "Aktionen" (Ctrl+0), Ctrl+Z takes it back and Ctrl+Y makes it again; Ctrl+Shift+Z too.
  press(Qt::Key_0, Qt::ControlModifier);
  EXPECT_EQ(window.tabs()->currentIndex(), static_cast<int>(GameTab::Aktionen));
  EXPECT_EQ(window.listOf(GameList::Commands)->model()->rowCount(), 1);
  EXPECT_TRUE(window.buttonOf(GameButton::Undo)->isEnabled());
  // Undo must empty the turn, the command list and the count in the status bar, and must disable
  // its own button now that nothing is left to undo.
  press(Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(model->turn().commands.empty());
  EXPECT_EQ(window.listOf(GameList::Commands)->model()->rowCount(), 0);
  EXPECT_EQ(window.statusField(0)->fullText(), "Anz. Befehle: 0");
  EXPECT_TRUE(window.statusField(2)->fullText().startsWith(QString::fromUtf8("Rückgängig: ")));
  EXPECT_FALSE(window.buttonOf(GameButton::Undo)->isEnabled());
  // Redo must bring back the identical command line, not just some command.
  press(Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(lastLine(), line);
  EXPECT_EQ(window.listOf(GameList::Commands)->model()->rowCount(), 1);
  // Aktionen is the last tab, so Ctrl+Tab wraps around to the first one.
  press(Qt::Key_Tab, Qt::ControlModifier);  // the next tab, from the last to the first
  EXPECT_EQ(window.tabs()->currentIndex(), static_cast<int>(GameTab::Privat));
  press(Qt::Key_Z, Qt::ControlModifier);  // on any tab
  EXPECT_TRUE(model->turn().commands.empty());
  press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(lastLine(), line);
  // Ctrl+Shift+Backtab goes back from the first tab to the last, Aktionen.
  press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(window.tabs()->currentIndex(), static_cast<int>(GameTab::Aktionen));
  testing::shot(window, "keyboard-aktionen");

  // Hidden buttons do not take keys: on the inner tab "Kredite" of "Privat", Alt+K is "Kredit
  // aufnehmen", though "Aktien kaufen" on the hidden inner tab "Aktien" has the same key.
  press(Qt::Key_1, Qt::ControlModifier);
  // With no default button in the game window, Return must neither close it nor set a close
  // request in its result.
  press(Qt::Key_Return);
  EXPECT_TRUE(window.isVisible()) << "Return presses no button of the window";
  EXPECT_FALSE(window.result().closeWindow);
  // The inner tabs of the first tab start on their first page in this new window, so three Right
  // presses must land on "Kredite".
  QTabWidget* inner = window.tabs()->widget(0)->findChildren<QTabWidget*>().front();
  inner->tabBar()->setFocus();
  for (int i = 0; i < 3; ++i) press(Qt::Key_Right);
  ASSERT_EQ(inner->tabText(inner->currentIndex()), "Kredite");
  QString title;
  // Drops the dividend handler so that only the title capture runs on each timeout.
  poll.disconnect();
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      poll.stop();
      title = dialog->windowTitle();
      dialog->reject();
    }
  });
  poll.start();
  // With "Kredite" shown, Alt+K must reach its visible button, not the hidden "Aktien kaufen" that
  // has the same key.
  press(Qt::Key_K, Qt::AltModifier);
  for (int i = 0; i < 200 && title.isEmpty(); ++i) QTest::qWait(10);
  poll.stop();
  EXPECT_EQ(title, "Kredit aufnehmen");
}

TEST_F(AccessibilityTest, ATurnIsComposedUndoneAndRedoneWithoutTheMouse) {
  // The window built whole.
  composeByKeys(*this, GameWindow::Building::Whole);
}
TEST_F(AccessibilityTest, ATurnIsComposedByKeysInAWindowMadeShownTabFirst) {
  // The window built with the shown tab first and the rest afterwards.
  composeByKeys(*this, GameWindow::Building::ShownTabFirst);
}

// Tab walks "Firmen" as it is laid out: row by row of its grid, each cell top to bottom, the inner
// finance tabs last; the buttons beside the tab bar follow the tab bar.
TEST_F(AccessibilityTest, TabWalksATabInTheOrderOfItsLayout) {
  ASSERT_TRUE(model);
  GameWindow window(*model, fs::path(OVREL_DATA_DIR));
  window.show();
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  show(window, GameTab::Firmen);
  ListView* companies = window.listOf(GameList::Companies);
  companies->selectRow(rowStartingWith(companies, 0, "Holzbetrieb Anna"));
  companies->setFocus();
  std::vector<QString> visited;
  // Forty Tab presses record each focused control's accessible name, or an empty name when it has
  // no interface.
  for (int i = 0; i < 40; ++i) {
    QWidget* focus = QApplication::focusWidget();
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(focus);
    visited.push_back(iface != nullptr ? iface->text(QAccessible::Name) : QString());
    QTest::keyClick(focus, Qt::Key_Tab);
  }
  const std::vector<QString> expected = {"Firmen",        "nur eigene", QString::fromUtf8("Änderungen"),
                                         "Cmd",           "Warenlager", "Waren verkaufen",
                                         "Konzern",       "Finanz-Info", "KontoKorrent"};
  size_t next = 0;
  // The expected names need only appear in this order, with other controls allowed between them.
  // `next` counts how many were reached.
  for (const QString& name : visited) {
    if (next < expected.size() && name == expected[next]) ++next;
  }
  // The buttons beside the tab bar come right after it, before the tab's own controls.
  window.tabs()->tabBar()->setFocus();
  // One Tab from the main tab bar must reach the first button beside it, before any of the tab's
  // own controls.
  QTest::keyClick(window.tabs()->tabBar(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), window.buttonOf(GameButton::FoundCompany));
  EXPECT_EQ(next, expected.size()) << "reached in order up to " << (next < expected.size() ? expected[next].toStdString() : "")
                                   << "; visited: " << QStringList(visited.begin(), visited.end()).join(" | ").toStdString();
}

TEST(Accessibility, TheMainWindowAndItsDialogsNameEachControl) {
  testing::app();
  test::TempDir dir;
  test::ScriptedUi ui;
  // A fixed clock makes every date the dialogs show the same on each run.
  platform::FixedClock clock{platform::makeDate(2026, 3, 1, 12, 0, 0)};
  shell::Session session{dir.path(), ui, clock};
  const fs::path base = dir / "Anna";
  // The player folder gets its "Spiele" and "StdMsgs" subfolders before the player is started in
  // it.
  fs::create_directories(base / "Spiele");
  fs::create_directories(base / "StdMsgs");
  session.beginPlayer(shell::PlayerChoice{"Anna", base, {"Anna", "Adler", "Anna", ""}});
  session.exchange.server = net::ServerAddress{"127.0.0.1", uint16_t{1}};
  // A game with two participants is written into the player folder, so the main window's lists
  // have a row to show.
  store::Game game = devkit::makeGame("Nordwald", 3);
  game.status = 1;
  game.participants = {"Anna", "Bernd"};
  ASSERT_TRUE(devkit::writeGameSettings(base, game));

  std::map<std::string, std::vector<std::string>> problems;
  const auto walk = [&](const std::string& what, QWidget& window) { problems[what] = accessibilityProblems(window); };
  shell::MainWindowModel mainModel(session);
  // The lists are loaded before the window is rendered so the walk sees filled controls.
  mainModel.reloadLists();
  MainWindow main(session, mainModel);
  main.render();
  walk("main window", main);
  // Each window is built from its dialog model and walked straight away, without being shown or
  // run as a modal window.
  PlayerSelectionDialog players(dir.path(), session.log, ui, clock);
  walk("player selection", players);
  shell::NewPlayerDialog newPlayer(dir.path(), {"Anna"}, session.log, ui, clock);
  NewPlayerWindow newPlayerWindow(newPlayer);
  walk("new player", newPlayerWindow);
  shell::ChangeDataDialog changeData(base, {"Anna", "Adler", "Anna", ""}, ui);
  ChangeDataWindow changeDataWindow(changeData);
  walk("change data", changeDataWindow);
  shell::SettingsDialogModel settings(session);
  SettingsWindow settingsWindow(settings);
  walk("settings", settingsWindow);
  shell::SignInDialog signIn(session.exchange);
  SignInWindow signInWindow(signIn);
  walk("sign in", signInWindow);
  shell::DetailsDialog details;
  details.text = "Spiel Nordwald";
  DetailsWindow detailsWindow(details);
  walk("details", detailsWindow);
  net::ComposedMessage message;
  message.game = "Nordwald";
  message.receivers = {"Admin", "Anna"};
  MessageWindow messageWindow(session.exchange, message);
  walk("message", messageWindow);
  shell::SignOutDialog signOut(base, ui);
  SignOutWindow signOutWindow(signOut);
  walk("sign out", signOutWindow);
  shell::ServicesDialog services(base, "");
  ServicesWindow servicesWindow(services, session.exchange);
  walk("services", servicesWindow);
  HelpWindow help(fs::path(OVREL_DATA_DIR), 0);
  walk("help", help);
  AboutBox about;
  walk("about", about);
  // As in expectNoProblems, each window's problems are reported under its name.
  for (const auto& [what, found] : problems) EXPECT_TRUE(found.empty()) << what << ":" << joined(found);
}

TEST(Accessibility, TheProgressWindowIsADialogWithItsAbbrechen) {
  testing::app();
  QtUi ui;
  // Opening the progress creates the window, and its title becomes the accessible name checked
  // below.
  ui.openProgress("Spielstand holen");
  ProgressWindow* window = ui.progressWindow();
  ASSERT_NE(window, nullptr);
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(window);
  ASSERT_NE(iface, nullptr);
  EXPECT_EQ(iface->role(), QAccessible::Dialog);
  EXPECT_EQ(iface->text(QAccessible::Name), "Spielstand holen");
  const auto found = accessibilityProblems(*window);
  EXPECT_TRUE(found.empty()) << joined(found);
  bool abbrechen = false;
  // Only the direct children of the window are searched for a push button named "Abbrechen".
  for (int i = 0; i < iface->childCount(); ++i) {
    QAccessibleInterface* child = iface->child(i);
    abbrechen = abbrechen || (child->role() == QAccessible::PushButton && child->text(QAccessible::Name) == "Abbrechen");
  }
  EXPECT_TRUE(abbrechen);
  // Closes the progress window again after the checks.
  ui.closeProgress();
}

}  // namespace
}  // namespace ovrel::gui
