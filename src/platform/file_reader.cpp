#include "platform/file_reader.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace ovrel::platform {

FileReader::~FileReader() {
  if (fd_ >= 0) ::close(fd_);
}

int openRegularFile(const std::filesystem::path& file, uint64_t& size) {
  size = 0;
  // O_NONBLOCK keeps the open of a FIFO from waiting for a writer; a regular file ignores it.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0) {
    ::close(fd);
    return -1;
  }
  size = static_cast<uint64_t>(st.st_size);
  return fd;
}

bool FileReader::open(const std::filesystem::path& file) {
  if (fd_ >= 0) ::close(fd_);
  delivered_ = 0;
  fd_ = openRegularFile(file, size_);
  return fd_ >= 0;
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

ReadAhead::ReadAhead(FileReader& file, size_t chunkBytes, size_t headroom, bool threaded)
    : file_(file), chunkBytes_(chunkBytes == 0 ? 1 : chunkBytes), headroom_(headroom), size_(file.size()) {
  for (auto& b : buffers_) b.resize(headroom_ + chunkBytes_);
  if (!threaded) return;
  try {
    thread_ = std::thread([this] { produce(); });
  } catch (const std::system_error&) {
    // No thread to be had: each chunk is read when it is asked for.
  }
}

ReadAhead::~ReadAhead() {
  if (!thread_.joinable()) return;
  {
    const std::lock_guard lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void ReadAhead::produce() {
  for (size_t chunk = 0;; ++chunk) {
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return stop_ || chunk < released_ + kSlots; });
      if (stop_) return;
    }
    // The slot is free: the consumer holds only chunks at or above released_.
    const size_t got = file_.read(slot(chunk), chunkBytes_);
    {
      const std::lock_guard lock(mutex_);
      sizes_[chunk % kSlots] = got;
      filled_ = chunk + 1;
      if (got == 0) {
        atEnd_ = true;
        endSize_ = file_.size();
      }
    }
    changed_.notify_all();
    if (got == 0) return;
  }
}

ReadAhead::Chunk ReadAhead::next() {
  if (ended_) return {slot(handedOut_ - 1), 0};
  const size_t chunk = handedOut_++;
  size_t got = 0;
  if (!thread_.joinable()) {
    got = file_.read(slot(chunk), chunkBytes_);
    if (got == 0) size_ = file_.size();
  } else {
    {
      std::unique_lock lock(mutex_);
      // Everything before the chunk before this one is done with.
      if (chunk >= 1) released_ = chunk - 1;
      changed_.notify_all();
      changed_.wait(lock, [&] { return filled_ > chunk; });
      got = sizes_[chunk % kSlots];
      if (got == 0) size_ = endSize_;
    }
  }
  if (got == 0) ended_ = true;
  return {slot(chunk), got};
}

}  // namespace ovrel::platform
