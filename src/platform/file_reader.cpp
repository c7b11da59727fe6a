#include "platform/file_reader.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace ovrel::platform {

FileReader::~FileReader() {
  if (fd_ >= 0) ::close(fd_);
}

bool FileReader::open(const std::filesystem::path& file) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  size_ = 0;
  delivered_ = 0;
  // O_NONBLOCK keeps the open of a FIFO from waiting for a writer; a regular file ignores it.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  size_ = static_cast<uint64_t>(st.st_size);
  return true;
}

size_t FileReader::read(char* to, size_t n) {
  n = static_cast<size_t>(std::min<uint64_t>(n, size_ - delivered_));
  size_t got = 0;
  while (fd_ >= 0 && got < n) {
    const ssize_t r = ::read(fd_, to + got, n - got);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) {
      // The end came early or the file cannot be read on: nothing more is delivered.
      size_ = delivered_ + got;
      break;
    }
    got += static_cast<size_t>(r);
  }
  delivered_ += got;
  return got;
}

}  // namespace ovrel::platform
