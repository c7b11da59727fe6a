#include "platform/mapped_file.hpp"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/file_reader.hpp"

namespace ovrel::platform {
namespace {

// The mappings that are open, for the handler of SIGBUS: it must find them without a lock, so each
// is a slot of atomics; begin 0 is a free slot.
struct Guard {
  std::atomic<uintptr_t> begin{0};
  std::atomic<uintptr_t> end{0};
  std::atomic<bool> cut{false};
};
constexpr size_t kGuards = 16;
std::array<Guard, kGuards> gGuards;
struct sigaction gPrevious {};
size_t gPageBytes = 4096;

void onBusError(int signal, siginfo_t* info, void* context) {
  const auto at = reinterpret_cast<uintptr_t>(info->si_addr);
  for (Guard& g : gGuards) {
    const uintptr_t begin = g.begin.load(std::memory_order_acquire);
    const uintptr_t end = g.end.load(std::memory_order_acquire);
    // 0 is a free slot, 1 one being opened or closed: neither is a mapping to look at.
    if (begin <= 1 || at < begin || at >= end) continue;
    // The file ends before this page: the rest of the mapping becomes zero pages, and the read
    // that faulted is done again on them.
    const uintptr_t page = at & ~(uintptr_t{gPageBytes} - 1);
    void* const fresh = ::mmap(reinterpret_cast<void*>(page), end - page, PROT_READ,
                               MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
    if (fresh == MAP_FAILED) break;
    g.cut.store(true, std::memory_order_release);
    return;
  }
  // Not a mapped file of ours: what would have happened without this handler.
  if ((gPrevious.sa_flags & SA_SIGINFO) != 0 && gPrevious.sa_sigaction != nullptr) {
    gPrevious.sa_sigaction(signal, info, context);
    return;
  }
  if (gPrevious.sa_handler != SIG_DFL && gPrevious.sa_handler != SIG_IGN) {
    gPrevious.sa_handler(signal);
    return;
  }
  ::signal(SIGBUS, SIG_DFL);  // the faulting read runs again and ends the process as it would have
}

// Installed once, before the first mapping; false when it cannot be.
bool installHandler() {
  static const bool installed = [] {
    gPageBytes = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    struct sigaction action {};
    action.sa_sigaction = onBusError;
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&action.sa_mask);
    return ::sigaction(SIGBUS, &action, &gPrevious) == 0;
  }();
  return installed;
}

}  // namespace

size_t MappedFile::pageBytes() {
  installHandler();
  return gPageBytes;
}

MappedFile::~MappedFile() { close(); }

bool MappedFile::open(const std::filesystem::path& file) {
  close();
  if (!installHandler()) return false;
  uint64_t fileSize = 0;
  const int fd = openRegularFile(file, fileSize);
  if (fd < 0) return false;
  if (fileSize > SIZE_MAX / 2) {
    ::close(fd);
    return false;
  }
  const auto size = static_cast<size_t>(fileSize);
  if (size == 0) {
    ::close(fd);
    return true;
  }
  int slot = -1;
  for (size_t k = 0; k < kGuards && slot < 0; ++k) {
    uintptr_t free = 0;
    // 1 holds the slot until the mapping's address is known.
    if (gGuards[k].begin.compare_exchange_strong(free, 1)) slot = static_cast<int>(k);
  }
  if (slot < 0) {
    ::close(fd);
    return false;  // many files mapped at once: this one is read the ordinary way
  }
  void* const map = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  ::close(fd);
  Guard& g = gGuards[static_cast<size_t>(slot)];
  if (map == MAP_FAILED) {
    g.begin.store(0, std::memory_order_release);
    return false;
  }
  ::madvise(map, size, MADV_SEQUENTIAL);
  g.cut.store(false, std::memory_order_relaxed);
  g.end.store(reinterpret_cast<uintptr_t>(map) + size, std::memory_order_release);
  g.begin.store(reinterpret_cast<uintptr_t>(map), std::memory_order_release);
  data_ = static_cast<const char*>(map);
  size_ = size;
  guard_ = slot;
  return true;
}

void MappedFile::release(size_t from, size_t to) const {
  if (data_ == nullptr) return;
  to = std::min(to, size_);
  from = std::min(from, to);
  const auto begin = reinterpret_cast<uintptr_t>(data_);
  const uintptr_t first = (begin + from + gPageBytes - 1) & ~(uintptr_t{gPageBytes} - 1);
  const uintptr_t last = (begin + to) & ~(uintptr_t{gPageBytes} - 1);
  if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}

void MappedFile::releaseAround(size_t from, size_t to) const {
  constexpr size_t kBlock = size_t{2} << 20;
  release(from / kBlock * kBlock, to > SIZE_MAX - kBlock ? SIZE_MAX : (to + kBlock - 1) / kBlock * kBlock);
}

bool MappedFile::cut() const {
  return guard_ >= 0 && gGuards[static_cast<size_t>(guard_)].cut.load(std::memory_order_acquire);
}

void MappedFile::close() {
  if (data_ != nullptr) {
    Guard& g = gGuards[static_cast<size_t>(guard_)];
    // Out of the handler's sight before the addresses can be reused.
    g.begin.store(1, std::memory_order_release);
    g.end.store(0, std::memory_order_release);
    ::munmap(const_cast<char*>(data_), size_);
    g.begin.store(0, std::memory_order_release);
  }
  data_ = nullptr;
  size_ = 0;
  guard_ = -1;
}

}  // namespace ovrel::platform
