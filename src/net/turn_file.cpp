/*
 * Reads and writes one round's turn file, which holds a 20-byte header (send counter, the last
 * command's actor id and kind, the round and the command count) followed by one record per command
 * (actor id, actor kind, text line, creation time). LoadTurn and StoreTurn check the game name and
 * file, then use parseTurnFile and serializeTurnFile. SendTurn rereads the stored file and writes
 * a text copy signed with a SHA-1 digest of the game and sign-in. It passes that copy to the
 * upload callback and deletes it. Only if the upload is taken does it raise the send counter in
 * the stored file.
 */
#include "net/turn_file.hpp"

#include <algorithm>
#include <limits>

#include "net/digest.hpp"
#include "platform/byte_io.hpp"
#include "platform/codec.hpp"
#include "platform/files.hpp"
#include "store/store_paths.hpp"

namespace ovrel::net {

namespace {

// Five int32 header fields at four bytes each make 5 × 4 = 20.
constexpr size_t kHeaderBytes = 20;
// The smallest record: actor id, actor kind, an empty line ended by one byte, creation time.
constexpr size_t kMinRecordBytes = 4 + 4 + 1 + 4;
// A turn of 10^4 commands is well below a megabyte.
constexpr size_t kMaxFileBytes = size_t{256} << 20;

std::filesystem::path zugDir(const std::filesystem::path& base, std::string_view game) {
  return store::gameDir(base, game) / std::string(store::kTurnDir);
}

void logProblem(platform::Log* log, const std::string& what, const std::filesystem::path& path,
                const std::string& problem) {
  if (log != nullptr) log->LogAppend(what + path.string() + ": " + problem);
}

}  // namespace

std::filesystem::path turnFilePath(const std::filesystem::path& base, std::string_view game, int32_t round) {
  return zugDir(base, game) / (std::to_string(round) + ".ovrtrn");
}

// Commands are appended to whatever turn.commands already holds. Header fields 1 to 3 are read
// past but not kept, and sendCounter is set before the count is checked.
turn::ReadOutcome parseTurnFile(std::string_view bytes, turn::Turn& turn) {
  platform::ByteReader reader(bytes);
  int32_t header[5] = {};
  if (!reader.readBlock(header, 5)) {
    return {turn::ReadStatus::Damaged, "Datei kürzer als der Kopf (" + std::to_string(bytes.size()) + " Bytes)"};
  }
  turn.sendCounter = header[0];
  const int32_t count = header[4];
  if (count < 0) {
    return {turn::ReadStatus::Damaged, "negative Anzahl Befehle " + std::to_string(count)};
  }
  // The reservation is capped by the bytes left, so a damaged count cannot force a huge
  // allocation; a count of 10^9 with 130 bytes left reserves 130 / 13 = 10.
  turn.commands.reserve(turn.commands.size() +
                        std::min<size_t>(static_cast<size_t>(count), reader.remaining() / kMinRecordBytes));
  for (int32_t k = 0; k < count; ++k) {
    turn::Command c;
    const size_t start = reader.position();
    if (!reader.readInt32(c.actorId) || !reader.readInt32(c.actorKind) || !reader.readText(c.text) ||
        !reader.readInt32(c.createdAt)) {
      // The commands read before the cut stay in turn, so a caller can still use the readable
      // part.
      return {turn::ReadStatus::Damaged, "Datei endet in Befehl " + std::to_string(k + 1) + " von " +
                                             std::to_string(count) + " (Byte " + std::to_string(start) +
                                             "); " + std::to_string(k) + " Befehle gelesen"};
    }
    turn.commands.push_back(std::move(c));
  }
  if (!reader.atEnd()) {
    return {turn::ReadStatus::Damaged, std::to_string(reader.remaining()) + " Bytes nach dem letzten Befehl"};
  }
  return {};
}

std::string serializeTurnFile(const turn::Turn& turn, int32_t round) {
  platform::ByteWriter writer;
  size_t size = kHeaderBytes;
  // Each record takes 12 bytes for its three int32, plus the text and two more bytes for the line
  // ending; this only sizes the reservation.
  for (const auto& c : turn.commands) size += 14 + c.text.size();
  writer.reserve(size);
  writer.writeInt32(turn.sendCounter);
  // The header takes its actor fields from the last command, and an empty turn writes 0 for both.
  writer.writeInt32(turn.commands.empty() ? 0 : turn.commands.back().actorId);
  writer.writeInt32(turn.commands.empty() ? 0 : turn.commands.back().actorKind);
  writer.writeInt32(round);
  writer.writeInt32(static_cast<int32_t>(
      std::min<size_t>(turn.commands.size(), std::numeric_limits<int32_t>::max())));
  for (const auto& c : turn.commands) {
    writer.writeInt32(c.actorId);
    writer.writeInt32(c.actorKind);
    // Most lines are plain ASCII, the same in both encodings: no converted copy is needed.
    if (platform::isAscii(c.text)) {
      writer.writeLatin1Line(c.text);
    } else {
      writer.writeLine(c.text);
    }
    writer.writeInt32(c.createdAt);
  }
  return writer.take();
}

// An unsafe name and a missing file both give Missing without logging. A read failure or a parse
// fault gives Damaged and is logged.
turn::ReadOutcome LoadTurn(const std::filesystem::path& base, std::string_view game, int32_t round,
                           turn::Turn& turn, platform::Log* log) {
  if (!store::isSafeName(game)) return {turn::ReadStatus::Missing, ""};
  const auto path = turnFilePath(base, game, round);
  if (!platform::isFile(path)) return {turn::ReadStatus::Missing, ""};
  std::string bytes;
  turn::ReadOutcome outcome;
  if (!platform::readWholeFile(path, bytes, kMaxFileBytes)) {
    outcome = {turn::ReadStatus::Damaged, "Datei nicht lesbar oder zu gross"};
  } else {
    outcome = parseTurnFile(bytes, turn);
  }
  if (outcome.status == turn::ReadStatus::Damaged) logProblem(log, "Spielzug beschädigt: ", path, outcome.problem);
  return outcome;
}

bool StoreTurn(const std::filesystem::path& base, std::string_view game, int32_t round,
               const turn::Turn& turn) {
  if (!store::isSafeName(game)) return false;
  const auto path = turnFilePath(base, game, round);
  // An empty turn is stored as no file at all: this succeeds when no file is there or the existing
  // file is removed.
  if (turn.commands.empty()) return !platform::pathExists(path) || platform::removeFile(path);
  return platform::safeSave(path, serializeTurnFile(turn, round));
}

// The digest is taken over the Latin-1 bytes of game, first name, surname and player key, joined
// by dots.
std::string turnSignature(std::string_view game, const store::SignInRecord& signIn) {
  return sha1Hex(platform::utf8ToLatin1(std::string(game) + "." + signIn.firstName + "." + signIn.surname + "." +
                                        signIn.playerKey));
}

// An empty result marks an unsafe game name or player key, and SendTurn reports it as BadName.
std::string sendCopyName(std::string_view game, int32_t round, std::string_view playerKey) {
  if (!store::isSafeName(game) || !store::isSafeName(playerKey)) return "";
  return "Ovrel." + std::string(game) + ".Zug " + std::to_string(round) + "." + std::string(playerKey) +
         ".ovrtrn";
}

// The copy is text: the signature line, the send time, the command count, then one "id;kind;text"
// line per command.
std::string buildSendCopy(const turn::Turn& turn, std::string_view game, const store::SignInRecord& signIn,
                          platform::DateValue sentAt) {
  platform::ByteWriter writer;
  writer.writeLine(turnSignature(game, signIn));
  writer.writeLine(std::to_string(sentAt));
  writer.writeLine(std::to_string(turn.commands.size()));
  for (const auto& c : turn.commands) {
    writer.writeLine(std::to_string(c.actorId) + ";" + std::to_string(c.actorKind) + ";" + c.text);
  }
  return writer.take();
}

SendResult SendTurn(const std::filesystem::path& base, std::string_view game, int32_t round,
                    const store::SignInRecord& signIn, const platform::Clock& clock, const UploadFn& upload,
                    platform::Log* log) {
  const std::string copyName = sendCopyName(game, round, signIn.playerKey);
  if (copyName.empty()) return SendResult::BadName;
  const auto path = turnFilePath(base, game, round);
  if (!platform::isFile(path)) return SendResult::NoTurnFile;
  std::string bytes;
  // The header length is required because the send counter is later written into the first four
  // bytes.
  if (!platform::readWholeFile(path, bytes, kMaxFileBytes) || bytes.size() < kHeaderBytes) {
    logProblem(log, "Spielzug nicht lesbar: ", path, std::to_string(bytes.size()) + " Bytes");
    return SendResult::Unreadable;
  }
  turn::Turn turn;
  // A damaged file is still sent, with the commands parsed before the fault.
  const auto outcome = parseTurnFile(bytes, turn);
  if (outcome.status == turn::ReadStatus::Damaged) {
    logProblem(log, "Spielzug beschädigt, gesendet wird der lesbare Teil: ", path, outcome.problem);
  }

  const auto copy = zugDir(base, game) / copyName;
  // The copy's name carries the player key.
  if (!platform::safeSave(copy, buildSendCopy(turn, game, signIn, clock.now()), platform::Access::OwnerOnly)) {
    return SendResult::CopyNotWritten;
  }
  // An empty upload function counts as not taken. The copy, which holds the player key in its
  // name, is removed whether or not the upload is taken.
  const bool taken = upload && upload(signIn.playerKey, copy);
  platform::removeFile(copy);
  if (!taken) return SendResult::NotTaken;

  // Only the counter changes; the rest of the file stays byte for byte as it was.
  const int32_t counter = turn.sendCounter < std::numeric_limits<int32_t>::max() ? turn.sendCounter + 1
                                                                                 : turn.sendCounter;
  platform::ByteWriter head;
  head.writeInt32(counter);
  // Only bytes 0 to 3 are overwritten in the bytes as read, so any trailing or damaged part is
  // saved back unchanged.
  bytes.replace(0, 4, head.bytes());
  if (!platform::safeSave(path, bytes)) {
    logProblem(log, "Sendezähler nicht gespeichert: ", path, "Speichern fehlgeschlagen");
    return SendResult::CounterNotSaved;
  }
  return SendResult::Sent;
}

}  // namespace ovrel::net
