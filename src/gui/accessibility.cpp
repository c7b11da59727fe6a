#include "gui/accessibility.hpp"

#include <algorithm>
#include <QTabWidget>
#include <set>
#include <tuple>
#include <vector>

#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTextEdit>
#include <QWidget>

namespace ovrel::gui {

namespace {

bool isField(const QWidget* w) {
  return w != nullptr &&
         (qobject_cast<const QLineEdit*>(w) != nullptr || qobject_cast<const QAbstractSpinBox*>(w) != nullptr ||
          qobject_cast<const QComboBox*>(w) != nullptr || qobject_cast<const QAbstractItemView*>(w) != nullptr ||
          qobject_cast<const QTextEdit*>(w) != nullptr || qobject_cast<const QPlainTextEdit*>(w) != nullptr ||
          qobject_cast<const QAbstractSlider*>(w) != nullptr);
}

// The label's text as a name: without mnemonic marks and without a closing colon.
QString nameOf(const QLabel& label) {
  QString text = label.text();
  text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  text.remove(QLatin1Char('&'));
  text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
  text = text.trimmed();
  if (text.endsWith(QLatin1Char(':'))) text.chop(1);
  return text.trimmed();
}

// Ties the label to the fields it stands for: the first becomes its buddy, each without a name of
// its own gets the label's text (a label whose text comes later names its buddy through Qt).
void tie(QLabel* label, const std::vector<QWidget*>& fields) {
  if (label == nullptr || fields.empty() || label->buddy() != nullptr) return;
  label->setBuddy(fields.front());
  const QString name = nameOf(*label);
  if (name.isEmpty()) return;
  for (QWidget* field : fields) {
    if (field->accessibleName().isEmpty()) field->setAccessibleName(name);
  }
}

QWidget* widgetAt(QLayoutItem* item) { return item != nullptr ? item->widget() : nullptr; }

// The fields a layout holds directly.
std::vector<QWidget*> fieldsIn(QLayout* layout) {
  std::vector<QWidget*> out;
  for (int i = 0; layout != nullptr && i < layout->count(); ++i) {
    if (QWidget* w = widgetAt(layout->itemAt(i)); isField(w)) out.push_back(w);
  }
  return out;
}

// The fields a label in a grid stands for: those to its right in its row, up to the next label;
// without any, those of the row below it under the label's columns (a heading over a row).
std::vector<QWidget*> fieldsOfGridLabel(QGridLayout* grid, int index) {
  int row = 0, column = 0, rows = 1, columns = 1;
  grid->getItemPosition(index, &row, &column, &rows, &columns);
  std::vector<QWidget*> out;
  for (int c = column + columns; c < grid->columnCount(); ++c) {
    QWidget* w = widgetAt(grid->itemAtPosition(row, c));
    if (qobject_cast<QLabel*>(w) != nullptr) break;
    if (isField(w) && (out.empty() || out.back() != w)) out.push_back(w);
  }
  if (!out.empty()) return out;
  for (int c = column; c < column + columns; ++c) {
    QWidget* w = widgetAt(grid->itemAtPosition(row + rows, c));
    if (isField(w) && (out.empty() || out.back() != w)) out.push_back(w);
  }
  return out;
}

void walkWidget(QWidget* widget);

void walkLayout(QLayout* layout) {
  if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
    for (int i = 0; i < grid->count(); ++i) {
      if (auto* label = qobject_cast<QLabel*>(widgetAt(grid->itemAt(i)))) tie(label, fieldsOfGridLabel(grid, i));
    }
  } else {
    // Rows, columns and forms: the item after the label, spacing passed over; when that is a row
    // or column of its own, the fields in it.
    for (int i = 0; i < layout->count(); ++i) {
      auto* label = qobject_cast<QLabel*>(widgetAt(layout->itemAt(i)));
      if (label == nullptr) continue;
      int next = i + 1;
      while (next < layout->count() && layout->itemAt(next)->spacerItem() != nullptr) ++next;
      if (next >= layout->count()) continue;
      QLayoutItem* item = layout->itemAt(next);
      if (isField(item->widget())) {
        tie(label, {item->widget()});
      } else if (item->layout() != nullptr) {
        tie(label, fieldsIn(item->layout()));
      }
    }
  }
  for (int i = 0; i < layout->count(); ++i) {
    QLayoutItem* item = layout->itemAt(i);
    if (item->layout() != nullptr) walkLayout(item->layout());
    if (QWidget* w = item->widget()) walkWidget(w);
  }
}

void walkWidget(QWidget* widget) {
  if (isField(widget)) return;
  if (widget->layout() != nullptr) {
    walkLayout(widget->layout());
    return;
  }
  // Widgets that lay out their children themselves (tab widgets, scroll areas, tool bars).
  for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (!child->isWindow()) walkWidget(child);
  }
}

// A field no label stands for is read by the title of its frame, else of its window.
void nameByFrames(QWidget* window) {
  std::set<const QWidget*> labelled;
  for (const QLabel* label : window->findChildren<QLabel*>()) {
    if (label->buddy() != nullptr) labelled.insert(label->buddy());
  }
  for (QWidget* field : window->findChildren<QWidget*>()) {
    if (!isField(field) || field->window() != window || !field->accessibleName().isEmpty() ||
        labelled.count(field) != 0 || isField(field->parentWidget())) {
      continue;
    }
    QString title;
    for (QWidget* w = field->parentWidget(); w != nullptr && title.isEmpty(); w = w->parentWidget()) {
      if (auto* frame = qobject_cast<QGroupBox*>(w)) title = frame->title();
      // A page of a tab widget: the tab's caption.
      if (auto* pages = qobject_cast<QStackedWidget*>(w->parentWidget())) {
        if (auto* tabs = qobject_cast<QTabWidget*>(pages->parentWidget())) {
          if (const int at = tabs->indexOf(w); at >= 0 && title.isEmpty()) title = tabs->tabText(at);
        }
      }
      if (w == window && title.isEmpty()) title = window->windowTitle();
    }
    title.remove(QLatin1Char('&'));
    if (!title.isEmpty()) field->setAccessibleName(title);
  }
}

// The widgets a layout holds, in the order it lays them out (a grid row by row).
std::vector<QLayoutItem*> itemsInOrder(QLayout* layout) {
  std::vector<QLayoutItem*> items;
  for (int i = 0; i < layout->count(); ++i) items.push_back(layout->itemAt(i));
  if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
    std::vector<std::tuple<int, int, QLayoutItem*>> cells;
    for (int i = 0; i < grid->count(); ++i) {
      int row = 0, column = 0, rows = 1, columns = 1;
      grid->getItemPosition(i, &row, &column, &rows, &columns);
      cells.emplace_back(row, column, grid->itemAt(i));
    }
    std::stable_sort(cells.begin(), cells.end(), [](const auto& a, const auto& b) {
      return std::tie(std::get<0>(a), std::get<1>(a)) < std::tie(std::get<0>(b), std::get<1>(b));
    });
    items.clear();
    for (const auto& cell : cells) items.push_back(std::get<2>(cell));
  }
  return items;
}

void collectFocusable(QWidget* widget, std::vector<QWidget*>& out);

void collectFocusable(QLayout* layout, std::vector<QWidget*>& out) {
  for (QLayoutItem* item : itemsInOrder(layout)) {
    if (item->layout() != nullptr) collectFocusable(item->layout(), out);
    if (QWidget* w = item->widget()) collectFocusable(w, out);
  }
}

void collectFocusable(QWidget* widget, std::vector<QWidget*>& out) {
  if (widget->isWindow() && !out.empty()) return;
  if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
    out.push_back(tabs->tabBar());
    for (Qt::Corner corner : {Qt::TopLeftCorner, Qt::TopRightCorner}) {
      if (QWidget* c = tabs->cornerWidget(corner)) collectFocusable(c, out);
    }
    for (int i = 0; i < tabs->count(); ++i) collectFocusable(tabs->widget(i), out);
    return;
  }
  if ((widget->focusPolicy() & Qt::TabFocus) != 0 && widget->focusProxy() == nullptr) {
    out.push_back(widget);
    if (isField(widget)) return;
  }
  if (widget->layout() != nullptr) {
    collectFocusable(widget->layout(), out);
    return;
  }
  for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (!child->isWindow()) collectFocusable(child, out);
  }
}

}  // namespace

void nameFieldsByLabels(QWidget* window) {
  if (window == nullptr) return;
  walkWidget(window);
  nameByFrames(window);
}

void orderTabsByLayout(QWidget* window) {
  if (window == nullptr) return;
  std::vector<QWidget*> order;
  collectFocusable(window, order);
  order.erase(std::remove(order.begin(), order.end(), window), order.end());
  // Tab leaves a list for the next control; the arrow keys move within it.
  for (QAbstractItemView* list : window->findChildren<QAbstractItemView*>()) list->setTabKeyNavigation(false);
  for (size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

}  // namespace ovrel::gui
