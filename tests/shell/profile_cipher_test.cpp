#include "shell/profile_cipher.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ovrel::shell {
namespace {

std::string fromHex(std::string_view hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  return out;
}

std::string bytesOf(std::initializer_list<int> values) {
  std::string out;
  for (const int v : values) out.push_back(static_cast<char>(v));
  return out;
}

// Deterministic bytes for the round trips; nonZero keeps them usable as text.
std::string pseudoBytes(size_t n, uint32_t seed, bool nonZero) {
  std::string out;
  uint32_t x = seed * 2654435761u + 1;
  while (out.size() < n) {
    x = x * 1103515245u + 12345u;
    const auto b = static_cast<uint8_t>(x >> 16);
    if (nonZero && b == 0) continue;
    out.push_back(static_cast<char>(b));
  }
  return out;
}

TEST(ProfileCipherTest, QuarterOfRatioRoundsToSinglePrecisionThenToEven) {
  struct Case {
    uint64_t numerator, denominator;
    int64_t expected;
  };
  const Case cases[] = {
      {0, 7, 0},
      {24, 1, 6},
      {1, 1, 0},            // 0.25
      {28, 14, 0},          // 0.5: tie to 0
      {84, 14, 2},          // 1.5: tie to 2
      {140, 14, 2},         // 2.5: tie to 2
      {196, 14, 4},         // 3.5: tie to 4
      {252, 14, 4},         // 4.5: tie to 4
      {(1u << 24) + 1, 1, 4194304},  // 2^24 + 1 lies between two singles: even mantissa 2^24
      {(1u << 24) + 3, 1, 4194305},  // 2^24 + 3 goes up to 2^24 + 4
      // 2^24 + 2.2 becomes the single 2^24 + 2, whose quarter 2^22 + 0.5 ties to 2^22; the exact
      // quarter would round up.
      {83886091, 5, 4194304},
      // 2^24 + 5.8 becomes 2^24 + 6, quarter 2^22 + 1.5 ties to 2^22 + 2; exactly it is 2^22 + 1.45.
      {83886109, 5, 4194306},
      {uint64_t{1} << 63, 3, 768614359311056896},  // (2^25 / 3 rounded: 11184811) × 2^36
      {1, uint64_t{1} << 63, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cipher_detail::quarterOfRatio(c.numerator, c.denominator), c.expected)
        << c.numerator << " / " << c.denominator;
  }
}

TEST(ProfileCipherTest, StepTableReplacesRepeatsByABouncingCounter) {
  // All bytes 1: every raw value is 24 × 1 / 1 / 4 = 6, so every second entry is a repeat and takes
  // the counter, which runs 1..5 and back (W = 6).
  EXPECT_EQ(cipher_detail::stepTable(std::vector<uint8_t>(24, 1)),
            (std::vector<int64_t>{6, 1, 6, 2, 6, 3, 6, 4, 6, 5, 6, 4, 6, 3, 6, 2, 6, 1, 6, 2, 6, 3, 6, 4}));
  // Raw values 6, then 1s: the counter equals the repeated 1 at entries 2 and 16 and steps first.
  std::vector<uint8_t> oneSix(24, 1);
  oneSix[0] = 6;
  EXPECT_EQ(cipher_detail::stepTable(oneSix),
            (std::vector<int64_t>{6, 1, 2, 1, 3, 1, 4, 1, 5, 1, 4, 1, 3, 1, 2, 1, 2, 1, 3, 1, 4, 1, 5, 1}));
  // K = 28, largest byte 14: the raw values are byte / 2 with ties to even; zeros become 1 and a 1
  // after a 1 is no repeat of a raw value.
  std::vector<uint8_t> ties = {14, 1, 3, 5, 7, 9, 11, 13};
  ties.resize(28, 0);
  std::vector<int64_t> expected = {7, 1, 2, 1, 4, 2, 6, 3};
  expected.resize(28, 1);
  EXPECT_EQ(cipher_detail::stepTable(ties), expected);
  EXPECT_TRUE(cipher_detail::stepTable(std::vector<uint8_t>(24, 0)).empty());
}

TEST(ProfileCipherTest, FixedVectors) {
  struct Case {
    std::string key, text, cipherHex;
  };
  std::string counting;  // bytes 1..25: a key whose last word is padded
  for (int i = 1; i <= 25; ++i) counting.push_back(static_cast<char>(i));
  const Case cases[] = {
      {std::string(24, '\x01'), "A", "b774505684"},
      {std::string(kProfileKey), "A", "b18b784cd4"},
      {std::string(kProfileKey), "Ovrel", "4bfd0a293ce1b843d0"},
      {std::string(kProfileKey), "[Global]\r\n", "3a39a08039f21de0ab709f00f091"},
      {counting, "xyz", "fa63657e4ac2b5"},
  };
  for (const Case& c : cases) {
    const std::string raw = fromHex(c.cipherHex);
    EXPECT_EQ(ProfileCipher(c.text, c.key, CipherMode::Encipher), raw) << c.text;
    EXPECT_EQ(ProfileCipher(raw, c.key, CipherMode::Decipher), c.text) << c.text;
    EXPECT_EQ(Encipher(c.text, c.key), EscapeEncode(raw)) << c.text;
    EXPECT_EQ(Decipher(EscapeEncode(raw), c.key), c.text) << c.text;
  }
  // The one zero byte of the "[Global]" vector is stored escaped.
  EXPECT_EQ(Encipher("[Global]\r\n", kProfileKey), fromHex("3a39a08039f21de0ab709f") + "\\0" + fromHex("f091"));
}

TEST(ProfileCipherTest, TheFixedKeyIsTheWindows1252BytesOfItsText) {
  EXPECT_EQ(kProfileKey.size(), 29u);
  EXPECT_EQ(static_cast<uint8_t>(kProfileKey[7]), 0xE4);   // ä
  EXPECT_EQ(static_cast<uint8_t>(kProfileKey[12]), 0xA7);  // §
  EXPECT_EQ(kProfileKey.substr(13), "46xzzfodyHamnVcp");
}

TEST(ProfileCipherTest, RoundTripsForEveryShortLengthAndKeyLength) {
  for (size_t keyLength = 24; keyLength <= 31; ++keyLength) {
    const std::string key = pseudoBytes(keyLength, static_cast<uint32_t>(keyLength), false);
    for (size_t n = 1; n <= 64; ++n) {
      const std::string data = pseudoBytes(n, static_cast<uint32_t>(n * 131 + keyLength), false);
      const auto enciphered = ProfileCipher(data, key, CipherMode::Encipher);
      ASSERT_TRUE(enciphered) << keyLength << "/" << n;
      EXPECT_EQ(enciphered->size(), n + 4);
      EXPECT_EQ(ProfileCipher(*enciphered, key, CipherMode::Decipher), data) << keyLength << "/" << n;

      const std::string text = pseudoBytes(n, static_cast<uint32_t>(n * 7 + keyLength), true);
      const std::string stored = Encipher(text, key);
      EXPECT_EQ(stored.find('\0'), std::string::npos);
      EXPECT_EQ(Decipher(stored, key), text) << keyLength << "/" << n;
    }
  }
}

TEST(ProfileCipherTest, AShortKeyIsPaddedOnlyInItsLastPositions) {
  // A 25-byte key works as the 28-byte key with two zero bytes and then byte 0 + byte 5.
  const std::string key = pseudoBytes(25, 99, true);
  const std::string padded = key + std::string(2, '\0') + static_cast<char>(key[0] + key[5]);
  for (const std::string data : {"A", "Preferences", "sechzehn Zeilen."}) {
    EXPECT_EQ(ProfileCipher(data, key, CipherMode::Encipher), ProfileCipher(data, padded, CipherMode::Encipher));
  }
}

TEST(ProfileCipherTest, InputsItCannotProcessComeBackUnchanged) {
  const std::string shortKey(23, 'k');
  EXPECT_FALSE(ProfileCipher("text", shortKey, CipherMode::Encipher));
  EXPECT_EQ(Encipher("text", shortKey), "text");
  EXPECT_EQ(Decipher("text longer than five", shortKey), "text longer than five");
  EXPECT_EQ(Encipher("", kProfileKey), "");
  EXPECT_FALSE(ProfileCipher("", kProfileKey, CipherMode::Encipher));
  EXPECT_FALSE(ProfileCipher("abcd", kProfileKey, CipherMode::Decipher));  // header only
  EXPECT_EQ(Decipher("a", kProfileKey), "a");
  EXPECT_EQ(Decipher("\\0\\0\\0\\0", kProfileKey), "\\0\\0\\0\\0");  // four bytes once unescaped
  // A key of zero bytes gives no step table: refused instead of dividing by zero.
  EXPECT_EQ(Encipher("text", std::string(24, '\0')), "text");
}

TEST(ProfileCipherTest, DecipheredTextEndsAtItsFirstZeroByte) {
  const std::string stored = Encipher(std::string("vorne\0hinten", 12), kProfileKey);
  EXPECT_EQ(Decipher(stored, kProfileKey), "vorne");
}

TEST(EscapeEncodingTest, EncodesAndDecodes) {
  struct Case {
    std::string bytes, escaped;
  };
  const Case cases[] = {
      {"", ""},
      {"abc", "abc"},
      {"a\\b", "a\\\\b"},
      {std::string(1, '\0'), "\\0"},
      {"'", "\\1"},
      {bytesOf({0x5C, 0x00, 0x27, 0x30}), "\\\\\\0\\10"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EscapeEncode(c.bytes), c.escaped);
    EXPECT_EQ(EscapeDecode(c.escaped), c.bytes);
  }
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  EXPECT_EQ(EscapeDecode(EscapeEncode(all)), all);
}

TEST(EscapeEncodingTest, DecodingIsTolerant) {
  EXPECT_EQ(EscapeDecode("\\x"), "x");      // any other escaped byte is itself
  EXPECT_EQ(EscapeDecode("ab\\"), "ab");    // a lone "\" at the end is dropped
  EXPECT_EQ(EscapeDecode("\\"), "");
}

}  // namespace
}  // namespace ovrel::shell
