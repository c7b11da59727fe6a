#pragma once
// A dialog of the main window over its shell model; texts from the server are shown as plain text.
#include <QDialog>

#include "shell/sign_in_models.hpp"

class QPushButton;
class QTableView;

namespace ovrel::gui {

class RowModel;

// "Anmelden": the offered games.
class SignInWindow : public QDialog {
 public:
  SignInWindow(shell::SignInDialog& model, QWidget* parent = nullptr);
  QTableView* list() const { return list_; }
  QPushButton* signInButton() const { return signIn_; }
  QPushButton* refreshButton() const { return refresh_; }
  void render();

 private:
  shell::SignInDialog& model_;
  RowModel* rows_;
  QTableView* list_;
  QPushButton* refresh_;
  QPushButton* signIn_;
};

}  // namespace ovrel::gui
