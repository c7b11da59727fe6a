#include "platform/flat_map.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace ovrel::platform {
namespace {

// Every key lands on the same home slot: all lookups walk the probe chain.
struct SameHash {
  size_t operator()(int64_t) const noexcept { return 7; }
};

template <typename Map>
void fillAndCompare(Map& map) {
  std::map<int64_t, int64_t> expected;
  for (int64_t i = 0; i < 3000; ++i) {
    const int64_t key = (i * 7919) % 4001 - 2000;  // negatives and repeats
    const auto [it, fresh] = map.try_emplace(key, i);
    const auto [e, expectedFresh] = expected.try_emplace(key, i);
    ASSERT_EQ(fresh, expectedFresh) << key;
    ASSERT_EQ(it->second, e->second) << key;
  }
  map[123456] += 5;
  expected[123456] += 5;
  ASSERT_EQ(map.size(), expected.size());
  for (const auto& [key, value] : expected) {
    const auto it = map.find(key);
    ASSERT_NE(it, map.end()) << key;
    EXPECT_EQ(it->second, value) << key;
  }
  EXPECT_EQ(map.find(99999), map.end());
  EXPECT_EQ(map.count(99999), 0u);
  std::map<int64_t, int64_t> iterated;
  for (const auto& [key, value] : map) iterated.emplace(key, value);
  EXPECT_EQ(iterated, expected);
}

TEST(FlatMap, BehavesAsAMapThroughGrowthAndCollisions) {
  FlatMap<int64_t, int64_t> spread;
  fillAndCompare(spread);
  FlatMap<int64_t, int64_t, SameHash> clashing;
  fillAndCompare(clashing);
  FlatMap<int64_t, int64_t> reserved;
  reserved.reserve(5000);
  fillAndCompare(reserved);
  const FlatMap<int64_t, int64_t> empty;
  EXPECT_EQ(empty.find(1), empty.end());
  EXPECT_EQ(empty.begin(), empty.end());
}

TEST(FlatMap, TextKeys) {
  struct TextHash {
    size_t operator()(std::string_view t) const noexcept { return hashBytes(t); }
  };
  FlatMap<std::string, int, TextHash> map;
  // Texts that differ only past the first eight bytes, or only in length.
  using namespace std::string_literals;
  for (const std::string& text : {""s, "a"s, "abcdefgh"s, "abcdefghi"s, "abcdefghj"s, "abcdefgh\0"s}) {
    EXPECT_TRUE(map.try_emplace(text, static_cast<int>(text.size())).second) << text;
  }
  EXPECT_FALSE(map.try_emplace("abcdefghi", 0).second);
  EXPECT_EQ(map.find("abcdefghj")->second, 9);
  EXPECT_NE(hashBytes("abcdefghi"), hashBytes("abcdefghj"));
  EXPECT_NE(hashBytes(""), hashBytes(std::string_view("\0", 1)));
}

// The hash of a text is that of its eight-byte words, the last one padded with zero bytes, however
// the tail is read: every length up to 40, every byte value, at every offset into a buffer.
TEST(FlatMap, TextHashIsThatOfTheZeroPaddedWords) {
  auto reference = [](std::string_view text) {
    uint64_t h = 0x9E3779B97F4A7C15ull ^ text.size();
    for (size_t i = 0; i < text.size(); i += 8) {
      uint64_t word = 0;
      for (size_t k = 0; k < 8 && i + k < text.size(); ++k) {
        word |= uint64_t{static_cast<unsigned char>(text[i + k])} << (8 * k);
      }
      if (i + 8 <= text.size()) {
        h = (h ^ word) * 0x100000001B3ull;
        h ^= h >> 29;
      } else {
        h = (h ^ word) * 0x100000001B3ull;
        return mixBits(h);
      }
    }
    return mixBits((h ^ 0) * 0x100000001B3ull);
  };
  std::string buffer;
  for (int i = 0; i < 64; ++i) buffer += static_cast<char>(i * 37 + 200);
  for (size_t offset = 0; offset < 8; ++offset) {
    for (size_t length = 0; offset + length <= 48 && length <= 40; ++length) {
      const std::string_view text(buffer.data() + offset, length);
      EXPECT_EQ(hashBytes(text), reference(text)) << offset << " " << length;
    }
  }
}

}  // namespace
}  // namespace ovrel::platform
