/*
 * Builds each modal dialog the main window opens: every entry makes its shell model from the
 * session or the exchange, runs the matching window with exec(), and returns only once that dialog
 * is closed. The model is a local of the entry, so it outlives the window built over it. Two
 * entries report an outcome read from the window after exec(): whether a game was removed and
 * whether the player folder changed.
 */
#include "gui/dialogs.hpp"

#include <QCoreApplication>

#include "gui/about_box.hpp"
#include "gui/help_window.hpp"
#include "gui/message_window.hpp"
#include "gui/player_dialogs.hpp"
#include "gui/services_window.hpp"
#include "gui/settings_window.hpp"
#include "gui/sign_in_window.hpp"
#include "gui/sign_out_window.hpp"
#include "platform/program_data.hpp"

namespace ovrel::gui {

// Worked out again on every call from the running program's own folder; nothing is cached.
std::filesystem::path programDataFolder() {
  return platform::programDataFolder(
      std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()));
}

// ---- the entries the main window calls

void runSignInDialog(net::Exchange& exchange, QWidget* parent) {
  shell::SignInDialog model(exchange);
  // fetch() is called before the window is built, so the window opens over the model as fetch()
  // left it.
  model.fetch();
  SignInWindow(model, parent).exec();
}

void runChangeDataDialog(shell::Session& session, QWidget* parent) {
  shell::ChangeDataDialog model(session.playerFolder(), session.userInfo, session.ui);
  ChangeDataWindow(model, parent).exec();
}

bool runSignOutDialog(shell::Session& session, QWidget* parent) {
  shell::SignOutDialog model(session.playerFolder(), session.ui);
  // The window is a named local rather than a temporary so that removed() can still be asked after
  // exec() has returned.
  SignOutWindow window(model, parent);
  window.exec();
  return window.removed();
}

void runServicesDialog(shell::Session& session, QWidget* parent) {
  shell::ServicesDialog model(session.playerFolder(), session.currentGame.name);
  ServicesWindow(model, session.exchange, parent).exec();
}

bool runSettingsDialog(shell::Session& session, QWidget* parent) {
  shell::SettingsDialogModel model(session);
  SettingsWindow window(model, parent);
  window.exec();
  return window.folderChanged();
}

void runHelpWindow(int page, QWidget* parent) { HelpWindow(programDataFolder(), page, parent).exec(); }

void runAboutBox(QWidget* parent) { AboutBox(parent).exec(); }

void runMessageWindow(net::Exchange& exchange, net::ComposedMessage message, QWidget* parent) {
  MessageWindow(exchange, std::move(message), parent).exec();
}

}  // namespace ovrel::gui
