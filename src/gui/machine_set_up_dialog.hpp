#pragma once
// "Maschine einstellen" over turn::MachineSetUpDialogModel: input and output goods, the details of the
// combination, and the quantity with "Max". "OK" shows the model's refusal instead of closing.
#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>

#include "gui/dialog_support.hpp"
#include "turn/machine_set_up_dialog_model.hpp"

namespace ovrel::gui {

class MachineSetUpDialog : public QDialog {
 public:
  MachineSetUpDialog(turn::MachineSetUpDialogModel& model, Icons* icons, QWidget* parent = nullptr);

  // The message box of a refused "OK" (informationBox by default).
  void setMessageBox(MessageFn show) { message_ = std::move(show); }

  ListView* inputs() const { return inputs_; }
  ListView* outputs() const { return outputs_; }
  QPlainTextEdit* details() const { return details_; }
  QLineEdit* quantity() const { return quantity_; }
  QPushButton* maxButton() const { return max_; }
  QPushButton* okButton() const { return ok_; }

 private:
  void render();

  turn::MachineSetUpDialogModel& model_;
  MessageFn message_ = informationBox;
  ListView* inputs_;
  ListView* outputs_;
  QPlainTextEdit* details_;
  QLineEdit* quantity_;
  QPushButton* max_;
  QPushButton* ok_;
  bool updating_ = false;
};

}  // namespace ovrel::gui
