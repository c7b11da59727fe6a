/*
 * Builds the Qt dialogs for the main window's menu and buttons, each over a shell model it holds
 * by reference, so the model must outlive the window. A user action calls a model method, and then
 * a render method copies the model's state back into the widgets. While render writes to widgets,
 * QSignalBlocker keeps those writes from calling the model again. The run functions at the end
 * create the model on the stack, run the window modally and return any flag the window kept, such
 * as removed() or folderChanged().
 */
#include "gui/windows.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTextBrowser>
#include <QTreeView>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "gui/dialogs.hpp"
#include "gui/player_dialogs.hpp"
#include "gui/qt_ui.hpp"
#include "gui/row_model.hpp"
#include "platform/program_data.hpp"
#include "shell/help_topics.hpp"

namespace ovrel::gui {

namespace {

QLabel* label(QWidget* parent, const QString& text) {
  auto* l = new QLabel(text, parent);
  // Plain text stops QLabel from guessing rich text, so a text holding markup is shown as typed.
  l->setTextFormat(Qt::PlainText);
  return l;
}

QPlainTextEdit* readOnlyText(QWidget* parent) {
  auto* t = new QPlainTextEdit(parent);
  t->setReadOnly(true);
  return t;
}

// Returns the last of the rows selectedRows reports, or nullopt when nothing is selected, so the
// models always get one row at most.
std::optional<size_t> lastSelected(const QTableView* list) {
  const auto rows = selectedRows(list);
  if (rows.empty()) return std::nullopt;
  return rows.back();
}

// Each row's key is its index in joined, so view row i maps back to model row i; two entries get
// keys 0 and 1.
std::vector<Row> joinedRows(const std::vector<shell::JoinedGameRow>& joined) {
  std::vector<Row> rows;
  for (size_t i = 0; i < joined.size(); ++i)
    rows.push_back(Row{{qtext(joined[i].game), qtext(joined[i].info)}, static_cast<qint64>(i), {}, {}});
  return rows;
}

}  // namespace

// Passes the folder of the running executable to the platform lookup.
std::filesystem::path programDataFolder() {
  return platform::programDataFolder(
      std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()));
}

// ---- sign-in

SignInWindow::SignInWindow(shell::SignInDialog& model, QWidget* parent) : QDialog(parent), model_(model) {
  setWindowTitle(qtext(shell::SignInDialog::kTitle));
  resize(600, 260);
  // Four columns; the widths array and the loop below assume exactly four.
  rows_ = new RowModel({QStringLiteral("SpielName"), QStringLiteral("Status"), QStringLiteral("Splr/Rndn"),
                        QStringLiteral("Bemerkung")},
                       this);
  list_ = makeList(this, rows_);
  const int widths[] = {150, 70, 70, 190};
  for (int i = 0; i < 4; ++i) list_->setColumnWidth(i, widths[i]);
  list_->setContextMenuPolicy(Qt::CustomContextMenu);
  refresh_ = new QPushButton(QStringLiteral("aktualisieren"), this);
  auto* cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
  signIn_ = new QPushButton(QStringLiteral("Anmelden"), this);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(refresh_);
  buttons->addStretch();
  buttons->addWidget(cancel);
  buttons->addWidget(signIn_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label(this, QStringLiteral("Spiel wählen")));
  layout->addWidget(list_);
  layout->addLayout(buttons);

  // Only the model hears of the change, since the table already shows the selection.
  connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { model_.select(lastSelected(list_)); });
  connect(list_, &QTableView::customContextMenuRequested, this, [this](const QPoint& at) {
    const QModelIndex index = list_->indexAt(at);
    // A right-click below the last row gives an invalid index and opens nothing.
    if (!index.isValid()) return;
    const shell::DetailsDialog details = model_.details(static_cast<size_t>(index.row()));
    // The list is redrawn before the details dialog opens, so it shows the model's state as it
    // stands after details was asked for.
    render();
    DetailsWindow(details, this).exec();
  });
  connect(list_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
    // The dialog closes only when the model answers Close; any other outcome leaves it open.
    if (model_.doubleClick(static_cast<size_t>(index.row())) == shell::SignInDialog::Outcome::Close) accept();
  });
  connect(signIn_, &QPushButton::clicked, this, [this] {
    if (model_.anmelden() == shell::SignInDialog::Outcome::Close) accept();
  });
  connect(refresh_, &QPushButton::clicked, this, [this] {
    // Fetches from the server again and redraws the list with what came back.
    model_.fetch();
    render();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  render();
}

void SignInWindow::render() {
  std::vector<Row> rows;
  for (size_t i = 0; i < model_.rows().size(); ++i) {
    const auto& cells = model_.rows()[i].cells;
    // Each model row must hold at least four cells, one per column.
    rows.push_back(Row{{qtext(cells[0]), qtext(cells[1]), qtext(cells[2]), qtext(cells[3])}, static_cast<qint64>(i), {}, {}});
  }
  {
    // Any selection change that replacing the rows causes is kept from the model, and
    // showSelection then puts back the row the model still holds as selected.
    const QSignalBlocker blocker(list_->selectionModel());
    rows_->setRows(std::move(rows));
  }
  const auto selected = model_.selected();
  showSelection(list_, selected ? std::vector<size_t>{*selected} : std::vector<size_t>{});
}

DetailsWindow::DetailsWindow(const shell::DetailsDialog& details, QWidget* parent) : QDialog(parent) {
  setWindowTitle(qtext(shell::DetailsDialog::kTitle));
  resize(453, 444);
  text_ = readOnlyText(this);
  // The text is copied once; the window does not follow later changes to details.
  text_->setPlainText(qtext(details.text));
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text_);
  layout->addWidget(ok, 0, Qt::AlignRight);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

// ---- sign-out

SignOutWindow::SignOutWindow(shell::SignOutDialog& model, QWidget* parent) : QDialog(parent), model_(model) {
  setWindowTitle(qtext(shell::SignOutDialog::kTitle));
  resize(502, 174);
  rows_ = new RowModel({QStringLiteral("Spielname"), QStringLiteral("Info")}, this);
  list_ = makeList(this, rows_);
  list_->setColumnWidth(0, 90);
  list_->setColumnWidth(1, 140);
  info_ = readOnlyText(this);
  auto* close = new QPushButton(QStringLiteral("Schliessen"), this);
  signOut_ = new QPushButton(QStringLiteral("Abmelden"), this);
  auto* right = new QVBoxLayout;
  right->addWidget(label(this, QStringLiteral("Info")));
  right->addWidget(info_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(close);
  buttons->addWidget(signOut_);
  right->addLayout(buttons);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(list_, 1);
  layout->addLayout(right, 1);
  // The rows are loaded here once and reloaded only after a successful sign-out.
  rows_->setRows(joinedRows(model_.rows()));

  connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    model_.select(lastSelected(list_));
    // render follows select so the info text and the button's enabled state match the new row.
    render();
  });
  connect(signOut_, &QPushButton::clicked, this, [this] {
    // removed_ stays true once any sign-out has worked, even if later ones fail; runSignOutDialog
    // returns it.
    if (model_.signOut()) {
      removed_ = true;
      // Replacing the rows must not report an empty selection to the model; render below restores
      // the model's selection.
      const QSignalBlocker blocker(list_->selectionModel());
      rows_->setRows(joinedRows(model_.rows()));
    }
    render();
  });
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  render();
}

void SignOutWindow::render() {
  info_->setPlainText(qtext(model_.info()));
  signOut_->setEnabled(model_.signOutEnabled());
  const auto selected = model_.selected();
  showSelection(list_, selected ? std::vector<size_t>{*selected} : std::vector<size_t>{});
}

// ---- services

ServicesWindow::ServicesWindow(shell::ServicesDialog& model, net::Exchange& exchange, QWidget* parent)
    : QDialog(parent), model_(model) {
  setWindowTitle(qtext(shell::ServicesDialog::kTitle));
  resize(600, 300);
  auto* tabs = new QTabWidget(this);
  auto* general = new QWidget;
  auto* generalMessage = new QPushButton(QStringLiteral("Msg an Admin senden"), general);
  auto* generalLayout = new QVBoxLayout(general);
  generalLayout->addWidget(generalMessage, 0, Qt::AlignLeft);
  generalLayout->addStretch();

  auto* forGames = new QWidget;
  games_ = new QListWidget(forGames);
  // Filled once, in the model's order, so list row i is model game i.
  for (const std::string& game : model_.games()) games_->addItem(qtext(game));
  reminder_ = new QCheckBox(QStringLiteral("ErinnerungMsg für ZAT"), forGames);
  hours_ = new QSpinBox(forGames);
  // The range comes from the model; a value set outside it is clamped by QSpinBox.
  hours_->setRange(shell::ServicesDialog::kMinHours, shell::ServicesDialog::kMaxHours);
  hoursLabel_ = label(forGames, QStringLiteral("Stunden vor ZAT"));
  gameMessage_ = new QPushButton(QStringLiteral("Msg an Admin senden"), forGames);
  auto* left = new QVBoxLayout;
  left->addWidget(label(forGames, QStringLiteral("Spiele")));
  left->addWidget(games_);
  auto* right = new QGridLayout;
  right->addWidget(reminder_, 0, 0, 1, 2);
  right->addWidget(hours_, 1, 0);
  right->addWidget(hoursLabel_, 1, 1);
  right->addWidget(gameMessage_, 2, 0, 1, 2, Qt::AlignLeft);
  right->setRowStretch(3, 1);
  auto* gamesLayout = new QHBoxLayout(forGames);
  gamesLayout->addLayout(left, 1);
  gamesLayout->addLayout(right, 1);
  tabs->addTab(general, QStringLiteral("Allgemein"));
  tabs->addTab(forGames, QStringLiteral("Für Spiele"));
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs);
  layout->addWidget(ok, 0, Qt::AlignRight);

  connect(games_, &QListWidget::currentRowChanged, this, [this](int row) {
    // currentRowChanged gives -1 when no row is current, which becomes nullopt.
    model_.select(row < 0 ? std::nullopt : std::optional<size_t>(static_cast<size_t>(row)));
    render();
  });
  connect(reminder_, &QCheckBox::toggled, this, [this](bool on) {
    model_.setReminder(on);
    render();
  });
  // Hours go only to the model; nothing else on screen depends on them, so no render follows.
  connect(hours_, &QSpinBox::valueChanged, this, [this](int value) { model_.setHours(value); });
  connect(generalMessage, &QPushButton::clicked, this,
          [this, &exchange] { runMessageWindow(exchange, model_.generalAdminMessage(), this); });
  connect(gameMessage_, &QPushButton::clicked, this,
          [this, &exchange] { runMessageWindow(exchange, model_.gameAdminMessage(), this); });
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  render();
}

void ServicesWindow::render() {
  // Without these blockers, setChecked and setValue would fire toggled and valueChanged and write
  // the model's own values back through setReminder and setHours.
  const QSignalBlocker b1(reminder_);
  const QSignalBlocker b2(hours_);
  reminder_->setChecked(model_.reminder());
  hours_->setValue(model_.hours());
  reminder_->setEnabled(model_.gameControlsEnabled());
  hoursLabel_->setEnabled(model_.gameControlsEnabled());
  gameMessage_->setEnabled(model_.gameControlsEnabled());
  // Hours have their own enabled rule, so the spin box can be off while the reminder checkbox is
  // on.
  hours_->setEnabled(model_.hoursEnabled());
}

// ---- settings

SettingsWindow::SettingsWindow(shell::SettingsDialogModel& model, QWidget* parent) : QDialog(parent), model_(model) {
  setWindowTitle(qtext(shell::kSettingsTitle));
  resize(740, 370);
  pages_ = new QListWidget(this);
  pages_->setFixedWidth(150);
  tabs_ = new QTabWidget(this);
  // The page list and the tabs below both come from kSettingsPages in the same order, so list row
  // i and tab i are the same page.
  for (std::string_view page : shell::kSettingsPages) pages_->addItem(qtext(page));

  auto* connection = new QWidget;
  port_ = new QLineEdit(connection);
  interval_ = new QSpinBox(connection);
  interval_->setRange(shell::kMinIntervalMinutes, shell::kMaxIntervalMinutes);
  auto* connectionLayout = new QGridLayout(connection);
  connectionLayout->addWidget(label(connection, QStringLiteral("Port für Kommunikation mit Server")), 0, 0);
  connectionLayout->addWidget(port_, 0, 1);
  connectionLayout->addWidget(label(connection, QStringLiteral("Abfrage-Intervall (min)")), 1, 0);
  connectionLayout->addWidget(interval_, 1, 1);
  connectionLayout->setRowStretch(2, 1);

  auto* paths = new QWidget;
  folder_ = label(paths, {});
  folder_->setWordWrap(true);
  folders_ = new QFileSystemModel(this);
  // Only directories and drives are listed, without the . and .. entries.
  folders_->setFilter(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Drives);
  folders_->setRootPath(QStringLiteral("/"));
  tree_ = new QTreeView(paths);
  tree_->setModel(folders_);
  // Column 0 is the name; the other columns of QFileSystemModel are hidden.
  for (int column = 1; column < folders_->columnCount(); ++column) tree_->hideColumn(column);
  tree_->header()->hide();
  tree_->setMinimumSize(400, 170);
  // When the chosen folder is not found, the index is invalid and the tree starts with no current
  // item.
  const QModelIndex current = folders_->index(QString::fromStdString(model_.chosenFolder().string()));
  if (current.isValid()) {
    tree_->setCurrentIndex(current);
    tree_->scrollTo(current);
  }
  auto* pathsLayout = new QVBoxLayout(paths);
  pathsLayout->addWidget(folder_);
  pathsLayout->addWidget(tree_);

  auto* settings = new QWidget;
  auto* settingsLayout = new QVBoxLayout(settings);
  const char* options[] = {"Bei Spielstart aktualisieren", "Bei Spielstart auf Updates prüfen",
                           "Bei Spielstart den Spielstand laden"};
  // options_[0], [1] and [2] map to refreshAtStart, updateAtStart and stateAtStart, here and in
  // takeAndAccept.
  for (int i = 0; i < 3; ++i) {
    options_[i] = new QCheckBox(QString::fromUtf8(options[i]), settings);
    settingsLayout->addWidget(options_[i]);
  }
  settingsLayout->addStretch();
  options_[0]->setChecked(model_.refreshAtStart);
  options_[1]->setChecked(model_.updateAtStart);
  options_[2]->setChecked(model_.stateAtStart);

  tabs_->addTab(connection, qtext(shell::kSettingsPages[0]));
  tabs_->addTab(paths, qtext(shell::kSettingsPages[1]));
  tabs_->addTab(settings, qtext(shell::kSettingsPages[2]));
  auto* cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  auto* upper = new QHBoxLayout;
  upper->addWidget(pages_);
  upper->addWidget(tabs_, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cancel);
  buttons->addWidget(ok);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(upper);
  layout->addLayout(buttons);

  // These values are set before the handlers are connected, so setting them does not reach the
  // model.
  port_->setText(qtext(model_.portText()));
  interval_->setValue(model_.intervalMinutes());
  // The page list and the tabs both go through selectPage; render then moves the other widget to
  // the same page.
  connect(pages_, &QListWidget::currentRowChanged, this, [this](int row) {
    model_.selectPage(row);
    render();
  });
  connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
    model_.selectPage(index);
    render();
  });
  connect(port_, &QLineEdit::textEdited, this, [this](const QString& text) {
    model_.setPortText(text.toStdString());
    // If the model keeps a different text than the one typed, the field is reset to the model's
    // text; setText does not emit textEdited, so this does not recurse.
    if (port_->text() != qtext(model_.portText())) port_->setText(qtext(model_.portText()));
  });
  connect(interval_, &QSpinBox::valueChanged, this, [this](int value) { model_.setIntervalMinutes(value); });
  connect(tree_, &QTreeView::clicked, this, [this](const QModelIndex& index) {
    // The clicked folder's full path goes to the model; render updates the folder label.
    model_.chooseFolder(folders_->filePath(index).toStdString());
    render();
  });
  connect(ok, &QPushButton::clicked, this, &SettingsWindow::takeAndAccept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // rejected also fires on Escape or when the window is closed, so model_.cancel runs on every way
  // out but OK.
  connect(this, &QDialog::rejected, this, [this] { model_.cancel(); });
  render();
}

void SettingsWindow::render() {
  // Keeps setCurrentRow and setCurrentIndex from calling selectPage again.
  const QSignalBlocker b1(pages_);
  const QSignalBlocker b2(tabs_);
  pages_->setCurrentRow(model_.page());
  tabs_->setCurrentIndex(model_.page());
  folder_->setText(qtext(model_.folderLabel()));
}

void SettingsWindow::takeAndAccept() {
  // The checkboxes have no handlers, so their state reaches the model only here; port and interval
  // are taken again in case their last values never reached the model.
  model_.setPortText(port_->text().toStdString());
  model_.setIntervalMinutes(interval_->value());
  model_.refreshAtStart = options_[0]->isChecked();
  model_.updateAtStart = options_[1]->isChecked();
  model_.stateAtStart = options_[2]->isChecked();
  // changed_ is set before accept, so folderChanged is ready when exec returns; a cancelled dialog
  // leaves it false.
  changed_ = model_.ok();
  accept();
}

// ---- help and about

namespace {

// Recurses through the children; a null parent makes top-level items, and each item keeps its
// topic number under Qt::UserRole for the click handler.
void addTopics(QTreeWidget* tree, QTreeWidgetItem* parent, const std::vector<shell::HelpTopic>& topics) {
  for (const shell::HelpTopic& topic : topics) {
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
    item->setText(0, qtext(topic.text));
    item->setData(0, Qt::UserRole, topic.number);
    addTopics(tree, item, topic.children);
  }
}

}  // namespace

HelpWindow::HelpWindow(std::filesystem::path programFolder, int page, QWidget* parent)
    : QDialog(parent), programFolder_(std::move(programFolder)) {
  setWindowTitle(qtext(shell::kHelpTitle));
  resize(970, 650);
  topics_ = new QTreeWidget(this);
  topics_->setHeaderHidden(true);
  topics_->setFixedWidth(170);
  addTopics(topics_, nullptr, shell::helpTopics());
  // The whole tree is built and opened up front.
  topics_->expandAll();
  display_ = new QTextBrowser(this);
  // Links in a page open inside the browser itself.
  display_->setOpenLinks(true);
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  auto* upper = new QHBoxLayout;
  upper->addWidget(topics_);
  upper->addWidget(display_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(upper);
  layout->addWidget(ok, 0, Qt::AlignRight);
  connect(topics_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
    // Maps the clicked topic's number to its page and shows that page.
    showPage(shell::helpPageOfTopic(item->data(0, Qt::UserRole).toInt()));
  });
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  showPage(page);
}

void HelpWindow::showPage(int page) {
  const std::optional<std::string> file = shell::helpPageFile(page);
  // A page with no file changes nothing; the display keeps the page it had.
  if (!file) return;
  display_->setSource(QUrl(qtext(shell::helpPageAddress(programFolder_, *file))));
}

AboutBox::AboutBox(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Info"));
  // The size is fixed and the children are placed by absolute geometry, with no layout; the button
  // at y 375 with height 25 ends inside the 407 height.
  setFixedSize(319, 407);
  auto* text = readOnlyText(this);
  text->setGeometry(10, 10, 300, 360);
  text->setPlainText(qtext(shell::aboutText()));
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setGeometry(120, 375, 70, 25);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

// ---- "Mitteilung"

MessageWindow::MessageWindow(net::Exchange& exchange, net::ComposedMessage message, QWidget* parent)
    : QDialog(parent), exchange_(exchange), message_(std::move(message)) {
  setWindowTitle(QStringLiteral("Mitteilung"));
  resize(600, 310);
  receivers_ = new QComboBox(this);
  // With a receiver, the combo lists message_.receivers in order and selects the receiver;
  // findText gives -1 when it is absent, and std::max turns that into the first entry.
  if (message_.receiver) {
    for (const std::string& r : message_.receivers) receivers_->addItem(qtext(r));
    receivers_->setCurrentIndex(std::max(0, receivers_->findText(qtext(*message_.receiver))));
  } else {
    // Without a receiver, the one entry is a label only; message() ignores the combo in this case.
    receivers_->addItem(QStringLiteral("An alle Spieler"));
  }
  subject_ = new QLineEdit(this);
  subject_->setPlaceholderText(QStringLiteral("(Betreff)"));
  subject_->setText(qtext(message_.subject));
  body_ = new QPlainTextEdit(this);
  body_->setPlainText(qtext(message_.body));
  auto* cancel = new QPushButton(QStringLiteral("Abbruch"), this);
  send_ = new QPushButton(QStringLiteral("Senden"), this);
  auto* grid = new QGridLayout;
  grid->addWidget(label(this, QStringLiteral("An:")), 0, 0);
  grid->addWidget(receivers_, 0, 1);
  grid->addWidget(label(this, QStringLiteral("Titel")), 1, 0);
  grid->addWidget(subject_, 1, 1);
  grid->addWidget(label(this, QStringLiteral("Text")), 2, 0, Qt::AlignTop);
  grid->addWidget(body_, 2, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cancel);
  buttons->addWidget(send_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(send_, &QPushButton::clicked, this, [this] {
    // A message the server did not take keeps the window open, so that its text is not lost.
    if (net::SendComposedMessage(exchange_, this->message())) accept();
  });
}

net::ComposedMessage MessageWindow::message() const {
  net::ComposedMessage m = message_;
  // The combo was filled from receivers in the same order, so its index picks the matching name.
  if (m.receiver && receivers_->currentIndex() >= 0)
    m.receiver = message_.receivers[static_cast<size_t>(receivers_->currentIndex())];
  // Subject and body are always taken from the fields.
  m.subject = subject_->text().toStdString();
  m.body = body_->toPlainText().toStdString();
  return m;
}

// ---- the entries the main window calls

void runSignInDialog(net::Exchange& exchange, QWidget* parent) {
  shell::SignInDialog model(exchange);
  // Fetching before the window is built lets the first render show the offered games.
  model.fetch();
  SignInWindow(model, parent).exec();
}

void runChangeDataDialog(shell::Session& session, QWidget* parent) {
  shell::ChangeDataDialog model(session.playerFolder(), session.userInfo, session.ui);
  ChangeDataWindow(model, parent).exec();
}

bool runSignOutDialog(shell::Session& session, QWidget* parent) {
  shell::SignOutDialog model(session.playerFolder(), session.ui);
  SignOutWindow window(model, parent);
  window.exec();
  // Tells the caller whether any game was signed out while the dialog was open.
  return window.removed();
}

void runServicesDialog(shell::Session& session, QWidget* parent) {
  // The services model is built for the current game of the session.
  shell::ServicesDialog model(session.playerFolder(), session.currentGame.name);
  ServicesWindow(model, session.exchange, parent).exec();
}

bool runSettingsDialog(shell::Session& session, QWidget* parent) {
  shell::SettingsDialogModel model(session);
  SettingsWindow window(model, parent);
  window.exec();
  // False when the dialog was cancelled, since only takeAndAccept sets the flag.
  return window.folderChanged();
}

// Help pages are looked up under the program's data folder.
void runHelpWindow(int page, QWidget* parent) { HelpWindow(programDataFolder(), page, parent).exec(); }

void runAboutBox(QWidget* parent) { AboutBox(parent).exec(); }

void runMessageWindow(net::Exchange& exchange, net::ComposedMessage message, QWidget* parent) {
  MessageWindow(exchange, std::move(message), parent).exec();
}

}  // namespace ovrel::gui
