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

// vector.reserve(n), and the fresh block advised as above: for tables filled right after.
template <typename T>
void reserveLarge(std::vector<T>& list, size_t n) {
  if (n <= list.capacity()) return;
  list.reserve(n);
  adviseLargePages(list.data(), list.capacity() * sizeof(T));
}

}  // namespace ovrel::platform
