#pragma once
// The dialogs of the main window's menu and buttons, each a thin layer over its shell model. Texts
// from the server (game names, remarks, participants) are shown as plain text.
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

class RowModel;

// "Anmelden": the offered games.
class SignInWindow : public QDialog {
 public:
  SignInWindow(shell::SignInDialog& model, QWidget* parent = nullptr);
  QTableView* list() const { return list_; }
  QPushButton* signInButton() const { return signIn_; }
  QPushButton* refreshButton() const { return refresh_; }
  void render();

 private:
  shell::SignInDialog& model_;
  RowModel* rows_;
  QTableView* list_;
  QPushButton* refresh_;
  QPushButton* signIn_;
};

// "Spiel Details": the text, read-only, and "OK".
class DetailsWindow : public QDialog {
 public:
  DetailsWindow(const shell::DetailsDialog& details, QWidget* parent = nullptr);
  QPlainTextEdit* text() const { return text_; }

 private:
  QPlainTextEdit* text_;
};

// The sign-out dialog.
class SignOutWindow : public QDialog {
 public:
  SignOutWindow(shell::SignOutDialog& model, QWidget* parent = nullptr);
  QTableView* list() const { return list_; }
  QPlainTextEdit* info() const { return info_; }
  QPushButton* signOutButton() const { return signOut_; }
  [[nodiscard]] bool removed() const { return removed_; }

 private:
  void render();
  shell::SignOutDialog& model_;
  RowModel* rows_;
  QTableView* list_;
  QPlainTextEdit* info_;
  QPushButton* signOut_;
  bool removed_ = false;
};

// "Services".
class ServicesWindow : public QDialog {
 public:
  ServicesWindow(shell::ServicesDialog& model, net::Exchange& exchange, QWidget* parent = nullptr);
  QListWidget* games() const { return games_; }
  QCheckBox* reminder() const { return reminder_; }
  QSpinBox* hours() const { return hours_; }
  QPushButton* gameMessageButton() const { return gameMessage_; }

 private:
  void render();
  shell::ServicesDialog& model_;
  QListWidget* games_;
  QCheckBox* reminder_;
  QSpinBox* hours_;
  QLabel* hoursLabel_;
  QPushButton* gameMessage_;
};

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

// "Info".
class AboutBox : public QDialog {
 public:
  explicit AboutBox(QWidget* parent = nullptr);
};

// "Mitteilung": receiver, subject and body of a message, "Senden" and "Abbruch".
class MessageWindow : public QDialog {
 public:
  MessageWindow(net::Exchange& exchange, net::ComposedMessage message, QWidget* parent = nullptr);
  QComboBox* receivers() const { return receivers_; }
  QLineEdit* subject() const { return subject_; }
  QPlainTextEdit* body() const { return body_; }
  QPushButton* sendButton() const { return send_; }
  // The message as the fields give it.
  [[nodiscard]] net::ComposedMessage message() const;

 private:
  net::Exchange& exchange_;
  net::ComposedMessage message_;
  QComboBox* receivers_;
  QLineEdit* subject_;
  QPlainTextEdit* body_;
  QPushButton* send_;
};

// The folder that holds the program's data ("Hilfe", icons), found from the program's own folder
// (platform::programDataFolder): "data" beside it in a build folder, share/ovrel/ when installed.
std::filesystem::path programDataFolder();

}  // namespace ovrel::gui
