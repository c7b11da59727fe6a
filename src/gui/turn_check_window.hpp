#pragma once
// "Zugprüfung": the findings of the turn check (icon by severity, actor, command, message) and
// "Erneut prüfen". A tool window of the game window, which fills the list; a double click on a
// finding selects its command in "Aktionen".
#include <QDialog>
#include <QPushButton>

#include "gui/view_model.hpp"

namespace ovrel::gui {

class TurnCheckWindow : public QDialog {
 public:
  TurnCheckWindow(Icons* icons, QWidget* parent);
  ListView* findings() const { return findings_; }
  QPushButton* checkAgain() const { return checkAgain_; }

 private:
  ListView* findings_;
  QPushButton* checkAgain_;
};

}  // namespace ovrel::gui
