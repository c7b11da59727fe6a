#pragma once
// Fresh memory for large tables. A world of 100 MB is mostly a few big tables; the kernel hands
// their memory out a 4 KB page at a time, and taking those faults costs more than parsing the file.
// Large pages (2 MB) take one fault where small ones take 512.
#include <cstddef>
#include <vector>

namespace ovrel::platform {

// Asks the kernel to back the 2 MB-aligned part of [data, data + bytes) with large pages when it
// is first touched. Does nothing for blocks under 2 MB or where the system offers no such advice;
// never changes what the memory holds.
void adviseLargePages(void* data, size_t bytes);

// Sets the C library's heap up for a program that loads worlds of 100 MB: the heap grows in steps
// of 64 MB instead of a few hundred kilobytes (pages are still taken only when first written, so
// the memory in use does not grow), which spares the many small growths of the heap a load and its
// lists make the kernel's serialised handling of the address space (10 % of `ovrelctl state`).
// To be called first thing in main.
void prepareHeapForLargeWorlds();

// A large page's size, and blocks of that size aligned to it, advised as above: for many small
// pieces of one long list, which would otherwise take an allocation (and a share of small pages)
// each. nullptr when the system gives no memory; freed with freeLargeBlock.
inline constexpr size_t kLargeBlockBytes = size_t{2} << 20;
void* allocateLargeBlock();
void freeLargeBlock(void* block);

// vector.reserve(n), and the fresh block advised as above: for tables filled right after.
template <typename T>
void reserveLarge(std::vector<T>& list, size_t n) {
  if (n <= list.capacity()) return;
  list.reserve(n);
  adviseLargePages(list.data(), list.capacity() * sizeof(T));
}

}  // namespace ovrel::platform
