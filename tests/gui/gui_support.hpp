#pragma once
// What the offscreen GUI tests share: the one application object, and pictures of windows saved to
// the folder OVREL_SHOTS names (when set) for a person to look at.
#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QString>
#include <QWidget>
#include <QtTest/QTest>
#include <cstdlib>

namespace ovrel::gui::testing {

inline QApplication& app() {
  static int argc = 1;
  static char name[] = "gui_tests";
  static char* argv[] = {name, nullptr};
  // Never destroyed: a QApplication torn down among the other statics at exit crashes.
  static auto* application = new QApplication(argc, argv);
  return *application;
}

inline void shot(QWidget& window, const char* name) {
  const char* folder = std::getenv("OVREL_SHOTS");
  if (!folder) return;
  window.show();
  QApplication::processEvents();
  window.grab().save(QString::fromUtf8(folder) + "/" + name + ".png");
}

// Types `text` into a number box as the player would: select all, then the keys.
inline void typeInto(QLineEdit* edit, const QString& text) {
  edit->selectAll();
  QTest::keyClicks(edit, text);
}

// A right click on a row of a list, as the player makes it.
inline void rightClickRow(QAbstractItemView* list, int row) {
  const QRect rect = list->visualRect(list->model()->index(row, 0));
  QTest::mouseClick(list->viewport(), Qt::RightButton, {}, rect.center());
}

// A click on the heading of a list's column, as the player makes it (the list must be shown).
inline void clickHeading(QAbstractItemView* list, QHeaderView* header, int column) {
  list->show();
  QApplication::processEvents();
  const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                  header->height() / 2);
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

}  // namespace ovrel::gui::testing
