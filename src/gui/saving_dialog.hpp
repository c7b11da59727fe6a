#pragma once
// "Sparen" over turn::SavingDialogModel: the banks with their savings rates and the details of the
// one clicked; a double click asks for the amount to save there and adds a row below (a right
// click on a row removes it).
#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>

#include "gui/dialog_support.hpp"
#include "turn/saving_dialog_model.hpp"

namespace ovrel::gui {

class SavingDialog : public QDialog {
 public:
  SavingDialog(turn::SavingDialogModel& model, Icons* icons, QWidget* parent = nullptr);

  // The amount box of a double click (inputBox by default).
  void setInputBox(InputFn ask) { ask_ = std::move(ask); }
  // The message box of a refused amount (informationBox by default).
  void setMessageBox(MessageFn show) { message_ = std::move(show); }
  // What a double click on bank row `row` does: asks for the amount and adds the row.
  void saveAt(int row);

  ListView* banks() const { return banks_; }
  QPlainTextEdit* details() const { return details_; }
  ListView* savings() const { return savings_; }
  QPushButton* okButton() const { return ok_; }

 private:
  void render();

  turn::SavingDialogModel& model_;
  InputFn ask_ = inputBox;
  MessageFn message_ = informationBox;
  ListView* banks_;
  QPlainTextEdit* details_;
  ListView* savings_;
  QPushButton* ok_;
};

}  // namespace ovrel::gui
