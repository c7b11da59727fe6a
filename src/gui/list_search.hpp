#pragma once
// The search field above a long list: the list shows the rows that contain what is typed (letter
// case and umlauts folded, views/sorting.hpp), Escape clears it, and while a search is active the
// list's heading says how many rows it shows of how many ("Firmen (3 von 120)"). The heading is the
// caption above the list or the title of the frame around it; a list with neither has the count
// in the label beside the field.
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include "gui/view_model.hpp"

namespace ovrel::gui {

// The field itself: Escape clears it and is not passed on (in the game window it would close the
// window), nor is Return (it would press a default button).
class SearchField : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

class ListSearch : public QWidget {
 public:
  explicit ListSearch(ListView* list, QWidget* parent = nullptr);
  SearchField* field() const { return field_; }
  // The label beside the field: the count when the list has no heading of its own.
  QLabel* countLabel() const { return count_; }
  // The heading that shows the count, with its text as it is now. Without one, countLabel does.
  void setHeading(QLabel* caption);
  void setHeading(QGroupBox* frame);
  // What the heading says now (for tests).
  [[nodiscard]] QString headingText() const;

 private:
  void showCount();

  ListView* list_;
  SearchField* field_;
  QLabel* count_;
  QLabel* caption_ = nullptr;
  QGroupBox* frame_ = nullptr;
  QString headingBase_;
};

// Puts a search field above the list where it stands in its window's layout (in the box layout
// that holds it), with the caption before it in that layout, or else the frame it stands in, as
// its heading. Nothing when the list is in no box layout.
ListSearch* addSearchAbove(ListView* list);
// The text of that heading (before a search adds its count); "" when the list has none.
QString listHeading(ListView* list);

}  // namespace ovrel::gui
