/*
 * Builds the player's main window: a menu from shell::kMenu, four status labels, and a games tab
 * and a messages tab. Each user action calls into MainWindowModel and then render. render copies
 * the model into the widgets, replacing list rows only when their contents differ, and sets
 * rendering_ so selection and tab handlers ignore its own changes. run installs an
 * application-wide event filter and runs a local event loop. Each user event reaching this window
 * is reported to the model, which decides between a full render and a status-only refresh.
 * closeEvent ends the loop.
 */
#include "gui/main_window.hpp"

#include "gui/accessibility.hpp"
#include "gui/dialog_support.hpp"

#include "gui/game_window.hpp"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "gui/dialogs.hpp"
#include "gui/player_dialogs.hpp"
#include "gui/qt_ui.hpp"
#include "gui/row_model.hpp"

namespace ovrel::gui {

namespace {

QStringList captions(const auto& columns) {
  QStringList list;
  for (const shell::Column& column : columns) list << qtext(column.caption);
  return list;
}

// Column i gets the width of the i-th entry, in the order of the column table.
void setWidths(QTableView* view, const auto& columns) {
  int i = 0;
  for (const shell::Column& column : columns) view->setColumnWidth(i++, column.width);
}

QPushButton* makeButton(QWidget* parent, const char* text) { return new QPushButton(QString::fromUtf8(text), parent); }

// Text is replaced only when it differs, so renders with unchanged text leave the cursor and
// scroll position where the user put them.
void setPlainTextKeepingView(QPlainTextEdit* edit, const std::string& text) {
  const QString wanted = qtext(text);
  if (edit->toPlainText() != wanted) edit->setPlainText(wanted);
}

// The events of the window that count as its events for the refresh test and the countdown.
bool isUserEvent(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::Wheel:
    case QEvent::Enter:
    case QEvent::WindowActivate:
      return true;
    default:
      return false;
  }
}

}  // namespace

MainWindow::MainWindow(shell::Session& session, shell::MainWindowModel& model, QWidget* parent)
    : QMainWindow(parent), session_(session), model_(model) {
  // Closing does not delete the window; the object outlives close, and run returns to its caller.
  setAttribute(Qt::WA_DeleteOnClose, false);
  buildMenu();

  for (int i = 0; i < 4; ++i) {
    status_[i] = new QLabel(this);
    status_[i]->setTextFormat(Qt::PlainText);
    status_[i]->setFixedWidth(shell::kStatusFieldWidths[i]);
    statusBar()->addWidget(status_[i]);
  }
  statusBar()->setSizeGripEnabled(false);

  auto* central = new QWidget(this);
  panel_ = new QTabWidget(central);
  auto* games = new QWidget;
  auto* messages = new QWidget;
  buildGamesTab(games);
  buildMessagesTab(messages);
  panel_->addTab(games, QStringLiteral("Spiele"));
  panel_->addTab(messages, QStringLiteral("Msgs"));
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(10, 10, 10, 4);
  layout->addWidget(panel_);
  setCentralWidget(central);
  setFixedSize(800, 620);

  // A click reaches the model here first. The currentChanged handler then finds the model already
  // on that tab and returns early, so a click renders once.
  connect(panel_, &QTabWidget::tabBarClicked, this, [this](int index) {
    if (index < 0) return;
    model_.showTab(static_cast<shell::Tab>(index));
    render();
  });
  // Ctrl+Tab, the mouse wheel over the tabs and the keyboard switch tabs without a click: the
  // model follows the tab shown, or the next render would switch back (and F1 would open the
  // other tab's page).
  connect(panel_, &QTabWidget::currentChanged, this, [this](int index) {
    // Renders set the tab themselves, and this early return keeps those changes from coming back
    // to the model.
    if (rendering_ || index < 0 || static_cast<shell::Tab>(index) == model_.tab()) return;
    model_.showTab(static_cast<shell::Tab>(index));
    render();
  });
  render();
  prepareForKeyboard(this);
}

// Removes the application-wide filter in case the window is destroyed while it is still installed.
MainWindow::~MainWindow() { qApp->removeEventFilter(this); }

void MainWindow::buildMenu() {
  QMenu* menu = nullptr;
  std::string_view current;
  for (const shell::MenuEntry& entry : shell::kMenu) {
    // A new menu starts whenever the menu name changes. The entries of one menu must therefore be
    // consecutive in kMenu, or a second menu with the same title appears.
    if (!menu || entry.menu != current) {
      menu = menuBar()->addMenu(qtext(entry.menu));
      current = entry.menu;
    }
    if (entry.separatorBefore) menu->addSeparator();
    QAction* action = menu->addAction(qtext(entry.text));
    action->setEnabled(entry.enabled);
    if (!entry.shortcut.empty()) {
      action->setShortcut(QKeySequence(qtext(entry.shortcut)));
      // An application-wide shortcut fires whatever window of the application is active, not only
      // when this one is.
      action->setShortcutContext(Qt::ApplicationShortcut);
    }
    const shell::MenuItem item = entry.item;
    connect(action, &QAction::triggered, this, [this, item] { menuChosen(item); });
  }
}

void MainWindow::buildGamesTab(QWidget* tab) {
  gameRows_ = new RowModel(captions(shell::kGameColumns), this);
  games_ = makeList(tab, gameRows_);
  setWidths(games_, shell::kGameColumns);
  games_->setFixedHeight(230);
  details_ = new QPlainTextEdit(tab);
  details_->setReadOnly(true);
  details_->setFixedWidth(400);
  games_->setAccessibleName("Spiele");
  details_->setAccessibleName("Spiel Details");
  send_ = makeButton(tab, "Befehle senden");
  refresh_ = makeButton(tab, "Aktualisieren");
  deleteGame_ = makeButton(tab, "Spiel löschen");
  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : {send_, refresh_, deleteGame_}) {
    b->setFixedWidth(150);
    buttons->addWidget(b);
  }
  buttons->addStretch();
  auto* lower = new QHBoxLayout;
  lower->addWidget(details_);
  lower->addStretch();
  lower->addLayout(buttons);
  auto* layout = new QVBoxLayout(tab);
  layout->addWidget(games_);
  layout->addLayout(lower);

  // Clicks are connected as well as selection changes, so clicking the row already selected still
  // reaches the model.
  const auto select = [this] {
    if (rendering_) return;
    model_.selectGame(lastSelectedGame());
    render();
  };
  connect(games_, &QTableView::clicked, this, select);
  connect(games_->selectionModel(), &QItemSelectionModel::selectionChanged, this, select);
  // runGameWindow shows the game window until it closes. The window held in the result is released
  // before the model learns how it closed.
  onActivated(games_, [this](const QModelIndex&) {
    auto opened = model_.openGame(lastSelectedGame());
    if (opened.opened && opened.window) {
      const shell::CloseResult closed = runGameWindow(*opened.window, this);
      opened.window.reset();
      model_.gameWindowClosed(closed);
    }
    render();
  });
  connect(send_, &QPushButton::clicked, this, [this] {
    model_.sendTurn();
    render();
  });
  connect(refresh_, &QPushButton::clicked, this, [this] {
    model_.refresh();
    render();
  });
  connect(deleteGame_, &QPushButton::clicked, this, [this] {
    model_.deleteGame();
    render();
  });
}

void MainWindow::buildMessagesTab(QWidget* tab) {
  messageRows_ = new RowModel(captions(shell::kMessageColumns), this);
  messages_ = makeList(tab, messageRows_, true);
  setWidths(messages_, shell::kMessageColumns);
  messages_->setFixedWidth(420);
  messageText_ = new QPlainTextEdit(tab);
  messageText_->setReadOnly(true);
  messages_->setAccessibleName("Nachrichten");
  messageText_->setAccessibleName("Nachricht");
  auto* toggle = makeButton(tab, "Toggle");
  auto* all = makeButton(tab, "All");
  auto* del = makeButton(tab, "Del");
  auto* answer = makeButton(tab, "Antworten");
  auto* toPlayer = makeButton(tab, "Nachricht an Spieler");
  toAll_ = makeButton(tab, "Nachricht an alle Spieler");
  auto* upper = new QHBoxLayout;
  upper->addWidget(messages_);
  upper->addWidget(messageText_);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {toggle, all}) {
    b->setFixedWidth(70);
    buttons->addWidget(b);
  }
  buttons->addStretch();
  for (QPushButton* b : {del, answer}) {
    b->setFixedWidth(70);
    buttons->addWidget(b);
  }
  buttons->addSpacing(20);
  buttons->addWidget(toPlayer);
  buttons->addWidget(toAll_);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(tab);
  layout->addLayout(upper);
  layout->addLayout(buttons);

  connect(messages_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    if (rendering_) return;
    model_.selectMessages(selectedRows(messages_));
    render();
  });
  connect(toggle, &QPushButton::clicked, this, [this] {
    model_.toggleMessages();
    render();
  });
  connect(all, &QPushButton::clicked, this, [this] {
    model_.selectAllMessages();
    render();
  });
  connect(del, &QPushButton::clicked, this, [this] {
    model_.deleteMessages();
    render();
  });
  // "Antworten" is there and does nothing.
  connect(toPlayer, &QPushButton::clicked, this, [this] { openMessageWindow(false); });
  connect(toAll_, &QPushButton::clicked, this, [this] { openMessageWindow(true); });
}

// Returns the first button in either tab whose text matches exactly, or nullptr when none does.
QPushButton* MainWindow::button(const QString& text) const {
  for (QPushButton* b : findChildren<QPushButton*>())
    if (b->text() == text) return b;
  return nullptr;
}

// Takes the last entry of selectedRows, and nullopt when no game is selected.
std::optional<size_t> MainWindow::lastSelectedGame() const {
  const auto rows = selectedRows(games_);
  if (rows.empty()) return std::nullopt;
  return rows.back();
}

// The message window runs modally on the session's exchange. A render follows, since sending may
// change what the model shows.
void MainWindow::openMessageWindow(bool toAll) {
  runMessageWindow(session_.exchange, model_.composeMessage(toAll), this);
  render();
}

// The model decides which action a menu item leads to, and the dialogs run modally before the
// model is told the outcome. Close returns at once without rendering; every other case renders.
void MainWindow::menuChosen(shell::MenuItem item) {
  switch (model_.menu(item)) {
    case shell::MenuAction::None: break;
    case shell::MenuAction::SignInDialog:
      runSignInDialog(session_.exchange, this);
      model_.afterSignIn();
      break;
    case shell::MenuAction::ChangeDataDialog: runChangeDataDialog(session_, this); break;
    case shell::MenuAction::SignOutDialog: model_.afterSignOut(runSignOutDialog(session_, this)); break;
    case shell::MenuAction::Close: close(); return;
    case shell::MenuAction::SettingsDialog:
      if (runSettingsDialog(session_, this)) model_.reloadLists();
      break;
    case shell::MenuAction::ServicesDialog:
      runServicesDialog(session_, this);
      model_.afterServices();
      break;
    case shell::MenuAction::Help: runHelpWindow(model_.helpPage(), this); break;
    case shell::MenuAction::About: runAboutBox(this); break;
  }
  render();
}

// rendering_ stays set until the end, so the selection changes and tab switch made here are not
// reported back to the model.
void MainWindow::render() {
  rendering_ = true;
  setWindowTitle(qtext(model_.title()));

  std::vector<Row> games;
  for (size_t i = 0; i < model_.gameRows().size(); ++i) {
    const net::GameListRow& row = model_.gameRows()[i];
    Row r;
    for (const std::string& cell : row.cells) r.cells << qtext(cell);
    // The row id is the index in the model's game list, and the colour comes from the model's RGB
    // values.
    r.id = static_cast<qint64>(i);
    r.colour = QColor(row.colour.red, row.colour.green, row.colour.blue);
    games.push_back(std::move(r));
  }
  // Rows are compared by cells and colour only, not by id. An unchanged list is then not replaced,
  // and the view keeps its state.
  const bool sameGames = games.size() == gameRows_->rows().size() &&
                         std::equal(games.begin(), games.end(), gameRows_->rows().begin(), [](const Row& a, const Row& b) {
                           return a.cells == b.cells && a.colour == b.colour;
                         });
  if (!sameGames) gameRows_->setRows(std::move(games));
  const auto selectedGame = model_.selectedGameRow();
  showSelection(games_, selectedGame ? std::vector<size_t>{*selectedGame} : std::vector<size_t>{});
  setPlainTextKeepingView(details_, model_.details());
  send_->setEnabled(model_.sendEnabled());
  deleteGame_->setEnabled(model_.deleteGameEnabled());

  std::vector<Row> messages;
  std::vector<size_t> selectedMessages;
  for (size_t i = 0; i < model_.messageRows().size(); ++i) {
    const shell::MessageRow& row = model_.messageRows()[i];
    // Each message row has three cells and its index as id. The selection is taken from the
    // model's selected flag, not from the view.
    messages.push_back(Row{{qtext(row.cells[0]), qtext(row.cells[1]), qtext(row.cells[2])}, static_cast<qint64>(i), {}, {}});
    if (row.selected) selectedMessages.push_back(i);
  }
  const bool sameMessages =
      messages.size() == messageRows_->rows().size() &&
      std::equal(messages.begin(), messages.end(), messageRows_->rows().begin(),
                 [](const Row& a, const Row& b) { return a.cells == b.cells; });
  if (!sameMessages) messageRows_->setRows(std::move(messages));
  showSelection(messages_, selectedMessages);
  setPlainTextKeepingView(messageText_, model_.messageText());
  toAll_->setEnabled(model_.messageAllEnabled());

  // The tab is set while rendering_ is still true, so the currentChanged handler ignores this
  // switch.
  panel_->setCurrentIndex(static_cast<int>(model_.tab()));
  renderStatus();
  rendering_ = false;
}

void MainWindow::renderStatus() {
  const std::vector<std::string> fields = model_.statusFields();
  // Fields the model does not supply show empty, and fields beyond the fourth are ignored.
  for (size_t i = 0; i < 4; ++i) status_[i]->setText(i < fields.size() ? qtext(fields[i]) : QString());
}

// If the model asked to close before the window was shown, the loop is never started. The filter
// is removed on both paths.
void MainWindow::run() {
  QEventLoop loop;
  loop_ = &loop;
  qApp->installEventFilter(this);
  show();
  if (!model_.closeRequested()) loop.exec();
  qApp->removeEventFilter(this);
  loop_ = nullptr;
}

// Only user events to widgets whose top-level window is this one are counted. inEvent_ keeps
// events raised during the report or the render from being reported again. When the model then
// asks to close, the window closes and the event is consumed.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (!inEvent_ && watched->isWidgetType() && isUserEvent(event->type()) &&
      static_cast<QWidget*>(watched)->window() == this) {
    inEvent_ = true;
    const bool modal = QApplication::activeModalWidget() != nullptr;
    if (model_.eventArrived(modal)) render();
    else renderStatus();
    inEvent_ = false;
    if (model_.closeRequested()) {
      close();
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

// Quitting the loop makes run return. Outside run, loop_ is null and the close is only accepted.
void MainWindow::closeEvent(QCloseEvent* event) {
  event->accept();
  if (loop_) loop_->quit();
}

}  // namespace ovrel::gui
