// The desktop client: the player selection, then one player run after another until the player
// selection is left without a player.
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "gui/qt_host.hpp"
#include "gui/qt_ui.hpp"
#include "ovrel/build_config.hpp"
#include "platform/clock.hpp"
#include "platform/memory.hpp"
#include "shell/session.hpp"
#include "shell/startup.hpp"

int main(int argc, char** argv) {
  ovrel::platform::prepareHeapForLargeWorlds();
  // Answered before Qt starts, so that it needs no display.
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::cout << "ovrel " << ovrel::build::kVersion << "\n";
    return 0;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Ovrel"));
  QApplication::setQuitOnLastWindowClosed(false);
  // Qt's own dialogs (file and folder choosers, input boxes) speak German like the rest.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  QTranslator qtGerman;
  if (qtGerman.load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(&qtGerman);
  }

  std::vector<std::string> args;
  for (const QString& arg : QApplication::arguments().mid(1)) args.push_back(arg.toStdString());

  ovrel::platform::SystemClock clock;
  ovrel::gui::QtUi ui;
  const ovrel::shell::CommandLine cmd = ovrel::shell::parseCommandLine(args);
  if (!cmd.error.empty()) {
    ui.message("Fehler", cmd.error);
    return 2;
  }
  const auto clientFolder = ovrel::shell::makeClientFolder(ovrel::shell::applicationDataFolder(), ui);
  if (!clientFolder) return 1;

  ovrel::shell::Session session(*clientFolder, ui, clock);
  if (cmd.server) session.exchange.server = *cmd.server;
  ovrel::gui::QtHost host(ui, clock);
  host.setSession(&session);
  ovrel::shell::runPlayers(session, host, ovrel::platform::systemDescriptionLines());
  return 0;
}
