#pragma once
// A dialog of the main window over its shell model; texts from the server are shown as plain text.
#include <QDialog>

#include "net/exchange.hpp"
#include "shell/sign_in_models.hpp"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace ovrel::gui {

// "Services".
class ServicesWindow : public QDialog {
 public:
  ServicesWindow(shell::ServicesDialog& model, net::Exchange& exchange, QWidget* parent = nullptr);
  QListWidget* games() const { return games_; }
  QCheckBox* reminder() const { return reminder_; }
  QSpinBox* hours() const { return hours_; }
  QPushButton* gameMessageButton() const { return gameMessage_; }

 private:
  void render();
  shell::ServicesDialog& model_;
  QListWidget* games_;
  QCheckBox* reminder_;
  QSpinBox* hours_;
  QLabel* hoursLabel_;
  QPushButton* gameMessage_;
};

}  // namespace ovrel::gui
