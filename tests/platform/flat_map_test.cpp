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

}  // namespace
}  // namespace ovrel::platform
