#include "gui/machine_set_up_dialog.hpp"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

namespace ovrel::gui {

namespace {

std::optional<size_t> selectedRow(const ListView* list) {
  const auto rows = list->selectedRowNumbers();
  if (rows.empty()) return std::nullopt;
  return static_cast<size_t>(rows.front());
}

void selectRow(ListView* list, std::optional<size_t> row) {
  if (row) {
    list->selectRow(static_cast<int>(*row));
  } else {
    list->clearSelection();
  }
}

}  // namespace

MachineSetUpDialog::MachineSetUpDialog(turn::MachineSetUpModel& model, Icons* icons, QWidget* parent)
    : QDialog(parent), model_(model) {
  using M = turn::MachineSetUpModel;
  setWindowTitle(qtext(model_.title()));
  resize(600, 300);
  auto* grid = new QGridLayout(this);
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
  quantity_ = new QSpinBox;
  quantity_->setRange(0, static_cast<int>(M::kQuantityMax));
  quantity_->setMinimumWidth(90);
  bottom->addWidget(quantity_);
  max_ = new QPushButton("Max");
  bottom->addWidget(max_);
  bottom->addStretch();
  auto* cancel = new QPushButton("Abbrechen");
  ok_ = new QPushButton("OK");
  ok_->setDefault(true);
  bottom->addWidget(cancel);
  bottom->addWidget(ok_);
  grid->addLayout(bottom, 2, 0, 1, 4);

  showRows(inputs_, M::columns(), model_.inputs());
  showRows(outputs_, M::columns(), model_.outputs());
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
  connect(quantity_, &QSpinBox::valueChanged, this, [this](int v) {
    if (updating_) return;
    model_.setQuantity(v);
    render();
  });
  connect(max_, &QPushButton::clicked, this, [this] {
    model_.setMaximum();
    render();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(ok_, &QPushButton::clicked, this, &MachineSetUpDialog::confirm);
  render();
}

void MachineSetUpDialog::confirm() {
  if (!model_.okEnabled()) return;
  if (const auto refusal = model_.refusal()) {
    message_(this, refusal->title, refusal->text);
    return;
  }
  accept();
}

void MachineSetUpDialog::render() {
  updating_ = true;
  quantity_->setValue(static_cast<int>(model_.quantity()));
  details_->setPlainText(qtext(model_.details()));
  ok_->setEnabled(model_.okEnabled());
  updating_ = false;
}

}  // namespace ovrel::gui
