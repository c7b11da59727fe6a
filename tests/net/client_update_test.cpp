/*
 * Tests the client update check against a fake HTTP server, and the starting of the updater and of
 * outside programs. CheckClientUpdate fetches one fixed file with a single GET, reads a build
 * number from its start and compares it with the client's own build; it reports each step to the
 * log and to the progress window of the scripted ui. Each case checks the returned answer, the
 * exact request, the log lines, the progress steps and that no downloaded copy is left behind. The
 * other two tests check that the updater is started by its bare name through an injected starter,
 * and that startProgram finds programs along PATH without waiting for them.
 */
#include "net/client_update.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/byte_io.hpp"
#include "platform/codec.hpp"
#include "platform/files.hpp"
#include "platform/process.hpp"
#include "store/directories.hpp"
#include "support/fake_http_server.hpp"
#include "support/scripted_ui.hpp"
#include "support/temp_dir.hpp"

using namespace ovrel;
using test::httpOk;
using test::readFile;
using test::TempDir;
namespace fs = std::filesystem;

TEST(CheckClientUpdate, ComparesTheServersBuildWithOurs) {
  // Each case holds the server's whole answer, the expected result, the log lines that follow the
  // header line, and the progress entries written as "text|percent".
  struct Case {
    const char* name;
    std::string answer;
    bool newer;
    std::vector<std::string> log;  // after "---Checkt Updates"
    std::vector<std::string> progress;
  };
  // These are the three progress steps of every request the server answers; the 404 case replaces
  // the last one with "Keine Infos über Updates gefunden" at 100.
  const std::vector<std::string> found = {"Baue Verbindung auf|5", "Hole Datei|5", "Infos gefunden|50"};
  // The expected logs show the first four bytes read as a little-endian signed build number (5, 6,
  // 1, -1), with anything after them ignored and a one-byte file counting as build 0; only a
  // number above the client's own 5 returns true.
  const std::vector<Case> cases = {
      {"same build", httpOk(std::string("\x05\x00\x00\x00", 4)), false,
       {"Infos auf Remote-Server gefunden", "gefundene Version 5", "Client Version ist aktuell"}, found},
      {"newer build, rest ignored", httpOk(std::string("\x06\x00\x00\x00Rest", 8)), true,
       {"Infos auf Remote-Server gefunden", "gefundene Version 6", "Neuere Version des Clients ist verfügbar"}, found},
      {"older build", httpOk(std::string("\x01\x00\x00\x00", 4)), false,
       {"Infos auf Remote-Server gefunden", "gefundene Version 1", "Client Version ist aktuell"}, found},
      {"negative build", httpOk(std::string("\xff\xff\xff\xff", 4)), false,
       {"Infos auf Remote-Server gefunden", "gefundene Version -1", "Client Version ist aktuell"}, found},
      {"newer build in a large file", httpOk(std::string("\x06\x00\x00\x00", 4) + std::string(64 * 1024, 'x')), true,
       {"Infos auf Remote-Server gefunden", "gefundene Version 6", "Neuere Version des Clients ist verfügbar"}, found},
      {"file shorter than the number", httpOk("\x07"), false,
       {"Infos auf Remote-Server gefunden", "gefundene Version 0", "Client Version ist aktuell"}, found},
      {"not on the server", "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n", false,
       {"Keine Infos über Updates gefunden"},
       {"Baue Verbindung auf|5", "Hole Datei|5", "Keine Infos über Updates gefunden|100"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    // A fixed clock keeps the log lines predictable; the directories and the log are set up before
    // the exchange because CheckClientUpdate writes to Ovrel.log.
    platform::FixedClock clock(platform::makeDate(2025, 5, 4, 10, 0));
    platform::Log log(clock);
    test::ScriptedUi ui;
    store::EnsureBaseDirectories(dir.path(), log, ui);
    ASSERT_TRUE(log.open(dir.path(), ui));
    test::FakeHttpServer server;
    server.answer(c.answer);
    net::Exchange ex(dir.path(), log, ui, clock);
    ex.server = net::ServerAddress{"127.0.0.1", server.port()};
    // Short receive and until-close limits keep each case quick once the server has sent its
    // answer.
    ex.httpLimits.receiveMs = 300;
    ex.httpLimits.untilCloseMs = 300;

    EXPECT_EQ(net::CheckClientUpdate(ex), c.newer);
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0], "GET /ServerUpload/Client.Ovrel.txt HTTP/1.1\r\nAccept: */*\r\nHost: 127.0.0.1:" +
                                        std::to_string(server.port()) + "\r\nConnection: close\r\n\r\n");
    // The local copy never stays.
    EXPECT_TRUE(platform::listEntries(dir / "Spiele", "*").empty());
    std::vector<std::string> logged;
    platform::forEachLine(readFile(dir / "Ovrel.log"), [&logged](std::string_view line) {
      // This drops the first 20 characters of each log line, the prefix in front of the message,
      // and converts the cp1252 text to UTF-8 so that the umlauts compare.
      logged.push_back(platform::cp1252ToUtf8(line.substr(20)));
    });
    std::vector<std::string> expectedLog = {"---Checkt Updates"};
    expectedLog.insert(expectedLog.end(), c.log.begin(), c.log.end());
    EXPECT_EQ(logged, expectedLog);
    EXPECT_EQ(ui.progressTitles, std::vector<std::string>{"Checke auf Updates"});
    EXPECT_EQ(ui.progress, c.progress);
    // The progress window is closed again by the end, and no message box was shown.
    EXPECT_FALSE(ui.progressOpen);
    EXPECT_EQ(ui.waitedMs, 600);
    EXPECT_TRUE(ui.shown.empty());
  }
}

TEST(StartUpdater, StartsTheUpdaterByItsBareName) {
  EXPECT_EQ(net::updaterProgramName(), "Ovrel Updater");
  std::vector<std::string> started;
  // The injected starter records the name it is given and reports success, so no real process
  // starts.
  EXPECT_TRUE(net::StartUpdater([&started](std::string_view p) {
    started.emplace_back(p);
    return true;
  }));
  EXPECT_EQ(started, std::vector<std::string>{"Ovrel Updater"});
}

TEST(StartProgram, FindsProgramsAlongThePathAndReportsMissingOnes) {
  TempDir dir;
  const fs::path marker = dir / "gestartet";
  // A program found by name along PATH runs with its arguments; the caller does not wait for it.
  EXPECT_TRUE(platform::startProgram("touch", {marker.string()}));
  // startProgram returns without waiting for the program, so the test polls up to 500 times 10 ms
  // for the file that touch creates.
  for (int i = 0; i < 500 && !fs::exists(marker); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(fs::exists(marker));
  // An unknown program name and an empty name both report false.
  EXPECT_FALSE(platform::startProgram("ovrel-gibt-es-nicht-4711"));
  EXPECT_FALSE(platform::startProgram(""));
}
