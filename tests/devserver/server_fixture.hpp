#pragma once
// A local game server running in this process on a free port, and a client player folder that
// talks to it through the client's own exchange code.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <thread>

#include "devserver/game_master.hpp"
#include "devserver/http_server.hpp"
#include "devserver/server_log.hpp"
#include "net/exchange.hpp"
#include "platform/clock.hpp"
#include "platform/log.hpp"
#include "store/directories.hpp"
#include "support/scripted_ui.hpp"
#include "support/temp_dir.hpp"

namespace ovrel::test {

class ServerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    port = server.bind("127.0.0.1", 0);
    ASSERT_NE(port, 0);
    thread = std::thread([this] { server.run(); });
    store::EnsureBaseDirectories(base, log, ui);
    ASSERT_TRUE(log.open(base, ui));
    ex.server = net::ServerAddress{"127.0.0.1", static_cast<uint16_t>(port)};
    ex.userInfo = {"Anna", "Berg", "Anna", "anna@example.org"};
  }
  void TearDown() override { stopServer(); }

  // Stops the server and waits for its threads; its log is complete afterwards.
  void stopServer() {
    server.stop();
    if (thread.joinable()) thread.join();
  }
  std::string url(const std::string& encodedPath) const {
    return "http://127.0.0.1:" + std::to_string(port) + encodedPath;
  }
  net::UploadTarget uploadTarget() const {
    net::UploadTarget t{"127.0.0.1", static_cast<uint16_t>(port), {}};
    t.limits.connectMs = 5000;
    t.limits.answerMs = 20000;
    return t;
  }

  TempDir dir;
  std::filesystem::path root = dir / "server";
  platform::FixedClock clock{platform::makeDate(2025, 5, 4, 10, 0, 30)};
  std::ostringstream serverLogText;
  devserver::ServerLog serverLog{&serverLogText, clock};
  devserver::GameMaster master{root, clock, serverLog};
  devserver::HttpServer server{root, &master, serverLog};
  int port = 0;
  std::thread thread;

  std::filesystem::path base = dir / "Spieler";
  platform::Log log{clock};
  ScriptedUi ui;
  net::Exchange ex{base, log, ui, clock};
};

}  // namespace ovrel::test
