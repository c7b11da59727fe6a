/*
 * Shows a shell::ListChoice as a list with an OK button. The choice's columns and rows are copied
 * into a views::View for the list's table model, and OK stays disabled until a row is selected.
 * Choosing, by OK or by activating a row, stores the first selected row and accepts. runListChoice
 * then returns the dialog's chosen().
 */
#include "gui/list_choice_dialog.hpp"

#include "gui/accessibility.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "gui/dialog_support.hpp"

namespace ovrel::gui {

ListChoiceDialog::ListChoiceDialog(const shell::ListChoice& choice, Icons* icons, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(qtext(choice.title));
  resize(460, 300);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(plainText(qtext(choice.heading)));
  // The first column holds the names; the others short figures. Together they fit the window.
  std::vector<int> widths(choice.columns.size(), 120);
  // The name column takes what the others leave of 420 pixels. With three columns it gets 420 - 2
  // × 120 = 180; a single column gets all 420.
  if (!widths.empty()) widths.front() = choice.columns.size() > 1 ? 420 - 120 * static_cast<int>(widths.size() - 1) : 420;
  list_ = new ListView(new ViewTableModel({}, icons), widths);
  // Parenting the model to the list lets Qt delete it together with the list.
  list_->rowModel()->setParent(list_);
  views::View view;
  view.columns = choice.columns;
  for (const auto& cells : choice.rows) view.rows.emplace_back().cells = cells;
  list_->rowModel()->setView(view);
  list_->setAccessibleName(qtext(choice.heading));
  layout->addWidget(list_, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  ok_ = new QPushButton("OK", this);
  ok_->setDefault(true);
  ok_->setEnabled(false);
  buttons->addWidget(ok_);
  layout->addLayout(buttons);
  connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { ok_->setEnabled(!list_->selectedRowNumbers().empty()); });
  onActivated(list_, [this](const QModelIndex&) { choose(); });
  connect(ok_, &QPushButton::clicked, this, [this] { choose(); });
}

void ListChoiceDialog::choose() {
  const std::vector<int> rows = list_->selectedRowNumbers();
  // With no row selected, the dialog stays open and nothing is stored.
  if (rows.empty()) return;
  chosen_ = static_cast<size_t>(rows.front());
  accept();
}

std::optional<size_t> runListChoice(const shell::ListChoice& choice, Icons* icons, QWidget* parent) {
  // With no rows, the dialog is never opened and the result is empty.
  if (choice.rows.empty()) return std::nullopt;
  ListChoiceDialog dialog(choice, icons, parent);
  prepareForKeyboard(&dialog);
  dialog.exec();
  return dialog.chosen();
}

}  // namespace ovrel::gui
