/*
 * Sends the client's own texts to the server as uploads: a round's stored turn, mail-like messages
 * to other players, and sign-in requests to a game. Every sending path ends in deliver, which
 * uploads one file and turns a refusal into a log line and an error box. Once a user ends any
 * upload, ex.cancelled stays set and every later deliver returns false without uploading. Sign-in
 * runs in two steps: SendSignInRequest uploads the request, then SignInToGame records the pending
 * sign-in only after the server took it.
 */
#include "net/outgoing.hpp"

#include "turn/typed_number.hpp"

#include "net/digest.hpp"
#include "net/upload.hpp"
#include "platform/codec.hpp"
#include "platform/files.hpp"
#include "store/store_paths.hpp"
#include "turn/typed_number.hpp"

namespace ovrel::net {

namespace {

// The phrase whose digest opens every sign-in request; the server checks it.
constexpr std::string_view kSignInPhrase = "ElaufLyuWsbpZplefajx";

// Index 0 is the first name, 1 the surname, 2 the name in the game, 3 the e-mail; a shorter list
// yields "" for the missing lines instead of failing.
std::string identityLine(const std::vector<std::string>& userInfo, size_t i) {
  return i < userInfo.size() ? userInfo[i] : std::string();
}

// Uploads one file as user in the progress window titled title and tells whether the server took
// it. A refusal (an answer with a status other than 2xx or a refusal code) is logged with its status
// and code and shown in a "Fehler" box: what + " wurde vom Server abgelehnt (" + the refusal + ")."
// + more. A missing connection or answer has already been shown by UploadFile. An upload the user
// ended is logged ("Upload abgebrochen: " + file name) and sets ex.cancelled; once that is set,
// nothing more is sent.
bool deliver(Exchange& ex, std::string_view user, std::string_view fileName, std::string_view data,
             const std::string& title, const std::string& what, const std::string& more = "") {
  // Checked before the progress window opens, so the user sees no further window after ending one
  // upload.
  if (ex.cancelled) return false;
  ex.ui.openProgress(title);
  const UploadResult result = UploadFile(ex.uploadTarget(), user, fileName, data, ex.clock, ex.ui);
  ex.ui.closeProgress();
  // Noted even when an answer arrived, so the cancel flag also stops every following deliver.
  if (result.cancelled) ex.noteCancelled("Upload abgebrochen: " + std::string(fileName));
  if (!result.answered) return false;
  if (result.taken()) return true;
  ex.log.LogAppend("Upload abgelehnt: " + std::string(fileName) + " (" + refusalText(result) + ")");
  ex.ui.message("Fehler", what + " wurde vom Server abgelehnt (" + refusalText(result) + ")." + more);
  return false;
}

// Name in the game, first name, surname: how the log names a sign-in.
std::string signInLogFields(const std::vector<std::string>& userInfo) {
  return identityLine(userInfo, 2) + ", " + identityLine(userInfo, 0) + ", " + identityLine(userInfo, 1);
}

}  // namespace

// Without a sign-in record holding a player key there is no user to upload as, so nothing is sent
// and BadName is returned.
SendResult SendTurnNow(Exchange& ex, std::string_view game, int32_t round) {
  const ExchangeAction action(ex);
  store::SignInRecord signIn;
  if (!store::ReadSignInRecord(ex.base, game, signIn) || signIn.playerKey.empty()) {
    ex.log.LogAppend("Spielzug für " + std::string(game) + " nicht gesendet: kein SignIn.ovrset mit Spielerschlüssel");
    return SendResult::BadName;
  }
  const std::string what = "Der Spielzug für " + std::string(game);
  const std::string title =
      "Spielzug für " + std::string(game) + ", Runde " + std::to_string(round) + " senden";
  // SendTurn calls this with the player key and the send copy's path; a copy that cannot be read
  // counts as not taken, and the file goes up under its own file name.
  const UploadFn upload = [&](std::string_view playerKey, const std::filesystem::path& sendCopy) {
    std::string data;
    if (!platform::readWholeFile(sendCopy, data)) return false;
    return deliver(ex, playerKey, sendCopy.filename().string(), data, title, what,
                   "\nEr gilt als nicht abgeschickt.");
  };
  const SendResult result = SendTurn(ex.base, game, round, signIn, ex.clock, upload, &ex.log);
  // SendTurn's result is still returned; the log line only records that the user ended the upload.
  if (ex.cancelled) ex.log.LogAppend("Spielzug für " + std::string(game) + " nicht gesendet: abgebrochen");
  return result;
}

std::string composedMessageText(std::string_view msgId, std::string_view playerKey, std::string_view receiver,
                                std::string_view subject, std::string_view body) {
  // Line breaks in the subject become blanks so it cannot start a header line of its own: "Hi\nX"
  // becomes "Hi X".
  std::string oneLineSubject(subject);
  for (char& c : oneLineSubject) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  // Only the first line ends with CR LF; the header lines end with CR alone, and the body follows
  // the "Betreff" line unchanged.
  const std::string text = std::string(msgId) + "\r\n" + "Sender:" + std::string(playerKey) + "\r" +
                           "Receiver: " + std::string(receiver) + "\r" + "Betreff: " + oneLineSubject + "\r" +
                           std::string(body);
  return platform::utf8ToLatin1(text);
}

std::string composedMessageFileName(std::string_view game, std::string_view playerKey) {
  // For game "Wald" and key K this gives the client token followed by ".Wald.SendMsg.K"; it is the
  // same for every receiver.
  return std::string(kClientToken) + "." + std::string(game) + ".SendMsg." + std::string(playerKey);
}

bool SendComposedMessage(Exchange& ex, const ComposedMessage& message) {
  const ExchangeAction action(ex);
  // The message goes out in Latin-1: a character it cannot hold would reach the receiver as "?".
  for (const auto& [field, text] : {std::pair<std::string_view, const std::string&>{"Titel", message.subject},
                                    std::pair<std::string_view, const std::string&>{"Text", message.body}}) {
    // The check runs on the subject first, then the body, and stops at the first character Latin-1
    // cannot hold, before anything else is tested.
    if (const auto character = turn::firstUnwritableCharacter(text)) {
      const turn::DialogMessage refusal = turn::unwritableText(field, *character);
      ex.ui.message(refusal.title, refusal.text);
      return false;
    }
  }
  // The window stays open either way; the box says why nothing was sent.
  if (message.game.empty()) {
    ex.ui.message("Fehler",
                  "Es wurde noch kein Spiel gewählt.\nBitte wählen Sie ein Spiel aus der Liste, um eine Nachricht zu "
                  "senden.");
    return false;
  }
  store::SignInRecord signIn;
  if (!store::ReadSignInRecord(ex.base, message.game, signIn) || signIn.playerKey.empty()) {
    ex.log.LogAppend("Mitteilung für " + message.game + " nicht gesendet: kein SignIn.ovrset mit Spielerschlüssel");
    ex.ui.message("Fehler", "Für das Spiel " + message.game +
                                " gibt es noch keinen Spielerschlüssel.\nNachrichten können erst gesendet werden, "
                                "wenn der Server die Anmeldung bestätigt hat.");
    return false;
  }
  std::vector<std::string> receivers;
  // A single receiver, when set, takes the place of the whole list.
  if (message.receiver) {
    receivers.push_back(*message.receiver);
  } else {
    receivers = message.receivers;
  }
  // An empty receiver list returns false without any box or log line.
  if (receivers.empty()) return false;

  // Messages and turns carry the same digest of the sign-in record.
  const std::string msgId = turnSignature(message.game, signIn);
  const std::string fileName = composedMessageFileName(message.game, signIn.playerKey);
  // Each receiver gets its own upload; the first failure stops the loop, so earlier receivers have
  // already been sent the message.
  for (const std::string& receiver : receivers) {
    const std::string text = composedMessageText(msgId, signIn.playerKey, receiver, message.subject, message.body);
    if (!deliver(ex, signIn.playerKey, fileName, text, "Mitteilung an " + receiver + " senden",
                 "Die Mitteilung an " + receiver)) {
      if (ex.cancelled) ex.log.LogAppend("Mitteilung an " + receiver + " nicht gesendet: abgebrochen");
      return false;
    }
  }
  return true;
}

// The phrase is converted to Latin-1 before hashing, so the server receives the hex digest of its
// Latin-1 bytes.
std::string signInCheckLine() { return sha1Hex(platform::utf8ToLatin1(kSignInPhrase)); }

std::string signInMessageId(const std::vector<std::string>& userInfo) {
  // The digest covers surname, first name and name in the game joined without separators (first
  // "Jo", surname "Li", name "X" hashes "LiJoX"), so it depends only on the identity and not on
  // the game.
  return sha1Hex(platform::utf8ToLatin1(identityLine(userInfo, 1) + identityLine(userInfo, 0) +
                                        identityLine(userInfo, 2)));
}

std::string signInRequestText(std::string_view game, const std::vector<std::string>& userInfo,
                              platform::DateValue now) {
  const std::string first = identityLine(userInfo, 0);
  const std::string surname = identityLine(userInfo, 1);
  const std::string email = identityLine(userInfo, 3);
  const std::string g(game);
  // The check line ends with CR LF and every header line after it with CR alone, matching composed
  // messages.
  std::string text = signInCheckLine() + "\r\n";
  // A missing e-mail is sent as "Anonym"; SendDate is the clock value written as a decimal number.
  for (const std::string& line : {"Sender: " + surname + ", " + first, std::string("Receiver: Admin"),
                                  "Betreff: Signin " + g, "Name: " + g, "SendDate: " + std::to_string(now),
                                  "SpielerName: " + surname, "SpielerVorName: " + first,
                                  "SpielerSpielName: " + identityLine(userInfo, 2),
                                  "SMsg: " + (email.empty() ? std::string("Anonym") : email),
                                  "MsgID: " + signInMessageId(userInfo)}) {
    text += line + "\r";
  }
  return platform::utf8ToLatin1(text);
}

SignInRequest SendSignInRequest(Exchange& ex, std::string_view game) {
  const ExchangeAction action(ex);
  SignInRequest request;
  // The id is filled in before the name check, so a refused game name still returns it, with taken
  // left false.
  request.msgId = signInMessageId(ex.userInfo);
  // An unsafe game name sends nothing and shows nothing, as it would become part of the uploaded
  // file name.
  if (!store::isSafeName(game)) return request;
  const std::string fileName =
      std::string(kClientToken) + "." + std::string(game) + ".Signin.Signin." + request.msgId + ".ovrmsg";
  // The request is uploaded as the fixed user "Signin", since the player has no player key yet.
  request.taken = deliver(ex, "Signin", fileName, signInRequestText(game, ex.userInfo, ex.clock.now()),
                          "Anmeldung zum Spiel " + std::string(game) + " senden",
                          "Die Anmeldung zum Spiel " + std::string(game));
  return request;
}

bool SignInToGame(Exchange& ex, std::string_view game) {
  const ExchangeAction action(ex);
  const SignInRequest request = SendSignInRequest(ex, game);
  const std::string fields = signInLogFields(ex.userInfo);
  // Tested before taken: an ended upload also leaves taken false, and this keeps it out of the
  // "not possible" log line.
  if (ex.cancelled) {
    ex.log.LogAppend("Signin abgebrochen für: " + fields);
    return false;
  }
  if (!request.taken) {
    ex.log.LogAppend("Signin war nicht möglich für: " + fields);
    return false;
  }
  ex.log.LogAppend("Signin-Daten wurden übertragen: " + fields);
  // The server has already taken the request when this runs; failing to store the pending record
  // still returns false.
  if (!store::WritePendingSignIn(ex.base, game, store::makePendingSignIn(request.msgId, ex.userInfo, ex.clock.now()))) {
    ex.log.LogAppend("Die Anmeldedatei " + std::string(game) + std::string(store::kPendingSignInSuffix) +
                     " konnte nicht geschrieben werden");
    return false;
  }
  return true;
}

}  // namespace ovrel::net
