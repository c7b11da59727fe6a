#pragma once
// "Arbeiter zuweisen" over turn::WorkerAssignmentDialogModel: the company's workers (several can be
// selected, "Nur ohne Beschäftigung" below), "->" and "<-" between them and the machines with their
// worker places, and the planned lines under "Befehle" with "Löschen".
#include <QCheckBox>
#include <QDialog>
#include <QPushButton>

#include "gui/dialog_support.hpp"
#include "turn/worker_assignment_dialog_model.hpp"

namespace ovrel::gui {

class WorkerAssignmentDialog : public QDialog {
 public:
  WorkerAssignmentDialog(turn::WorkerAssignmentDialogModel& model, Icons* icons, QWidget* parent = nullptr);

  ListView* workers() const { return workers_; }
  QCheckBox* onlyWithoutWork() const { return onlyWithoutWork_; }
  ListView* machines() const { return machines_; }
  QPushButton* assignButton() const { return assign_; }
  QPushButton* releaseButton() const { return release_; }
  ListView* commands() const { return commands_; }
  QPushButton* deleteButton() const { return delete_; }
  QPushButton* okButton() const { return ok_; }

 private:
  [[nodiscard]] std::vector<size_t> selectedWorkers() const;
  [[nodiscard]] std::optional<size_t> selectedMachineRow() const;
  void renderCommands();
  void renderButtons();

  turn::WorkerAssignmentDialogModel& model_;
  ListView* workers_;
  QCheckBox* onlyWithoutWork_;
  ListView* machines_;
  QPushButton* assign_;
  QPushButton* release_;
  ListView* commands_;
  QPushButton* delete_;
  QPushButton* ok_;
};

}  // namespace ovrel::gui
