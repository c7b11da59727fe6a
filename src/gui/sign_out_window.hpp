#pragma once
// A dialog of the main window over its shell model; texts from the server are shown as plain text.
#include <QDialog>

#include "shell/sign_in_models.hpp"

class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace ovrel::gui {

class RowModel;

// The sign-out dialog.
class SignOutWindow : public QDialog {
 public:
  SignOutWindow(shell::SignOutDialog& model, QWidget* parent = nullptr);
  QTableView* list() const { return list_; }
  QPlainTextEdit* info() const { return info_; }
  QPushButton* signOutButton() const { return signOut_; }
  [[nodiscard]] bool removed() const { return removed_; }

 private:
  void render();
  shell::SignOutDialog& model_;
  RowModel* rows_;
  QTableView* list_;
  QPlainTextEdit* info_;
  QPushButton* signOut_;
  bool removed_ = false;
};

}  // namespace ovrel::gui
