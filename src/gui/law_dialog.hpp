#pragma once
// The law dialog over turn::LawDialogModel: on the left what the law's kind of setting needs
// (options, a slider beside a spin box, a list), on the right the sentence in force and, under
// "Wollen Sie das Gesetz ändern zu...", the sentence of the choice, redrawn on every change.
#include <QButtonGroup>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <vector>

#include "gui/dialog_support.hpp"
#include "turn/law_dialog_model.hpp"

namespace ovrel::gui {

class LawDialog : public QDialog {
 public:
  LawDialog(turn::LawDialogModel& model, Icons* icons, QWidget* parent = nullptr);

  // The controls the law's side has (nullptr / empty where it has none).
  const std::vector<QRadioButton*>& options() const { return options_; }
  QSlider* slider() const { return slider_; }
  QLineEdit* spin() const { return spin_; }
  ListView* list() const { return list_; }
  QLabel* currentText() const { return current_; }
  QLabel* newText() const { return new_; }
  QPushButton* okButton() const { return ok_; }
  // The message box of a refused "OK" (informationBox by default).
  void setMessageBox(MessageFn show) { message_ = std::move(show); }

 private:
  void render();

  turn::LawDialogModel& model_;
  std::vector<QRadioButton*> options_;
  QButtonGroup* optionGroup_ = nullptr;
  QSlider* slider_ = nullptr;
  QLineEdit* spin_ = nullptr;
  ListView* list_ = nullptr;
  QLabel* current_;
  QLabel* new_;
  QPushButton* ok_;
  MessageFn message_ = informationBox;
  bool updating_ = false;
};

}  // namespace ovrel::gui
