/*
 * Reads and writes the small line files of a sign-in through two shared helpers: readLines fills
 * the given strings from a file's first lines, and writeLines saves given strings as lines through
 * platform::safeSave. Every function that builds a path from a game name checks it with isSafeName
 * first; a refused name makes writers return false and readers reset their record.
 */
#include "store/sign_in.hpp"

#include <initializer_list>

#include "platform/byte_io.hpp"
#include "platform/files.hpp"
#include "store/store_paths.hpp"

namespace ovrel::store {

namespace fs = std::filesystem;

namespace {

// The sign-in files hold a few short lines; anything larger is not one of them.
constexpr size_t kMaxSignInFileBytes = size_t{1} << 20;

// Reads the first lines of a text file into the given strings (missing ones become "").
bool readLines(const fs::path& file, std::initializer_list<std::string*> lines) {
  std::string bytes;
  // When the file cannot be read, an empty view is parsed instead, so every requested line comes
  // out empty and the result is false.
  const bool opened = platform::readWholeFile(file, bytes, kMaxSignInFileBytes);
  platform::ByteReader r(opened ? std::string_view(bytes) : std::string_view());
  for (std::string* line : lines) {
    // The strings are outputs that may still hold an earlier record; clearing them on a failed
    // read keeps old values from surviving a short file.
    if (!r.readText(*line)) line->clear();
  }
  return opened;
}

bool writeLines(const fs::path& file, std::initializer_list<const std::string*> lines,
                platform::Access access = platform::Access::Shared) {
  platform::ByteWriter w;
  for (const std::string* line : lines) w.writeLine(*line);
  return platform::safeSave(file, w.bytes(), access);
}

}  // namespace

PendingSignIn makePendingSignIn(std::string msgId, const std::vector<std::string>& userInfo,
                                platform::DateValue now) {
  // A missing index gives an empty string. For example, with two identity lines, playerName is
  // empty and the e-mail becomes "Anonym".
  const auto line = [&userInfo](size_t i) { return i < userInfo.size() ? userInfo[i] : std::string(); };
  PendingSignIn r;
  r.msgId = std::move(msgId);
  r.firstName = line(0);
  r.surname = line(1);
  r.playerName = line(2);
  r.email = line(3).empty() ? "Anonym" : line(3);
  r.created = platform::formatDate(now, "%yyyy.%mm.%dd-%hh.%ii");
  return r;
}

fs::path pendingSignInPath(const fs::path& base, std::string_view game) {
  return base / std::string(kGamesDir) / (std::string(game) + std::string(kPendingSignInSuffix));
}

bool WritePendingSignIn(const fs::path& base, std::string_view game, const PendingSignIn& r) {
  // The name is checked before any path is built, so a name with separators or ".." never reaches
  // the file system.
  if (!isSafeName(game)) return false;
  return writeLines(pendingSignInPath(base, game),
                    {&r.msgId, &r.firstName, &r.surname, &r.playerName, &r.email, &r.created});
}

bool ReadPendingSignIn(const fs::path& base, std::string_view game, PendingSignIn& r) {
  if (!isSafeName(game)) {
    r = PendingSignIn{};
    return false;
  }
  return readLines(pendingSignInPath(base, game),
                   {&r.msgId, &r.firstName, &r.surname, &r.playerName, &r.email, &r.created});
}

std::vector<std::string> pendingSignInGames(const fs::path& base) {
  std::vector<std::string> games;
  for (std::string& name : platform::listEntries(base / std::string(kGamesDir),
                                                 "*" + std::string(kPendingSignInSuffix))) {
    // Dropping the suffix leaves the game name; a file named by the suffix alone gives an empty
    // name, which is skipped.
    name.resize(name.size() - kPendingSignInSuffix.size());
    if (!name.empty()) games.push_back(std::move(name));
  }
  return games;
}

fs::path confirmationPath(const fs::path& base) {
  return base / std::string(kGamesDir) / std::string(kConfirmationFile);
}

bool ReadConfirmationKey(const fs::path& base, std::string& playerKey) {
  // The confirmation path is fixed, so there is no game name to check.
  return readLines(confirmationPath(base), {&playerKey});
}

fs::path signInRecordPath(const fs::path& base, std::string_view game) {
  return gameDir(base, game) / std::string(kSignInRecordFile);
}

bool WriteSignInRecord(const fs::path& base, std::string_view game, const SignInRecord& r) {
  if (!isSafeName(game)) return false;
  // The player key signs every turn: the record is the player's alone.
  return writeLines(signInRecordPath(base, game), {&r.firstName, &r.surname, &r.playerKey},
                    platform::Access::OwnerOnly);
}

bool ReadSignInRecord(const fs::path& base, std::string_view game, SignInRecord& r) {
  if (!isSafeName(game)) {
    r = SignInRecord{};
    return false;
  }
  return readLines(signInRecordPath(base, game), {&r.firstName, &r.surname, &r.playerKey});
}

}  // namespace ovrel::store
