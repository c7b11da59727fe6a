#pragma once
// The training dialog over turn::TrainingDialogModel: the skills with rounds and cost; the title
// says what choosing a skill means, and "OK" is enabled only for a skill the worker lacks.
#include <QDialog>
#include <QPushButton>

#include "gui/dialog_support.hpp"
#include "turn/training_dialog_model.hpp"

namespace ovrel::gui {

class TrainingDialog : public QDialog {
 public:
  TrainingDialog(turn::TrainingDialogModel& model, Icons* icons, QWidget* parent = nullptr);

  ListView* skills() const { return skills_; }
  QPushButton* okButton() const { return ok_; }

 private:
  void render();

  turn::TrainingDialogModel& model_;
  ListView* skills_;
  QPushButton* ok_;
};

}  // namespace ovrel::gui
