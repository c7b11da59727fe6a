#pragma once
// A plain file read front to back in pieces, for readers that parse a large file through one
// reused buffer instead of holding all of it in memory.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

namespace ovrel::platform {

// Opens a regular file read-only and gives its descriptor and size; -1 when it cannot be opened or
// is no regular file (a FIFO or a device is never waited on).
int openRegularFile(const std::filesystem::path& file, uint64_t& size);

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

// Reads an open file front to back in chunks on a thread of its own, a few chunks ahead of whoever
// parses them: the copy out of the page cache then runs beside the parse instead of before it.
// Each chunk has `headroom` free bytes in front of it, so that the reader can put the unparsed end
// of one chunk right before the next and go on in one piece. Without a thread (it could not be
// started, or `threaded` is false) every chunk is read when it is asked for.
class ReadAhead {
 public:
  struct Chunk {
    char* data = nullptr;  // `headroom` bytes before it may be written
    size_t size = 0;       // 0: the file has ended (or cannot be read on)
  };

  ReadAhead(FileReader& file, size_t chunkBytes, size_t headroom, bool threaded);
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;
  ~ReadAhead();

  // The next chunk. The chunk before stays valid until the call after this one; once the end was
  // handed out, every call hands it out again and keeps the last chunk valid.
  Chunk next();
  [[nodiscard]] size_t headroom() const { return headroom_; }
  // The file's size as FileReader::size() tells it; lowered when the file ended early, once the
  // chunk at that end was handed out.
  [[nodiscard]] uint64_t size() const { return size_; }

 private:
  static constexpr size_t kSlots = 4;
  char* slot(size_t chunk) { return buffers_[chunk % kSlots].data() + headroom_; }
  void produce();

  FileReader& file_;
  size_t chunkBytes_;
  size_t headroom_;
  uint64_t size_;
  std::vector<char> buffers_[kSlots];
  size_t sizes_[kSlots] = {};
  size_t handedOut_ = 0;  // chunks handed out so far (the consumer's only)
  bool ended_ = false;    // the end was handed out (the consumer's only)

  std::mutex mutex_;
  std::condition_variable changed_;
  size_t filled_ = 0;    // chunks read so far
  size_t released_ = 0;  // chunks below this may be read over
  bool atEnd_ = false;   // the producer has read the end
  uint64_t endSize_ = 0; // the file's size as the producer found it
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace ovrel::platform
