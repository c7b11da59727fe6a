#pragma once
// A dialog of the main window over its shell model; texts from the server are shown as plain text.
#include <QDialog>

#include "shell/settings_dialog_model.hpp"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QSpinBox;
class QTabWidget;
class QTreeView;
class QFileSystemModel;

namespace ovrel::gui {

// "Einstellungen".
class SettingsWindow : public QDialog {
 public:
  SettingsWindow(shell::SettingsDialogModel& model, QWidget* parent = nullptr);
  QListWidget* pages() const { return pages_; }
  QTabWidget* tabs() const { return tabs_; }
  QLineEdit* port() const { return port_; }
  QSpinBox* interval() const { return interval_; }
  QLabel* folderLabel() const { return folder_; }
  QTreeView* folderTree() const { return tree_; }
  QCheckBox* option(int i) const { return options_[i]; }
  // Takes the widgets' values into the model and runs "OK" (the dialog closes).
  void takeAndAccept();
  [[nodiscard]] bool folderChanged() const { return changed_; }

 private:
  void render();
  shell::SettingsDialogModel& model_;
  QListWidget* pages_;
  QTabWidget* tabs_;
  QLineEdit* port_;
  QSpinBox* interval_;
  QLabel* folder_;
  QTreeView* tree_;
  QFileSystemModel* folders_;
  QCheckBox* options_[3];
  bool changed_ = false;
};

}  // namespace ovrel::gui
