/*
 * Lets the user plan which workers go to which machines. The worker, machine and pending-command
 * lists are filled from turn::WorkerAssignmentDialogModel. Every action calls the model and then
 * redraws the lists it changes. renderButtons recomputes which buttons are enabled from the
 * current selections, and it runs on every selection change in any of the three lists.
 */
#include "gui/worker_assignment_dialog.hpp"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace ovrel::gui {

WorkerAssignmentDialog::WorkerAssignmentDialog(turn::WorkerAssignmentDialogModel& model, Icons* icons,
                                               QWidget* parent)
    : QDialog(parent), model_(model) {
  using M = turn::WorkerAssignmentDialogModel;
  setWindowTitle(qtext(M::kTitle));
  resize(760, 460);
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;

  auto* left = new QVBoxLayout;
  left->addWidget(boldCaption("Arbeiter"));
  workers_ = dialogList(icons, {115, 140, 70});
  // Several workers can be selected and assigned in one step.
  workers_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  workers_->setToolTip(qtext(M::kWorkersToolTip));
  left->addWidget(workers_, 1);
  onlyWithoutWork_ = new QCheckBox(qtext(M::kOnlyWithoutWork));
  left->addWidget(onlyWithoutWork_);
  top->addLayout(left, 1);

  auto* middle = new QVBoxLayout;
  middle->addStretch();
  assign_ = new QPushButton("->");
  release_ = new QPushButton("<-");
  // The two arrow buttons get the same fixed width.
  for (QPushButton* b : {assign_, release_}) {
    b->setFixedWidth(44);
    middle->addWidget(b);
  }
  middle->addStretch();
  top->addLayout(middle);

  auto* right = new QVBoxLayout;
  right->addWidget(boldCaption("Maschinen"));
  machines_ = dialogList(icons, {120, 190});
  machines_->setToolTip(qtext(M::kMachinesToolTip));
  right->addWidget(machines_, 1);
  top->addLayout(right, 1);
  // Stretch factors 3 and 2 split the height between the upper lists and the command list.
  layout->addLayout(top, 3);

  layout->addWidget(boldCaption("Befehle"));
  commands_ = dialogList(icons, {480, 200});
  commands_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  layout->addWidget(commands_, 2);
  auto* buttons = new QHBoxLayout;
  delete_ = new QPushButton("Löschen");
  buttons->addWidget(delete_);
  const OkCancelRow okCancel = okCancelRow(this, "OK", "Abbruch");
  ok_ = okCancel.ok;
  buttons->addLayout(okCancel.layout, 1);
  layout->addLayout(buttons);

  showRows(workers_, M::workerColumns(), model_.workers());
  showRows(machines_, M::machineColumns(), model_.machines());
  renderCommands();

  // Refilters the worker list, whose selection may change, so the buttons are rechecked.
  connect(onlyWithoutWork_, &QCheckBox::toggled, this, [this](bool on) {
    model_.setOnlyWithoutWork(on);
    showRows(workers_, M::workerColumns(), model_.workers());
    renderButtons();
  });
  // Any selection change in any of the three lists updates the buttons' enabled state.
  for (ListView* list : {workers_, machines_, commands_}) {
    connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { renderButtons(); });
  }
  connect(assign_, &QPushButton::clicked, this, [this] {
    // Assigns the selected workers to the selected machine, or to none when no machine is
    // selected, as the model decides.
    model_.assign(selectedWorkers(), selectedMachineRow());
    renderCommands();
  });
  connect(release_, &QPushButton::clicked, this, [this] {
    model_.release(selectedMachineRow());
    renderCommands();
  });
  connect(delete_, &QPushButton::clicked, this, [this] {
    std::vector<size_t> rows;
    // Row numbers from the selection become model indices of pending commands.
    for (int r : commands_->selectedRowNumbers()) rows.push_back(static_cast<size_t>(r));
    model_.removePending(rows);
    renderCommands();
  });
  // The OK button, the model and informationBox go to guardOk together.
  guardOk(this, ok_, model_, informationBox);
}

std::vector<size_t> WorkerAssignmentDialog::selectedWorkers() const {
  std::vector<size_t> rows;
  for (int r : workers_->selectedRowNumbers()) rows.push_back(static_cast<size_t>(r));
  return rows;
}

std::optional<size_t> WorkerAssignmentDialog::selectedMachineRow() const {
  const auto rows = machines_->selectedRowNumbers();
  if (rows.empty()) return std::nullopt;
  // Only the first selected machine row is used; nullopt when none is selected.
  return static_cast<size_t>(rows.front());
}

void WorkerAssignmentDialog::renderCommands() {
  // The command list is refilled, so renderButtons runs afterwards to match the new selection.
  showRows(commands_, turn::WorkerAssignmentDialogModel::commandColumns(), model_.pending());
  renderButtons();
}

void WorkerAssignmentDialog::renderButtons() {
  assign_->setEnabled(model_.canAssign(selectedWorkers(), selectedMachineRow()));
  release_->setEnabled(model_.canRelease(selectedMachineRow()));
  // Löschen is enabled whenever at least one command row is selected.
  delete_->setEnabled(!commands_->selectedRowNumbers().empty());
}

}  // namespace ovrel::gui
