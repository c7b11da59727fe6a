#pragma once
// The main window of a player run: lays out the menu, the status bar and the two tabs, forwards
// every event to the MainWindowModel and shows what the model says. Every event of the window is
// first reported to the model (eventArrived), which runs the automatic refresh when it is due and
// no modal dialog is open; there is no timer.
#include <QMainWindow>

#include "shell/main_window_model.hpp"
#include "shell/session.hpp"

class QEventLoop;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;

namespace ovrel::gui {

class RowModel;

class MainWindow : public QMainWindow {
 public:
  MainWindow(shell::Session& session, shell::MainWindowModel& model, QWidget* parent = nullptr);
  ~MainWindow() override;

  // Shows the window and returns when it is closed (close box, "Beenden", or the model asks).
  void run();
  // Shows what the model says.
  void render();

  // The controls, for tests.
  QTableView* gameList() const { return games_; }
  QTableView* messageList() const { return messages_; }
  QPlainTextEdit* detailsField() const { return details_; }
  QPlainTextEdit* messageField() const { return messageText_; }
  QTabWidget* panel() const { return panel_; }
  QPushButton* button(const QString& text) const;
  QLabel* statusField(int index) const { return status_[index]; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildMenu();
  void buildGamesTab(QWidget* tab);
  void buildMessagesTab(QWidget* tab);
  void menuChosen(shell::MenuItem item);
  void openMessageWindow(bool toAll);
  void renderStatus();
  [[nodiscard]] std::optional<size_t> lastSelectedGame() const;

  shell::Session& session_;
  shell::MainWindowModel& model_;
  QEventLoop* loop_ = nullptr;
  bool rendering_ = false;
  bool inEvent_ = false;
  RowModel* gameRows_;
  RowModel* messageRows_;
  QTabWidget* panel_;
  QTableView* games_;
  QPlainTextEdit* details_;
  QPushButton* send_;
  QPushButton* refresh_;
  QPushButton* deleteGame_;
  QTableView* messages_;
  QPlainTextEdit* messageText_;
  QPushButton* toAll_;
  QLabel* status_[4];
};

}  // namespace ovrel::gui
