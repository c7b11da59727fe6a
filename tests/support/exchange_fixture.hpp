#pragma once
// What the suites of the server exchange (refresh, messages, sending) share: a player folder with
// its working folders and log, a fixed clock, a scripted Ui, a scripted server on 127.0.0.1 and an
// Exchange that talks to it with short limits, and the player Anna Berg ("Ab" in the game).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devkit/settings_writer.hpp"
#include "net/exchange.hpp"
#include "platform/byte_io.hpp"
#include "platform/codec.hpp"
#include "store/directories.hpp"
#include "store/game_settings.hpp"
#include "store/sign_in.hpp"
#include "support/fake_http_server.hpp"
#include "support/scripted_ui.hpp"
#include "support/temp_dir.hpp"

namespace ovrel::test {

inline const std::string kNotFound = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n";

class ExchangeFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    store::EnsureBaseDirectories(base, log, ui);
    ASSERT_TRUE(log.open(base, ui));
    ex.userInfo = {"Anna", "Berg", "Ab", ""};
    target(server.port());
  }
  void TearDown() override {
    // Every transfer ran in a progress window, where the user sees it and can end it.
    EXPECT_EQ(ui.pollsWithoutProgress, 0);
  }

  // Points the exchange at a port of 127.0.0.1, with limits short enough for tests.
  void target(uint16_t port) {
    ex.server = net::ServerAddress{"127.0.0.1", port};
    ex.httpLimits.connectMs = 2000;
    ex.httpLimits.firstBlockMs = 2000;
    ex.httpLimits.receiveMs = 300;
    ex.httpLimits.untilCloseMs = 300;
    ex.uploadLimits.connectMs = 2000;
    ex.uploadLimits.answerMs = 2000;
  }

  // A joined game: its folders, its settings as "Setting/<number>.ovrset" (the round's number
  // unless given) and the sign-in record of Anna Berg with the key.
  void join(const store::Game& game, const std::string& key,
            std::optional<int32_t> settingsNumber = std::nullopt) {
    ASSERT_TRUE(store::EnsureGameDirectories(base, game.name, ui));
    ASSERT_TRUE(devkit::writeSettingsFileTo(
        store::settingsFilePath(base, game.name, settingsNumber.value_or(game.round)), game));
    ASSERT_TRUE(store::WriteSignInRecord(base, game.name, {"Anna", "Berg", key}));
  }

  // The log's lines without their time stamps, as UTF-8.
  std::vector<std::string> logLines() {
    const size_t stamp = platform::formatDate(clock.now(), "%yyyy.%mm.%dd - %hh:%ii: ").size();
    std::vector<std::string> out;
    platform::forEachLine(readFile(base / "Ovrel.log"), [&](std::string_view line) {
      out.push_back(platform::cp1252ToUtf8(line.substr(stamp)));
    });
    return out;
  }
  bool logged(std::string_view text) {
    const auto lines = logLines();
    return std::find(lines.begin(), lines.end(), text) != lines.end();
  }

  // The paths of the requests the server received, in order.
  std::vector<std::string> paths() {
    std::vector<std::string> out;
    for (const std::string& r : server.requests()) {
      const size_t start = r.find(' ') + 1;
      out.push_back(r.substr(start, r.find(' ', start) - start));
    }
    return out;
  }
  // An answer no request should take: queued last, a request nobody expected takes an answer meant
  // for another one, or this one, and shows in paths().
  void addSpare() { server.answer(httpOk("unerwartet")); }

  TempDir dir;
  std::filesystem::path base = dir / "Spieler";
  platform::FixedClock clock{platform::makeDate(2025, 5, 4, 10, 0)};
  platform::Log log{clock};
  ScriptedUi ui;
  FakeHttpServer server;
  net::Exchange ex{base, log, ui, clock};
};

}  // namespace ovrel::test
