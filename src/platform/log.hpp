#pragma once
// The player run's log file "Ovrel.log": one line per entry, time-stamped, Windows-1252, CR LF.
// Nothing reads it back; it is for diagnosis. Every line is flushed at once so that the log is
// complete up to a crash.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.hpp"
#include "platform/ui.hpp"

namespace ovrel::platform {

inline constexpr std::string_view kLogFileName = "Ovrel.log";

class Log {
 public:
  explicit Log(const Clock& clock) : clock_(clock) {}
  ~Log() { close(); }
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  // Creates (empties) "Ovrel.log" in playerFolder. When that fails, asks the user through ui for
  // another folder (once) and tries there. Returns true when the log was created in playerFolder,
  // which is when the start-up writes its header block. An open log is closed first.
  bool open(const std::filesystem::path& playerFolder, Ui& ui);
  void close();
  [[nodiscard]] bool isOpen() const { return file_ != nullptr; }
  // The player folder was moved from `from` to `to` (its files copied there, the old folder
  // removed): an open log that lay in `from` goes on at the end of its copy in `to`. True when the
  // log follows the move (or was not in `from`).
  bool followMove(const std::filesystem::path& from, const std::filesystem::path& to);
  [[nodiscard]] const std::filesystem::path& path() const { return path_; }

  // Appends time stamp "%yyyy.%mm.%dd - %hh:%ii", ": " and text (UTF-8), then CR LF. Does nothing
  // while no log is open; write errors are ignored.
  void LogAppend(std::string_view text);

  // The start-up header: "Datum: ...", "--- Hardware", the system lines.
  void writeHeader(const std::vector<std::string>& systemLines);

 private:
  bool create(const std::filesystem::path& file);

  const Clock& clock_;
  std::FILE* file_ = nullptr;
  std::filesystem::path path_;
};

// The operating system and processor lines of the log header on this machine:
// "OS: Linux", "OS-Version: " + kernel version code (major × 65536 + minor × 256 + patch),
// and "Processor: x64" / "Processor: x86" / "Processor: PowerPC" / ... by the processor family.
std::vector<std::string> systemDescriptionLines();

// A folder as the game's texts show it: the path with a separator at its end.
std::string folderText(const std::filesystem::path& folder);

}  // namespace ovrel::platform
