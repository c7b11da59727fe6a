#pragma once
// "Veränderungen": what changed since the previous round (what, before, after, difference; gains
// green, losses red) and the check box "Beim Öffnen einer neuen Runde anzeigen". A tool window of
// the game window, which fills the list.
#include <QCheckBox>
#include <QDialog>

#include "gui/view_model.hpp"

namespace ovrel::gui {

class ChangesWindow : public QDialog {
 public:
  ChangesWindow(Icons* icons, QWidget* parent);
  ListView* changes() const { return changes_; }
  QCheckBox* showAtOpening() const { return showAtOpening_; }

 private:
  ListView* changes_;
  QCheckBox* showAtOpening_;
};

}  // namespace ovrel::gui
