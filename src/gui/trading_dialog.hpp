#pragma once
// "Handel": the trading dialog over turn::TradingDialogModel. The item list, the order fields and
// the time options on the left, the pending orders on the right; "Fertig" accepts (the game
// window then commits the orders), "Abbruch" and the close box reject.
#include <QButtonGroup>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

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
  // The message box of a refused "Übernehmen" (informationBox by default).
  void setMessageBox(MessageFn show) { message_ = std::move(show); }
  QLineEdit* price() const { return price_; }
  QLineEdit* quantity() const { return quantity_; }
  QLineEdit* from() const { return from_; }
  QLineEdit* to() const { return to_; }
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
  QLineEdit* price_;
  QLineEdit* quantity_;
  QButtonGroup* options_;
  QLabel* fromLabel_;
  QLineEdit* from_;
  QLineEdit* to_;
  QLabel* total_;
  QPushButton* takeOver_;
  QPushButton* done_;
  MessageFn message_ = informationBox;
  bool updating_ = false;
};

}  // namespace ovrel::gui
