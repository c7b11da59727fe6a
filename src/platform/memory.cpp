#include "platform/memory.hpp"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace ovrel::platform {

void adviseLargePages(void* data, size_t bytes) {
  const auto begin = reinterpret_cast<uintptr_t>(data);
  if (data == nullptr || bytes > UINTPTR_MAX - begin) return;
  constexpr uintptr_t kLarge = uintptr_t{2} << 20;
  uintptr_t first = (begin + kLarge - 1) & ~(kLarge - 1);
  uintptr_t last = (begin + bytes) & ~(kLarge - 1);
  if (last <= first) first = last = begin + bytes;  // no large page fits: all small ones
#ifdef MADV_HUGEPAGE
  // Only advice: where the kernel keeps large pages off (or has none free), the memory stays as
  // it would have been. Large pages are left to come with the first write into them, one fault
  // each: zeroed right before they are filled, they are still in the cache when the data comes.
  if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#endif
#ifdef MADV_POPULATE_WRITE
  // The small pages before and after the large ones, in one call each instead of a fault each.
  // Older kernels refuse the advice; the pages then come one fault at a time, as without it.
  const auto page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
  const uintptr_t from = (begin + page - 1) & ~(page - 1);
  const uintptr_t to = (begin + bytes) & ~(page - 1);
  if (first > from) ::madvise(reinterpret_cast<void*>(from), first - from, MADV_POPULATE_WRITE);
  if (to > last) ::madvise(reinterpret_cast<void*>(last), to - last, MADV_POPULATE_WRITE);
#endif
}

void* allocateLargeBlock() {
  // Twice the size, and what lies outside the aligned block given back: the C library's aligned
  // allocation would keep the whole mapping.
  constexpr size_t kMapped = 2 * kLargeBlockBytes;
  void* mapped = ::mmap(nullptr, kMapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  const auto begin = reinterpret_cast<uintptr_t>(mapped);
  const uintptr_t block = (begin + kLargeBlockBytes - 1) & ~(uintptr_t{kLargeBlockBytes} - 1);
  if (block > begin) ::munmap(mapped, block - begin);
  if (const uintptr_t end = begin + kMapped; end > block + kLargeBlockBytes)
    ::munmap(reinterpret_cast<void*>(block + kLargeBlockBytes), end - block - kLargeBlockBytes);
#ifdef MADV_HUGEPAGE
  ::madvise(reinterpret_cast<void*>(block), kLargeBlockBytes, MADV_HUGEPAGE);
#endif
  return reinterpret_cast<void*>(block);
}

void freeLargeBlock(void* block) {
  if (block != nullptr) ::munmap(block, kLargeBlockBytes);
}

void prepareHeapForLargeWorlds() {
#ifdef M_TOP_PAD
  ::mallopt(M_TOP_PAD, 64 << 20);
#endif
}

}  // namespace ovrel::platform
