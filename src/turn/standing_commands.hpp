#pragma once
// The standing commands file "Spiele/<game>/Zug/AboCmds.txt": repeated until the end of the file,
// the command line (Latin-1, CR LF), then actorId and actorKind as little-endian int32. No header
// and no count.
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/log.hpp"
#include "turn/command.hpp"
#include "turn/read_outcome.hpp"

namespace ovrel::turn {

inline constexpr std::string_view kStandingCommandsFile = "AboCmds.txt";

std::filesystem::path standingCommandsPath(const std::filesystem::path& base, std::string_view game);

// Appends the records of the file's bytes to out. A record cut short is dropped and reported.
ReadOutcome parseStandingCommands(std::string_view bytes, StandingCommands& out);
std::string serializeStandingCommands(const StandingCommands& commands);

// Replaces out by the game's standing commands. A missing file gives an empty list; a damaged one
// the records before the fault, and a log line.
ReadOutcome loadStandingCommands(const std::filesystem::path& base, std::string_view game,
                                 StandingCommands& out, platform::Log* log);
// Rewrites the file from the list (an empty list gives an empty file) by a safe save: the old file
// stays whole if the save fails. False when it could not be written.
bool saveStandingCommands(const std::filesystem::path& base, std::string_view game,
                          const StandingCommands& commands);

// Copies every standing command into the turn in file order, when the turn holds no command
// (on opening a round whose stored turn is empty). The copies are created at `now`.
void copyStandingCommandsIntoEmptyTurn(const StandingCommands& standing, Turn& turn,
                                       platform::DateValue now);

}  // namespace ovrel::turn
