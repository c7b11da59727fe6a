/*
 * Implements the shell's window host with Qt: a modal player selection dialog and one main window
 * held in window_. Around each window the QtUi's parent is switched, so its message boxes centre
 * on the open window and not on one being destroyed.
 */
#include "gui/qt_host.hpp"

#include "gui/player_dialogs.hpp"

namespace ovrel::gui {

shell::PlayerChoice QtHost::choosePlayer(const std::filesystem::path& clientFolder) {
  ui_.setParent(nullptr);
  // session_ is dereferenced here, so setSession must have been called first.
  platform::Log& log = session_->log;
  PlayerSelectionDialog dialog(clientFolder, log, ui_, clock_);
  ui_.setParent(&dialog);
  dialog.exec();
  ui_.setParent(nullptr);
  return dialog.choice();
}

void QtHost::openMainWindow(shell::MainWindowModel& model) {
  window_ = std::make_unique<MainWindow>(*session_, model);
  ui_.setParent(window_.get());
  window_->show();
}

void QtHost::moveMainWindow(int x, int y) {
  if (window_) window_->move(x, y);
}

void QtHost::runMainWindow(shell::MainWindowModel&) {
  if (!window_) return;
  window_->render();
  window_->run();
}

std::pair<int, int> QtHost::mainWindowPosition() {
  if (!window_) return {0, 0};
  return {window_->x(), window_->y()};
}

void QtHost::closeMainWindow() {
  ui_.setParent(nullptr);
  window_.reset();
}

}  // namespace ovrel::gui
