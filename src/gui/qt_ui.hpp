#pragma once
// The Ui port on real Qt dialogs. Every title and text is shown as plain text: texts can come from
// the server and must never be read as markup.
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "gui/qt_text.hpp"
#include "platform/ui.hpp"

class QLabel;
class QProgressBar;
class QPushButton;

namespace ovrel::gui {

// The progress window: 420 × 100, one text line, a bar from 0 to 100 and the button "Abbrechen".
// It is modal: while it is open no other window takes input. The transfers it reports run on the
// same thread and let it take its events while they wait (QtUi::pollTransfer). "Abbrechen", the
// close box and Escape ask to end the transfer; the window stays until the transfer has ended.
// A dialog, so that a screen reader presents it as one, with its "Abbrechen".
class ProgressWindow : public QDialog {
 public:
  explicit ProgressWindow(QWidget* parent, const QString& title);
  void setProgress(const QString& text, int percent);
  [[nodiscard]] bool cancelRequested() const { return cancelRequested_; }
  // Closes the window for good (the close box only asks to cancel).
  void finish();
  // Whatever would reject the dialog asks to end the transfer instead, as the close box does.
  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void requestCancel();

  QLabel* text_;
  QProgressBar* bar_;
  QPushButton* cancel_;
  bool cancelRequested_ = false;
  bool finished_ = false;
};

class QtUi : public platform::Ui {
 public:
  // parent: the window dialogs are centred on (may change as windows come and go).
  explicit QtUi(QWidget* parent = nullptr) : parent_(parent) {}
  void setParent(QWidget* parent) { parent_ = parent; }

  void message(std::string_view title, std::string_view text) override;
  bool askYesNo(std::string_view title, std::string_view text) override;
  platform::Answer askYesNoCancel(std::string_view title, std::string_view text) override;
  std::optional<std::string> inputText(std::string_view title, std::string_view prompt,
                                       std::string_view initial) override;
  std::optional<size_t> chooseFromList(std::string_view title, std::string_view prompt,
                                       const std::vector<std::string>& items) override;
  std::string chooseFolder(std::string_view title, std::string_view startFolder) override;
  std::string chooseFile(std::string_view title, std::string_view startFolder, std::string_view filter,
                         bool forSaving) override;
  void openProgress(std::string_view title) override;
  void setProgress(std::string_view text, int percent) override;
  void closeProgress() override;
  // Lets the progress window take its events (repaint, its button, the close box; other windows
  // are blocked while it is open), at most every kServeEveryMs: a download asks before every block
  // of data, far more often than a window needs.
  bool pollTransfer() override;
  bool wait(int milliseconds) override;

  // The progress window while one is open (for tests).
  [[nodiscard]] ProgressWindow* progressWindow() const { return progress_; }

 private:
  static constexpr int kServeEveryMs = 20;
  QPointer<QWidget> parent_;
  QPointer<ProgressWindow> progress_;
  QElapsedTimer sinceServed_;
};

// UTF-8 text of the core as a QString.

}  // namespace ovrel::gui
