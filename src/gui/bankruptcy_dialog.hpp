/*
 * Holds the model by reference, so the model must outlive the dialog. option(i) returns the radio
 * button whose id is i (option index i), and okButton() returns OK.
 */
#pragma once
// "Konkurs anmelden" over turn::BankruptcyDialogModel: how fast the proceedings run.
#include <QButtonGroup>
#include <QDialog>
#include <QPushButton>

#include "gui/dialog_support.hpp"
#include "turn/bankruptcy_dialog_model.hpp"

namespace ovrel::gui {

class BankruptcyDialog : public QDialog {
 public:
  BankruptcyDialog(turn::BankruptcyDialogModel& model, QWidget* parent = nullptr);

  QAbstractButton* option(int i) const { return options_->button(i); }
  QPushButton* okButton() const { return ok_; }

 private:
  turn::BankruptcyDialogModel& model_;
  QButtonGroup* options_;
  QPushButton* ok_;
};

}  // namespace ovrel::gui
