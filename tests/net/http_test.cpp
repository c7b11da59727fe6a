/*
 * Tests the HTTP client: URL encoding, server address parsing, and HttpGetToFile and HttpGet
 * against a fake server that replays scripted answers in timed pieces. The download cases check
 * that a failed or cancelled download leaves the previous file untouched, and that a download
 * leaves no temporary file behind. HttpLimits bounds each receive, the wait until close, the total
 * time and the body size. A stepping ticker drives the total-time limit, and a callback drives
 * cancelling.
 */
#include "net/http.hpp"

#include <gtest/gtest.h>

#include "platform/files.hpp"
#include "support/fake_http_server.hpp"
#include "support/stepping_ticker.hpp"
#include "support/temp_dir.hpp"

using namespace ovrel::net;
using ovrel::test::FakeHttpServer;
using ovrel::test::httpOk;
using ovrel::test::readFile;
using ovrel::test::TempDir;
using ovrel::test::writeFile;

namespace {

// The short receive and until-close limits let cases that end by a stall finish quickly, while
// connecting and the first block still get 2 s.
HttpLimits fastLimits() {
  HttpLimits l;
  l.connectMs = 2000;
  l.firstBlockMs = 2000;
  l.receiveMs = 300;
  l.untilCloseMs = 300;
  return l;
}

// Builds a download URL for the fake server on its local port.
std::string url(const FakeHttpServer& s, const std::string& path) {
  return "http://127.0.0.1:" + std::to_string(s.port()) + path;
}

}  // namespace

TEST(EncodeUrl, KeepsTheUrlCharactersAndEncodesTheRest) {
  EXPECT_EQ(EncodeUrl("http://host/ServerUpload/Gamelist/Mein Spiel.ovrset"),
            "http://host/ServerUpload/Gamelist/Mein%20Spiel.ovrset");
  // Non-ASCII text is encoded one byte per character, so "ä" becomes %E4 and not a two-byte UTF-8
  // sequence.
  EXPECT_EQ(EncodeUrl("Wälder"), "W%E4lder");
  // Reserved and unreserved URL characters pass unchanged, while % itself, quotes, angle brackets
  // and DEL are encoded.
  EXPECT_EQ(EncodeUrl("-_.!~*'();/?:@&=+$,#"), "-_.!~*'();/?:@&=+$,#");
  EXPECT_EQ(EncodeUrl("a%b\"<>\x7f"), "a%25b%22%3C%3E%7F");
}

TEST(ServerAddress, ParsesHostAndOptionalPort) {
  const auto a = parseServerAddress("localhost:8080");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->host, "localhost");
  EXPECT_EQ(a->port, 8080);
  EXPECT_EQ(a->downloadUrl("/ServerUpload/x"), "http://localhost:8080/ServerUpload/x");
  // uploadPort returns the address's own port when one was given and the argument otherwise, so
  // 8080 here and 8081 below.
  EXPECT_EQ(a->uploadPort(80), 8080);
  const auto b = parseServerAddress("spiele.example");
  ASSERT_TRUE(b);
  EXPECT_FALSE(b->port);
  EXPECT_EQ(b->downloadUrl("/a"), "http://spiele.example/a");
  EXPECT_EQ(b->uploadPort(8081), 8081);
  // An empty host, port 0, a port above 65535, a non-numeric port and a space are all rejected.
  for (const char* bad : {"", ":80", "h:0", "h:65536", "h:x", "a b"}) EXPECT_FALSE(parseServerAddress(bad)) << bad;
}

TEST(HttpGetToFile, SendsTheExactRequestAndStoresTheBody) {
  FakeHttpServer server;
  server.answer(httpOk("Spiel A\r\nSpiel B\r\n"));
  TempDir dir;
  // With the umask at 0, the mode 0600 below can only come from the downloader itself.
  ovrel::test::UmaskGuard mask(0);
  ASSERT_TRUE(HttpGetToFile(url(server, "/ServerUpload/Gamelist/GameList.txt"), dir / "GameList.txt", fastLimits()));
  EXPECT_EQ(readFile(dir / "GameList.txt"), "Spiel A\r\nSpiel B\r\n");
  // A download may be the sign-in confirmation with the player key.
  EXPECT_EQ(ovrel::test::modeOf(dir / "GameList.txt"), 0600);
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.requests()[0],
            "GET /ServerUpload/Gamelist/GameList.txt HTTP/1.1\r\nAccept: */*\r\nHost: 127.0.0.1:" +
                std::to_string(server.port()) + "\r\nConnection: close\r\n\r\n");
  // A single entry in the directory shows that the temporary file is gone.
  EXPECT_EQ(ovrel::platform::listEntries(dir.path(), "*").size(), 1u);  // no temporary file left
}

TEST(HttpGetToFile, BodyForms) {
  struct Case {
    const char* name;
    std::vector<FakeHttpServer::Step> steps;
    bool ok;
    std::string body;
  };
  // Each step is a piece of the answer followed by a wait in ms, and 700 is longer than the 300 ms
  // receive limit. A 302 answer is stored like a 200, the length header is matched in any case and
  // extra bytes are cut off, and a chunk extension is skipped. A stall ends a body only when it
  // has no length.
  const std::vector<Case> cases = {
      {"empty body", {{"HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n"}}, true, ""},
      {"302 stored like 200", {{"HTTP/1.1 302 Found\r\nContent-Length: 3\r\n\r\nabc"}}, true, "abc"},
      {"length without blank", {{"HTTP/1.1 200 OK\r\ncontent-LENGTH:3\r\n\r\nabcdef"}}, true, "abc"},
      {"head split over writes",
       {{"HTTP/1.1 200 OK\r", 30}, {"\nContent-Le", 30}, {"ngth: 4\r\n\r", 30}, {"\nwxyz"}}, true, "wxyz"},
      {"chunks",
       {{"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nWiki\r\n", 30},
        {"5;ext=1\r\npedia\r\nE\r\n in\r\n\r\nchunks.\r\n0\r\n\r\n"}},
       true, "Wikipedia in\r\n\r\nchunks."},
      {"until close", {{"HTTP/1.1 200 OK\r\n\r\nteil 1 ", 30}, {"teil 2"}}, true, "teil 1 teil 2"},
      {"stall without length ends the body",
       {{"HTTP/1.1 200 OK\r\nServer: x\r\n\r\nanfang", 700}}, true, "anfang"},
      {"body shorter than its length", {{"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nkurz"}}, false, ""},
      {"stall before the length is complete",
       {{"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nkurz", 700}}, false, ""},
      {"chunks cut before the last", {{"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\nWiki\r\n"}}, false, ""},
      {"chunk size too long", {{"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n00000000000000001\r\nx\r\n0\r\n\r\n"}}, false, ""},
      {"chunk size not hex", {{"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nx\r\n0\r\n\r\n"}}, false, ""},
      {"404", {{"HTTP/1.1 404 Not Found\r\nContent-Length: 3\r\n\r\nnein"}}, false, ""},
      {"header line too long", {{"HTTP/1.1 200 OK\r\nX: " + std::string(9000, 'a') + "\r\n\r\nx"}}, false, ""},
      {"too many header lines", {{"HTTP/1.1 200 OK\r\n" + [] {
          std::string h;
          for (int i = 0; i < 150; ++i) h += "X: y\r\n";
          return h;
        }() + "\r\nx"}}, false, ""},
      {"nothing at all", {}, false, ""},
  };
  for (const auto& c : cases) {
    FakeHttpServer server;
    server.add({c.steps, 0});
    TempDir dir;
    // The old copy is written first so that every failing case can show it survives.
    writeFile(dir / "f", "alte gute Kopie");
    EXPECT_EQ(HttpGetToFile(url(server, "/f"), dir / "f", fastLimits()), c.ok) << c.name;
    EXPECT_EQ(readFile(dir / "f"), c.ok ? c.body : "alte gute Kopie") << c.name;
    // Exactly one entry is left whatever the outcome, so the temporary file is always removed.
    EXPECT_EQ(ovrel::platform::listEntries(dir.path(), "*").size(), 1u) << c.name;
  }
}

TEST(HttpGetToFile, UnreachableServerOrBadUrlFails) {
  TempDir dir;
  int freePort;
  {
    // The server is destroyed at the end of the block, which leaves a port that nothing listens
    // on.
    FakeHttpServer s;  // its port is free again once it is gone
    freePort = s.port();
  }
  EXPECT_FALSE(HttpGetToFile("http://127.0.0.1:" + std::to_string(freePort) + "/x", dir / "x", fastLimits()));
  // An ftp URL is refused, and neither failure creates the file.
  EXPECT_FALSE(HttpGetToFile("ftp://127.0.0.1/x", dir / "x", fastLimits()));
  EXPECT_FALSE(ovrel::platform::pathExists(dir / "x"));
}

TEST(HttpGetToFile, BodiesBeyondTheCapAreRefused) {
  HttpLimits limits = fastLimits();
  // With a 10-byte cap, exactly 10 bytes pass, while 11 bytes fail whether sent with a length, in
  // chunks (6 plus 5) or until close.
  limits.maxBodyBytes = 10;
  const std::vector<std::pair<std::string, bool>> answers = {
      {"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n0123456789", true},
      {"HTTP/1.1 200 OK\r\nContent-Length: 11\r\n\r\n0123456789A", false},
      {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n6\r\n012345\r\n5\r\n6789A\r\n0\r\n\r\n", false},
      {"HTTP/1.1 200 OK\r\n\r\n0123456789A", false},
      {"HTTP/1.1 200 OK\r\n\r\n0123456789", true},
  };
  for (const auto& [answer, ok] : answers) {
    FakeHttpServer server;
    server.answer(answer);
    TempDir dir;
    EXPECT_EQ(HttpGetToFile(url(server, "/f"), dir / "f", limits), ok) << answer;
    // A refused body leaves no file at all.
    EXPECT_EQ(ovrel::platform::pathExists(dir / "f"), ok) << answer;
  }
}

TEST(HttpGetToFile, ATricklingAnswerEndsAtTheOverallLimit) {
  // Every piece arrives well within the limit of its receive, but the answer never ends in time.
  const auto trickle = [](const std::string& head) {
    std::vector<FakeHttpServer::Step> steps{{head, 2}};
    for (int i = 0; i < 60; ++i) steps.push_back({"x", 2});
    return steps;
  };
  for (const std::string head : {"HTTP/1.1 200 OK\r\n\r\n", "HTTP/1.1 200 OK\r\nContent-Length: 60\r\n\r\n"}) {
    FakeHttpServer server;
    server.add({trickle(head), 0});
    TempDir dir;
    writeFile(dir / "f", "alte gute Kopie");
    // Each reading of the clock moves it on by a second: the transfer has ten readings.
    const ovrel::test::SteppingTicker ticker(1000);
    HttpLimits limits = fastLimits();
    limits.untilCloseMs = 2000;
    limits.receiveMs = 2000;
    // With 1000 ms per clock reading, a total of 10000 ms ends the transfer after about ten
    // readings, and at most 12 readings are allowed.
    limits.totalMs = 10000;
    limits.ticker = &ticker;
    EXPECT_FALSE(HttpGetToFile(url(server, "/f"), dir / "f", limits)) << head;
    EXPECT_LE(ticker.reads(), 12) << head;
    EXPECT_EQ(readFile(dir / "f"), "alte gute Kopie") << head;
    EXPECT_EQ(ovrel::platform::listEntries(dir.path(), "*").size(), 1u) << head;
  }
}

TEST(HttpGet, AbbrechenEndsATricklingAnswerAndKeepsTheOldCopy) {
  // A body with a length, in chunks, and one that ends only when the server closes: a cancel must
  // not pass for the end of the last kind.
  for (const std::string head :
       {"HTTP/1.1 200 OK\r\nContent-Length: 60\r\n\r\n",
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3c\r\n", "HTTP/1.1 200 OK\r\n\r\n"}) {
    FakeHttpServer server;
    server.add(ovrel::test::trickle(head, 60, 20));
    TempDir dir;
    writeFile(dir / "f", "alte gute Kopie");
    int asked = 0;
    HttpLimits limits = fastLimits();
    limits.untilCloseMs = 2000;
    // The callback says stop on its eighth call. The answer is Cancelled, and asked is exactly 8,
    // so HttpGet never asks again after a stop; even the body that ends only at close is not
    // stored.
    const Transfer result = HttpGet(url(server, "/f"), dir / "f", limits, [&asked] { return ++asked >= 8; });
    EXPECT_EQ(result, Transfer::Cancelled) << head;
    EXPECT_EQ(asked, 8) << "asked again after it said stop: " << head;
    EXPECT_EQ(readFile(dir / "f"), "alte gute Kopie") << head;
    EXPECT_EQ(ovrel::platform::listEntries(dir.path(), "*"), std::vector<std::string>{"f"}) << head;
  }
}
