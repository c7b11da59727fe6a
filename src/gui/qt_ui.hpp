#pragma once
// The Ui port on real Qt dialogs. Every title and text is shown as plain text: texts can come from
// the server and must never be read as markup.
#include <QPointer>
#include <QString>
#include <QWidget>

#include "platform/ui.hpp"

class QLabel;
class QProgressBar;

namespace ovrel::gui {

// The progress window: 420 × 100, one text line and a bar from 0 to 100. Shown without blocking;
// it is repainted once per update, as the transfers it reports run on the same thread.
class ProgressWindow : public QWidget {
 public:
  explicit ProgressWindow(QWidget* parent, const QString& title);
  void setProgress(const QString& text, int percent);

 private:
  QLabel* text_;
  QProgressBar* bar_;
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
  void wait(int milliseconds) override;

 private:
  QPointer<QWidget> parent_;
  QPointer<ProgressWindow> progress_;
};

// UTF-8 text of the core as a QString.
inline QString qs(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace ovrel::gui
