// The local game server.
//   ovrel-devserver --root DIR [--port P] [--listen ADDRESS] [--demo]
//       serves DIR over HTTP until SIGINT or SIGTERM; --demo first creates the demo games in an
//       empty DIR (a DIR that already holds them is served as it is).
//   ovrel-devserver --root DIR --next-round GAME
//       moves GAME to its next round, publishes the new state packages and exits.
//   ovrel-devserver --demo-state FILE [NAME]
//       writes the running demo game's world as the state file of a player NAME (default "Anna")
//       who has just joined it, to try the views (ovrelctl view) on a world that reads like a game.
#include <pthread.h>
#include <signal.h>

#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <thread>

#include "devkit/state_writer.hpp"
#include "devserver/demo_world.hpp"
#include "devserver/game_master.hpp"
#include "devserver/http_server.hpp"
#include "devserver/server_log.hpp"
#include "devserver/url_space.hpp"
#include "platform/clock.hpp"
#include "platform/files.hpp"
#include "platform/text.hpp"

namespace {

using namespace ovrel;
using namespace ovrel::devserver;

constexpr const char* kUsage =
    "usage: ovrel-devserver --root DIR [--port P] [--listen ADDRESS] [--demo]\n"
    "       ovrel-devserver --root DIR --next-round GAME\n"
    "       ovrel-devserver --demo-state FILE [NAME]\n";

struct Options {
  std::string root;
  int port = kDefaultPort;
  std::string listen{kDefaultListenAddress};
  bool demo = false;
  std::optional<std::string> nextRound;
};

std::optional<Options> parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--root" && hasValue) {
      o.root = argv[++i];
    } else if (arg == "--port" && hasValue) {
      const auto port = ovrel::platform::parseDecimal(argv[++i], 1, 65535, ovrel::platform::Sign::None);
      if (!port) return std::nullopt;
      o.port = static_cast<int>(*port);
    } else if (arg == "--listen" && hasValue) {
      o.listen = argv[++i];
    } else if (arg == "--demo") {
      o.demo = true;
    } else if (arg == "--next-round" && hasValue) {
      o.nextRound = argv[++i];
    } else {
      return std::nullopt;
    }
  }
  if (o.root.empty() || (o.nextRound && o.demo)) return std::nullopt;
  return o;
}

}  // namespace

int writeDemoState(const char* file, const std::string& name) {
  platform::SystemClock clock;
  for (auto& game : demoGames(clock.now())) {
    if (game.settings.name != kDemoRunning) continue;
    addJoiningPlayer(game.world, name);
    game.world.playerName = name;
    if (platform::safeSave(file, devkit::writeState(game.world))) return 0;
    std::cerr << "ovrel-devserver: " << file << " kann nicht geschrieben werden\n";
    return 1;
  }
  return 1;
}

int main(int argc, char** argv) {
  if ((argc == 3 || argc == 4) && std::string(argv[1]) == "--demo-state") {
    return writeDemoState(argv[2], argc == 4 ? argv[3] : "Anna");
  }
  const auto options = parse(argc, argv);
  if (!options) {
    std::cerr << kUsage;
    return 2;
  }
  platform::SystemClock clock;
  ServerLog log(&std::cout, clock);
  GameMaster master(options->root, clock, log);

  if (options->nextRound) return master.nextRound(*options->nextRound) ? 0 : 1;

  if (options->demo) {
    switch (master.createDemo()) {
      case GameMaster::DemoSetup::Created: break;
      case GameMaster::DemoSetup::Existing: log.line("Die Demo in " + options->root + " wird weiter benutzt"); break;
      case GameMaster::DemoSetup::NotEmpty:
        std::cerr << "ovrel-devserver: " << options->root << " ist nicht leer und enthält keine Demo\n";
        return 1;
      case GameMaster::DemoSetup::Failed:
        std::cerr << "ovrel-devserver: die Demo konnte in " << options->root << " nicht angelegt werden\n";
        return 1;
    }
  }

  // SIGINT and SIGTERM are taken by a thread of their own (blocked everywhere else, the server's
  // threads included), which stops the server; main then returns normally.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  HttpServer server(options->root, &master, log);
  if (server.bind(options->listen, options->port) == 0) {
    std::cerr << "ovrel-devserver: " << options->listen << ":" << options->port << " ist nicht verfügbar\n";
    return 1;
  }
  std::thread waiter([&server, &log, signals] {
    int received = 0;
    sigwait(&signals, &received);
    log.line(std::string("Signal ") + (received == SIGINT ? "SIGINT" : "SIGTERM") + ", der Server hält an");
    server.stop();
  });
  waiter.detach();
  log.line("Server läuft: http://" + options->listen + ":" + std::to_string(options->port) + "/ mit dem Ordner " +
           options->root);
  server.run();
  log.line("Server angehalten");
  return 0;
}
