#pragma once
// "Handel": the trading dialog over turn::TradingDialogModel. The item list, the order fields and
// the time options on the left, the pending orders on the right; "Fertig" accepts (the game
// window then commits the orders), "Abbruch" and the close box reject.
#include <QButtonGroup>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "gui/dialog_support.hpp"
#include "turn/trading_dialog_model.hpp"

namespace ovrel::gui {

class TradingDialog : public QDialog {
 public:
  // Orders taken over are stamped with the clock's time.
  TradingDialog(turn::TradingDialogModel& model, const platform::Clock& clock, Icons* icons,
                QWidget* parent = nullptr);

  ListView* items() const { return items_; }
  ListView* orders() const { return orders_; }
  QSpinBox* price() const { return price_; }
  QSpinBox* quantity() const { return quantity_; }
  QSpinBox* from() const { return from_; }
  QSpinBox* to() const { return to_; }
  QAbstractButton* option(turn::TimeOption o) const { return options_->button(static_cast<int>(o)); }
  QLabel* total() const { return total_; }
  QPushButton* takeOverButton() const { return takeOver_; }
  QPushButton* doneButton() const { return done_; }

 private:
  // Shows the model: lists, values, what is enabled.
  void render();
  void act(const std::function<void()>& work);

  turn::TradingDialogModel& model_;
  const platform::Clock& clock_;
  ListView* items_;
  ListView* orders_;
  QLabel* cash_;
  QSpinBox* price_;
  QSpinBox* quantity_;
  QButtonGroup* options_;
  QLabel* fromLabel_;
  QSpinBox* from_;
  QSpinBox* to_;
  QLabel* total_;
  QPushButton* takeOver_;
  QPushButton* done_;
  bool updating_ = false;
};

}  // namespace ovrel::gui
