#pragma once
// The information window about a company or a machine: a two-column list and "OK", modal.
#include <QDialog>

#include "gui/icons.hpp"
#include "views/view.hpp"

namespace ovrel::gui {

class InfoWindow : public QDialog {
 public:
  // The view's first text is the title.
  InfoWindow(const views::View& view, Icons* icons, QWidget* parent);
};

}  // namespace ovrel::gui
