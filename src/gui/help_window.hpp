#pragma once
// A dialog of the main window over its shell model; texts from the server are shown as plain text.
#include <QDialog>
#include <filesystem>

class QTextBrowser;
class QTreeWidget;

namespace ovrel::gui {

// The help window: topic tree and the page display.
class HelpWindow : public QDialog {
 public:
  // programFolder: the folder that holds "Hilfe".
  HelpWindow(std::filesystem::path programFolder, int page, QWidget* parent = nullptr);
  QTreeWidget* topics() const { return topics_; }
  QTextBrowser* display() const { return display_; }
  void showPage(int page);

 private:
  std::filesystem::path programFolder_;
  QTreeWidget* topics_;
  QTextBrowser* display_;
};

}  // namespace ovrel::gui
