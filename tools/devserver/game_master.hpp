#pragma once
// The server's part of the game protocol: it keeps a world per game, answers sign-in requests with
// a player key, the player's state package and a welcome message, checks the turns that arrive,
// and moves a game to its next round. Everything it publishes lies in the server folder, where the
// HTTP side hands it out (see url_space.hpp).
//
// The server folder's own files:
//   ServerUpload/Gamelist/GameList.txt      the games, one name per line
//   ServerUpload/Gamelist/<game>.ovrset      each game's settings (the server's record of them)
//   ServerUpload/Client.Ovrel.txt            the client build the server offers
//   ServerUpload/Ovrel.<game>.<MsgID>.SignedIn.nfo   confirmation: the player key on line 1
//   ServerUpload/Ovrel.<game>.<key>.<n>.Msg.nfo      the n-th message for a player
//   Spielstand/<game>/Ovrel.<game>.<round>.<key>.pak a player's state package of a round
//   Welt/<game>/Spielstand/<round>.ovrgam    the whole world of a round (full variant)
//   Welt/<game>/Spieler.txt                  the signed-in players with their keys
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devserver/server_log.hpp"
#include "platform/clock.hpp"
#include "state/game_state.hpp"
#include "store/game_settings.hpp"

namespace ovrel::devserver {

// The client build the demo offers: the same as the client's, so no update is proposed.
inline constexpr int32_t kOfferedClientBuild = 5;
// The user the client uploads sign-in requests as.
inline constexpr std::string_view kSignInUser = "Signin";
// Length of a player key (letters and digits).
inline constexpr size_t kPlayerKeyLength = 16;

// One signed-in player, as the server keeps it.
struct Participant {
  std::string key;        // the player key issued on confirmation
  std::string name;       // the name in the game (the participant entry of the settings)
  std::string firstName;
  std::string surname;
  std::string email;      // or "Anonym"
  std::string msgId;      // of the sign-in request
  int32_t playerId = 0;   // the Player record in the world
  friend bool operator==(const Participant&, const Participant&) = default;
};

// The fields of a sign-in request (UTF-8).
struct SignInRequest {
  std::string game;       // "Name"
  std::string surname;    // "SpielerName"
  std::string firstName;  // "SpielerVorName"
  std::string name;       // "SpielerSpielName"
  std::string email;      // "SMsg"
  std::string msgId;      // "MsgID"
};

// Reads a sign-in request: the check line (SHA-1 of the fixed phrase), CR LF, then "Key: value"
// lines ended by CR. Nothing when the check line is wrong or the game, the name in the game or the
// message id is missing.
std::optional<SignInRequest> parseSignInRequest(std::string_view latin1Text);

// "Ovrel.<game>.Signin.Signin.<MsgID>.ovrmsg" (MsgID 40 lowercase hex digits): game and MsgID.
struct SignInFileName {
  std::string game;
  std::string msgId;
};
std::optional<SignInFileName> parseSignInFileName(std::string_view fileName);

// "Ovrel.<game>.Zug <round>.<key>.ovrtrn": game, round and key.
struct TurnFileName {
  std::string game;
  int32_t round = 0;
  std::string key;
};
std::optional<TurnFileName> parseTurnFileName(std::string_view fileName);

// "Ovrel.<game>.SendMsg.<sender>": the game.
std::optional<std::string> parseMessageFileName(std::string_view fileName);

// SHA-1 of bytes as 40 lowercase hexadecimal digits.
std::string sha1Hex(std::string_view bytes);

enum class SignInOutcome {
  Joined,         // key issued, settings, package, welcome message and confirmation published
  AlreadyJoined,  // the same request again: the confirmation is published again with the same key
  Malformed,      // not a sign-in request (name, check line or fields)
  UnknownGame,    // no game of that name on this server
  Ended,          // the game has ended (or is paused)
  Closed,         // the game has started and takes no late sign-ins
  Full,           // the game has its maximum of players
  NotInvited,     // invitation only, and neither the name nor the e-mail address is invited
  NameTaken,      // another player already uses the name in this game
  Failed,         // a file could not be written
};

// What the check of an arriving turn found.
struct TurnCheck {
  bool parsed = false;          // the file name and the send copy could be read
  bool knownPlayer = false;     // the key belongs to a player of the game
  bool signatureValid = false;  // line 1 is the player's signature
  bool countMatches = false;    // line 3 equals the number of command lines
  int32_t round = 0;
  int32_t commands = 0;
};

class GameMaster {
 public:
  GameMaster(std::filesystem::path root, const platform::Clock& clock, ServerLog& log);

  enum class DemoSetup { Created, Existing, NotEmpty, Failed };
  // Creates the demo games in an empty (or missing) server folder; a folder that already holds a
  // demo is left as it is (Existing); any other folder is refused (NotEmpty).
  DemoSetup createDemo();

  // Plays the server's part for an upload that was stored: sign-in requests, turns, messages.
  void onUpload(std::string_view user, std::string_view fileName, std::string_view data);

  SignInOutcome signIn(std::string_view fileName, std::string_view data);
  TurnCheck receiveTurn(std::string_view user, std::string_view fileName, std::string_view data);

  // Moves the game to its next round (a waiting game starts with round 1): the world changes a
  // little, the settings get the new round and due date, and every signed-in player's package of
  // the new round is published. False for an unknown, paused or ended game, or when a file could
  // not be written.
  bool nextRound(std::string_view game);

  // The signed-in players of a game.
  std::vector<Participant> participants(std::string_view game);

  // Where things lie.
  [[nodiscard]] std::filesystem::path settingsFile(std::string_view game) const;
  [[nodiscard]] std::filesystem::path gameListFile() const;
  [[nodiscard]] std::filesystem::path worldFile(std::string_view game, int32_t round) const;
  [[nodiscard]] std::filesystem::path packageFile(std::string_view game, int32_t round, std::string_view key) const;
  [[nodiscard]] std::filesystem::path confirmationFile(std::string_view game, std::string_view msgId) const;
  [[nodiscard]] std::filesystem::path messageFile(std::string_view game, std::string_view key, int n) const;

 private:
  SignInOutcome signInLocked(std::string_view fileName, std::string_view data);
  bool nextRoundLocked(std::string_view game);
  bool readGame(std::string_view game, store::Game& settings, state::GameState& world);
  bool writeSettings(const store::Game& settings);
  bool writeWorld(std::string_view game, const state::GameState& world);
  std::vector<Participant> readParticipants(std::string_view game);
  bool writeParticipants(std::string_view game, const std::vector<Participant>& list);
  bool publishPackage(std::string_view game, const state::GameState& world, const Participant& p);
  bool publishWelcome(const store::Game& settings, const Participant& p);
  bool publishConfirmation(std::string_view game, const Participant& p);
  std::string freshKey(const std::vector<Participant>& taken);

  std::filesystem::path root_;
  const platform::Clock& clock_;
  ServerLog& log_;
  std::mutex mutex_;
};

}  // namespace ovrel::devserver
