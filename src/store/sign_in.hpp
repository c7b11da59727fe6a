#pragma once
// The small text files of a sign-in to a game (Latin-1 lines, CR LF):
// - "Spiele/<game>-Signin.nfo": a request sent and waiting for the server's confirmation;
// - "Spiele/Signin.ovrset": the server's confirmation, downloaded for a moment; its first line is
//   the player key;
// - "Spiele/<game>/SignIn.ovrset": the sign-in record every later exchange for the game reads.
// Readers give missing lines as "" and report only whether the file could be opened. Writers
// save through a temporary file and refuse a game name that may not become a file name.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.hpp"

namespace ovrel::store {

inline constexpr std::string_view kPendingSignInSuffix = "-Signin.nfo";
inline constexpr std::string_view kConfirmationFile = "Signin.ovrset";
inline constexpr std::string_view kSignInRecordFile = "SignIn.ovrset";

// The six lines of a pending request, in file order.
struct PendingSignIn {
  std::string msgId;       // the request's message id (40 lowercase hex digits)
  std::string firstName;
  std::string surname;
  std::string playerName;  // the player's name in the game
  std::string email;       // or "Anonym"
  std::string created;     // "%yyyy.%mm.%dd-%hh.%ii"
  friend bool operator==(const PendingSignIn&, const PendingSignIn&) = default;
};

// A request from the player's four identity lines (first name, surname, name in the game, e-mail;
// missing lines are empty): an empty e-mail becomes "Anonym", the time is formatted as above.
PendingSignIn makePendingSignIn(std::string msgId, const std::vector<std::string>& userInfo,
                                platform::DateValue now);

std::filesystem::path pendingSignInPath(const std::filesystem::path& base, std::string_view game);
bool WritePendingSignIn(const std::filesystem::path& base, std::string_view game, const PendingSignIn& request);
bool ReadPendingSignIn(const std::filesystem::path& base, std::string_view game, PendingSignIn& request);
// The games with a pending request: the names of the "*-Signin.nfo" files in "Spiele" without
// the suffix, sorted.
std::vector<std::string> pendingSignInGames(const std::filesystem::path& base);

// "Spiele/Signin.ovrset" and its first line, the player key. False when it cannot be opened.
std::filesystem::path confirmationPath(const std::filesystem::path& base);
bool ReadConfirmationKey(const std::filesystem::path& base, std::string& playerKey);

// The three lines of "Spiele/<game>/SignIn.ovrset".
struct SignInRecord {
  std::string firstName;
  std::string surname;
  std::string playerKey;
  friend bool operator==(const SignInRecord&, const SignInRecord&) = default;
};

std::filesystem::path signInRecordPath(const std::filesystem::path& base, std::string_view game);
bool WriteSignInRecord(const std::filesystem::path& base, std::string_view game, const SignInRecord& record);
bool ReadSignInRecord(const std::filesystem::path& base, std::string_view game, SignInRecord& record);

}  // namespace ovrel::store
