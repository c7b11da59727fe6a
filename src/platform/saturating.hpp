#pragma once
// Sums, differences and products of 64-bit figures held at the 64-bit limits instead of wrapping.
// Figures come from files and command lines that may carry the extreme values (a count of 2^31 at
// a price of 2^31, a line's -2^63): a total held at the limit is wrong-looking but defined, where
// wrapping is undefined behaviour and turns a large sum negative.
#include <cstdint>
#include <limits>

namespace ovrel::platform {

inline int64_t saturatingAdd(int64_t a, int64_t b) {
  int64_t sum = 0;
  if (__builtin_add_overflow(a, b, &sum))
    return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  return sum;
}
// a - b, also for the smallest b (negating it first would overflow).
inline int64_t saturatingSub(int64_t a, int64_t b) {
  int64_t difference = 0;
  if (__builtin_sub_overflow(a, b, &difference)) {
    return b < 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  }
  return difference;
}
inline int64_t saturatingTimes(int64_t a, int64_t b) {
  int64_t product = 0;
  if (__builtin_mul_overflow(a, b, &product)) {
    return (a < 0) != (b < 0) ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
  }
  return product;
}

}  // namespace ovrel::platform
