/*
 * Builds the player selection, new player and change-of-data dialogs as thin Qt views over shell
 * models, plus helpers for row-selected table lists. Each dialog copies the user's input into its
 * model, calls a model action, then copies the model's state back into the widgets. So the model
 * decides names, enabled buttons and outcomes. The selection helpers work in row numbers:
 * selectedRows reads them sorted, and showSelection writes them with the selection model's signals
 * blocked, which keeps a render from re-triggering the handler that called it.
 */
#include "gui/player_dialogs.hpp"

#include "gui/accessibility.hpp"
#include "gui/dialog_support.hpp"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "gui/qt_ui.hpp"
#include "gui/row_model.hpp"

namespace ovrel::gui {

QTableView* makeList(QWidget* parent, RowModel* model, bool multiSelection) {
  auto* view = new QTableView(parent);
  view->setModel(model);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setSelectionMode(multiSelection ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->setShowGrid(false);
  view->setWordWrap(false);
  view->verticalHeader()->hide();
  view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
  view->horizontalHeader()->setHighlightSections(false);
  view->horizontalHeader()->setStretchLastSection(true);
  // The selection keeps its colours when the list loses the focus.
  QPalette palette = view->palette();
  palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
  palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                   palette.color(QPalette::Active, QPalette::HighlightedText));
  view->setPalette(palette);
  return view;
}

std::vector<size_t> selectedRows(const QTableView* list) {
  std::vector<size_t> rows;
  // A view without a model has no selection model; it then yields no rows.
  if (!list->selectionModel()) return rows;
  // Only fully selected rows are reported, in selection order; sorting makes the last element the
  // highest row.
  for (const QModelIndex& index : list->selectionModel()->selectedRows()) rows.push_back(static_cast<size_t>(index.row()));
  std::sort(rows.begin(), rows.end());
  return rows;
}

void showSelection(QTableView* list, const std::vector<size_t>& rows) {
  QItemSelectionModel* selection = list->selectionModel();
  // Blocking keeps selectionChanged from reaching the dialogs' handlers, which call render, which
  // calls this function again.
  const QSignalBlocker blocker(selection);
  QItemSelection wanted;
  const int columns = list->model()->columnCount();
  for (size_t row : rows) {
    const int r = static_cast<int>(row);
    // Row numbers past the end of the model are skipped, e.g. row 5 in a three-row list, so a
    // stale number selects nothing.
    if (r >= list->model()->rowCount()) continue;
    // A range from column 0 to the last column marks the whole row, as SelectRows selection would.
    wanted.select(list->model()->index(r, 0), list->model()->index(r, columns - 1));
  }
  // ClearAndSelect drops any earlier selection; an empty rows vector therefore clears the list.
  selection->select(wanted, QItemSelectionModel::ClearAndSelect);
  // The current index moves to the highest wanted row without touching the selection, so arrow
  // keys continue from there.
  if (!rows.empty() && static_cast<int>(rows.back()) < list->model()->rowCount())
    selection->setCurrentIndex(list->model()->index(static_cast<int>(rows.back()), 0), QItemSelectionModel::NoUpdate);
  // With the signals blocked the view is not told of the change, so its viewport is repainted
  // explicitly.
  list->viewport()->update();
}

// ---- player selection

PlayerSelectionDialog::PlayerSelectionDialog(std::filesystem::path clientFolder, platform::Log& log,
                                             platform::Ui& ui, const platform::Clock& clock, QWidget* parent)
    : QDialog(parent), model_(std::move(clientFolder)), log_(log), ui_(ui), clock_(clock) {
  setFixedSize(330, 230);
  auto* caption = new QLabel(QStringLiteral("Spieler"), this);
  rows_ = new RowModel({QStringLiteral("Spieler")}, this);
  // multiSelection defaults to false, so at most one player row is selected.
  list_ = makeList(this, rows_);
  list_->horizontalHeader()->hide();
  new_ = new QPushButton(QStringLiteral("Neuer Spieler"), this);
  quit_ = new QPushButton(QStringLiteral("Beenden"), this);
  start_ = new QPushButton(QStringLiteral("Starten"), this);
  start_->setDefault(true);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(new_);
  buttons->addStretch();
  buttons->addWidget(quit_);
  buttons->addWidget(start_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(caption);
  layout->addWidget(list_);
  layout->addLayout(buttons);

  // A click is reported too because clicking the already selected row changes no selection and so
  // emits no selectionChanged.
  connect(list_, &QTableView::clicked, this, [this] {
    model_.click(currentRow());
    render();
  });
  connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    model_.click(currentRow());
    render();
  });
  // Activating a row asks the model for a choice; finish closes the dialog only if one comes back.
  onActivated(list_, [this](const QModelIndex& index) {
    finish(model_.doubleClick(static_cast<size_t>(index.row())));
  });
  connect(start_, &QPushButton::clicked, this, [this] { finish(model_.start()); });
  connect(quit_, &QPushButton::clicked, this, [this] { reject(); });
  connect(new_, &QPushButton::clicked, this, [this] {
    // The new player model lives only while its window runs. Afterwards the player list is reread
    // and shown whether or not a player was added.
    shell::NewPlayerDialog dialog(model_.clientFolder(), model_.players(), log_, ui_, clock_);
    NewPlayerWindow window(dialog, this);
    window.exec();
    model_.refill();
    render();
  });
  render();
  prepareForKeyboard(this);
}

// With single selection at most one row is selected; the last of the sorted rows is returned.
std::optional<size_t> PlayerSelectionDialog::currentRow() const {
  const auto rows = selectedRows(list_);
  if (rows.empty()) return std::nullopt;
  return rows.back();
}

void PlayerSelectionDialog::render() {
  setWindowTitle(qtext(model_.title()));
  std::vector<Row> rows;
  std::optional<size_t> selected;
  // Each row's id is its player index. If several players equal the model's selection, the last of
  // them ends up selected.
  for (size_t i = 0; i < model_.players().size(); ++i) {
    rows.push_back(Row{{qtext(model_.players()[i])}, static_cast<qint64>(i), {}, {}});
    if (model_.players()[i] == model_.selection()) selected = i;
  }
  // The row model is replaced only when some cell text differs, so a render after a click does not
  // reload an unchanged list.
  if (rows_->rows().size() != rows.size() ||
      !std::equal(rows.begin(), rows.end(), rows_->rows().begin(),
                  [](const Row& a, const Row& b) { return a.cells == b.cells; }))
    rows_->setRows(std::move(rows));
  // An empty vector clears the list's selection when the model has no selected player.
  showSelection(list_, selected ? std::vector<size_t>{*selected} : std::vector<size_t>{});
  // Whether "Starten" can be pressed is decided by the model alone, after every render.
  start_->setEnabled(model_.startEnabled());
}

void PlayerSelectionDialog::finish(std::optional<shell::PlayerChoice> choice) {
  // When the model gives no choice, the dialog stays open.
  if (!choice) return;
  choice_ = std::move(*choice);
  accept();
}

void PlayerSelectionDialog::reject() {
  // "Beenden", the close box and Escape all reach reject, and each gives the quit choice.
  choice_ = shell::PlayerSelection::quit();
  QDialog::reject();
}

// ---- new player

namespace {

// Each user keystroke is written into target, a model field that must outlive the edit. textEdited
// is not emitted by setText, so writing model text back into a field does not loop.
QLineEdit* field(QWidget* parent, std::string& target) {
  auto* edit = new QLineEdit(parent);
  QObject::connect(edit, &QLineEdit::textEdited, parent, [&target](const QString& text) { target = text.toStdString(); });
  return edit;
}

}  // namespace

NewPlayerWindow::NewPlayerWindow(shell::NewPlayerDialog& model, QWidget* parent) : QDialog(parent), model_(model) {
  setWindowTitle(qtext(shell::NewPlayerDialog::kTitle));
  first_ = field(this, model_.firstName);
  surname_ = field(this, model_.surname);
  player_ = field(this, model_.playerName);
  email_ = field(this, model_.email);
  player_->installEventFilter(this);
  auto* cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
  ok_ = new QPushButton(QStringLiteral("Anmelden"), this);
  ok_->setDefault(true);

  auto* grid = new QGridLayout;
  const QString captions[] = {QStringLiteral("Vorname"), QStringLiteral("Name"), QStringLiteral("Name im Spiel"),
                              QStringLiteral("Mailadr. (opt.)")};
  QLineEdit* fields[] = {first_, surname_, player_, email_};
  // Captions go in grid row 0 and their fields in row 1, one column per field.
  for (int i = 0; i < 4; ++i) {
    grid->addWidget(new QLabel(captions[i], this), 0, i);
    grid->addWidget(fields[i], 1, i);
  }
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cancel);
  buttons->addWidget(ok_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons);
  setMinimumWidth(520);

  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(ok_, &QPushButton::clicked, this, [this] {
    // take copies all four fields first, so the model also sees text that did not arrive through
    // textEdited.
    take();
    const bool done = model_.anmelden();
    // The model may alter the player name while signing in; the field shows the model's name even
    // when signing in fails.
    player_->setText(qtext(model_.playerName));
    if (done) accept();
  });
  prepareForKeyboard(this);
}

void NewPlayerWindow::take() {
  model_.firstName = first_->text().toStdString();
  model_.surname = surname_->text().toStdString();
  model_.playerName = player_->text().toStdString();
  model_.email = email_->text().toStdString();
}

bool NewPlayerWindow::eventFilter(QObject* watched, QEvent* event) {
  // On leaving the player name field, the model gets the text and may adjust it. The field is
  // rewritten only when playerNameFocusLost returns true.
  if (watched == player_ && event->type() == QEvent::FocusOut) {
    model_.playerName = player_->text().toStdString();
    if (model_.playerNameFocusLost()) player_->setText(qtext(model_.playerName));
  }
  // The event is passed on, so the field still loses the focus normally.
  return QDialog::eventFilter(watched, event);
}

// ---- change of data

ChangeDataWindow::ChangeDataWindow(shell::ChangeDataDialog& model, QWidget* parent) : QDialog(parent), model_(model) {
  setWindowTitle(qtext(shell::ChangeDataDialog::kTitle));
  setMinimumSize(590, 160);
  rows_ = new RowModel({QStringLiteral("Spielname"), QStringLiteral("Info")}, this);
  list_ = makeList(this, rows_);
  list_->setColumnWidth(0, 90);
  list_->setColumnWidth(1, 140);
  list_->setMinimumWidth(250);
  name_ = new QLineEdit(this);
  name_->installEventFilter(this);
  first_ = new QLabel(this);
  first_->setTextFormat(Qt::PlainText);
  surname_ = new QLabel(this);
  surname_->setTextFormat(Qt::PlainText);
  change_ = new QPushButton(QStringLiteral("Ändern"), this);
  auto* close = new QPushButton(QStringLiteral("Schliessen"), this);

  auto* right = new QGridLayout;
  right->addWidget(new QLabel(QStringLiteral("Spielname"), this), 0, 0);
  right->addWidget(name_, 0, 1);
  right->addWidget(first_, 1, 0, 1, 2);
  right->addWidget(surname_, 2, 0, 1, 2);
  right->setRowStretch(3, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(change_);
  buttons->addWidget(close);
  right->addLayout(buttons, 4, 0, 1, 2);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(list_, 1);
  layout->addLayout(right, 1);

  // The list is filled once here; each row's id is its index in model_.rows().
  std::vector<Row> rows;
  for (size_t i = 0; i < model_.rows().size(); ++i)
    rows.push_back(Row{{qtext(model_.rows()[i].game), qtext(model_.rows()[i].info)}, static_cast<qint64>(i), {}, {}});
  rows_->setRows(std::move(rows));

  connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    const auto rows = selectedRows(list_);
    // The highest selected row, or none, goes to the model, which then supplies the name shown for
    // editing.
    model_.select(rows.empty() ? std::nullopt : std::optional<size_t>(rows.back()));
    name_->setText(qtext(model_.nameInGame));
    render();
  });
  // User edits reach the model at once, so nameFocusLost and change work on the current text.
  connect(name_, &QLineEdit::textEdited, this, [this](const QString& text) { model_.nameInGame = text.toStdString(); });
  connect(change_, &QPushButton::clicked, this, [this] {
    model_.nameInGame = name_->text().toStdString();
    // change may rewrite the name, so the field and the labels are refreshed from the model after
    // it.
    model_.change();
    name_->setText(qtext(model_.nameInGame));
    render();
  });
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  render();
  prepareForKeyboard(this);
}

void ChangeDataWindow::render() {
  first_->setText(qtext(model_.firstNameText()));
  surname_->setText(qtext(model_.surnameText()));
  change_->setEnabled(model_.changeEnabled());
}

bool ChangeDataWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == name_ && event->type() == QEvent::FocusOut) {
    model_.nameInGame = name_->text().toStdString();
    // As with the new player name: the model gets the text on focus-out, and the field is
    // rewritten only when nameFocusLost returns true.
    if (model_.nameFocusLost()) name_->setText(qtext(model_.nameInGame));
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace ovrel::gui
