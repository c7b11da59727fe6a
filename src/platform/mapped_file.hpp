#pragma once
// A regular file mapped into memory read-only, for readers that go through a large file once: the
// bytes are read where the page cache holds them instead of being copied into a buffer first.
//
// Another program may shorten the file while it is mapped. Reading a page past the new end would
// normally end the process (SIGBUS); here such a page reads as zeros instead and the mapping
// remembers that it was cut, so the reader can throw away what it read and say the file broke.
#include <atomic>
#include <cstddef>
#include <filesystem>
#include <string_view>

namespace ovrel::platform {

class MappedFile {
 public:
  MappedFile() = default;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  ~MappedFile();

  // Maps a regular file. False when it cannot be opened, is no regular file (a FIFO is never
  // waited on), or cannot be mapped; the caller then reads it the ordinary way. An empty file
  // maps to no bytes.
  bool open(const std::filesystem::path& file);
  // The file's bytes as they were when it was opened (its size then).
  [[nodiscard]] std::string_view bytes() const { return {data_, size_}; }
  // Gives the memory of the pages that lie wholly inside [from, to) (offsets into bytes()) back,
  // so that a long file read once does not stay in the process's memory behind the reader. The
  // bytes stay readable (they are read from the file again).
  void release(size_t from, size_t to) const;
  // The same for every page of the 2 MB blocks (counted from the file's start) that [from, to)
  // touches, for a reader that works through parts of the file beside another: the kernel maps a
  // large block of the page cache whole when one of its pages is read, so the pages at either
  // end of a part were mapped by whichever reader came first. Another reader that is still in
  // such a block reads its pages from the file again.
  void releaseAround(size_t from, size_t to) const;
  // True when the file was found shorter than mapped: bytes past its end were read as zeros.
  [[nodiscard]] bool cut() const;

  // The memory page size the release works in.
  static size_t pageBytes();

 private:
  void close();

  const char* data_ = nullptr;
  size_t size_ = 0;
  int guard_ = -1;  // the slot that turns a read past the file's end into zeros
};

}  // namespace ovrel::platform
