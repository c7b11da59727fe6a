/*
 * Adds a search field above a list view and keeps the list's heading showing how many rows match.
 * addSearchAbove uses placementOf and boxHolding to find the box layout that holds the list and
 * the caption or frame that heads it, inserts a ListSearch at the list's place, and gives it that
 * heading. Typed text goes straight to the list's setSearch. showCount rebuilds the heading from
 * its stored base text when the widget is built, when the heading is set, and on every reset of
 * the list's row model.
 */
#include "gui/list_search.hpp"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QToolButton>

#include "gui/qt_text.hpp"
#include "views/sorting.hpp"

namespace ovrel::gui {

namespace {

// The box layout below `layout` that holds `widget`, and the widget's place in it.
QBoxLayout* boxHolding(QLayout* layout, QWidget* widget, int& at) {
  // The search is depth first and in layout order, and `at` is the index in the layout that holds
  // the widget directly. If that layout is not a box layout (a grid, say), this level returns
  // nullptr and the caller goes on to its next item.
  for (int i = 0; i < layout->count(); ++i) {
    QLayoutItem* item = layout->itemAt(i);
    if (item->widget() == widget) {
      at = i;
      return qobject_cast<QBoxLayout*>(layout);
    }
    if (QLayout* inner = item->layout()) {
      if (QBoxLayout* found = boxHolding(inner, widget, at)) return found;
    }
  }
  return nullptr;
}

}  // namespace

// Escape empties the field and is consumed. Return and Enter are consumed without effect. Every
// other key gets the normal line-edit handling.
void SearchField::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    clear();
    event->accept();
    return;
  }
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

ListSearch::ListSearch(ListView* list, QWidget* parent) : QWidget(parent), list_(list) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  field_ = new SearchField;
  field_->setPlaceholderText("Suchen");
  field_->setClearButtonEnabled(true);
  field_->setToolTip("Zeigt die Zeilen, die den Text enthalten; Esc leert das Feld");
  field_->setAccessibleName("Suchen");
  // The field's own clear button reads as what it does.
  for (QToolButton* clear : field_->findChildren<QToolButton*>()) clear->setAccessibleName("Suche leeren");
  count_ = new QLabel;
  count_->setTextFormat(Qt::PlainText);
  layout->addWidget(field_, 1);
  layout->addWidget(count_);
  // The count is not updated here; it follows from the model reset connected below.
  connect(field_, &QLineEdit::textChanged, this, [this](const QString& text) { list_->setSearch(text); });
  // New rows change the count as much as a new search does.
  connect(list_->rowModel(), &QAbstractItemModel::modelReset, this, [this] { showCount(); });
  showCount();
}

void ListSearch::setHeading(QLabel* caption) {
  caption_ = caption;
  frame_ = nullptr;
  // headingBase_ keeps the text as it was before any count. showCount then rebuilds "base (count)"
  // each time instead of appending to an earlier count. A nullptr leaves no heading, so the count
  // goes to the side label.
  headingBase_ = caption != nullptr ? caption->text() : QString();
  showCount();
}

void ListSearch::setHeading(QGroupBox* frame) {
  frame_ = frame;
  caption_ = nullptr;
  headingBase_ = frame != nullptr ? frame->title() : QString();
  showCount();
}

QString ListSearch::headingText() const {
  if (caption_ != nullptr) return caption_->text();
  if (frame_ != nullptr) return frame_->title();
  return count_->text();
}

// With a search active, base "Firmen", 3 rows shown of 120, the heading becomes "Firmen (" plus
// searchCountText(3, 120) plus ")". With an empty search it is the bare base text.
void ListSearch::showCount() {
  const ViewTableModel* model = list_->rowModel();
  const bool active = !model->search().empty();
  const QString count =
      active ? qtext(views::searchCountText(model->shown().size(), model->rows().size())) : QString();
  const QString heading = active ? headingBase_ + " (" + count + ")" : headingBase_;
  if (caption_ != nullptr) {
    caption_->setText(heading);
  } else if (frame_ != nullptr) {
    frame_->setTitle(heading);
  }
  // The side label carries the count only when there is no heading. It is emptied otherwise, and
  // an empty label is hidden.
  count_->setText(caption_ == nullptr && frame_ == nullptr ? count : QString());
  count_->setVisible(!count_->text().isEmpty());
}

namespace {

// Where a list stands and what heads it: the box layout holding it and its place there; the
// nearest label before it in that layout, else the frame it stands in.
struct Placement {
  QBoxLayout* box = nullptr;
  int at = -1;
  QLabel* caption = nullptr;
  QGroupBox* frame = nullptr;
};

Placement placementOf(ListView* list) {
  Placement p;
  QWidget* holder = list->parentWidget();
  if (holder == nullptr || holder->layout() == nullptr) return p;
  p.box = boxHolding(holder->layout(), list, p.at);
  if (p.box == nullptr) return p;
  // This walks backwards from the item just before the list, and the nearest QLabel wins. Items
  // without a widget, and widgets that are not labels, yield nullptr and are passed over.
  for (int i = p.at - 1; i >= 0 && p.caption == nullptr; --i) {
    p.caption = qobject_cast<QLabel*>(p.box->itemAt(i)->widget());
  }
  // The frame is used only when no caption was found and the list's direct parent is itself a
  // QGroupBox.
  if (p.caption == nullptr) p.frame = qobject_cast<QGroupBox*>(holder);
  return p;
}

}  // namespace

ListSearch* addSearchAbove(ListView* list) {
  const Placement p = placementOf(list);
  if (p.box == nullptr) return nullptr;
  auto* search = new ListSearch(list);
  // Inserting at the list's own index pushes the list down one place, so the search stands
  // directly above it. The layout makes the unparented ListSearch a child of the layout's widget.
  p.box->insertWidget(p.at, search);
  if (p.caption != nullptr) {
    search->setHeading(p.caption);
  } else if (p.frame != nullptr) {
    search->setHeading(p.frame);
  }
  return search;
}

QString listHeading(ListView* list) {
  const Placement p = placementOf(list);
  if (p.caption != nullptr) return p.caption->text();
  if (p.frame != nullptr) return p.frame->title();
  return {};
}

}  // namespace ovrel::gui
