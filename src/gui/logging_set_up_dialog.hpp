#pragma once
// "Einstellungen Abholzen" over turn::LoggingSetUpDialogModel: the forests with their three filters (the
// forest chosen before is chosen again), the twelve age classes with "Alle", and the number of
// trees with "Max". "OK" shows the model's refusal instead of closing.
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QRadioButton>
#include <array>

#include "gui/dialog_support.hpp"
#include "state/game_state.hpp"
#include "turn/logging_set_up_dialog_model.hpp"

namespace ovrel::gui {

class LoggingSetUpDialog : public QDialog {
 public:
  LoggingSetUpDialog(turn::LoggingSetUpDialogModel& model, Icons* icons, QWidget* parent = nullptr);

  // The message box of a refused "OK" (informationBox by default).
  void setMessageBox(MessageFn show) { message_ = std::move(show); }

  ListView* forests() const { return forests_; }
  QRadioButton* filter(int i) const { return filters_[static_cast<size_t>(i)]; }
  QCheckBox* ageClass(size_t i) const { return ages_[i]; }
  QPushButton* allButton() const { return all_; }
  QLineEdit* quantity() const { return quantity_; }
  QPushButton* maxButton() const { return max_; }
  QPushButton* okButton() const { return ok_; }

 private:
  void renderForests();
  void render();

  turn::LoggingSetUpDialogModel& model_;
  MessageFn message_ = informationBox;
  ListView* forests_;
  std::array<QRadioButton*, 3> filters_{};
  std::array<QCheckBox*, state::kAgeClassCount> ages_{};
  QPushButton* all_;
  QLineEdit* quantity_;
  QPushButton* max_;
  QPushButton* ok_;
  bool updating_ = false;
};

}  // namespace ovrel::gui
