#include "platform/memory.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <vector>

namespace ovrel::platform {
namespace {

// The advice only changes how pages come; what the memory holds stays, before and after it is
// touched, for any block (none, tiny, unaligned, several large pages).
TEST(LargePages, AdviceNeverChangesTheMemory) {
  adviseLargePages(nullptr, 1 << 22);
  for (const size_t n : {size_t{0}, size_t{1}, size_t{1000}, (size_t{5} << 20) / sizeof(int32_t) + 3}) {
    std::vector<int32_t> list(n / 2);
    std::iota(list.begin(), list.end(), 7);
    reserveLarge(list, n);
    ASSERT_GE(list.capacity(), n);
    for (size_t k = 0; k < list.size(); ++k) ASSERT_EQ(list[k], static_cast<int32_t>(k) + 7) << n;
    while (list.size() < n) list.push_back(static_cast<int32_t>(list.size()) + 7);
    if (n > 1) adviseLargePages(list.data() + 1, (n - 1) * sizeof(int32_t));
    for (size_t k = 0; k < list.size(); ++k) ASSERT_EQ(list[k], static_cast<int32_t>(k) + 7) << n;
  }
}

}  // namespace
}  // namespace ovrel::platform
