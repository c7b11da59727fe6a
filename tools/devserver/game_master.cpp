/*
 * Runs the server side of a development game server: it lays out a demo on disk, reacts to files
 * that clients upload, and moves games from one round to the next. onUpload tells sign-ins, turns
 * and messages apart by file name. A sign-in adds a participant and a player, then publishes that
 * player's state package, a welcome message and, last, a confirmation. Turns are only checked and
 * logged. Each game lives under root_ as a settings file, a world file per round and a
 * participants file. Every entry point that reads or writes these files takes mutex_ first, and
 * the Locked helpers and record functions expect it to be held.
 */
#include "devserver/game_master.hpp"

#include <openssl/sha.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <random>
#include <system_error>

#include "devkit/package_writer.hpp"
#include "devkit/png_writer.hpp"
#include "devkit/settings_writer.hpp"
#include "devkit/state_writer.hpp"
#include "devserver/demo_world.hpp"
#include "devserver/url_space.hpp"
#include "platform/byte_io.hpp"
#include "platform/codec.hpp"
#include "platform/files.hpp"
#include "platform/text.hpp"
#include "state/state_loader.hpp"
#include "store/store_paths.hpp"

namespace ovrel::devserver {

namespace fs = std::filesystem;

using platform::trimBlanks;

namespace {

// Seconds per day. nextRoundLocked uses it to round the clock down to a day boundary, e.g. now
// 100000 gives 100000 - 100000 % 86400 = 86400.
constexpr int32_t kDay = 24 * 3600;
// Every file name the server reads, writes or publishes begins with this token and a dot.
constexpr std::string_view kToken = "Ovrel";
// The phrase whose digest opens every sign-in request.
constexpr std::string_view kSignInPhrase = "ElaufLyuWsbpZplefajx";
// Kind part of the welcome message's subject line, between the game name and "Willkommen".
constexpr std::string_view kWelcomeSubjectKind = "Message 1";
// The server's own files are small; anything larger is not one of them.
constexpr size_t kMaxOwnFileBytes = size_t{1} << 30;

// Builds a path from the name exactly as given, with no splitting or escaping.
fs::path named(std::string_view name) { return fs::path(std::string(name)); }

// substr clamps a too-long prefix to the whole text, so a short text just compares unequal.
bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }
bool endsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Checks the 40-character digest in sign-in file names, which sha1Hex writes in lower case;
// upper-case letters are rejected.
bool isLowerHex(std::string_view text, size_t length) {
  return text.size() == length &&
         std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// A decimal number of at most nine digits (no sign).
std::optional<int32_t> smallNumber(std::string_view text) {
  // Nine digits always fit an int32, so the length cap settles the range before parsing.
  if (text.size() > 9) return std::nullopt;
  const auto value = platform::parseDecimal(text, 0, 999999999, platform::Sign::None);
  if (!value) return std::nullopt;
  return static_cast<int32_t>(*value);
}

// Compares byte by byte with ASCII case folding. The unsigned char cast keeps bytes above 127
// valid for tolower, and UTF-8 letters beyond ASCII must match exactly.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// German log wording for each sign-in outcome; a value outside the enum falls through to the empty
// string.
std::string outcomeText(SignInOutcome o) {
  switch (o) {
    case SignInOutcome::Joined: return "aufgenommen";
    case SignInOutcome::AlreadyJoined: return "war schon aufgenommen, Bestätigung erneut veröffentlicht";
    case SignInOutcome::Malformed: return "abgelehnt: keine gültige Anmeldung";
    case SignInOutcome::UnknownGame: return "abgelehnt: unbekanntes Spiel";
    case SignInOutcome::Ended: return "abgelehnt: das Spiel ist beendet oder pausiert";
    case SignInOutcome::Closed: return "abgelehnt: das Spiel läuft schon und nimmt niemanden mehr auf";
    case SignInOutcome::Full: return "abgelehnt: das Spiel ist voll";
    case SignInOutcome::NotInvited: return "abgelehnt: nicht eingeladen";
    case SignInOutcome::NameTaken: return "abgelehnt: der Name ist im Spiel schon vergeben";
    case SignInOutcome::Failed: return "fehlgeschlagen: Dateien konnten nicht geschrieben werden";
  }
  return {};
}

// Each participant (kind and id) gets a logo of its own.
uint32_t logoSeed(int32_t kind, int32_t id) { return static_cast<uint32_t>(kind) * 1000003u + static_cast<uint32_t>(id); }

}  // namespace

// Each of the 20 digest bytes becomes two lower-case hex digits, high nibble first (0x3c gives
// "3c"), so the result is always 40 characters.
std::string sha1Hex(std::string_view bytes) {
  unsigned char digest[SHA_DIGEST_LENGTH];
  SHA1(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (const unsigned char b : digest) {
    out += kHex[b >> 4];
    out += kHex[b & 15];
  }
  return out;
}

// Reads a sign-in message. The first line must equal the digest of kSignInPhrase, and the lines
// after it are "Key: value" fields.
std::optional<SignInRequest> parseSignInRequest(std::string_view latin1Text) {
  std::vector<std::string_view> lines;
  platform::forEachLine(latin1Text, [&lines](std::string_view line) { lines.push_back(line); });
  // A missing or wrong first line rejects the whole message before any field is read.
  if (lines.empty() || lines.front() != sha1Hex(kSignInPhrase)) return std::nullopt;
  std::map<std::string, std::string> fields;
  for (size_t i = 1; i < lines.size(); ++i) {
    const size_t colon = lines[i].find(':');
    // Lines without a colon are skipped. Keys stay as sent, while values are converted from
    // Latin-1 to UTF-8.
    if (colon == std::string_view::npos) continue;
    // emplace keeps the first value of a repeated key.
    fields.emplace(std::string(trimBlanks(lines[i].substr(0, colon))), platform::latin1ToUtf8(trimBlanks(lines[i].substr(colon + 1))));
  }
  SignInRequest r;
  // operator[] yields an empty string for an absent field, so the optional name and e-mail fields
  // simply come out empty.
  r.game = fields["Name"];
  r.surname = fields["SpielerName"];
  r.firstName = fields["SpielerVorName"];
  r.name = fields["SpielerSpielName"];
  r.email = fields["SMsg"];
  r.msgId = fields["MsgID"];
  // Only the game, the name in the game and the MsgID are required.
  if (r.game.empty() || r.name.empty() || r.msgId.empty()) return std::nullopt;
  return r;
}

// Splits "Ovrel.<game>.Signin.Signin.<40 hex>.ovrmsg". For example,
// "Ovrel.Waldmark.Signin.Signin.<digest>.ovrmsg" yields game "Waldmark" and that digest.
std::optional<SignInFileName> parseSignInFileName(std::string_view fileName) {
  const std::string prefix = std::string(kToken) + ".";
  constexpr std::string_view kMiddle = ".Signin.Signin.";
  constexpr std::string_view kSuffix = ".ovrmsg";
  if (!startsWith(fileName, prefix) || !endsWith(fileName, kSuffix)) return std::nullopt;
  const std::string_view inner = fileName.substr(prefix.size(), fileName.size() - prefix.size() - kSuffix.size());
  // rfind splits at the last marker, so a game name that contains the marker stays whole. A marker
  // at 0 would mean an empty game name.
  const size_t middle = inner.rfind(kMiddle);
  if (middle == std::string_view::npos || middle == 0) return std::nullopt;
  const std::string_view msgId = inner.substr(middle + kMiddle.size());
  if (!isLowerHex(msgId, 40)) return std::nullopt;
  return SignInFileName{std::string(inner.substr(0, middle)), std::string(msgId)};
}

// Splits "Ovrel.<game>.Zug <round>.<key>.ovrtrn"; "Ovrel.Waldmark.Zug 6.Ab3.ovrtrn" gives
// Waldmark, round 6 and key "Ab3".
std::optional<TurnFileName> parseTurnFileName(std::string_view fileName) {
  const std::string prefix = std::string(kToken) + ".";
  constexpr std::string_view kMiddle = ".Zug ";
  constexpr std::string_view kSuffix = ".ovrtrn";
  if (!startsWith(fileName, prefix) || !endsWith(fileName, kSuffix)) return std::nullopt;
  const std::string_view inner = fileName.substr(prefix.size(), fileName.size() - prefix.size() - kSuffix.size());
  const size_t middle = inner.rfind(kMiddle);
  if (middle == std::string_view::npos || middle == 0) return std::nullopt;
  const std::string_view rest = inner.substr(middle + kMiddle.size());
  // The round ends at the first dot after "Zug ", so a key may itself contain dots.
  const size_t dot = rest.find('.');
  if (dot == std::string_view::npos) return std::nullopt;
  const auto round = smallNumber(rest.substr(0, dot));
  const std::string_view key = rest.substr(dot + 1);
  if (!round || key.empty()) return std::nullopt;
  return TurnFileName{std::string(inner.substr(0, middle)), *round, std::string(key)};
}

// Returns the game of a message upload, i.e. the text between the token and the last ".SendMsg.";
// no suffix is required.
std::optional<std::string> parseMessageFileName(std::string_view fileName) {
  const std::string prefix = std::string(kToken) + ".";
  constexpr std::string_view kMiddle = ".SendMsg.";
  if (!startsWith(fileName, prefix)) return std::nullopt;
  const std::string_view inner = fileName.substr(prefix.size());
  const size_t middle = inner.rfind(kMiddle);
  if (middle == std::string_view::npos || middle == 0) return std::nullopt;
  return std::string(inner.substr(0, middle));
}

GameMaster::GameMaster(fs::path root, const platform::Clock& clock, ServerLog& log)
    : root_(std::move(root)), clock_(clock), log_(log) {}

// ---- where things lie

fs::path GameMaster::settingsFile(std::string_view game) const {
  // The settings file "<game>.ovrset" sits in the upload folder beside GameList.txt.
  return root_ / kServerUploadDir / "Gamelist" / named(std::string(game) + ".ovrset");
}
fs::path GameMaster::gameListFile() const { return root_ / kServerUploadDir / "Gamelist" / "GameList.txt"; }
// Each round has its own world file, named by state::stateFileName(round).
fs::path GameMaster::worldFile(std::string_view game, int32_t round) const {
  return root_ / kWorldsDir / named(game) / "Spielstand" / state::stateFileName(round);
}
// One package per game, round and player key, e.g. "Ovrel.Waldmark.6.<key>.pak".
fs::path GameMaster::packageFile(std::string_view game, int32_t round, std::string_view key) const {
  return root_ / kStatePackagesDir / named(game) /
         named(std::string(kToken) + "." + std::string(game) + "." + std::to_string(round) + "." + std::string(key) + ".pak");
}
// Named after the sign-in's MsgID, so the sender of that sign-in can find its confirmation.
fs::path GameMaster::confirmationFile(std::string_view game, std::string_view msgId) const {
  return root_ / kServerUploadDir /
         named(std::string(kToken) + "." + std::string(game) + "." + std::string(msgId) + ".SignedIn.nfo");
}
// n numbers a player's messages; publishWelcome uses 1.
fs::path GameMaster::messageFile(std::string_view game, std::string_view key, int n) const {
  return root_ / kServerUploadDir /
         named(std::string(kToken) + "." + std::string(game) + "." + std::string(key) + "." + std::to_string(n) + ".Msg.nfo");
}

// ---- the server's records

bool GameMaster::readGame(std::string_view game, store::Game& settings, state::GameState& world) {
  // The name is checked before it becomes part of a path. A settings file whose stored name
  // differs from the requested one is refused.
  if (!store::isSafeName(game) || !store::ReadSettingsFile(settingsFile(game), settings) || settings.name != game) {
    return false;
  }
  std::string bytes;
  // Reads the world of the round the settings name. expectedRound makes the loader refuse a file
  // from another round.
  if (!platform::readWholeFile(worldFile(game, settings.round), bytes, kMaxOwnFileBytes)) return false;
  state::StateReadOptions options;
  options.variant = state::StateVariant::Full;
  options.expectedRound = settings.round;
  state::GameState fresh;
  // Loads into a local first, so the caller's world stays untouched when reading fails.
  if (state::readState(bytes, options, fresh) != state::StateReadResult::Loaded) return false;
  world = std::move(fresh);
  return true;
}

bool GameMaster::writeSettings(const store::Game& settings) {
  return devkit::writeSettingsFileTo(settingsFile(settings.name), settings);
}

bool GameMaster::writeWorld(std::string_view game, const state::GameState& world) {
  const fs::path file = worldFile(game, world.round);
  devkit::StateWriteOptions options;
  options.variant = state::StateVariant::Full;
  // Creates the game's Spielstand folder before saving, since a new game may not have it yet.
  return platform::makeDirectories(file.parent_path()) && platform::safeSave(file, devkit::writeState(world, options));
}

// Seven lines per player: key, name in the game, first name, surname, e-mail, MsgID, player id.
std::vector<Participant> GameMaster::readParticipants(std::string_view game) {
  std::vector<Participant> list;
  std::string bytes;
  // A missing file reads as an empty list, the same as a game nobody has joined.
  if (!platform::readWholeFile(root_ / kWorldsDir / named(game) / "Spieler.txt", bytes, kMaxOwnFileBytes)) return list;
  platform::ByteReader r(bytes);
  // Reads records of seven lines until one is incomplete; a trailing partial record is dropped,
  // and a non-numeric id becomes 0.
  for (;;) {
    Participant p;
    std::string id;
    if (!r.readText(p.key) || !r.readText(p.name) || !r.readText(p.firstName) || !r.readText(p.surname) ||
        !r.readText(p.email) || !r.readText(p.msgId) || !r.readText(id)) {
      break;
    }
    p.playerId = smallNumber(id).value_or(0);
    list.push_back(std::move(p));
  }
  return list;
}

bool GameMaster::writeParticipants(std::string_view game, const std::vector<Participant>& list) {
  platform::ByteWriter w;
  for (const Participant& p : list) {
    // Writes the seven fields in exactly the order readParticipants reads them back.
    for (const std::string& line : {p.key, p.name, p.firstName, p.surname, p.email, p.msgId, std::to_string(p.playerId)}) {
      w.writeLine(line);
    }
  }
  const fs::path dir = root_ / kWorldsDir / named(game);
  return platform::makeDirectories(dir) && platform::safeSave(dir / "Spieler.txt", w.bytes());
}

std::vector<Participant> GameMaster::participants(std::string_view game) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Unsafe game names give an empty list instead of a path.
  if (!store::isSafeName(game)) return {};
  return readParticipants(game);
}

// Draws kPlayerKeyLength characters from 62 letters and digits, retrying until no existing
// participant holds the key. Two random_device draws form the 64-bit seed.
std::string GameMaster::freshKey(const std::vector<Participant>& taken) {
  static constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device device;
  std::mt19937_64 random((static_cast<uint64_t>(device()) << 32) ^ device());
  std::uniform_int_distribution<size_t> pick(0, kAlphabet.size() - 1);
  for (;;) {
    std::string key;
    for (size_t i = 0; i < kPlayerKeyLength; ++i) key += kAlphabet[pick(random)];
    if (std::none_of(taken.begin(), taken.end(), [&key](const Participant& p) { return p.key == key; })) return key;
  }
}

// ---- publishing

bool GameMaster::publishPackage(std::string_view game, const state::GameState& world, const Participant& p) {
  const std::string g(game);
  // Works on a copy: it sets the receiving player's name and drops share and fund orders, so the
  // package carries none of them.
  state::GameState own = world;
  own.playerName = p.name;
  own.shareOrders.clear();
  own.fundOrders.clear();

  std::vector<devkit::PackageFile> files;
  devkit::PackageFile stateFile;
  stateFile.directory = "Spiele\\" + g + "\\Spielstand\\";
  stateFile.name = state::stateFileName(world.round);
  stateFile.content = devkit::writeState(own);
  stateFile.compress = true;
  files.push_back(std::move(stateFile));
  // Kinds 0, 1 and 2 are players, companies and banks. The seed depends only on kind and id, so
  // each participant's logo is the same in every round's package.
  auto addLogo = [&](int32_t kind, int32_t id) {
    devkit::PackageFile logo;
    logo.directory = "Spiele\\" + g + "\\Logos\\";
    logo.name = state::logoFileName(kind, id);
    logo.content = devkit::encodePng(devkit::makeLogo(logoSeed(kind, id)));
    files.push_back(std::move(logo));
  };
  for (const auto& x : world.players) addLogo(0, x.id());
  for (const auto& x : world.companies) addLogo(1, x.id());
  for (const auto& x : world.banks) addLogo(2, x.id());
  return devkit::writePackage(packageFile(game, world.round, p.key), files, /*compressIndex=*/true);
}

bool GameMaster::publishWelcome(const store::Game& settings, const Participant& p) {
  // A due date of 0 stands for a game that has not started. Once nextRoundLocked starts a game, it
  // always sets one.
  const std::string due = settings.dueDate != 0
                              ? "Der Zug der Runde " + std::to_string(settings.round) + " ist am " +
                                    platform::formatDate(settings.dueDate, "%dd.%mm.%yyyy um %hh:%ii") + " fällig."
                              : std::string("Das Spiel hat noch nicht begonnen; es startet, sobald genug Spieler da sind.");
  platform::ByteWriter w;
  // Header lines, the "--X--" separator, then the German body text addressed to the player's first
  // name and surname.
  for (const std::string& line : {
           "Subject: " + std::string(kToken) + "." + settings.name + "." + std::string(kWelcomeSubjectKind) + ".Willkommen",
           std::string("Sender: Admin"),
           "Receiver: " + p.name,
           "Date: " + platform::formatDate(clock_.now(), "%dd/%mm/%yyyy @ %hh:%ii:%ss"),
           "Version: " + std::to_string(kOfferedClientBuild),
           std::string("--X--"),
           "Hallo " + p.firstName + " " + p.surname + ",",
           std::string(),
           "willkommen im Spiel " + settings.name + "! Du spielst hier als " + p.name + ".",
           due,
           std::string("Deinen Spielstand holst du mit \"Aktualisieren\"; den Spielzug schickst du mit \"Ende mit senden\"."),
           std::string(),
           std::string("Viel Erfolg wünscht die Spielleitung"),
       }) {
    w.writeLine(line);
  }
  // The welcome is always message number 1 of the player's key.
  return platform::makeDirectories(root_ / kServerUploadDir) && platform::safeSave(messageFile(settings.name, p.key, 1), w.bytes());
}

// The confirmation holds only the player's key, which the client needs to find its package and
// messages.
bool GameMaster::publishConfirmation(std::string_view game, const Participant& p) {
  platform::ByteWriter w;
  w.writeLine(p.key);
  return platform::makeDirectories(root_ / kServerUploadDir) && platform::safeSave(confirmationFile(game, p.msgId), w.bytes());
}

// ---- the demo

GameMaster::DemoSetup GameMaster::createDemo() {
  // Lays out the demo games in an empty root and never overwrites an existing server.
  std::lock_guard<std::mutex> lock(mutex_);
  std::error_code ec;
  // A game list plus a worlds folder counts as a server already set up.
  if (platform::isFile(gameListFile()) && platform::isDirectory(root_ / kWorldsDir)) return DemoSetup::Existing;
  // A root that is a file, a non-empty folder, or a folder that cannot be checked is left alone.
  if (platform::pathExists(root_) && (!platform::isDirectory(root_) || !fs::is_empty(root_, ec) || ec)) {
    return DemoSetup::NotEmpty;
  }
  if (!platform::makeDirectories(root_ / kStatePackagesDir) || !platform::makeDirectories(root_ / kUserUploadDir)) {
    return DemoSetup::Failed;
  }
  platform::ByteWriter list;
  std::string names;
  // Each demo game gets its settings, its current world and an empty participants file, and is
  // listed in GameList.txt.
  for (const DemoGame& g : demoGames(clock_.now())) {
    if (!writeSettings(g.settings) || !writeWorld(g.settings.name, g.world) || !writeParticipants(g.settings.name, {})) {
      return DemoSetup::Failed;
    }
    list.writeLine(g.settings.name);
    names += (names.empty() ? "" : ", ") + g.settings.name;
  }
  platform::ByteWriter build;
  // Client.Ovrel.txt holds the offered client build as a 32-bit number.
  build.writeInt32(kOfferedClientBuild);
  if (!platform::safeSave(gameListFile(), list.bytes()) ||
      !platform::safeSave(root_ / kServerUploadDir / "Client.Ovrel.txt", build.bytes())) {
    return DemoSetup::Failed;
  }
  log_.line("Demo angelegt: " + names);
  return DemoSetup::Created;
}

// ---- uploads

void GameMaster::onUpload(std::string_view user, std::string_view fileName, std::string_view data) {
  // A sign-in counts only when uploaded by kSignInUser, while turns are accepted from any user.
  // Message uploads are only logged, and other names are ignored here.
  if (user == kSignInUser && parseSignInFileName(fileName)) {
    signIn(fileName, data);
  } else if (parseTurnFileName(fileName)) {
    receiveTurn(user, fileName, data);
  } else if (const auto game = parseMessageFileName(fileName)) {
    std::string receiver;
    platform::forEachLine(data, [&receiver](std::string_view line) {
      // Takes the first "Receiver:" line; 9 is that prefix's length.
      if (receiver.empty() && startsWith(line, "Receiver:")) receiver = platform::latin1ToUtf8(trimBlanks(line.substr(9)));
    });
    log_.line("Mitteilung für " + *game + " von " + std::string(user) + " an " + (receiver.empty() ? "?" : receiver) +
              " gespeichert");
  }
}

SignInOutcome GameMaster::signIn(std::string_view fileName, std::string_view data) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The request and file name are parsed again only to word the log line, which is still written
  // under the lock.
  const SignInOutcome outcome = signInLocked(fileName, data);
  const auto request = parseSignInRequest(data);
  const std::string who = request ? request->name + " (" + request->firstName + " " + request->surname + ")" : "?";
  const auto name = parseSignInFileName(fileName);
  log_.line("Anmeldung für " + (name ? name->game : std::string("?")) + " von " + who + " " + outcomeText(outcome));
  return outcome;
}

SignInOutcome GameMaster::signInLocked(std::string_view fileName, std::string_view data) {
  const auto name = parseSignInFileName(fileName);
  const auto request = parseSignInRequest(data);
  // File name and content must agree on MsgID and game.
  if (!name || !request || request->msgId != name->msgId || request->game != name->game) return SignInOutcome::Malformed;
  const std::string& game = name->game;
  store::Game settings;
  state::GameState world;
  // Unsafe names, missing files and unreadable worlds all count as an unknown game.
  if (!readGame(game, settings, world)) return SignInOutcome::UnknownGame;

  std::vector<Participant> list = readParticipants(game);
  // A repeated sign-in with the same name and MsgID only republishes the confirmation. The same
  // name with another MsgID belongs to someone else.
  for (const Participant& p : list) {
    if (p.name != request->name) continue;
    if (p.msgId != request->msgId) return SignInOutcome::NameTaken;
    return publishConfirmation(game, p) ? SignInOutcome::AlreadyJoined : SignInOutcome::Failed;
  }
  // Names listed in the settings or held by a player in the world, such as players who are not
  // participants, are also taken.
  const auto& entries = settings.participants;
  if (std::find(entries.begin(), entries.end(), request->name) != entries.end() ||
      std::any_of(world.players.begin(), world.players.end(), [&](const state::Player& p) { return p.name == request->name; })) {
    return SignInOutcome::NameTaken;
  }
  // Ended or paused wins over closed. Once a game has left the waiting state, it takes players
  // only when lateSignIn is exactly 1.
  if (settings.status == store::kEnded || settings.status == store::kPaused) return SignInOutcome::Ended;
  if (settings.status != store::kWaitingForStart && settings.lateSignIn != 1) return SignInOutcome::Closed;
  // A maxPlayers of 0 or less means no limit; the count is of settings.participants.
  if (settings.maxPlayers > 0 && entries.size() >= static_cast<size_t>(settings.maxPlayers)) return SignInOutcome::Full;
  if (settings.invitedOnly != 0) {
    // An invitation matches the name in the game exactly. An entry containing '@' also matches the
    // e-mail address in any letter case.
    const bool invited = std::any_of(settings.invitations.begin(), settings.invitations.end(), [&](const std::string& e) {
      return e == request->name || (e.find('@') != std::string::npos && equalsIgnoringCase(e, request->email));
    });
    if (!invited) return SignInOutcome::NotInvited;
  }

  Participant p;
  p.key = freshKey(list);
  p.name = request->name;
  p.firstName = request->firstName;
  p.surname = request->surname;
  // An empty e-mail address is stored as "Anonym".
  p.email = request->email.empty() ? "Anonym" : request->email;
  p.msgId = request->msgId;
  p.playerId = addJoiningPlayer(world, p.name);
  list.push_back(p);
  settings.participants.push_back(p.name);
  settings.playersSignedIn = static_cast<int32_t>(settings.participants.size());
  // The confirmation goes out last: once the client sees it, everything it fetches next is there.
  if (!writeWorld(game, world) || !writeParticipants(game, list) || !writeSettings(settings) ||
      !publishPackage(game, world, p) || !publishWelcome(settings, p) || !publishConfirmation(game, p)) {
    return SignInOutcome::Failed;
  }
  return SignInOutcome::Joined;
}

TurnCheck GameMaster::receiveTurn(std::string_view user, std::string_view fileName, std::string_view data) {
  std::lock_guard<std::mutex> lock(mutex_);
  TurnCheck check;
  const auto name = parseTurnFileName(fileName);
  std::vector<std::string_view> lines;
  platform::forEachLine(data, [&lines](std::string_view line) { lines.push_back(line); });
  // An unreadable name or fewer than three lines returns the default check with parsed false.
  if (!name || lines.size() < 3) {
    log_.line("Spielzug " + std::string(fileName) + " gespeichert, aber nicht lesbar");
    return check;
  }
  check.parsed = true;
  check.round = name->round;
  check.commands = static_cast<int32_t>(lines.size() - 3);
  check.countMatches = smallNumber(lines[2]) == check.commands;

  std::string who = "unbekanntem Schlüssel " + name->key;
  if (store::isSafeName(name->game)) {
    for (const Participant& p : readParticipants(name->game)) {
      if (p.key != name->key) continue;
      check.knownPlayer = true;
      who = p.name;
      // The expected signature is the digest of "<game>.<first name>.<surname>.<key>" in Latin-1.
      const std::string expected =
          sha1Hex(platform::utf8ToLatin1(name->game + "." + p.firstName + "." + p.surname + "." + p.key));
      check.signatureValid = lines[0] == expected;
      break;
    }
  }
  std::string text = "Spielzug für " + name->game + ", Runde " + std::to_string(name->round) + " von " + who + ": " +
                     std::to_string(check.commands) + " Befehle";
  if (check.knownPlayer) text += check.signatureValid ? ", Signatur gültig" : ", Signatur UNGÜLTIG";
  if (!check.countMatches) text += ", Befehlszahl stimmt nicht";
  // Notes when the uploading user differs from the key in the file name.
  if (user != name->key) text += ", hochgeladen als " + std::string(user);
  log_.line(text);
  return check;
}

// ---- rounds

bool GameMaster::nextRound(std::string_view game) {
  std::lock_guard<std::mutex> lock(mutex_);
  return nextRoundLocked(game);
}

bool GameMaster::nextRoundLocked(std::string_view game) {
  store::Game settings;
  state::GameState world;
  if (!readGame(game, settings, world)) {
    log_.line("Neue Runde: das Spiel " + std::string(game) + " gibt es hier nicht");
    return false;
  }
  if (settings.status == store::kEnded || settings.status == store::kPaused) {
    log_.line("Neue Runde: das Spiel " + std::string(game) + " ist beendet oder pausiert");
    return false;
  }
  // A round lasts at least one day, even if the settings say 0 or less.
  const int32_t days = std::max(settings.daysPerRound, 1);
  // Starting a game sets the reference date to today's day boundary and the due date one round
  // later, e.g. 7 days adds 604800 seconds. A running game's due date moves on by one round.
  if (settings.status == store::kWaitingForStart) {
    const auto now = clock_.now();
    settings.status = store::kRunning;
    settings.referenceDate = static_cast<int32_t>(now - now % kDay);
    settings.dueDate = settings.referenceDate + days * kDay;
  } else {
    settings.dueDate += days * kDay;
  }
  advanceWorld(world);
  // advanceWorld moves world.round on, and the settings follow it.
  settings.round = world.round;
  // The world is saved before the settings, so the settings never name a round whose world file is
  // not there.
  if (!writeWorld(game, world) || !writeSettings(settings)) {
    log_.line("Neue Runde für " + std::string(game) + ": Dateien konnten nicht geschrieben werden");
    return false;
  }
  const auto list = readParticipants(game);
  bool all = true;
  // Every participant's package is published even after one fails; the call comes before && all so
  // it is never skipped.
  for (const Participant& p : list) all = publishPackage(game, world, p) && all;
  log_.line(std::string(game) + ": Runde " + std::to_string(world.round) + " beginnt, fällig am " +
            platform::formatDate(settings.dueDate, "%dd.%mm.%yyyy %hh:%ii") + "; " + std::to_string(list.size()) +
            " Spielstände veröffentlicht");
  return all;
}

}  // namespace ovrel::devserver
