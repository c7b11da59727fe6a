/*
 * Shows the signed-in games as a two-column list beside an info text and the Close and sign-out
 * buttons, over shell::SignOutDialog. Selecting a game tells the model and re-renders. A sign-out
 * the model reports as done sets removed_ and reloads the rows. render writes back the info text,
 * the sign-out button's enabled state and the model's selection.
 */
#include "gui/sign_out_window.hpp"

#include "gui/accessibility.hpp"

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
#include "gui/window_support.hpp"
#include "shell/help_topics.hpp"

namespace ovrel::gui {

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
  // The rows are loaded once here and reloaded only after a successful sign-out; render does not
  // touch them.
  rows_->setRows(joinedRows(model_.rows()));

  connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    model_.select(lastSelected(list_));
    render();
  });
  connect(signOut_, &QPushButton::clicked, this, [this] {
    if (model_.signOut()) {
      // removed_ stays true once any sign-out succeeded, so removed tells the caller the list
      // changed.
      removed_ = true;
      // Blocking the selection model keeps the reset from reporting an empty selection to
      // model_.select.
      const QSignalBlocker blocker(list_->selectionModel());
      rows_->setRows(joinedRows(model_.rows()));
    }
    // render runs whether or not signOut succeeded, so the info text and button always match the
    // model.
    render();
  });
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  render();
  prepareForKeyboard(this);
}

void SignOutWindow::render() {
  info_->setPlainText(qtext(model_.info()));
  // The model decides when signing out is allowed.
  signOut_->setEnabled(model_.signOutEnabled());
  const auto selected = model_.selected();
  // Reselects the model's row, or clears the selection when the model has none.
  showSelection(list_, selected ? std::vector<size_t>{*selected} : std::vector<size_t>{});
}

}  // namespace ovrel::gui
