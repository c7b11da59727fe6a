/*
 * Reads, writes and seeds the per-game standing commands file. parseStandingCommands and
 * serializeStandingCommands convert between the byte format and a StandingCommands list, one
 * record at a time. loadStandingCommands and saveStandingCommands wrap them with the game's path,
 * a check of the game name and a size cap. copyStandingCommandsIntoEmptyTurn then copies a loaded
 * list into a turn that has no commands yet, and gives every copy the same creation time.
 */
#include "turn/standing_commands.hpp"

#include <algorithm>
#include <limits>

#include "platform/byte_io.hpp"
#include "platform/files.hpp"
#include "store/store_paths.hpp"

namespace ovrel::turn {

namespace {

// A standing commands file holds a few dozen lines; anything near this size is not one.
constexpr size_t kMaxFileBytes = size_t{64} << 20;

}  // namespace

std::filesystem::path standingCommandsPath(const std::filesystem::path& base, std::string_view game) {
  return store::gameDir(base, game) / std::string(store::kTurnDir) / std::string(kStandingCommandsFile);
}

ReadOutcome parseStandingCommands(std::string_view bytes, StandingCommands& out) {
  platform::ByteReader reader(bytes);
  size_t records = 0;
  while (!reader.atEnd()) {
    Command c;
    // The offset where this record began, used in the report if the record is cut short; records
    // already appended to out stay there.
    const size_t start = reader.position();
    // All three fields must be read for a record to count, so a failure at any one of them drops
    // the whole record.
    if (!reader.readText(c.text) || !reader.readInt32(c.actorId) || !reader.readInt32(c.actorKind)) {
      return {ReadStatus::Damaged, "Datei endet in Eintrag " + std::to_string(records + 1) + " (Byte " +
                                       std::to_string(start) + " von " + std::to_string(bytes.size()) +
                                       "); " + std::to_string(records) + " Einträge gelesen"};
    }
    out.commands.push_back(std::move(c));
    ++records;
  }
  // Empty input gives zero records and the default-constructed outcome. out is only appended to,
  // so a caller that wants the list replaced clears it first.
  return {};
}

std::string serializeStandingCommands(const StandingCommands& commands) {
  platform::ByteWriter writer;
  for (const Command& c : commands.commands) {
    writer.writeLine(c.text);
    writer.writeInt32(c.actorId);
    writer.writeInt32(c.actorKind);
  }
  return writer.take();
}

ReadOutcome loadStandingCommands(const std::filesystem::path& base, std::string_view game,
                                 StandingCommands& out, platform::Log* log) {
  // Cleared first, so every return, Missing included, leaves out holding only this game's records.
  out.commands.clear();
  // A game name that fails the check is treated as having no file, so no path is built from it.
  if (!store::isSafeName(game)) return {ReadStatus::Missing, ""};
  const auto path = standingCommandsPath(base, game);
  if (!platform::isFile(path)) return {ReadStatus::Missing, ""};
  std::string bytes;
  ReadOutcome outcome;
  // The size cap keeps a huge stray file from being read whole into memory.
  if (!platform::readWholeFile(path, bytes, kMaxFileBytes)) {
    outcome = {ReadStatus::Damaged, "Datei nicht lesbar oder zu gross"};
  } else {
    outcome = parseStandingCommands(bytes, out);
  }
  // Only damage is logged, because Missing is an ordinary state. With a null log the outcome is
  // still returned.
  if (outcome.status == ReadStatus::Damaged && log != nullptr) {
    log->LogAppend("Regelmässige Befehle beschädigt: " + path.string() + ": " + outcome.problem);
  }
  return outcome;
}

bool saveStandingCommands(const std::filesystem::path& base, std::string_view game,
                          const StandingCommands& commands) {
  if (!store::isSafeName(game)) return false;
  return platform::safeSave(standingCommandsPath(base, game), serializeStandingCommands(commands));
}

void copyStandingCommandsIntoEmptyTurn(const StandingCommands& standing, Turn& turn,
                                       platform::DateValue now) {
  // A turn holding even one command is left as it is, so reopening a round never duplicates the
  // standing commands.
  if (!turn.commands.empty()) return;
  // The time is clamped to the int32 range before narrowing, so an out-of-range value becomes
  // INT32_MIN or INT32_MAX instead of wrapping.
  const auto created = static_cast<int32_t>(std::clamp<platform::DateValue>(
      now, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
  for (const Command& c : standing.commands) {
    turn.commands.push_back(Command{c.text, c.actorId, c.actorKind, created});
  }
}

}  // namespace ovrel::turn
