/*
 * Tests the outgoing side of the exchange: building and uploading sign-in requests, composed
 * messages and turns, judging the server's answer, and cancelling. Uploads go to a fake HTTP
 * server, and parseUpload takes each recorded request apart so its user, file name and payload can
 * be compared with the text builders' output. The result code sits on the ninth line of an answer.
 * A refusal is reported in a box titled Fehler and in the log, while an unreachable server shows
 * the network box instead. The Digest test also pins sha1Hex and base64Decode.
 */
#include "net/outgoing.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "devkit/settings_writer.hpp"
#include "net/digest.hpp"
#include "net/messages.hpp"
#include "platform/byte_io.hpp"
#include "platform/codec.hpp"
#include "platform/files.hpp"
#include "store/directories.hpp"
#include "store/sign_in.hpp"
#include "support/exchange_fixture.hpp"
#include "support/scripted_ui.hpp"
#include "support/temp_dir.hpp"

using namespace ovrel;
using test::httpOk;
using test::readFile;
using test::TempDir;
namespace fs = std::filesystem;

namespace {

// An answer whose ninth line is the result code.
const std::string kAnswer =
    "HTTP/1.1 200 OK\r\nDate: x\r\nServer: y\r\nContent-Type: text/html\r\nContent-Length: 9\r\n\r\n"
    "Upload\r\nfertig\r\n10\r\n";

// SHA-1 of "ElaufLyuWsbpZplefajx".
const std::string kCheckLine = "d42514004b08f932418fc68d542db1336fd5b912";
// SHA-1 of "BergAnnaAb" (surname, first name, name in the game).
const std::string kSignInId = "e5122ec887f1698bd57e60103dc42e4ff16ff5a9";
// SHA-1 of "Wald.Anna.Berg.k3y" (game, first name, surname, player key).
const std::string kWaldId = "dfc34993f754415b15f01f563e97dc61a815d91a";

// What one upload request carried.
struct Upload {
  // user is the query value after "?user=", fileName the multipart filename, and data the bytes of
  // the octet-stream part.
  std::string user, fileName, data;
};

// Cuts the fields out at fixed markers, so every marker must be present in the request; it is used
// only on requests made by the client under test.
Upload parseUpload(const std::string& request) {
  Upload u;
  const size_t userAt = request.find("?user=") + 6;
  u.user = request.substr(userAt, request.find(" HTTP/1.1") - userAt);
  const size_t nameAt = request.find("filename=\"") + 10;
  u.fileName = request.substr(nameAt, request.find('"', nameAt) - nameAt);
  const size_t boundaryAt = request.find("boundary=") + 9;
  const std::string boundary = request.substr(boundaryAt, request.find("\r\n", boundaryAt) - boundaryAt);
  // The search for the blank line starts at the octet-stream part header, which skips the blank
  // line that ends the HTTP header. data then runs up to the CRLF before the closing boundary.
  const size_t dataAt = request.find("\r\n\r\n", request.find("Content-Type: application/octet-stream")) + 4;
  u.data = request.substr(dataAt, request.rfind("\r\n--" + boundary + "--") - dataAt);
  return u;
}

// A port nobody listens on any more.
uint16_t closedPort() {
  // The server object is destroyed on return, so nothing serves the port any more and a connection
  // to it fails.
  test::FakeHttpServer gone;
  return gone.port();
}

// join gives every game the player key k3y. uploads parses the main server's requests in order,
// and boxes returns the texts of boxes titled "Ovrel - Client", where connection failures appear.
class OutgoingTest : public test::ExchangeFixture {
 protected:
  void join(const std::string& game, int32_t round = 7) { ExchangeFixture::join(devkit::makeGame(game, round), "k3y"); }
  std::vector<Upload> uploads() {
    std::vector<Upload> out;
    for (const std::string& r : server.requests()) out.push_back(parseUpload(r));
    return out;
  }
  std::vector<std::string> boxes() { return ui.messagesTitled("Ovrel - Client"); }
  // A turn of one command stored for round 7 of "Wald".
  turn::Turn storeTurn() {
    // The turn is stored for round 7 and returned, so a test can rebuild the expected upload with
    // buildSendCopy.
    turn::Turn t;
    t.commands = {{"Fo;I;3;0;1;900", 3, 1, 1}};
    EXPECT_TRUE(net::StoreTurn(base, "Wald", 7, t));
    return t;
  }
  // Reloads the stored turn and returns its sendCounter, which counts accepted uploads. The load
  // result is not checked, so a missing turn reads as a default counter.
  int32_t counter() {
    turn::Turn stored;
    net::LoadTurn(base, "Wald", 7, stored, nullptr);
    return stored.sendCounter;
  }
};

}  // namespace

// The empty-input hash is the standard SHA-1 of no bytes. base64Decode needs whole four-character
// groups and allows padding only at the end. It accepts line breaks between groups and rejects
// blanks and characters outside the alphabet. On failure the output is cleared rather than left
// holding "alt".
TEST(Digest, Sha1AndBase64) {
  EXPECT_EQ(net::sha1Hex("ElaufLyuWsbpZplefajx"), kCheckLine);
  EXPECT_EQ(net::sha1Hex(""), "da39a3ee5e6b4b0d3255bfef95601890afd80709");

  struct Case {
    std::string text;
    bool ok;
    std::string decoded;
  };
  const std::vector<Case> cases = {
      {"", true, ""},
      {"QUJD", true, "ABC"},
      {"QUI=", true, "AB"},
      {"QQ==", true, "A"},
      {"QUJD\r\nQQ==\n", true, "ABCA"},  // line ends between groups
      {"AP/k", true, std::string("\x00\xFF\xE4", 3)},
      {"QQ", false, ""},        // not whole groups
      {"QQ=A", false, ""},      // "=" inside
      {"QQ==QUJD", false, ""},  // letters after the padding
      {"Q===", false, ""},
      {"====", false, ""},
      {"QU JD", false, ""},     // a blank
      {"QU-D", false, ""},      // outside the alphabet
      {"QUJ\xC4", false, ""},
  };
  for (const auto& c : cases) {
    std::string out = "alt";
    // The third argument caps the decoded size, and 100 is well above every case here.
    EXPECT_EQ(net::base64Decode(c.text, out, 100), c.ok) << c.text;
    EXPECT_EQ(out, c.decoded) << c.text;
  }
  std::string out;
  EXPECT_TRUE(net::base64Decode("QUJD", out, 3));
  // Four characters decode to three bytes, above a cap of 2, so decoding fails and clears the
  // result of the previous call.
  EXPECT_FALSE(net::base64Decode("QUJD", out, 2));  // above the cap
  EXPECT_TRUE(out.empty());
}

// The request text is the check line and CRLF, followed by fields ended by lone CRs. SendDate is
// the given time as it stands, and MsgID repeats signInMessageId as the last field.
TEST_F(OutgoingTest, SignInRequestBytes) {
  EXPECT_EQ(net::signInMessageId(ex.userInfo), kSignInId);
  EXPECT_EQ(net::signInRequestText("Wald", ex.userInfo, 1'746'352'800),
            kCheckLine + "\r\nSender: Berg, Anna\rReceiver: Admin\rBetreff: Signin Wald\rName: Wald\r"
                         "SendDate: 1746352800\rSpielerName: Berg\rSpielerVorName: Anna\rSpielerSpielName: Ab\r"
                         "SMsg: Anonym\rMsgID: " + kSignInId + "\r");
  // Latin-1 on the wire, the digest over the Latin-1 bytes, the address when there is one.
  const std::vector<std::string> umlaut = {"Anna", "Müller", "Ab", "anna@example.org"};
  EXPECT_EQ(net::signInMessageId(umlaut), net::sha1Hex("M\xFCllerAnnaAb"));
  const std::string text = net::signInRequestText("Wald", umlaut, 5);
  EXPECT_NE(text.find("\rSpielerName: M\xFCller\r"), std::string::npos);
  EXPECT_NE(text.find("\rSMsg: anna@example.org\rMsgID: "), std::string::npos);

  // The upload goes to user Signin under a file name built from the game and the message id. Its
  // payload is the request text built at the fixture clock's time.
  server.answer(kAnswer);
  const auto request = net::SendSignInRequest(ex, "Wald");
  EXPECT_EQ(request.msgId, kSignInId);
  EXPECT_TRUE(request.taken);
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_TRUE(server.requests()[0].starts_with("POST /UserUpload/Upload.php?user=Signin HTTP/1.1\r\n"));
  const Upload u = uploads()[0];
  EXPECT_EQ(u.fileName, "Ovrel.Wald.Signin.Signin." + kSignInId + ".ovrmsg");
  EXPECT_EQ(u.data, net::signInRequestText("Wald", ex.userInfo, clock.now()));
}

// A pending request with the id, the names, the address field and a send time is written only
// after the server accepts the upload. An unreachable server leaves no file, logs a failure and
// shows the network box.
TEST_F(OutgoingTest, SigningInLeavesAPendingRequestOnlyWhenTheServerAnswered) {
  server.answer(kAnswer);
  EXPECT_TRUE(net::SignInToGame(ex, "Wald"));
  store::PendingSignIn pending;
  ASSERT_TRUE(store::ReadPendingSignIn(base, "Wald", pending));
  EXPECT_EQ(pending, (store::PendingSignIn{kSignInId, "Anna", "Berg", "Ab", "Anonym", "2025.05.04-10.00"}));
  EXPECT_EQ(logLines(), (std::vector<std::string>{"Signin-Daten wurden übertragen: Ab, Anna, Berg"}));

  // Points the exchange at a port nothing listens on.
  target(closedPort());
  EXPECT_FALSE(net::SignInToGame(ex, "Forst"));
  EXPECT_FALSE(fs::exists(store::pendingSignInPath(base, "Forst")));
  EXPECT_EQ(logLines().back(), "Signin war nicht möglich für: Ab, Anna, Berg");
  EXPECT_EQ(boxes(), (std::vector<std::string>{"Kann die Netzwerkverbindung nicht öffnen"}));

  // A game name with a slash is refused before any request, so the request count stays at the
  // single accepted upload.
  EXPECT_FALSE(net::SignInToGame(ex, "a/b"));  // never sent, never written
  EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(OutgoingTest, ComposedMessages) {
  // Header fields after the id end in lone CRs, and "Sender:" has no blank after it. The CR and LF
  // in the title each become a blank, so the title cannot add a field, while the body keeps its
  // CRLFs. The title is sent in Latin-1.
  EXPECT_EQ(net::composedMessageText(kWaldId, "k3y", "Bob", "Grüße\r\nReceiver: x", "Zeile 1\r\nZeile 2"),
            kWaldId + "\r\nSender:k3y\rReceiver: Bob\rBetreff: Gr\xFC\xDF" "e  Receiver: x\rZeile 1\r\nZeile 2");

  join("Wald");
  server.answer(kAnswer);
  // With a receiver set, one upload is made under the player key to that receiver only, whatever
  // the participant list holds.
  ASSERT_TRUE(net::SendComposedMessage(ex, {"Wald", {"Admin", "Bob", "Cleo"}, "Bob", "Holz", "Wer kauft?"}));
  ASSERT_EQ(uploads().size(), 1u);
  EXPECT_EQ(uploads()[0].user, "k3y");
  EXPECT_EQ(uploads()[0].fileName, "Ovrel.Wald.SendMsg.k3y");
  EXPECT_EQ(uploads()[0].data, net::composedMessageText(kWaldId, "k3y", "Bob", "Holz", "Wer kauft?"));

  // To all: once per entry, "Admin" included, each with its own receiver.
  for (int i = 0; i < 3; ++i) server.answer(kAnswer);
  ASSERT_TRUE(net::SendComposedMessage(ex, {"Wald", {"Admin", "Bob", "Cleo"}, std::nullopt, "Holz", "Alle"}));
  const auto all = uploads();
  // The first send made one request and the broadcast three, one per participant, for four in all.
  ASSERT_EQ(all.size(), 4u);
  for (size_t i = 1; i < 4; ++i) {
    EXPECT_EQ(all[i].data, net::composedMessageText(kWaldId, "k3y", std::vector<std::string>{"Admin", "Bob", "Cleo"}[i - 1],
                                                    "Holz", "Alle"));
  }

  // The first upload without an answer ends the round; without a sign-in record nothing is sent.
  server.add({});  // closes without answering
  server.answer(kAnswer);
  EXPECT_FALSE(net::SendComposedMessage(ex, {"Wald", {"Admin", "Bob"}, std::nullopt, "x", "y"}));
  // Only the unanswered request was made, so the count grows from four to five and the prepared
  // answer stays unused.
  EXPECT_EQ(server.requests().size(), 5u);
  // An empty participant list with no receiver makes no request and returns false.
  EXPECT_FALSE(net::SendComposedMessage(ex, {"Wald", {}, std::nullopt, "x", "y"}));
  EXPECT_EQ(server.requests().size(), 5u);

  // A character the message cannot carry is named, and nothing is sent.
  ui.shown.clear();
  // € has no Latin-1 byte, so the title is refused before any upload, and the box names the
  // character and the field.
  EXPECT_FALSE(net::SendComposedMessage(ex, {"Wald", {"Admin", "Bob"}, "Bob", "Preis in €", "y"}));
  EXPECT_EQ(server.requests().size(), 5u);
  ASSERT_EQ(ui.messagesTitled("Ungültige Eingabe").size(), 1u);
  EXPECT_NE(ui.messagesTitled("Ungültige Eingabe")[0].find("Titel: Das Zeichen \"€\""), std::string::npos);

  // Without a game, or for a game without a player key, a box says why nothing was sent.
  ui.shown.clear();
  EXPECT_FALSE(net::SendComposedMessage(ex, {"", {"Admin"}, "Admin", "x", "y"}));
  EXPECT_FALSE(net::SendComposedMessage(ex, {"Forst", {"Admin"}, std::nullopt, "x", "y"}));
  EXPECT_EQ(server.requests().size(), 5u);
  EXPECT_EQ(ui.messagesTitled("Fehler"),
            (std::vector<std::string>{
                "Es wurde noch kein Spiel gewählt.\nBitte wählen Sie ein Spiel aus der Liste, um eine Nachricht zu senden.",
                "Für das Spiel Forst gibt es noch keinen Spielerschlüssel.\nNachrichten können erst gesendet werden, wenn "
                "der Server die Anmeldung bestätigt hat."}));
}

// The upload is named after the game, the round and the player key, and its payload is the send
// copy built at the clock's time. The copy in the Zug folder is removed after the upload.
TEST_F(OutgoingTest, SendingATurnCountsOnlyAnsweredUploads) {
  join("Wald");
  const turn::Turn t = storeTurn();

  server.answer(kAnswer);
  EXPECT_EQ(net::SendTurnNow(ex, "Wald", 7), net::SendResult::Sent);
  EXPECT_EQ(counter(), 1);
  ASSERT_EQ(uploads().size(), 1u);
  EXPECT_EQ(uploads()[0].user, "k3y");
  EXPECT_EQ(uploads()[0].fileName, "Ovrel.Wald.Zug 7.k3y.ovrtrn");
  EXPECT_EQ(uploads()[0].data, net::buildSendCopy(t, "Wald", {"Anna", "Berg", "k3y"}, clock.now()));
  EXPECT_TRUE(platform::listEntries(base / "Spiele/Wald/Zug", "Ovrel.*").empty());  // the copy is gone

  target(closedPort());
  // An unreachable server gives NotTaken, keeps the counter and shows the network box.
  EXPECT_EQ(net::SendTurnNow(ex, "Wald", 7), net::SendResult::NotTaken);
  EXPECT_EQ(counter(), 1);
  EXPECT_EQ(boxes(), (std::vector<std::string>{"Kann die Netzwerkverbindung nicht öffnen"}));

  fs::remove(store::signInRecordPath(base, "Wald"));
  // Without the sign-in record the turn is reported as BadName, and the counter stays unchanged.
  EXPECT_EQ(net::SendTurnNow(ex, "Wald", 7), net::SendResult::BadName);
  EXPECT_EQ(counter(), 1);
}

TEST_F(OutgoingTest, RefusedUploadsAreReportedAndNeverCountAsSent) {
  // Three filler headers put the code on the ninth line, as in kAnswer, and Content-Length is
  // computed from the body.
  const auto refusal = [](const std::string& status, const std::string& code) {
    const std::string body = "Upload\r\nabgelehnt\r\n" + code + "\r\n";
    return "HTTP/1.1 " + status + "\r\nA: 1\r\nB: 2\r\nC: 3\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\n\r\n" + body;
  };
  join("Wald");
  const turn::Turn t = storeTurn();

  // A turn: a refusal code behind a 200, and an error status.
  server.answer(refusal("200 OK", "172"));
  // A refusal code under status 200 and an error status both count as not taken. The box and the
  // log quote both the status and the code.
  EXPECT_EQ(net::SendTurnNow(ex, "Wald", 7), net::SendResult::NotTaken);
  server.answer(refusal("400 Bad Request", "171"));
  EXPECT_EQ(net::SendTurnNow(ex, "Wald", 7), net::SendResult::NotTaken);
  EXPECT_EQ(counter(), 0);
  EXPECT_TRUE(platform::listEntries(base / "Spiele/Wald/Zug", "Ovrel.*").empty());
  EXPECT_EQ(ui.messagesTitled("Fehler"),
            (std::vector<std::string>{
                "Der Spielzug für Wald wurde vom Server abgelehnt (HTTP-Status 200, Code 172).\nEr gilt als nicht "
                "abgeschickt.",
                "Der Spielzug für Wald wurde vom Server abgelehnt (HTTP-Status 400, Code 171).\nEr gilt als nicht "
                "abgeschickt."}));
  EXPECT_EQ(logLines(), (std::vector<std::string>{"Upload abgelehnt: Ovrel.Wald.Zug 7.k3y.ovrtrn (HTTP-Status 200, Code 172)",
                                                  "Upload abgelehnt: Ovrel.Wald.Zug 7.k3y.ovrtrn (HTTP-Status 400, Code 171)"}));

  // A message to all: the refusal ends the round, the window is told so.
  ui.shown.clear();
  server.answer(kAnswer);
  server.answer(refusal("500 Internal Server Error", "173"));
  EXPECT_FALSE(net::SendComposedMessage(ex, {"Wald", {"Admin", "Bob", "Cleo"}, std::nullopt, "x", "y"}));
  // The first participant's upload succeeds, and the refusal for the second stops the loop, so the
  // third is never sent; with the two turn uploads before, that makes four requests.
  EXPECT_EQ(server.requests().size(), 4u);
  EXPECT_EQ(ui.messagesTitled("Fehler"),
            std::vector<std::string>{"Die Mitteilung an Bob wurde vom Server abgelehnt (HTTP-Status 500, Code 173)."});

  // A sign-in request: no pending request is left.
  ui.shown.clear();
  server.answer(refusal("200 OK", "170"));
  // Although the server answered, a refused sign-in writes no pending request and logs the same
  // failure line as an unreachable server.
  EXPECT_FALSE(net::SignInToGame(ex, "Forst"));
  EXPECT_FALSE(fs::exists(store::pendingSignInPath(base, "Forst")));
  EXPECT_EQ(ui.messagesTitled("Fehler"),
            std::vector<std::string>{"Die Anmeldung zum Spiel Forst wurde vom Server abgelehnt (HTTP-Status 200, Code 170)."});
  EXPECT_EQ(logLines().back(), "Signin war nicht möglich für: Ab, Anna, Berg");
  EXPECT_TRUE(boxes().empty());  // the server was reached every time
}

// For each kind of upload, the server holds its answer back while the UI cancels during the wait.
// The call must fail without a box, close its progress window, log the cancel and send no further
// request.
TEST_F(OutgoingTest, AbbrechenWhileWaitingForTheAnswerSendsNothingMoreAndShowsNothing) {
  join("Wald");
  storeTurn();
  struct Case {
    const char* name;
    std::function<bool()> send;  // true when it reports success
    std::string progressTitle;
    std::vector<std::string> logTail;
  };
  const std::vector<Case> cases = {
      {"turn",
       [this] { return net::SendTurnNow(ex, "Wald", 7) == net::SendResult::Sent; },
       "Spielzug für Wald, Runde 7 senden",
       {"Upload abgebrochen: Ovrel.Wald.Zug 7.k3y.ovrtrn", "Spielzug für Wald nicht gesendet: abgebrochen"}},
      {"message to all",
       [this] {
         return net::SendComposedMessage(ex, {"Wald", {"Admin", "Bob"}, std::nullopt, "x", "y"});
       },
       "Mitteilung an Admin senden",
       {"Upload abgebrochen: Ovrel.Wald.SendMsg.k3y", "Mitteilung an Admin nicht gesendet: abgebrochen"}},
      {"sign-in",
       [this] { return net::SignInToGame(ex, "Forst"); },
       "Anmeldung zum Spiel Forst senden",
       {"Upload abgebrochen: Ovrel.Forst.Signin.Signin." + kSignInId + ".ovrmsg",
        "Signin abgebrochen für: Ab, Anna, Berg"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(log.open(base, ui));
    ui.progressTitles.clear();
    test::FakeHttpServer holding;
    holding.add({{{"", 400}}, 0});         // the answer is held back
    holding.answer(httpOk("unerwartet"));  // for a request that should not come
    target(holding.port());
    ui.cancelWhileShowing = "Warte auf die Antwort des Servers";
    // Every case reports failure, and the message to all must stop after its first participant.
    EXPECT_FALSE(c.send());
    EXPECT_TRUE(ex.cancelled);
    EXPECT_EQ(holding.finish().size(), 1u) << "nothing is sent after the cancel";
    EXPECT_EQ(ui.progressTitles, std::vector<std::string>{c.progressTitle});
    EXPECT_FALSE(ui.progressOpen);
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_EQ(logLines(), c.logTail);
  }
  // Nothing was counted or written, and the copy of the turn is gone.
  EXPECT_EQ(counter(), 0);
  EXPECT_FALSE(fs::exists(store::pendingSignInPath(base, "Forst")));
  EXPECT_TRUE(platform::listEntries(base / "Spiele/Wald/Zug", "Ovrel.*").empty());

  // The next action starts afresh.
  target(server.port());
  server.answer(kAnswer);
  EXPECT_EQ(net::SendTurnNow(ex, "Wald", 7), net::SendResult::Sent);
  EXPECT_FALSE(ex.cancelled);
  EXPECT_EQ(counter(), 1);
}

// RunMessageStep fetches Wald's message 1, whose subject is a SendZugCommands remote command, and
// gets a 404 for message 2. Through ExchangeActions it then uploads the stored round-4 turn as the
// third request. No message is kept, and the send counter becomes 1.
TEST_F(OutgoingTest, ARemoteCommandSendsTheTurnThroughTheServer) {
  join("Wald", 4);
  turn::Turn t;
  t.commands = {{"Ar;K;4;2", 1, 0, 1}};
  ASSERT_TRUE(net::StoreTurn(base, "Wald", 4, t));
  server.answer(httpOk("Subject: Ovrel.Wald.Remote.SendZugCommands\r\n"));
  server.answer("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n");
  server.answer(kAnswer);
  net::ExchangeActions actions(ex);
  EXPECT_TRUE(net::RunMessageStep(ex, actions).empty());
  ASSERT_EQ(server.requests().size(), 3u);
  EXPECT_EQ(parseUpload(server.requests()[2]).fileName, "Ovrel.Wald.Zug 4.k3y.ovrtrn");
  turn::Turn stored;
  net::LoadTurn(base, "Wald", 4, stored, nullptr);
  EXPECT_EQ(stored.sendCounter, 1);
}
