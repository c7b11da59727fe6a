#pragma once
// What the client sends to the server besides downloads: turns, messages written by the player and
// sign-in requests, each as one upload. The upload user of a game's turn and messages is the
// player key of the game's sign-in record, the identity the server issued for that game.
//
// Each upload runs in a progress window ("Spielzug für <game>, Runde <round> senden", "Mitteilung
// an <receiver> senden", "Anmeldung zum Spiel <game> senden") whose "Abbrechen" ends it at once:
// nothing is counted or written, no box is shown, "Upload abgebrochen: <file name>" is logged, the
// action says in the log that it was "abgebrochen" and ex.cancelled tells the caller.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/exchange.hpp"
#include "net/turn_file.hpp"
#include "store/sign_in.hpp"

namespace ovrel::net {

// Sends the stored turn of the round with the game's sign-in record, uploading the send copy as
// the player key. The send counts only when the server took it (see SendTurn): a refusal is logged
// and shown in a "Fehler" box ("Der Spielzug für <game> wurde vom Server abgelehnt (HTTP-Status
// ..., Code ...).\nEr gilt als nicht abgeschickt."). A missing or unreadable sign-in record sends
// nothing (BadName) and is logged. Ended by the user, the turn stays unsent (NotTaken) and "Spielzug
// für <game> nicht gesendet: abgebrochen" is logged.
SendResult SendTurnNow(Exchange& ex, std::string_view game, int32_t round);

// The receiver text that sends a message to everyone in the list.
inline constexpr std::string_view kToAllReceivers = "An alle Spieler";

// The text of a message written by the player for one receiver:
//   msgId CR LF "Sender:" key CR "Receiver: " receiver CR "Betreff: " subject CR body
// (no blank after "Sender:"). A line break in the subject becomes a blank, as the subject is one
// header line. UTF-8 in, Latin-1 bytes out.
std::string composedMessageText(std::string_view msgId, std::string_view playerKey, std::string_view receiver,
                                std::string_view subject, std::string_view body);

// The upload file name of a message: "Ovrel.<game>.SendMsg.<key>".
std::string composedMessageFileName(std::string_view game, std::string_view playerKey);

struct ComposedMessage {
  std::string game;
  // "Admin" followed by the game's participants, as the message window lists them.
  std::vector<std::string> receivers;
  // The chosen receiver; nothing sends the message to every entry of receivers.
  std::optional<std::string> receiver;
  std::string subject;
  std::string body;
};

// Uploads the message once per receiver, each with its own "Receiver:" line, as the player key of
// the game's sign-in record, with the message id SHA-1(game "." first name "." surname "." key).
// Stops at the first upload the server did not take (the next ones would fail alike, each with its
// own box); a refusal is logged and shown ("Die Mitteilung an <receiver> wurde vom Server abgelehnt
// (...)."). It stops too at an upload the user ended, without a box ("Mitteilung an <receiver>
// nicht gesendet: abgebrochen" is logged). True when the server took every upload; false without
// any upload when there is no receiver, and with a "Fehler" box that says why when no game is
// chosen ("Es wurde noch kein Spiel gewählt.\nBitte wählen Sie ein Spiel aus der Liste, um eine
// Nachricht zu senden.") or the game has no sign-in record with a player key ("Für das Spiel
// <game> gibt es noch keinen Spielerschlüssel.\nNachrichten können erst gesendet werden, wenn der
// Server die Anmeldung bestätigt hat.").
bool SendComposedMessage(Exchange& ex, const ComposedMessage& message);

// The check line that opens every sign-in request: the SHA-1 of the fixed phrase.
std::string signInCheckLine();
// The message id of a sign-in request: SHA-1 of surname + first name + name in the game.
std::string signInMessageId(const std::vector<std::string>& userInfo);
// The request text: the check line, CR LF, then "Sender: ", "Receiver: Admin", "Betreff: Signin ",
// "Name: ", "SendDate: ", "SpielerName: ", "SpielerVorName: ", "SpielerSpielName: ", "SMsg: "
// (the e-mail address or "Anonym") and "MsgID: " lines, each ended by CR only. Latin-1 bytes.
std::string signInRequestText(std::string_view game, const std::vector<std::string>& userInfo,
                              platform::DateValue now);

struct SignInRequest {
  std::string msgId;
  bool taken = false;  // the server took the upload
};

// Uploads the sign-in request for game with ex.userInfo as user "Signin", file
// "Ovrel.<game>.Signin.Signin.<msgId>.ovrmsg". A refusal is logged and shown ("Die Anmeldung zum
// Spiel <game> wurde vom Server abgelehnt (...)."). A game name that may not become a file name is
// not sent (not taken).
SignInRequest SendSignInRequest(Exchange& ex, std::string_view game);

// What the sign-in dialog does once its checks passed: sends the request and, when the server
// took it, writes the pending request "Spiele/<game>-Signin.nfo" and logs
// "Signin-Daten wurden übertragen: " + name in the game, first name, surname (joined by ", ").
// A request the server did not take leaves no pending file (it would wait for a confirmation
// that never comes) and logs "Signin war nicht möglich für: " + the same, or "Signin abgebrochen
// für: " + the same when the user ended the upload. True when the request was taken and the
// pending file written.
bool SignInToGame(Exchange& ex, std::string_view game);

}  // namespace ovrel::net
