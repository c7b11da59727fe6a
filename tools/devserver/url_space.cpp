/*
 * Maps the client's requests onto the server folder. servedFile checks a decoded GET path segment
 * by segment below one of the two served folders. It serves a file only when the file's canonical
 * path stays inside root's canonical path. uploadUser takes the user from a query string,
 * storeUpload writes an upload below the user-upload folder once both names pass the check, and
 * uploadAnswerBody builds the Latin-1 answer whose code falls on the ninth line. The functions
 * keep no state between calls.
 */
#include "devserver/url_space.hpp"

#include <system_error>

#include "platform/codec.hpp"
#include "platform/files.hpp"
#include "store/store_paths.hpp"

namespace ovrel::devserver {

namespace fs = std::filesystem;

namespace {

// Rejects the empty segment that "//" produces, "." and "..", and any byte below 32, byte 127 or a
// backslash; bytes of 128 and above pass, since the path is Latin-1.
bool isServedSegment(std::string_view segment) {
  if (segment.empty() || segment == "." || segment == "..") return false;
  for (const char ch : segment) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 32 || c == 127 || c == '\\') return false;
  }
  return true;
}

// Whether inner lies inside (or is) outer; both canonical.
bool isWithin(const fs::path& outer, const fs::path& inner) {
  // Walks outer's components in step with inner's; e.g. outer /srv/root and inner /srv/root/a/b
  // match on all three of outer's components, so true, while /srv/rootx fails on the last.
  auto o = outer.begin();
  auto i = inner.begin();
  for (; o != outer.end(); ++o, ++i) {
    if (i == inner.end() || *o != *i) return false;
  }
  return true;
}

// Copies text with each byte below 32 and byte 127 turned into a blank, so echoed names cannot add
// lines to the answer.
std::string withoutControls(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = ' ';
  }
  return out;
}

}  // namespace

ServedFile servedFile(const fs::path& root, std::string_view decodedPath) {
  ServedFile result;
  std::string_view rest;
  // Only a path starting with one of the two served folders and a slash goes on, and rest keeps
  // the folder name: "/Spielstand/g1/x.pak" leaves "Spielstand/g1/x.pak". Anything else stays
  // Missing.
  for (const std::string_view top : {kServerUploadDir, kStatePackagesDir}) {
    const std::string prefix = "/" + std::string(top) + "/";
    if (decodedPath.substr(0, prefix.size()) == prefix) {
      rest = decodedPath.substr(1);
      break;
    }
  }
  if (rest.empty()) return result;

  fs::path file = root;
  while (!rest.empty()) {
    const size_t slash = rest.find('/');
    const std::string_view segment = rest.substr(0, slash);
    if (!isServedSegment(segment)) {
      result.lookup = Lookup::Refused;
      return result;
    }
    file /= platform::latin1ToUtf8(segment);
    if (slash == std::string_view::npos) break;
    rest = rest.substr(slash + 1);
    if (rest.empty()) return result;  // a trailing "/" names a folder
  }

  std::error_code ec;
  // canonical needs an existing path and resolves symbolic links, so a file that does not exist
  // ends as Missing and a link leading out of root is Refused below.
  const fs::path realRoot = fs::canonical(root, ec);
  if (ec) return result;
  const fs::path real = fs::canonical(file, ec);
  if (ec) return result;
  if (!isWithin(realRoot, real)) {
    result.lookup = Lookup::Refused;
    return result;
  }
  if (!fs::is_regular_file(real, ec)) return result;
  result.lookup = Lookup::Served;
  result.file = real;
  return result;
}

std::string uploadUser(std::string_view target) {
  const size_t question = target.find('?');
  if (question == std::string_view::npos) return {};
  std::string_view query = target.substr(question + 1);
  while (!query.empty()) {
    const size_t amp = query.find('&');
    const std::string_view param = query.substr(0, amp);
    if (param.substr(0, 5) == "user=") return platform::latin1ToUtf8(param.substr(5));
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
  }
  return {};
}

StoredUpload storeUpload(const fs::path& root, std::string_view user, std::string_view fileName,
                         std::string_view data) {
  StoredUpload result;
  if (!store::isSafeName(user)) {
    result.code = kUploadBadUser;
    return result;
  }
  if (!store::isSafeName(fileName)) {
    result.code = kUploadBadFileName;
    return result;
  }
  const fs::path folder = root / kUserUploadDir / fs::path(std::string(user));
  const fs::path file = folder / fs::path(std::string(fileName));
  if (!platform::makeDirectories(folder) || !platform::safeSave(file, data)) {
    result.code = kUploadNotStored;
    return result;
  }
  result.code = kUploadAccepted;
  result.file = file;
  return result;
}

std::string uploadCodeText(int code) {
  switch (code) {
    case kUploadAccepted: return "Datei empfangen";
    case kUploadNoFile: return "Keine Datei im Feld datei";
    case kUploadBadUser: return "Unzulässiger Benutzer";
    case kUploadBadFileName: return "Unzulässiger Dateiname";
    case kUploadNotStored: return "Datei konnte nicht gespeichert werden";
    default: return "Unbekannter Fehler";
  }
}

std::string uploadAnswerBody(int code, std::string_view user, std::string_view fileName) {
  // The body lines before the code fill the answer up to its eighth line.
  static_assert(9 - kAnswerLinesBeforeBody - 1 == 3, "the body keeps three lines before the code");
  return platform::utf8ToLatin1("Ovrel Upload\r\nBenutzer: " + withoutControls(user) + "\r\nDatei: " +
                                 withoutControls(fileName) + "\r\n" + std::to_string(code) + "\r\n" +
                                 uploadCodeText(code) + "\r\n");
}

}  // namespace ovrel::devserver
