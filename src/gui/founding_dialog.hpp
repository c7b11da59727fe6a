#pragma once
// "Firma gründen" / "Bank gründen" over turn::FoundingDialogModel: name and name test, value per
// share, number of shares and the founder's share, each slider beside its spin box. "OK" accepts
// only when the model adds the lines; a refused name is said in a message box.
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include "gui/dialog_support.hpp"
#include "turn/founding_dialog_model.hpp"

namespace ovrel::gui {

class FoundingDialog : public QDialog {
 public:
  FoundingDialog(turn::FoundingDialogModel& model, QWidget* parent = nullptr);

  // The message boxes of "testen" and of a refused "OK" (informationBox by default).
  void setMessageBox(MessageFn show) { message_ = std::move(show); }

  QLineEdit* name() const { return name_; }
  QPushButton* testButton() const { return test_; }
  QSlider* valueSlider() const { return valueSlider_; }
  QLineEdit* valueSpin() const { return valueSpin_; }
  QSlider* sharesSlider() const { return sharesSlider_; }
  QLineEdit* sharesSpin() const { return sharesSpin_; }
  QSlider* founderSlider() const { return founderSlider_; }
  QLineEdit* founderSpin() const { return founderSpin_; }
  QLabel* capital() const { return capital_; }
  QLabel* cost() const { return cost_; }
  QPushButton* okButton() const { return ok_; }

 private:
  void render();

  turn::FoundingDialogModel& model_;
  MessageFn message_ = informationBox;
  QLineEdit* name_;
  QPushButton* test_;
  QSlider* valueSlider_;
  QLineEdit* valueSpin_;
  QSlider* sharesSlider_;
  QLineEdit* sharesSpin_;
  QSlider* founderSlider_;
  QLineEdit* founderSpin_;
  QLabel* capital_;
  QLabel* cost_;
  QPushButton* ok_;
  bool updating_ = false;
};

}  // namespace ovrel::gui
