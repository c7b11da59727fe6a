#pragma once
// The window side of the start-up: the player selection and the main window of each player run.
#include <memory>

#include "gui/main_window.hpp"
#include "gui/qt_ui.hpp"
#include "shell/startup.hpp"

namespace ovrel::gui {

class QtHost : public shell::WindowHost {
 public:
  QtHost(QtUi& ui, const platform::Clock& clock) : ui_(ui), clock_(clock) {}
  // The session of the run; set before runPlayers.
  void setSession(shell::Session* session) { session_ = session; }

  shell::PlayerChoice choosePlayer(const std::filesystem::path& clientFolder) override;
  void openMainWindow(shell::MainWindowModel& model) override;
  void moveMainWindow(int x, int y) override;
  void runMainWindow(shell::MainWindowModel& model) override;
  std::pair<int, int> mainWindowPosition() override;
  void closeMainWindow() override;

 private:
  QtUi& ui_;
  const platform::Clock& clock_;
  shell::Session* session_ = nullptr;
  std::unique_ptr<MainWindow> window_;
};

}  // namespace ovrel::gui
