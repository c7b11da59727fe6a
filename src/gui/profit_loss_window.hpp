#pragma once
// "Gewinn- und Verlustrechnung": the statement ("Gesamtrechnung") and the bookings of the line chosen
// in it ("Detailaufstellung"). A tool window of the game window, which fills both lists.
#include <QDialog>
#include <QLabel>

#include "gui/view_model.hpp"

namespace ovrel::gui {

class ProfitLossWindow : public QDialog {
 public:
  explicit ProfitLossWindow(QWidget* parent);
  ListView* statement() const { return statement_; }
  ListView* detail() const { return detail_; }
  // Names whose figures the window shows.
  QLabel* owner() const { return owner_; }

 private:
  QLabel* owner_;
  ListView* statement_;
  ListView* detail_;
};

}  // namespace ovrel::gui
