#pragma once
// Messages from the server: players, the game master ("Admin") and the server itself write to the
// client through mail-like texts. The server publishes them per game and player as numbered files;
// every refresh fetches them, and each is handled by its subject: a normal message is kept for the
// message list (stored as a ".ovrmsg" file), a remote command is carried out at once.
//
// A message text is header lines "Key: value" (lines ended by CR, LF or CR LF), optionally followed
// by MIME parts. The subject is fields separated by ".":
//   1 "Ovrel" (anything else is ignored), 2 the game ("" for no game), 3 starting with the kind
//   word (up to the first blank), 4 the remote command, or the second half of a stored name,
//   5 an argument of some remote commands.
// Kinds: "Message" (kept), "Spiel" (kept; its attachments go to "Spiele/<game>/Spielstand"),
// "Remote" (a command, not kept), anything else (ignored).
//
// Everything in a message comes from outside: names taken from it (game, stored file name,
// attachment names) never lead out of the player folder, and every size is capped.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "net/exchange.hpp"
#include "platform/clock.hpp"

namespace ovrel::net {

struct MessageLimits {
  // At most this many messages per game and refresh: a server that answers every number must not
  // keep the client fetching for ever.
  int maxMessagesPerGame = 1000;
  // One message text: a round's files travel as attachments, so this holds a 16 MiB attachment
  // in Base64 (4/3 of it) with room for the headers; larger files are no message of this game.
  size_t maxMessageBytes = size_t{24} << 20;
  // All messages of one fetch together, as they are held in memory until processed.
  size_t maxFetchedBytes = size_t{256} << 20;
  // One decoded attachment: far above any state file the server sends with a message.
  size_t maxAttachmentBytes = size_t{16} << 20;
};

// One message as fetched (or found in "Tmp" at start-up), not yet processed.
struct FetchedMessage {
  std::string source;  // where it came from, for the log ("Wald/Msgs/3")
  std::string bytes;   // the text as received (Latin-1)
};

// One entry of the message list.
struct Message {
  std::string game;                 // subject field 2
  std::string text;                 // the whole message (UTF-8)
  std::string kind;                 // subject field 3 ("Message 12")
  std::filesystem::path path;       // the stored file; empty when it could not be written
  std::string sender;               // "Sender"
  std::string dateText;             // "Date" as given
  platform::DateValue date = 0;     // when received (processing), or the parsed "Date" (loading)
  std::string command;              // subject field 4
};

// The value of the first header line whose key (the text before its first ":", blanks trimmed)
// equals key exactly, letter case included: the text after that ":" with every character below 32
// or above 127 and every "&" replaced by a blank, blanks trimmed. "" when no line has the key.
// text is the message as received (Latin-1, one byte per character), so the value is plain ASCII.
std::string GetField(std::string_view text, std::string_view key);

// The same value with its real characters: only characters below 32 become blanks, blanks are
// trimmed, and the Latin-1 bytes are decoded (UTF-8). Umlauts and "&" stay, so that names match
// what they name: the subject (game, kind, stored name, remote command), the ids of "Cmd" and
// attachment names are read so. GetField's plain ASCII is for values that are only shown
// ("Sender", "Date", "Betreff").
std::string GetFieldText(std::string_view text, std::string_view key);

// The subject split at "." into its fields (field 1 is element 0).
std::vector<std::string> subjectFields(std::string_view subject);

// The date value of a "Date" field "%dd/%mm/%yyyy @ %hh:%ii:%ss", or 0 when it is not one.
platform::DateValue parseMessageDate(std::string_view text);

// What some remote commands do through the refresh cycle and the turn sending. The client's own
// implementation is ExchangeActions; tests and the fuzzer give their own.
class RemoteActions {
 public:
  virtual ~RemoteActions() = default;
  // "ReloadGameData": downloads the state of the game's current round.
  virtual bool reloadGameData(std::string_view game) = 0;
  // "ReloadSetting": fetches the game list and the game's settings ("" for every game).
  virtual bool reloadSettings(std::string_view game) = 0;
  // "SendZugCommands": sends the stored turn of the round.
  virtual void sendTurn(std::string_view game, int32_t round) = 0;
  // "Spielstand": downloads the state package of a round published under key.
  virtual bool downloadStatePackage(std::string_view game, std::string_view key, int32_t round) = 0;
};

// The remote commands carried out against the server of ex.
class ExchangeActions final : public RemoteActions {
 public:
  explicit ExchangeActions(Exchange& ex) : ex_(ex) {}
  bool reloadGameData(std::string_view game) override;
  bool reloadSettings(std::string_view game) override;
  void sendTurn(std::string_view game, int32_t round) override;
  bool downloadStatePackage(std::string_view game, std::string_view key, int32_t round) override;

 private:
  Exchange& ex_;
};

// Fetches the new messages of every joined game (a folder of "Spiele" not starting with "." with a
// readable sign-in record): "/ServerUpload/Ovrel.<game>.<key>.<n>.Msg.nfo" for n = 1, 2, ... into
// "Spiele/<game>/Msgs/<n>.ovrmsg", up to the first n the server does not have. Each file is read
// and deleted at once. A message above the size limit is logged and dropped; fetching a game stops
// at maxMessagesPerGame, and all fetching at maxFetchedBytes (the rest waits for the next refresh).
// Shows the progress window "Messages holen"; when the user ends a download ("Abbrechen"), the
// messages fetched until then are returned and nothing more is asked of the server.
std::vector<FetchedMessage> FetchMessages(Exchange& ex, const MessageLimits& limits = {});

// The messages left in "Tmp" ("*.ovrmsg") for processing at start-up, in name order. Files above
// the size limit are logged and left out.
std::vector<FetchedMessage> LoadPendingMessages(Exchange& ex, const MessageLimits& limits = {});

// Handles the fetched messages in order and empties the list; returns the kept messages for the
// message list. A message whose subject does not start with "Ovrel" is dropped. A kept message is
// stored as "<field 3> <field 4>.ovrmsg" (replacing an older one of that name) in
// "Spiele/<game>/Msgs" of a joined game, or in "StdMsgs" when the game field is empty; a message of
// a game not joined is listed (with an empty path) but creates no folder. A game field that may not
// become a folder name refuses the message, a stored name that may not become a file name leaves it
// unstored and unlisted, an attachment name likewise skips only that attachment; each is logged and
// the other messages are handled as usual.
// Remote commands (game = field 2, id = field 4 and new id = field 5 of the "Cmd" value):
//   AddPlayer      appends id to the participants of the game's newest settings unless present
//   RemovePlayer   removes the first participant equal to id
//   ChangePlayer   replaces every participant equal to id by the new id, and the player key of the
//                  game's sign-in record when it equals id
//   ReloadGameData, ReloadSetting, SendZugCommands, Spielstand: through actions
// The changed settings are written back under the newest settings file's own number (not the
// round's), so that the next settings download still replaces them. A command whose settings or
// sign-in record cannot be read does nothing, as does one without the ids it needs.
std::vector<Message> ProcessMessages(Exchange& ex, std::vector<FetchedMessage>& fetched, RemoteActions& actions,
                                     const MessageLimits& limits = {});

// The message step of the refresh cycle: fetches and processes; returns the kept messages.
std::vector<Message> RunMessageStep(Exchange& ex, RemoteActions& actions, const MessageLimits& limits = {});

// The stored messages of a game ("Spiele/<game>/Msgs") or the standard messages ("StdMsgs"):
// every "*.ovrmsg" file, in name order, its date the parsed "Date". Files above the size limit
// are left out.
std::vector<Message> LoadMessages(const std::filesystem::path& base, std::string_view game,
                                  const MessageLimits& limits = {});
std::vector<Message> LoadStandardMessages(const std::filesystem::path& base, const MessageLimits& limits = {});

}  // namespace ovrel::net
