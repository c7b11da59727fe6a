#pragma once
// "Zusammenfassung": the round's notices with the choice "Alle", "Je Panel", "Je gewählter Firma".
// A tool window of the game window, which fills its list and hears its choice.
#include <QDialog>
#include <functional>

#include "gui/view_model.hpp"
#include "views/market_views.hpp"

namespace ovrel::gui {

class SummaryWindow : public QDialog {
 public:
  SummaryWindow(std::function<void(views::NoticeMode)> chooseMode, QWidget* parent);
  ListView* notices() const { return notices_; }

 private:
  ListView* notices_;
};

}  // namespace ovrel::gui
