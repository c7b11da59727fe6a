#pragma once
// "Kredit aufnehmen" over turn::CreditDialogModel: the credit offers with the details of the one
// clicked beside them, and below the offers taken over (only a double click takes an offer; a
// right click on a taken row removes it).
#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>

#include "gui/dialog_support.hpp"
#include "turn/credit_dialog_model.hpp"

namespace ovrel::gui {

class CreditDialog : public QDialog {
 public:
  CreditDialog(turn::CreditDialogModel& model, Icons* icons, QWidget* parent = nullptr);

  ListView* offers() const { return offers_; }
  QPlainTextEdit* details() const { return details_; }
  ListView* taken() const { return taken_; }
  QPushButton* okButton() const { return ok_; }

 private:
  void render();

  turn::CreditDialogModel& model_;
  ListView* offers_;
  QPlainTextEdit* details_;
  ListView* taken_;
  QPushButton* ok_;
};

}  // namespace ovrel::gui
