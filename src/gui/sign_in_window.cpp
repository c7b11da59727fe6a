/*
 * Shows the games offered for sign-in as a four-column table over shell::SignInDialog. Selection
 * changes go to the model. A right click asks the model for that game's details and shows them in
 * a modal DetailsWindow. A double click or the sign-in button accepts the dialog only when the
 * model answers Outcome::Close. render rebuilds the table from the model's rows and reselects the
 * model's selected row; the refresh button fetches and then re-renders.
 */
#include "gui/sign_in_window.hpp"

#include "gui/accessibility.hpp"
#include "gui/dialog_support.hpp"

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
#include "gui/details_window.hpp"
#include "gui/window_support.hpp"
#include "shell/help_topics.hpp"

namespace ovrel::gui {

// ---- sign-in

SignInWindow::SignInWindow(shell::SignInDialog& model, QWidget* parent) : QDialog(parent), model_(model) {
  setWindowTitle(qtext(shell::SignInDialog::kTitle));
  resize(600, 260);
  // The four headers line up with cells[0] to cells[3] of each model row in render.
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

  connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { model_.select(lastSelected(list_)); });
  connect(list_, &QTableView::customContextMenuRequested, this, [this](const QPoint& at) {
    const QModelIndex index = list_->indexAt(at);
    if (!index.isValid()) return;
    // The view row is used directly as the model row, since render adds rows in model order.
    const shell::DetailsDialog details = model_.details(static_cast<size_t>(index.row()));
    // render runs before the modal window opens, so the table matches the model while the details
    // are shown.
    render();
    DetailsWindow(details, this).exec();
  });
  onActivated(list_, [this](const QModelIndex& index) {
    // Any answer other than Close leaves the dialog open.
    if (model_.doubleClick(static_cast<size_t>(index.row())) == shell::SignInDialog::Outcome::Close) accept();
  });
  connect(signIn_, &QPushButton::clicked, this, [this] {
    if (model_.anmelden() == shell::SignInDialog::Outcome::Close) accept();
  });
  connect(refresh_, &QPushButton::clicked, this, [this] {
    model_.fetch();
    render();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  render();
  prepareForKeyboard(this);
}

void SignInWindow::render() {
  std::vector<Row> rows;
  for (size_t i = 0; i < model_.rows().size(); ++i) {
    const auto& cells = model_.rows()[i].cells;
    // Each model row needs at least four cells. The row's index becomes its id, and colour and
    // icon stay empty, so the view's own text colour is used.
    rows.push_back(Row{{qtext(cells[0]), qtext(cells[1]), qtext(cells[2]), qtext(cells[3])}, static_cast<qint64>(i), {}, {}});
  }
  {
    // While the rows are reset, the selection model's signals are blocked, so the cleared
    // selection is not reported to model_.select and the model keeps its choice.
    const QSignalBlocker blocker(list_->selectionModel());
    rows_->setRows(std::move(rows));
  }
  const auto selected = model_.selected();
  // Reselects the model's row after the reset, or clears the selection when the model has none.
  showSelection(list_, selected ? std::vector<size_t>{*selected} : std::vector<size_t>{});
}

}  // namespace ovrel::gui
