#pragma once
// A plain file read front to back in pieces, for readers that parse a large file through one
// reused buffer instead of holding all of it in memory.
#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace ovrel::platform {

class FileReader {
 public:
  FileReader() = default;
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;
  ~FileReader();

  // Opens a regular file read-only. False when it cannot be opened or is no regular file: a FIFO or
  // a device is never waited on.
  bool open(const std::filesystem::path& file);
  // The file's size when it was opened. read() never delivers more than this, even when the file
  // grows meanwhile.
  [[nodiscard]] uint64_t size() const { return size_; }
  // Up to n bytes into to; fewer only at the end of the file. 0 at the end, after a read error, or
  // when nothing is open: a file that cannot be read on reads as if it ended there.
  size_t read(char* to, size_t n);

 private:
  int fd_ = -1;
  uint64_t size_ = 0;
  uint64_t delivered_ = 0;
};

}  // namespace ovrel::platform
