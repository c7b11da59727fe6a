#pragma once
// "Aktien Emission für ..." over turn::ShareIssueDialogModel: the number of new shares and their
// price, the total and the share of the stock so far.
#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include "gui/dialog_support.hpp"
#include "turn/share_issue_dialog_model.hpp"

namespace ovrel::gui {

class ShareIssueDialog : public QDialog {
 public:
  ShareIssueDialog(turn::ShareIssueDialogModel& model, QWidget* parent = nullptr);

  QLineEdit* count() const { return count_; }
  QLineEdit* price() const { return price_; }
  QLabel* total() const { return total_; }
  QLabel* share() const { return share_; }
  QPushButton* okButton() const { return ok_; }
  void setMessageBox(MessageFn show) { message_ = std::move(show); }

 private:
  void render();

  turn::ShareIssueDialogModel& model_;
  QLineEdit* count_;
  QLineEdit* price_;
  QLabel* total_;
  QLabel* share_;
  QPushButton* ok_;
  MessageFn message_ = informationBox;
  bool updating_ = false;
};

}  // namespace ovrel::gui
