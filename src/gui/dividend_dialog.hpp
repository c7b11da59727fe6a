#pragma once
// "Dividende ausschütten für ..." over turn::DividendDialogModel: a slider and a typed amount from
// 0 to the profit, and what the amount means per share and for the equity.
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include "gui/dialog_support.hpp"
#include "turn/dividend_dialog_model.hpp"

namespace ovrel::gui {

class DividendDialog : public QDialog {
 public:
  DividendDialog(turn::DividendDialogModel& model, QWidget* parent = nullptr);

  QSlider* slider() const { return slider_; }
  QLineEdit* amount() const { return amount_; }
  QLabel* profit() const { return profit_; }
  QLabel* perShare() const { return perShare_; }
  QLabel* equity() const { return equity_; }
  QPushButton* okButton() const { return ok_; }
  void setMessageBox(MessageFn show) { message_ = std::move(show); }

 private:
  void render();

  turn::DividendDialogModel& model_;
  QSlider* slider_;
  QLineEdit* amount_;
  QLabel* profit_;
  QLabel* perShare_;
  QLabel* equity_;
  QPushButton* ok_;
  MessageFn message_ = informationBox;
  bool updating_ = false;
};

}  // namespace ovrel::gui
