#pragma once
// The local game server's folder as the client sees it over HTTP: which files a GET may read,
// where an upload is stored, and the answer the upload script gives. Nothing here speaks HTTP;
// the server hands these functions what it parsed.
//
// Layout of the server folder (root):
//   ServerUpload/...         game list, settings, confirmations, messages, client build (GET)
//   Spielstand/<game>/...    state packages (GET)
//   UserUpload/<user>/<file> every upload, as received (never served)
//   Welt/<game>/...          the server's own worlds and player list (never served)
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace ovrel::devserver {

// The port the server listens on unless told otherwise.
inline constexpr uint16_t kDefaultPort = 8080;
// The address it listens on unless told otherwise: this machine only.
inline constexpr std::string_view kDefaultListenAddress = "127.0.0.1";

// Folders below the root.
inline constexpr std::string_view kServerUploadDir = "ServerUpload";
inline constexpr std::string_view kStatePackagesDir = "Spielstand";
inline constexpr std::string_view kUserUploadDir = "UserUpload";
inline constexpr std::string_view kWorldsDir = "Welt";

// The upload script's path and the user the client signs in as.
inline constexpr std::string_view kUploadPath = "/UserUpload/Upload.php";

// The largest file a GET hands out and the largest upload taken; a round's package of a large
// world stays far below either.
inline constexpr uint64_t kMaxServedBytes = uint64_t{1} << 30;
inline constexpr size_t kMaxUploadBytes = size_t{64} << 20;

// Result codes of the upload answer (its ninth line).
enum UploadCode : int {
  kUploadAccepted = 10,     // stored
  kUploadNoFile = 170,      // not exactly one "datei" part
  kUploadBadUser = 171,     // no user, or one that may not become a folder name
  kUploadBadFileName = 172, // a file name that may not become a file name
  kUploadNotStored = 173,   // the file could not be written
};

enum class Lookup {
  Served,   // a regular file below root
  Refused,  // the path would leave root: a "." or ".." segment, an empty segment, a backslash or
            // control character, or a symbolic link that leads outside root
  Missing,  // outside "/ServerUpload/" and "/Spielstand/", or no regular file there
};

struct ServedFile {
  Lookup lookup = Lookup::Missing;
  std::filesystem::path file;  // the file to send (Served)
};

// The file a GET of decodedPath (the URL path after percent-decoding, Latin-1 bytes as the client
// encodes them) reads below root.
ServedFile servedFile(const std::filesystem::path& root, std::string_view decodedPath);

// The "user" value of the upload's request target ("/UserUpload/Upload.php?user=NAME"), taken as
// the client sends it (Latin-1, no decoding), as UTF-8; "" when there is none.
std::string uploadUser(std::string_view target);

struct StoredUpload {
  int code = kUploadNoFile;
  std::filesystem::path file;  // where it was stored (code kUploadAccepted)
};

// Stores data as root/UserUpload/<user>/<fileName> (both UTF-8), replacing an older file of that
// name by a safe save. user and fileName must each be one safe name (no separators, no "..").
StoredUpload storeUpload(const std::filesystem::path& root, std::string_view user, std::string_view fileName,
                         std::string_view data);

// The answer's header lines before the body, status line included, as the HTTP server writes
// them for an answer with content: status, "Connection", "Content-Length", "Content-Type" and
// the empty line. The body is laid out so that the ninth line of the whole answer is the code.
inline constexpr int kAnswerLinesBeforeBody = 5;

// The body of the upload answer: a title, the user, the file name, the code on the ninth line of
// the whole answer, then a German text saying what happened. Control characters in the echoed
// names become blanks.
std::string uploadAnswerBody(int code, std::string_view user, std::string_view fileName);

// The German text of a result code.
std::string uploadCodeText(int code);

}  // namespace ovrel::devserver
