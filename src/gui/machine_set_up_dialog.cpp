/*
 * Builds the machine set-up dialog over MachineSetUpDialogModel: input and output goods lists,
 * read-only details, and a quantity field with "Max". The lists are filled and preselected from
 * the model once, in the constructor. Each selection, quantity edit or "Max" click updates the
 * model and calls render, which rewrites the quantity, the details and the state of "OK" under
 * updating_.
 */
#include "gui/machine_set_up_dialog.hpp"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

namespace ovrel::gui {

namespace {

// Gives the first selected row, or nullopt when nothing is selected.
std::optional<size_t> selectedRow(const ListView* list) {
  const auto rows = list->selectedRowNumbers();
  if (rows.empty()) return std::nullopt;
  return static_cast<size_t>(rows.front());
}

// Mirrors the model's choice: a row selects it, and nullopt clears the selection.
void selectRow(ListView* list, std::optional<size_t> row) {
  if (row) {
    list->selectRow(static_cast<int>(*row));
  } else {
    list->clearSelection();
  }
}

}  // namespace

MachineSetUpDialog::MachineSetUpDialog(turn::MachineSetUpDialogModel& model, Icons* icons, QWidget* parent)
    : QDialog(parent), model_(model) {
  using M = turn::MachineSetUpDialogModel;
  setWindowTitle(qtext(model_.title()));
  resize(600, 300);
  auto* grid = new QGridLayout(this);
  // Grid columns: 0 is the inputs, 1 the arrow, 2 the outputs and 3 the details. Row 2 holds the
  // bottom bar, spanning all four columns.
  grid->addWidget(boldCaption("Input"), 0, 0);
  grid->addWidget(boldCaption("Output"), 0, 2);
  grid->addWidget(boldCaption("Details"), 0, 3);
  inputs_ = dialogList(icons, {130});
  outputs_ = dialogList(icons, {130});
  grid->addWidget(inputs_, 1, 0);
  auto* arrow = new QLabel("->");
  arrow->setAlignment(Qt::AlignCenter);
  grid->addWidget(arrow, 1, 1);
  grid->addWidget(outputs_, 1, 2);
  details_ = new QPlainTextEdit;
  details_->setReadOnly(true);
  details_->setMinimumWidth(270);
  grid->addWidget(details_, 1, 3);
  grid->setColumnStretch(0, 2);
  grid->setColumnStretch(2, 2);
  grid->setColumnStretch(3, 3);
  grid->setRowStretch(1, 1);

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(new QLabel("Prod.Menge:"));
  // Every edit re-renders, so the details and "OK" follow the typed quantity at once.
  quantity_ = numberEdit(this, [this](const std::string& text) {
    model_.setQuantityText(text);
    render();
  });
  quantity_->setMinimumWidth(90);
  bottom->addWidget(quantity_);
  max_ = new QPushButton("Max");
  bottom->addWidget(max_);
  bottom->addStretch();
  const OkCancelRow buttons = okCancelRow(this);
  ok_ = buttons.ok;
  bottom->addLayout(buttons.layout);
  grid->addLayout(bottom, 2, 0, 1, 4);

  showRows(inputs_, M::columns(), model_.inputs());
  showRows(outputs_, M::columns(), model_.outputs());
  // Preselection happens before the selection handlers are connected, so it does not go back into
  // the model.
  selectRow(inputs_, model_.input());
  selectRow(outputs_, model_.output());
  connect(inputs_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    if (updating_) return;
    model_.selectInput(selectedRow(inputs_));
    render();
  });
  connect(outputs_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    if (updating_) return;
    model_.selectOutput(selectedRow(outputs_));
    render();
  });
  connect(max_, &QPushButton::clicked, this, [this] {
    model_.setMaximum();
    render();
  });
  guardOk(this, ok_, model_, [this](QWidget* parent, const std::string& title, const std::string& text) {
    message_(parent, title, text);
  });
  render();
}

// The selection handlers check updating_, so changes fired while this writes the widgets are not
// sent back to the model.
void MachineSetUpDialog::render() {
  updating_ = true;
  showNumberText(quantity_, model_.quantityText());
  details_->setPlainText(qtext(model_.details()));
  updateOk(ok_, model_);
  updating_ = false;
}

}  // namespace ovrel::gui
