// The progress window of QtUi: its "Abbrechen" ends a transfer that is still running, as the
// transfer lets the window take its events while it waits.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

#include "gui/qt_ui.hpp"
#include "gui_support.hpp"
#include "net/http.hpp"
#include "support/fake_http_server.hpp"
#include "support/temp_dir.hpp"

namespace ovrel::gui {
namespace {

using testing::app;

QPushButton* cancelButton(QWidget* window) {
  for (QPushButton* b : window->findChildren<QPushButton*>()) {
    if (b->text() == QStringLiteral("Abbrechen")) return b;
  }
  return nullptr;
}

TEST(ProgressWindow, AbbrechenEndsATricklingDownloadAndKeepsTheOldFile) {
  app();
  test::FakeHttpServer server;
  server.add(test::trickle("HTTP/1.1 200 OK\r\n\r\n", 100, 20));
  test::TempDir dir;
  test::writeFile(dir / "f", "alte gute Kopie");

  QtUi ui;
  ui.openProgress("Spielstand holen");
  ui.setProgress("Vorbereiten", 5);
  ProgressWindow* window = ui.progressWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->size(), QSize(420, 100));
  EXPECT_EQ(QApplication::activeModalWidget(), window) << "no other window takes input meanwhile";
  QPushButton* cancel = cancelButton(window);
  ASSERT_NE(cancel, nullptr);
  EXPECT_TRUE(window->rect().contains(cancel->geometry()));
  testing::shot(*window, "progress_window");

  // The user's click arrives while the transfer waits for the next byte.
  QTimer::singleShot(0, cancel, [cancel] { cancel->click(); });
  net::HttpLimits limits;
  limits.untilCloseMs = 5000;
  const net::Transfer result = net::HttpGet("http://127.0.0.1:" + std::to_string(server.port()) + "/f", dir / "f",
                                            limits, [&ui] { return ui.pollTransfer(); });
  EXPECT_EQ(result, net::Transfer::Cancelled);
  EXPECT_EQ(test::readFile(dir / "f"), "alte gute Kopie");
  EXPECT_FALSE(cancel->isEnabled());
  // A pause the window shows ends at once too.
  EXPECT_TRUE(ui.wait(60000));

  ui.closeProgress();
  EXPECT_EQ(ui.progressWindow(), nullptr);
  EXPECT_FALSE(ui.pollTransfer());
  EXPECT_FALSE(ui.wait(0));
}

TEST(ProgressWindow, TheCloseBoxAndEscapeAskToCancelAndTheWindowStays) {
  app();
  QtUi ui;
  for (const bool closeBox : {true, false}) {
    ui.openProgress("Spielliste holen");
    ProgressWindow* window = ui.progressWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(ui.pollTransfer());
    if (closeBox) {
      EXPECT_FALSE(window->close());
    } else {
      QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QApplication::sendEvent(window, &escape);
    }
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->cancelRequested());
    // A new window starts without a cancel.
    ui.openProgress("Spielstand holen");
    EXPECT_FALSE(ui.progressWindow()->cancelRequested());
    ui.closeProgress();
  }
}

}  // namespace
}  // namespace ovrel::gui
