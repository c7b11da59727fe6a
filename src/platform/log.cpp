/*
 * Keeps the client's log file. Each call adds one line stamped with clock_'s time, converted to
 * CP1252, ended with CRLF and flushed at once. Both create and followMove open through
 * openPrivateLog, so the file is created 0600 and an existing one loses its group and other bits.
 * open() falls back to a folder the player picks through the Ui. writeHeader writes the date and
 * then the lines systemDescriptionLines gathers.
 */
#include "platform/log.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/codec.hpp"
#include "platform/files.hpp"
#include "platform/text.hpp"

namespace ovrel::platform {

// Appends a slash unless one ends the text already, so a file name can follow directly; an empty
// path gives "/".
std::string folderText(const std::filesystem::path& folder) {
  std::string text = folder.string();
  if (text.empty() || text.back() != '/') text.push_back('/');
  return text;
}

namespace {

// The log holds the download lines with the player key: it is the owner's alone, also when an
// earlier run or another program left it open to others.
std::FILE* openPrivateLog(const std::filesystem::path& file, bool append) {
  const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
  const int fd = ::open(file.c_str(), flags, kPrivateFileMode);
  if (fd < 0) return nullptr;
  struct stat st {};
  // The mode changes only when group or others hold a bit, and then to the owner's bits alone:
  // 0644 becomes 0600. A failed change closes the file and opens nothing.
  if (::fstat(fd, &st) != 0 || ((st.st_mode & 077) != 0 && ::fchmod(fd, st.st_mode & 0700) != 0)) {
    ::close(fd);
    return nullptr;
  }
  std::FILE* f = ::fdopen(fd, append ? "ab" : "wb");
  // fdopen failed and took no ownership of the descriptor, so it is closed here.
  if (f == nullptr) ::close(fd);
  return f;
}

}  // namespace

bool Log::create(const std::filesystem::path& file) {
  std::FILE* f = openPrivateLog(file, false);
  if (f == nullptr) return false;
  file_ = f;
  path_ = file;
  return true;
}

bool Log::open(const std::filesystem::path& playerFolder, Ui& ui) {
  close();
  if (create(playerFolder / kLogFileName)) return true;

  ui.message("Fehler", "Konnte das Logfile " + folderText(playerFolder) + std::string(kLogFileName) +
                           " nicht erstellen.\nGeben sie bitte an, wo das Logfile gespeichert werden soll");
  // An empty answer means the player cancelled the choice.
  const std::string chosen = ui.chooseFolder("Bitte wählen Sie einen Pfad aus", "");
  if (chosen.empty()) {
    ui.message("Information", "Der Vorgang wurde abgebrochen.");
    return false;
  }
  const std::string folder = folderText(chosen);
  if (create(std::filesystem::path(folder) / kLogFileName)) {
    ui.message("Info", "Das Logfile `Ovrel.log` wurde im Verzeichnis " + folder + "Ovrel.log erstellt.");
  } else {
    ui.message("Info", "Das Logfile `Ovrel.log` konnte im Verzeichnis " + folder +
                           " nicht erstellt werden.\nDer Vorgang wurde abgebrochen.");
  }
  return false;
}

bool Log::followMove(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (file_ == nullptr) return true;
  std::error_code ec;
  // Only a log inside the moved folder is followed. equivalent() catches other spellings of the
  // same folder; the plain comparison catches a from that no longer exists.
  if (!std::filesystem::equivalent(path_.parent_path(), from, ec) && path_.parent_path() != from) return true;
  // Buffered lines reach the file before it is reopened at its new place in append mode.
  std::fflush(file_);
  const std::filesystem::path moved = to / path_.filename();
  std::FILE* f = openPrivateLog(moved, true);
  // The new file is opened before the old one is closed, so on failure the log goes on writing
  // where it was.
  if (f == nullptr) return false;
  std::fclose(file_);
  file_ = f;
  path_ = moved;
  return true;
}

void Log::close() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  path_.clear();
}

void Log::LogAppend(std::string_view text) {
  if (file_ == nullptr) return;
  std::string line = formatDate(clock_.now(), "%yyyy.%mm.%dd - %hh:%ii");
  line += ": ";
  line += utf8ToCp1252(text);
  line += "\r\n";
  std::fwrite(line.data(), 1, line.size(), file_);
  // Flushing each line means a crash loses no line already written.
  std::fflush(file_);
}

void Log::writeHeader(const std::vector<std::string>& systemLines) {
  LogAppend("Datum: " + formatDate(clock_.now(), "%dd.%mm.%yyyy - %hh:%ii"));
  LogAppend("--- Hardware");
  for (const auto& line : systemLines) LogAppend(line);
}

std::vector<std::string> systemDescriptionLines() {
  std::vector<std::string> lines;
  struct utsname u {};
  long code = 0;
  if (uname(&u) == 0) {
    // "6.1.0-18-amd64" -> 6, 1, 0
    std::string_view p = u.release;
    long parts[3] = {0, 0, 0};
    for (long& part : parts) {
      size_t used = 0;
      part = static_cast<long>(leadingDecimal(p, 0, 65535, &used));
      if (used == 0) break;
      p.remove_prefix(used);
      if (p.empty() || p.front() != '.') break;
      p.remove_prefix(1);
    }
    // "6.1.0" gives 6*65536 + 1*256 + 0 = 393472. The third part is capped at 255, and a failed
    // uname leaves 0.
    code = parts[0] * 65536 + parts[1] * 256 + (parts[2] > 255 ? 255 : parts[2]);
  }
  lines.push_back("OS: Linux");
  lines.push_back("OS-Version: " + std::to_string(code));
#if defined(__x86_64__) || defined(__aarch64__)
  lines.push_back("Processor: x64");
#elif defined(__i386__)
  lines.push_back("Processor: x86");
#elif defined(__powerpc__)
  lines.push_back("Processor: PowerPC");
#else
  // An unknown architecture is reported as x64 too.
  lines.push_back("Processor: x64");
#endif
  return lines;
}

}  // namespace ovrel::platform
