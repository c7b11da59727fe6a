/*
 * Fetches numbered message files for each signed-in game from the server and processes them by the
 * dot-separated fields of their "Subject" line. "Remote" messages change the participant list in
 * the game's settings, or call RemoteActions to reload data, send a turn or fetch a state package.
 * "Message" and "Spiel" messages are stored in the game's message folder, or in the folder for no
 * game. A "Spiel" message also has the attachments of its multipart text saved into the game's
 * state folder. Stored messages are later read back into Message records. Field values come
 * through rawField and one of two cleanings: GetField blanks non-ASCII bytes and "&", while
 * GetFieldText keeps the characters and converts Latin-1 to UTF-8.
 */
#include "net/messages.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "net/digest.hpp"
#include "net/outgoing.hpp"
#include "net/refresh.hpp"
#include "platform/codec.hpp"
#include "platform/files.hpp"
#include "platform/text.hpp"
#include "store/game_settings.hpp"
#include "store/sign_in.hpp"
#include "store/store_paths.hpp"

namespace ovrel::net {

namespace fs = std::filesystem;
using platform::printable;
using platform::trimBlanks;

namespace {

constexpr std::string_view kMessageExtension = ".ovrmsg";
// The pause after a failed settings download ordered by the server, so that the user notices it.
constexpr int kWaitAfterFailedSettings = 250;

// Calls fn(line, start, next) for every line of text (ended by CR LF, LF or CR; a last line
// without end included), where next is the offset after the line's end. Stops when fn returns false.
template <typename Fn>
void forEachLineAt(std::string_view text, Fn&& fn) {
  size_t i = 0;
  while (i < text.size()) {
    const size_t end = text.find_first_of("\r\n", i);
    size_t next = end == std::string_view::npos ? text.size() : end + 1;
    // A CR LF pair counts as one line end: "a\r\nb" gives "a" with next 3, then "b" with next 4.
    if (end != std::string_view::npos && text[end] == '\r' && next < text.size() && text[next] == '\n') ++next;
    if (!fn(text.substr(i, (end == std::string_view::npos ? text.size() : end) - i), i, next)) return;
    i = next;
  }
}

struct RawField {
  bool found = false;
  std::string_view value;  // the text after the first ":", as it stands
  size_t lineNext = 0;     // the offset after the line's end
};

// The first line whose key part (before its first ":", blanks trimmed) is key.
RawField rawField(std::string_view text, std::string_view key) {
  RawField out;
  forEachLineAt(text, [&](std::string_view line, size_t, size_t next) {
    const size_t colon = line.find(':');
    // Only the key is trimmed; the value keeps its blanks and stops at the line end. The first
    // matching line wins, so " Subject : x" matches "Subject" with the value " x".
    if (colon == std::string_view::npos || trimBlanks(line.substr(0, colon)) != key) return true;
    out = {true, line.substr(colon + 1), next};
    return false;
  });
  return out;
}

std::string cleanValue(std::string_view raw) {
  std::string v(raw);
  for (char& c : v) {
    const auto b = static_cast<unsigned char>(c);
    // Bytes below 32 and above 127 and "&" become blanks, so a Latin-1 "Müller" reads "M ller";
    // byte 127 itself is kept.
    if (b < 32 || b > 127 || c == '&') c = ' ';
  }
  return std::string(trimBlanks(v));
}

// A value with its real characters: only control characters become blanks, as in cleanValue, so
// that plain ASCII values read the same both ways.
std::string realValue(std::string_view raw) {
  std::string v(raw);
  for (char& c : v) {
    if (static_cast<unsigned char>(c) < 32) c = ' ';
  }
  // Trimming happens on the Latin-1 bytes, before the conversion to UTF-8.
  return platform::latin1ToUtf8(trimBlanks(v));
}

std::string fieldAt(const std::vector<std::string>& fields, size_t index) {
  return index < fields.size() ? fields[index] : std::string();
}

// The integer value of a text of decimal digits (an optional sign first), or nothing.
std::optional<int32_t> wholeNumber(std::string_view text) {
  // Values outside the int32 range, and text that is not all digits apart from the sign and the
  // blanks, give nothing.
  const auto value = platform::parseDecimal(trimBlanks(text), INT32_MIN, INT32_MAX);
  if (!value) return std::nullopt;
  return static_cast<int32_t>(*value);
}

// The stored name of a kept message: field 3, a blank, field 4 and ".ovrmsg"; "" when refused.
std::string storedName(const std::string& field3, const std::string& field4) {
  // An empty field4 is allowed, giving field3 + " .ovrmsg". Field3 "Spiel" with field4 "7" gives
  // "Spiel 7.ovrmsg", and the joined name is checked once more.
  if (!store::isSafeName(field3) || (!field4.empty() && !store::isSafeName(field4))) return "";
  const std::string name = field3 + " " + field4 + std::string(kMessageExtension);
  return store::isSafeName(name) ? name : "";
}

// The folder of a game's messages, or of the messages of no game; nothing when the game is not
// joined (its folder is missing: a message must not make it look joined).
std::optional<fs::path> messageFolder(const Exchange& ex, const std::string& game) {
  // Messages of no game go to the standard folder, which is not checked for existence here.
  if (game.empty()) return ex.base / std::string(store::kStdMsgsDir);
  const fs::path dir = store::gameDir(ex.base, game);
  if (!platform::isDirectory(dir)) return std::nullopt;
  return dir / std::string(store::kMsgsDir);
}

// ---- attachments ----

struct PartContent {
  bool found = false;
  std::string_view text;
};

// The content of a part: after the first empty line below its "Content-Disposition" line, past
// further control characters; a Base64 content runs over the following non-empty lines (wrapped
// Base64), any other ends with its line.
PartContent partContent(std::string_view part, size_t dispositionNext, bool base64) {
  PartContent out;
  size_t start = std::string_view::npos;
  // The search for the empty line starts below the Content-Disposition line; start is turned back
  // into an offset in part.
  forEachLineAt(part.substr(dispositionNext), [&](std::string_view line, size_t, size_t next) {
    if (!line.empty()) return true;
    start = dispositionNext + next;
    return false;
  });
  if (start == std::string_view::npos) return out;
  while (start < part.size() && static_cast<unsigned char>(part[start]) <= 31) ++start;
  size_t end = start;
  if (base64) {
    forEachLineAt(part.substr(start), [&](std::string_view line, size_t at, size_t) {
      // Base64 content ends before the first empty line. Its inner line ends stay in the text, and
      // base64Decode skips them.
      if (line.empty()) return false;
      end = start + at + line.size();
      return true;
    });
  } else {
    // Content that is not Base64 is only its first line.
    end = part.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = part.size();
  }
  out.found = true;
  out.text = part.substr(start, end - start);
  return out;
}

// The boundary named by a "Content-Type" value: after its first "=", the text inside the quotes,
// or the bare word when it is not quoted.
std::string boundaryOf(std::string_view contentType) {
  // For example, multipart/mixed; boundary="XYZ" gives XYZ, and boundary=XYZ; x gives XYZ as well.
  // An opening quote without a closing one gives "".
  const size_t eq = contentType.find('=');
  if (eq == std::string_view::npos) return "";
  std::string_view rest = trimBlanks(contentType.substr(eq + 1));
  if (!rest.empty() && rest.front() == '"') {
    rest.remove_prefix(1);
    const size_t close = rest.find('"');
    return close == std::string_view::npos ? "" : std::string(rest.substr(0, close));
  }
  const size_t stop = rest.find_first_of("; \t\r\n");
  return std::string(rest.substr(0, stop));
}

void saveAttachments(Exchange& ex, const std::string& game, std::string_view text, const std::string& source,
                     const MessageLimits& limits) {
  const RawField contentType = rawField(text, "Content-Type");
  const std::string type = cleanValue(contentType.value);
  // Only the type before any ";" is compared, after cleanValue has blanked non-ASCII bytes.
  if (trimBlanks(std::string_view(type).substr(0, type.find(';'))) != "multipart/mixed") return;
  const std::string boundary = boundaryOf(contentType.value);
  if (boundary.empty()) return;

  fs::path target;
  // Attachments are kept only for a game whose folder exists; for no game, or an unjoined one,
  // target stays empty.
  if (!game.empty() && platform::isDirectory(store::gameDir(ex.base, game))) {
    target = store::gameDir(ex.base, game) / std::string(store::kStateDir);
    platform::makeDirectory(target);
  }

  // The text is cut at every occurrence of the boundary: the first stands in the header, the
  // second opens the message's own text, the parts after the third are the candidates.
  std::vector<std::string_view> pieces;
  for (size_t from = 0;;) {
    const size_t at = text.find(boundary, from);
    // pieces[0] is the text before the first occurrence, so piece i follows occurrence i.
    pieces.push_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
    if (at == std::string_view::npos) break;
    from = at + boundary.size();
  }
  for (size_t i = 3; i < pieces.size(); ++i) {
    std::string_view part = pieces[i];
    // The "--" that opens a delimiter line lands at the end of the piece before it, and is dropped
    // here.
    if (part.ends_with("--")) part.remove_suffix(2);  // the dashes of the next delimiter
    const RawField disposition = rawField(part, "Content-Disposition");
    const std::string value = realValue(disposition.value);
    // The disposition type must read exactly "Attachment", in that case; anything else is no
    // attachment.
    if (!disposition.found || trimBlanks(std::string_view(value).substr(0, value.find(';'))) != "Attachment") {
      continue;
    }
    // The file name is the text between the first two quotes of the value, or to the end of the
    // value when the second quote is missing: Attachment; filename="a.txt" gives a.txt.
    const size_t q1 = value.find('"');
    const size_t q2 = q1 == std::string::npos ? std::string::npos : value.find('"', q1 + 1);
    const std::string name =
        q1 == std::string::npos ? "" : value.substr(q1 + 1, (q2 == std::string::npos ? value.size() : q2) - q1 - 1);
    // An empty name fails this check too, so a part without a quoted name is logged and skipped.
    if (!store::isSafeName(name)) {
      ex.log.LogAppend("Message " + source + ": unzulässiger Dateiname eines Anhangs abgelehnt: " + printable(name));
      continue;
    }
    if (target.empty()) {
      ex.log.LogAppend("Message " + source + ": Anhang " + name + " ohne Spielordner nicht gespeichert");
      continue;
    }
    // Only the exact lower-case value "base64" selects decoding, after GetField's cleaning.
    const bool base64 = GetField(part, "Content-Transfer-Encoding") == "base64";
    const PartContent content = partContent(part, disposition.lineNext, base64);
    if (!content.found) {
      ex.log.LogAppend("Message " + source + ": Anhang " + name + " ohne Inhalt");
      continue;
    }
    std::string decoded;
    if (base64) {
      // The limit applies to the decoded size, which base64Decode checks before decoding.
      if (!base64Decode(content.text, decoded, limits.maxAttachmentBytes)) {
        ex.log.LogAppend("Message " + source + ": Anhang " + name + " ist kein gültiges Base64 oder zu gross");
        continue;
      }
    } else if (content.text.size() > limits.maxAttachmentBytes) {
      ex.log.LogAppend("Message " + source + ": Anhang " + name + " ist zu gross");
      continue;
    } else {
      decoded.assign(content.text);
    }
    if (!platform::safeSave(target / name, decoded)) {
      ex.log.LogAppend("Message " + source + ": Anhang " + name + " konnte nicht gespeichert werden");
    }
  }
}

// ---- remote commands ----

// The game's newest settings, when they can be read and belong to the game.
bool loadSettings(Exchange& ex, const std::string& game, store::Game& settings) {
  // Round -1 selects the newest settings; settings without a name fail here without a log line.
  if (!store::SelectSettingsFile(ex.base, game, -1, settings) || settings.name.empty()) return false;
  if (settings.name != game) {
    ex.log.LogAppend("Fernbefehl für " + game + ": die Spielsettings gehören zu " + printable(settings.name));
    return false;
  }
  return true;
}

void writeSettings(Exchange& ex, const store::Game& settings, std::string_view command) {
  if (!store::RewriteNewestSettings(ex.base, settings)) {
    ex.log.LogAppend("Fernbefehl " + std::string(command) + ": Spielsettings für " + settings.name +
                     " konnten nicht geschrieben werden");
  }
}

void changeParticipants(Exchange& ex, const std::string& command, const std::string& game, std::string_view text) {
  // The "Cmd" field is split on dots like a subject; its fourth field is the participant's id.
  const std::vector<std::string> cmd = subjectFields(GetFieldText(text, "Cmd"));
  const std::string id = fieldAt(cmd, 3);
  if (id.empty()) return;
  store::Game settings;
  if (!loadSettings(ex, game, settings)) return;
  auto& list = settings.participants;

  if (command == "AddPlayer") {
    // A duplicate AddPlayer leaves the settings unwritten.
    if (std::find(list.begin(), list.end(), id) != list.end()) return;
    list.push_back(id);
    writeSettings(ex, settings, command);
  } else if (command == "RemovePlayer") {
    const auto it = std::find(list.begin(), list.end(), id);
    if (it == list.end()) return;
    // Only the first occurrence of the id is removed.
    list.erase(it);
    writeSettings(ex, settings, command);
  } else {  // ChangePlayer
    const std::string newId = fieldAt(cmd, 4);
    // The new id may become the player key, which names files: it must be one plain name.
    if (!store::isSafeName(newId)) {
      ex.log.LogAppend("Fernbefehl ChangePlayer für " + game + ": unzulässige neue Kennung abgelehnt: " +
                       printable(newId));
      return;
    }
    if (std::find(list.begin(), list.end(), id) == list.end()) return;
    // std::replace renames every occurrence of the old id. The settings are written before the
    // sign-in record, so an unreadable record leaves the list changed anyway.
    std::replace(list.begin(), list.end(), id, newId);
    writeSettings(ex, settings, command);
    store::SignInRecord record;
    if (!store::ReadSignInRecord(ex.base, game, record)) return;
    // The player key follows the rename only when it was the old id.
    if (record.playerKey == id) {
      record.playerKey = newId;
      if (!store::WriteSignInRecord(ex.base, game, record)) {
        ex.log.LogAppend("Fernbefehl ChangePlayer: SignIn.ovrset für " + game + " konnte nicht geschrieben werden");
      }
    }
  }
}

void runRemoteCommand(Exchange& ex, RemoteActions& actions, const std::vector<std::string>& subject,
                      std::string_view text) {
  // The game is subject field 1 and the command field 3, with "" where the subject is shorter.
  const std::string game = fieldAt(subject, 1);
  const std::string command = fieldAt(subject, 3);
  if (command == "AddPlayer" || command == "RemovePlayer" || command == "ChangePlayer") {
    changeParticipants(ex, command, game, text);
  } else if (command == "ReloadGameData") {
    actions.reloadGameData(game);
  } else if (command == "ReloadSetting") {
    if (actions.reloadSettings(game)) {
      ex.log.LogAppend("Spielsettings wurde heruntergeladen");
    } else {
      // A cancelled reload is not logged as a failure, and the pause does nothing once cancelled.
      if (!ex.cancelled) ex.log.LogAppend("Konnte die Spielsettings nicht abrufen");
      ex.pause(kWaitAfterFailedSettings);
    }
  } else if (command == "SendZugCommands") {
    store::Game settings;
    // The turn sent is that of the round in the game's newest settings; without readable settings,
    // nothing is sent.
    if (loadSettings(ex, game, settings)) actions.sendTurn(game, settings.round);
  } else if (command == "Spielstand") {
    // Without a round the command names no package.
    const auto round = wholeNumber(fieldAt(subject, 4));
    if (round && !game.empty()) actions.downloadStatePackage(game, ex.playerName(), *round);
  }
  // "LoadUpdate" and every other command: nothing.
}

std::optional<std::string> readMessageFile(Exchange* ex, const fs::path& file, const std::string& shown,
                                           const MessageLimits& limits) {
  std::string bytes;
  // The read is bounded by maxMessageBytes; the size is looked up only to tell an over-large file
  // from an unreadable one in the log.
  if (platform::readWholeFile(file, bytes, limits.maxMessageBytes)) return bytes;
  // With no exchange, the failure is silent.
  if (ex != nullptr) {
    const long long size = platform::fileSize(file);
    ex->log.LogAppend("Message " + shown + (size > static_cast<long long>(limits.maxMessageBytes)
                                                 ? " ist zu gross (" + std::to_string(size) + " Bytes) und wird verworfen"
                                                 : " kann nicht gelesen werden"));
  }
  return std::nullopt;
}

std::vector<Message> loadFolder(const fs::path& dir, const MessageLimits& limits) {
  std::vector<Message> out;
  // Unreadable or over-large files are skipped without a log. The date comes from the file's
  // "Date" field, where ProcessMessages uses the clock.
  for (const std::string& name : platform::listEntries(dir, "*" + std::string(kMessageExtension))) {
    std::string bytes;
    if (!platform::readWholeFile(dir / name, bytes, limits.maxMessageBytes)) continue;
    // The stored copy is re-read from the file, so a message whose save failed does not come back
    // here.
    const auto subject = subjectFields(GetFieldText(bytes, "Subject"));
    Message m;
    m.game = fieldAt(subject, 1);
    m.text = platform::latin1ToUtf8(bytes);
    m.kind = fieldAt(subject, 2);
    m.path = dir / name;
    m.sender = GetField(bytes, "Sender");
    m.dateText = GetField(bytes, "Date");
    m.date = parseMessageDate(m.dateText);
    m.command = fieldAt(subject, 3);
    out.push_back(std::move(m));
  }
  return out;
}

}  // namespace

std::string GetField(std::string_view text, std::string_view key) {
  const RawField f = rawField(text, key);
  return f.found ? cleanValue(f.value) : std::string();
}

std::string GetFieldText(std::string_view text, std::string_view key) {
  const RawField f = rawField(text, key);
  return f.found ? realValue(f.value) : std::string();
}

std::vector<std::string> subjectFields(std::string_view subject) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    const size_t dot = subject.find('.', start);
    out.emplace_back(subject.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (dot == std::string_view::npos) return out;
    start = dot + 1;
  }
}

platform::DateValue parseMessageDate(std::string_view text) {
  // "dd/mm/yyyy @ hh:ii:ss"
  int values[6] = {};
  const char separators[6] = {'/', '/', ' ', ':', ':', '\0'};
  size_t i = 0;
  for (int k = 0; k < 6; ++k) {
    // Each number may have at most four digits; a missing number makes the whole text invalid (0).
    const platform::DigitRun run = platform::digitRun(text.substr(i), 4);
    if (run.length == 0) return 0;
    i += run.length;
    values[k] = static_cast<int>(run.value);
    if (k == 2) {
      // The year is followed by " @ " rather than by a single separator.
      if (text.substr(i, 3) != " @ ") return 0;
      i += 3;
    } else if (separators[k] != '\0') {
      if (i >= text.size() || text[i] != separators[k]) return 0;
      ++i;
    }
  }
  // Trailing text after the seconds makes the date invalid.
  if (i != text.size()) return 0;
  const int day = values[0], month = values[1], year = values[2], hour = values[3], minute = values[4],
            second = values[5];
  // The day is checked only against 1..31, not against the length of the month.
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59) return 0;
  return platform::makeDate(year, month, day, hour, minute, second);
}

// Each action forwards to the refresh or send function on the stored exchange; reloadSettings goes
// through DownloadGameList.
bool ExchangeActions::reloadGameData(std::string_view game) { return DownloadRoundState(ex_, game); }
bool ExchangeActions::reloadSettings(std::string_view game) { return DownloadGameList(ex_, game); }
void ExchangeActions::sendTurn(std::string_view game, int32_t round) { SendTurnNow(ex_, game, round); }
bool ExchangeActions::downloadStatePackage(std::string_view game, std::string_view key, int32_t round) {
  return DownloadStatePackage(ex_, game, key, round);
}

std::vector<FetchedMessage> FetchMessages(Exchange& ex, const MessageLimits& limits) {
  // As the outermost action this clears cancelled; nested inside another action, it shares that
  // action's cancel.
  const ExchangeAction action(ex);
  std::vector<FetchedMessage> out;
  ex.log.LogAppend("--- Messages abrufen");
  size_t total = 0;
  const fs::path games = ex.base / std::string(store::kGamesDir);
  const std::vector<std::string> folders =
      platform::listEntries(games, "*", platform::EntryKind::Directories);
  ex.ui.openProgress("Messages holen");
  ex.ui.setProgress("Vorbereiten", 5);
  // Closes the progress window on every way out.
  const auto done = [&ex](std::vector<FetchedMessage>& fetched) {
    ex.ui.closeProgress();
    return std::move(fetched);
  };
  for (size_t index = 0; index < folders.size(); ++index) {
    const std::string& game = folders[index];
    if (game.empty() || game.front() == '.' || !store::isSafeName(game)) continue;
    // With 3 folders, index 1 gives 10 + 90 * 1 / 3 = 40 percent.
    const int percent = static_cast<int>(10 + 90 * index / folders.size());
    store::SignInRecord signIn;
    // Games without a sign-in record or player key are not asked for messages.
    if (!store::ReadSignInRecord(ex.base, game, signIn) || signIn.playerKey.empty()) continue;
    const fs::path msgs = store::gameDir(ex.base, game) / std::string(store::kMsgsDir);
    platform::makeDirectory(msgs);
    // Messages are numbered from 1, and the first download that fails ends the game's messages; a
    // gap is never skipped.
    for (int n = 1;; ++n) {
      if (n > limits.maxMessagesPerGame) {
        ex.log.LogAppend("Messages für " + game + ": nach " + std::to_string(limits.maxMessagesPerGame) +
                         " Messages abgebrochen, der Rest folgt beim nächsten Aktualisieren");
        break;
      }
      const std::string number = std::to_string(n);
      const fs::path file = msgs / (number + std::string(kMessageExtension));
      // The path reads, for game G and key K, "/ServerUpload/Ovrel.G.K.1.Msg.nfo" for the first
      // message.
      const std::string path = std::string(kServerUploadBase) + "/" + std::string(kClientToken) + "." + game + "." +
                               signIn.playerKey + "." + number + ".Msg.nfo";
      ex.ui.setProgress("Hole Message " + number + " für " + game, percent);
      if (!ex.download(ex.url(path), file)) {
        if (ex.cancelled) return done(out);  // what arrived so far is kept
        // A plain failure means no more messages for this game; the loop moves on to the next one.
        break;
      }
      const std::string shown = game + "/" + std::string(store::kMsgsDir) + "/" + number;
      ex.log.LogAppend("Neue Message: " + shown);
      auto bytes = readMessageFile(&ex, file, shown, limits);
      // The downloaded file is deleted whether or not it could be read; its bytes live only in the
      // returned list.
      platform::removeFile(file);
      if (!bytes) continue;
      // The message that would pass maxFetchedBytes is dropped, and the fetch ends with what was
      // collected so far.
      if (total + bytes->size() > limits.maxFetchedBytes) {
        ex.log.LogAppend("Messages: zu viele Daten auf einmal, der Rest folgt beim nächsten Aktualisieren");
        return done(out);
      }
      total += bytes->size();
      out.push_back({shown, std::move(*bytes)});
    }
  }
  return done(out);
}

std::vector<FetchedMessage> LoadPendingMessages(Exchange& ex, const MessageLimits& limits) {
  std::vector<FetchedMessage> out;
  const fs::path tmp = ex.base / std::string(store::kTmpDir);
  // Messages left in the temporary folder are read but not removed here.
  for (const std::string& name : platform::listEntries(tmp, "*" + std::string(kMessageExtension))) {
    const std::string shown = std::string(store::kTmpDir) + "/" + name;
    if (auto bytes = readMessageFile(&ex, tmp / name, shown, limits)) out.push_back({shown, std::move(*bytes)});
  }
  return out;
}

std::vector<Message> ProcessMessages(Exchange& ex, std::vector<FetchedMessage>& fetched, RemoteActions& actions,
                                     const MessageLimits& limits) {
  std::vector<Message> kept;
  for (const FetchedMessage& entry : fetched) {
    const std::string_view text = entry.bytes;
    const std::vector<std::string> subject = subjectFields(GetFieldText(text, "Subject"));
    // subjectFields returns at least one field, so subject[0] exists even for an empty subject;
    // messages for another client token are ignored.
    if (subject[0] != kClientToken) continue;
    const std::string game = fieldAt(subject, 1);
    if (!game.empty() && !store::isSafeName(game)) {
      ex.log.LogAppend("Message " + entry.source + ": unzulässiger Spielname abgelehnt: " + printable(game));
      continue;
    }
    const std::string field3 = fieldAt(subject, 2);
    // The kind is field 3 up to its first blank, so "Message 3" has the kind "Message".
    const std::string kind = field3.substr(0, field3.find(' '));
    const std::string dateText = GetField(text, "Date");

    if (kind == "Remote") {
      runRemoteCommand(ex, actions, subject, text);
      continue;
    }
    if (kind != "Message" && kind != "Spiel") continue;  // "SignedOut" and the rest: nothing
    // Attachments are saved before the message itself, and even when its stored name is refused
    // below.
    if (kind == "Spiel") saveAttachments(ex, game, text, entry.source, limits);

    const std::string field4 = fieldAt(subject, 3);
    const std::string name = storedName(field3, field4);
    // A message with a refused name is dropped from the result too.
    if (name.empty()) {
      ex.log.LogAppend("Message " + entry.source + ": unzulässiger Dateiname abgelehnt: " +
                       printable(field3 + " " + field4));
      continue;
    }
    Message m;
    m.game = game;
    m.text = platform::latin1ToUtf8(text);
    m.kind = field3;
    m.sender = GetField(text, "Sender");
    m.dateText = dateText;
    // The kept message is dated by the clock at processing, not by its "Date" field, which is kept
    // as text.
    m.date = ex.clock.now();
    m.command = field4;
    const auto folder = messageFolder(ex, game);
    // A message that could not be saved is still returned, with an empty path.
    if (folder && platform::makeDirectories(*folder) && platform::safeSave(*folder / name, text)) {
      m.path = *folder / name;
    } else {
      ex.log.LogAppend("Message " + entry.source + " konnte nicht gespeichert werden: " + name);
    }
    kept.push_back(std::move(m));
  }
  // The fetched list is emptied once processed, so a caller cannot process the same messages
  // twice.
  fetched.clear();
  return kept;
}

std::vector<Message> RunMessageStep(Exchange& ex, RemoteActions& actions, const MessageLimits& limits) {
  // Fetching runs first as its own action, and its progress window is closed before any remote
  // command runs.
  std::vector<FetchedMessage> fetched = FetchMessages(ex, limits);
  return ProcessMessages(ex, fetched, actions, limits);
}

std::vector<Message> LoadMessages(const fs::path& base, std::string_view game, const MessageLimits& limits) {
  // An unsafe game name yields no messages rather than a path outside the player folder.
  if (!store::isSafeName(game)) return {};
  return loadFolder(store::gameDir(base, game) / std::string(store::kMsgsDir), limits);
}

std::vector<Message> LoadStandardMessages(const fs::path& base, const MessageLimits& limits) {
  return loadFolder(base / std::string(store::kStdMsgsDir), limits);
}

}  // namespace ovrel::net
