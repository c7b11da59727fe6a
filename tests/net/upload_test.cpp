/*
 * Tests building, sending and judging a file upload over HTTP. The request is a multipart form
 * POST whose boundary is a run of dashes followed by a number. The answer is judged from its HTTP
 * status and the numeric code on its ninth line. A fake local server scripts answers in timed
 * pieces, silence or a closed port. A scripted UI records messages, waits, polls and cancellation,
 * which lets the tests check the connect and answer time limits and what the user is shown.
 */
#include "net/upload.hpp"

#include <gtest/gtest.h>

#include "support/fake_http_server.hpp"
#include "support/scripted_ui.hpp"
#include "support/stepping_ticker.hpp"
#include "support/temp_dir.hpp"

using namespace ovrel::net;
using ovrel::platform::FixedClock;
using ovrel::test::FakeHttpServer;
using ovrel::test::ScriptedUi;

namespace {

// Lines are counted over the whole response, headers included, so the ninth line is the 170 in the
// body.
const std::string kAnswer =
    "HTTP/1.1 200 OK\r\nDate: x\r\nServer: y\r\nContent-Type: text/html\r\nContent-Length: 9\r\n\r\n"
    "Upload\r\nfertig\r\n170\r\nRest\r\n";

// Short limits keep the silence and cancellation tests fast: a 2000 ms connect limit and a 500 ms
// answer limit.
UploadTarget target(const FakeHttpServer& s) {
  UploadTarget t{"127.0.0.1", s.port(), {}};
  t.limits.connectMs = 2000;
  t.limits.answerMs = 500;
  return t;
}

}  // namespace

TEST(Upload, RequestBytes) {
  // The boundary is 31 dashes plus the number passed last; the part opens with two more dashes and
  // closes with two dashes after the boundary.
  const std::string expectedPart =
      "--" + std::string(31, '-') + "42\r\n"
      "Content-Disposition: form-Data; name=\"datei\"; filename=\"Ovrel.Wald.Zug 3.Anna.ovrtrn\"\r\n"
      "Content-Type: application/octet-stream\r\n"
      "\r\n"
      "A;B\r\n"
      "\r\n--" + std::string(31, '-') + "42--\r\n";
  // Content-Length counts the part only; the final CRLF after the part is not included.
  const std::string expected =
      "POST /UserUpload/Upload.php?user=Anna HTTP/1.1\r\n"
      "Host: spiele.example:80\r\n"
      "Accept: */*\r\n"
      "Content-Type: multipart/form-data; boundary=" + std::string(31, '-') + "42\r\n"
      "Content-Length: " + std::to_string(expectedPart.size()) + "\r\n"
      "\r\n" + expectedPart + "\r\n";
  EXPECT_EQ(buildUploadRequest("spiele.example", 80, "Anna", "Ovrel.Wald.Zug 3.Anna.ovrtrn", "A;B\r\n", 42), expected);

  // An empty file: the length counts the part header and the trailer only.
  const std::string empty = buildUploadRequest("h", 8080, "Signin", "x.ovrmsg", "", 7);
  const std::string part = "--" + std::string(31, '-') + "7\r\nContent-Disposition: form-Data; name=\"datei\"; "
                           "filename=\"x.ovrmsg\"\r\nContent-Type: application/octet-stream\r\n\r\n\r\n--" +
                           std::string(31, '-') + "7--\r\n";
  EXPECT_NE(empty.find("Host: h:8080\r\n"), std::string::npos);
  EXPECT_NE(empty.find("Content-Length: " + std::to_string(part.size()) + "\r\n\r\n" + part + "\r\n"), std::string::npos);
  // Latin-1 on the wire.
  EXPECT_NE(buildUploadRequest("h", 80, "Jürgen", "ä", "", 1).find("user=J\xFCrgen HTTP"), std::string::npos);
}

TEST(Upload, ResultCodeIsTheNinthLine) {
  EXPECT_EQ(uploadResultCode(kAnswer), 170);
  // A lone LF does not end a line here, so the ninth line is the text around 10, and its
  // surrounding newlines still parse as 10.
  EXPECT_EQ(uploadResultCode("a\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng\r\nh\r\n\n10\n\r\n"), 10);
  EXPECT_EQ(uploadResultCode("HTTP/1.1 200 OK\r\n\r\nkurz"), 0);
  EXPECT_EQ(uploadResultCode(""), 0);
}

TEST(Upload, TakenOnlyWithA2xxStatusAndNoRefusalCode) {
  const auto answer = [](const std::string& statusLine, const std::string& code) {
    return statusLine + "\r\nA: 1\r\nB: 2\r\nC: 3\r\nD: 4\r\n\r\nUpload\r\nfertig\r\n" + code + "\r\n";
  };
  struct Case {
    std::string answer;
    int status, code;
    bool taken;
    std::string refusal;
  };
  // Codes 170 and 174 refuse the upload while 10 and 175 do not; a status outside 2xx refuses
  // regardless of code, and a missing code reads as 0 and is left out of the refusal text.
  const std::vector<Case> cases = {
      {answer("HTTP/1.1 200 OK", "10"), 200, 10, true, "HTTP-Status 200, Code 10"},
      {answer("HTTP/1.0 201 Created", ""), 201, 0, true, "HTTP-Status 201"},
      {answer("HTTP/1.1 200 OK", "170"), 200, 170, false, "HTTP-Status 200, Code 170"},
      {answer("HTTP/1.1 200 OK", "174"), 200, 174, false, "HTTP-Status 200, Code 174"},
      {answer("HTTP/1.1 200 OK", "175"), 200, 175, true, "HTTP-Status 200, Code 175"},
      {answer("HTTP/1.1 400 Bad Request", "171"), 400, 171, false, "HTTP-Status 400, Code 171"},
      {answer("HTTP/1.1 500 Internal Server Error", "10"), 500, 10, false, "HTTP-Status 500, Code 10"},
      {answer("HTTP/1.1 302 Found", ""), 302, 0, false, "HTTP-Status 302"},
      {"<html>Fehler</html>", 0, 0, false, "keine HTTP-Antwort"},
      {"HTTP/1.1 2000 OK\r\n", 0, 0, false, "keine HTTP-Antwort"},
  };
  for (const auto& c : cases) {
    UploadResult r;
    r.answered = true;
    r.answer = c.answer;
    r.status = uploadAnswerStatus(c.answer);
    r.code = uploadResultCode(c.answer);
    EXPECT_EQ(r.status, c.status) << c.answer;
    EXPECT_EQ(r.code, c.code) << c.answer;
    EXPECT_EQ(r.taken(), c.taken) << c.answer;
    EXPECT_EQ(refusalText(r), c.refusal) << c.answer;
  }
  // Without the answered flag even status 200 does not count as taken.
  UploadResult unanswered;
  unanswered.status = 200;
  EXPECT_FALSE(unanswered.taken());
}

TEST(Upload, SendsToTheServerAndReadsItsCode) {
  FakeHttpServer server;
  server.answer(kAnswer);
  FixedClock clock(1'700'000'000);
  ScriptedUi ui;
  const auto r = UploadFile(target(server), "Anna", "Ovrel.Wald.Zug 3.Anna.ovrtrn", "Zeile\r\n", clock, ui);
  EXPECT_TRUE(r.connected);
  EXPECT_TRUE(r.answered);
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.code, 170);
  EXPECT_FALSE(r.taken());
  EXPECT_TRUE(ui.shown.empty());  // the caller reports a refusal in its own words
  ASSERT_EQ(server.requests().size(), 1u);
  const std::string req = server.requests()[0];
  // The boundary is drawn per upload; rebuild the expected bytes with the one that was sent.
  const size_t b = req.find("boundary=") + 9;
  const std::string boundary = req.substr(b, req.find("\r\n", b) - b);
  ASSERT_TRUE(boundary.starts_with(std::string(31, '-')));
  const auto number = std::stoull(boundary.substr(31));
  // The boundary number is not greater than the clock value of 1,700,000,000.
  EXPECT_LE(number, 1'700'000'000ull);
  EXPECT_EQ(req, buildUploadRequest("127.0.0.1", server.port(), "Anna", "Ovrel.Wald.Zug 3.Anna.ovrtrn", "Zeile\r\n", number));
  // The test expects the UI to have waited exactly 1000 ms during this upload.
  EXPECT_EQ(ui.waitedMs, 1000);
}

TEST(Upload, NoConnectionOrNoAnswerIsReportedAndNotCountedAsDelivered) {
  FixedClock clock(5);
  {
    int freePort;
    {
      // Destroying the server frees its port, so connecting there fails.
      FakeHttpServer s;
      freePort = s.port();
    }
    ScriptedUi ui;
    const auto r = UploadFile({"127.0.0.1", static_cast<uint16_t>(freePort), {}}, "u", "f", "d", clock, ui);
    EXPECT_FALSE(r.connected);
    EXPECT_FALSE(r.answered);
    EXPECT_EQ(ui.messagesTitled("Ovrel - Client"), std::vector<std::string>{"Kann die Netzwerkverbindung nicht öffnen"});
  }
  {
    FakeHttpServer server;
    // One step with no bytes after 1500 ms outlasts the 500 ms answer limit.
    server.add({{{"", 1500}}, 0});  // reads the request, then stays silent past the answer limit
    ScriptedUi ui;
    const auto r = UploadFile(target(server), "u", "f", "d", clock, ui);
    EXPECT_TRUE(r.connected);
    EXPECT_FALSE(r.answered);
    EXPECT_EQ(ui.messagesTitled("Ovrel - Client").size(), 1u);
  }
}

TEST(Upload, LocalFileIsSentUnderItsOwnName) {
  ovrel::test::TempDir dir;
  ovrel::test::writeFile(dir / "Ovrel.Wald.SendMsg.Bert", "Hallo");
  FakeHttpServer server;
  server.answer(kAnswer);
  FixedClock clock(9);
  ScriptedUi ui;
  EXPECT_TRUE(UploadLocalFile(target(server), "Bert", dir / "Ovrel.Wald.SendMsg.Bert", clock, ui).answered);
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_NE(server.requests()[0].find("filename=\"Ovrel.Wald.SendMsg.Bert\"\r\n"), std::string::npos);
  EXPECT_NE(server.requests()[0].find("\r\n\r\nHallo\r\n--"), std::string::npos);
  // A missing local file ends the upload before any connection is made.
  EXPECT_FALSE(UploadLocalFile(target(server), "Bert", dir / "fehlt", clock, ui).connected);
}

TEST(Upload, AnswerArrivingInPiecesIsReadUntilItsLength) {
  // Head and body in separate writes, as many servers send them: the code stands in the body.
  FakeHttpServer server;
  const std::string body = "Upload\r\nfertig\r\n170\r\n";
  const std::string head = "HTTP/1.1 200 OK\r\nA: 1\r\nB: 2\r\nC: 3\r\nContent-Length: " +
                           std::to_string(body.size()) + "\r\n\r\n";
  // Each piece arrives 100 ms apart, under the 500 ms answer limit, and reading continues until
  // Content-Length bytes of body have arrived.
  server.add({{{head, 100}, {body.substr(0, 5), 100}, {body.substr(5), 0}}, 0});
  FixedClock clock(9);
  ScriptedUi ui;
  const auto r = UploadFile(target(server), "u", "f", "d", clock, ui);
  EXPECT_TRUE(r.answered);
  EXPECT_EQ(r.answer, head + body);
  EXPECT_EQ(r.code, 170);
}

TEST(Upload, AnAnswerBrokenOffByTheOverallLimitIsNoAnswer) {
  FakeHttpServer server;
  // The header promises 60 body bytes that trickle in one at a time.
  std::vector<FakeHttpServer::Step> steps{{"HTTP/1.1 200 OK\r\nContent-Length: 60\r\n\r\n", 2}};
  for (int i = 0; i < 60; ++i) steps.push_back({"x", 2});
  server.add({steps, 0});
  // The ticker drives the overall 10000 ms limit, and the test allows at most 12 of its reads
  // before the upload gives up.
  const ovrel::test::SteppingTicker ticker(1000);
  UploadTarget t = target(server);
  t.limits.answerMs = 5000;
  t.limits.totalMs = 10000;
  t.limits.ticker = &ticker;
  FixedClock clock(9);
  ScriptedUi ui;
  const auto r = UploadFile(t, "u", "f", "d", clock, ui);
  EXPECT_TRUE(r.connected);
  EXPECT_FALSE(r.answered);
  EXPECT_FALSE(r.taken());
  EXPECT_LE(ticker.reads(), 12);
  EXPECT_EQ(ui.messagesTitled("Ovrel - Client"), std::vector<std::string>{"Kann die Netzwerkverbindung nicht öffnen"});
}

TEST(Upload, AbbrechenEndsTheUploadSilently) {
  // Pressed while connecting, and while the server keeps its answer back.
  for (const bool whileConnecting : {true, false}) {
    FakeHttpServer server;
    server.add({{{"", 400}}, 0});  // holds its answer back
    ScriptedUi ui;
    if (whileConnecting) {
      // Cancelling at the first poll stops before connecting, and no further poll may follow.
      ui.cancelAtPoll = 1;
    } else {
      // Cancelling while the waiting text is shown happens after the connection is open.
      ui.cancelWhileShowing = "Warte auf die Antwort des Servers";
    }
    ui.openProgress("Senden");
    FixedClock clock(9);
    const auto r = UploadFile(target(server), "u", "f", "d", clock, ui);
    EXPECT_TRUE(r.cancelled) << whileConnecting;
    EXPECT_EQ(r.connected, !whileConnecting);
    EXPECT_FALSE(r.answered) << whileConnecting;
    if (whileConnecting) {
      EXPECT_EQ(ui.polls, 1) << "asked again after it said stop";
    }
    EXPECT_TRUE(ui.shown.empty()) << whileConnecting;
  }
}
