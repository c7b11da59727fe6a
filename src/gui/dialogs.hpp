#pragma once
// The modal dialogs the main window opens, each over its shell model. Each returns when the dialog
// is closed.
#include <QWidget>
#include <filesystem>

#include "net/exchange.hpp"
#include "net/outgoing.hpp"
#include "shell/session.hpp"

namespace ovrel::gui {

// The folder that holds the program's data ("Hilfe", icons), found from the program's own folder
// (platform::programDataFolder): "data" beside it in a build folder, share/ovrel/ when installed.
std::filesystem::path programDataFolder();


void runSignInDialog(net::Exchange& exchange, QWidget* parent);
void runChangeDataDialog(shell::Session& session, QWidget* parent);
// True when a game was removed.
bool runSignOutDialog(shell::Session& session, QWidget* parent);
void runServicesDialog(shell::Session& session, QWidget* parent);
// True when the player folder changed.
bool runSettingsDialog(shell::Session& session, QWidget* parent);
// The help window on the page for `page` (the programme's "Hilfe" folder next to the binary).
void runHelpWindow(int page, QWidget* parent);
void runAboutBox(QWidget* parent);
// The "Mitteilung" window for a message to compose.
void runMessageWindow(net::Exchange& exchange, net::ComposedMessage message, QWidget* parent);

}  // namespace ovrel::gui
