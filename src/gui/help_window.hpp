#pragma once
// A dialog of the main window over its shell model; texts from the server are shown as plain text.
#include <QDialog>
#include <memory>

#include "net/exchange.hpp"
#include "net/outgoing.hpp"
#include "shell/session.hpp"
#include "shell/settings_dialog_model.hpp"
#include "shell/sign_in_models.hpp"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableView;
class QTextBrowser;
class QTreeView;
class QTreeWidget;
class QFileSystemModel;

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
