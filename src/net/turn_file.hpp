#pragma once
// The turn file "Spiele/<game>/Zug/<round>.ovrtrn" and its send copy.
//
// Turn file (binary, little-endian int32 and Latin-1 lines ended by CR LF, no magic):
//   send counter, actor id and actor kind of the last command, round, N,
//   then N records: actor id, actor kind, command line, creation time.
// The last actor and the round are written for the evaluation's tools and ignored on reading.
// A turn without commands has no file.
//
// Send copy "Spiele/<game>/Zug/Ovrel.<game>.Zug <round>.<player key>.ovrtrn" (text, CR LF):
//   SHA-1 signature, send time in seconds, N, then one line per command:
//   actor id ";" actor kind ";" command line (the creation time is not sent).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/clock.hpp"
#include "platform/log.hpp"
#include "store/sign_in.hpp"
#include "turn/command.hpp"
#include "turn/read_outcome.hpp"

namespace ovrel::net {

std::filesystem::path turnFilePath(const std::filesystem::path& base, std::string_view game, int32_t round);

// Appends the file's commands to turn.commands and takes its send counter. A file cut short
// keeps the commands before the fault; a file shorter than its header changes nothing. Counts are
// never trusted beyond the bytes present.
turn::ReadOutcome parseTurnFile(std::string_view bytes, turn::Turn& turn);
std::string serializeTurnFile(const turn::Turn& turn, int32_t round);

// Loads the stored turn of the round into turn (appending) with its send counter. A missing file
// leaves turn as it was; a damaged one is logged.
turn::ReadOutcome LoadTurn(const std::filesystem::path& base, std::string_view game, int32_t round,
                           turn::Turn& turn, platform::Log* log);
// Stores the turn with its send counter by a safe save (the old file stays whole when the save
// fails); a turn without commands deletes the file instead. False when nothing could be written
// or the old file could not be deleted.
bool StoreTurn(const std::filesystem::path& base, std::string_view game, int32_t round,
               const turn::Turn& turn);

// SHA-1 of the Latin-1 bytes of game + "." + first name + "." + surname + "." + player key, as 40
// lowercase hexadecimal digits.
std::string turnSignature(std::string_view game, const store::SignInRecord& signIn);

// The send copy's file name, or "" when the game name or player key would not make a plain file
// name of the game's folder (a key from outside must not lead anywhere else).
std::string sendCopyName(std::string_view game, int32_t round, std::string_view playerKey);
// The bytes of the send copy of turn, sent at `sentAt`.
std::string buildSendCopy(const turn::Turn& turn, std::string_view game, const store::SignInRecord& signIn,
                          platform::DateValue sentAt);

// Uploads the finished send copy for the player key; true only when the server took it.
using UploadFn = std::function<bool(std::string_view playerKey, const std::filesystem::path& sendCopy)>;

enum class SendResult {
  Sent,             // uploaded; the send counter in the turn file went up by one
  NotTaken,         // the upload got no answer or the server refused it; the counter is unchanged
  NoTurnFile,       // no stored turn for the round; nothing was sent
  Unreadable,       // the turn file is shorter than its header; nothing was sent
  BadName,          // the game name or player key cannot form the send copy's name
  CopyNotWritten,   // the send copy could not be written; nothing was sent
  CounterNotSaved,  // uploaded, but the raised counter could not be written back
};

// Sends the stored turn of the round: writes the send copy from the turn file, uploads it, deletes
// it, and counts the send in the turn file only when the server took it. A damaged turn file
// sends the commands that could be read, with N matching the lines sent, and is logged.
SendResult SendTurn(const std::filesystem::path& base, std::string_view game, int32_t round,
                    const store::SignInRecord& signIn, const platform::Clock& clock, const UploadFn& upload,
                    platform::Log* log);

}  // namespace ovrel::net
