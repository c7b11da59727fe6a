#pragma once
// What the offscreen GUI tests share: the one application object, and pictures of windows saved to
// the folder OVREL_SHOTS names (when set) for a person to look at.
#include <QApplication>
#include <QLineEdit>
#include <QtTest/QTest>
#include <QString>
#include <QWidget>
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

}  // namespace ovrel::gui::testing
