#include "net/package_decoder.hpp"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "devkit/package_encoder.hpp"

using namespace ovrel::net;
using ovrel::devkit::encodeEntry;
using ovrel::devkit::EncodeOptions;
using ovrel::devkit::entryChecksumOf;
using ovrel::devkit::makeEntry;
using ovrel::devkit::StreamWriter;

namespace {

// Code writers in the stream's own terms.
void literalWidth8(StreamWriter& w) {
  w.bits(0b001, 3);
  w.bits(0, 4);
  w.bit(0);
  w.bit(1);
}
void literal8(StreamWriter& w, uint8_t b) {
  w.bit(1);
  w.bits(b, 8);
}
void shortMatch(StreamWriter& w, uint32_t d, uint32_t length) {
  w.bits(0b000, 3);
  w.bits(d, 7);
  w.bits(length - 2, 2);
}
void endCode(StreamWriter& w) { shortMatch(w, 0, 2); }

struct Decoded {
  DecodeStatus status;
  std::string bytes;
};

Decoded decode(const std::string& entry, size_t outSize) {
  std::vector<uint8_t> out(outSize);
  const auto r = decodeEntry(entry, out.data(), out.size());
  return {r.status, std::string(out.begin(), out.begin() + static_cast<long>(r.written))};
}

Decoded decode(const std::string& entry) { return decode(entry, DecodedSize(entry)); }

}  // namespace

TEST(PackageDecoder, SmallHandBuiltStreams) {
  {  // only the end code, after a literal width change
    StreamWriter w;
    literalWidth8(w);
    endCode(w);
    const auto d = decode(makeEntry(0, 0, w.finish()));
    EXPECT_EQ(d.status, DecodeStatus::Ok);
    EXPECT_EQ(d.bytes, "");
  }
  {  // "A" then a short match of length 5 at distance 1
    StreamWriter w;
    literalWidth8(w);
    literal8(w, 'A');
    shortMatch(w, 1, 5);
    endCode(w);
    EXPECT_EQ(decode(makeEntry(6, entryChecksumOf("AAAAAA"), w.finish())).bytes, "AAAAAA");
  }
  {  // one-byte codes: v = 1 writes 0, v = 3 copies from distance 2
    StreamWriter w;
    literalWidth8(w);
    literal8(w, 'x');
    w.bits(0b001, 3);
    w.bits(1, 4);
    w.bits(0b001, 3);
    w.bits(3, 4);
    endCode(w);
    EXPECT_EQ(decode(makeEntry(3, 0, w.finish())).bytes, std::string("x\0x", 3));
  }
  {  // 7-bit literals with a base
    StreamWriter w;
    w.bits(0b001, 3);
    w.bits(0, 4);
    w.bit(0);
    w.bit(0);
    w.bits(0x40, 8);
    w.bit(1);
    w.bits(1, 7);
    w.bit(1);
    w.bits(0x7F, 7);
    endCode(w);
    EXPECT_EQ(decode(makeEntry(2, 0, w.finish())).bytes, "A\xBF");
  }
}

TEST(PackageDecoder, GammaMatchesAdjustLengthByDistanceAndReuseTheLastDistance) {
  // 200 distinct-ish bytes, then a gamma match at distance 0x7F (length + 4) and one at 0x80 (+ 0),
  // then g = 2 reusing 0x80, which must not change the last distance.
  std::string data;
  for (int i = 0; i < 200; ++i) data.push_back(static_cast<char>(i));
  StreamWriter w;
  literalWidth8(w);
  for (const char c : data) literal8(w, static_cast<uint8_t>(c));
  auto gammaMatch = [&](uint32_t distance, uint32_t gammaLength) {
    w.bits(0b01, 2);
    w.gamma((distance >> 8) + 3);
    w.bits(distance & 0xFF, 8);
    w.gamma(gammaLength);
  };
  std::string expected = data;
  auto append = [&](size_t distance, size_t length) {
    for (size_t k = 0; k < length; ++k) expected.push_back(expected[expected.size() - distance]);
  };
  gammaMatch(0x7F, 2);
  append(0x7F, 6);
  gammaMatch(0x80, 2);
  append(0x80, 2);
  w.bits(0b01, 2);
  w.gamma(2);
  w.gamma(3);
  append(0x80, 3);
  w.bits(0b01, 2);
  w.gamma(2);
  w.gamma(2);
  append(0x80, 2);
  endCode(w);
  const auto d = decode(makeEntry(static_cast<uint32_t>(expected.size()), entryChecksumOf(expected), w.finish()));
  EXPECT_EQ(d.status, DecodeStatus::Ok);
  EXPECT_EQ(d.bytes, expected);
}

// Matches are copied several bytes at a time, by pattern when the distance is short; every
// distance, length and room left behind the copy must give the byte-by-byte result.
TEST(PackageDecoder, MatchCopiesGiveTheByteByByteResultForEveryDistanceAndLength) {
  for (uint32_t distance = 1; distance <= 40; ++distance) {
    for (const uint32_t length : {6u, 7u, 9u, 15u, 16u, 17u, 31u, 32u, 33u, 48u, 100u}) {
      for (const size_t tail : {0u, 1u, 7u, 8u, 15u, 16u, 31u, 32u, 40u}) {
        StreamWriter w;
        literalWidth8(w);
        std::string expected;
        for (uint32_t k = 0; k < distance; ++k) {
          expected.push_back(static_cast<char>('A' + k));
          literal8(w, static_cast<uint8_t>(expected.back()));
        }
        // A gamma match with a new distance below 0x80 (its length carries 4 more than coded).
        w.bits(0b01, 2);
        w.gamma((distance >> 8) + 3);
        w.bits(distance & 0xFF, 8);
        w.gamma(length - 4);
        for (uint32_t k = 0; k < length; ++k) expected.push_back(expected[expected.size() - distance]);
        for (size_t k = 0; k < tail; ++k) {
          expected.push_back(static_cast<char>('a' + k % 26));
          literal8(w, static_cast<uint8_t>(expected.back()));
        }
        endCode(w);
        const auto d =
            decode(makeEntry(static_cast<uint32_t>(expected.size()), entryChecksumOf(expected), w.finish()));
        ASSERT_EQ(d.status, DecodeStatus::Ok)
            << "distance " << distance << ", length " << length << ", tail " << tail;
        ASSERT_EQ(d.bytes, expected) << "distance " << distance << ", length " << length << ", tail " << tail;
      }
    }
  }
}

// Gamma codes of more than 16 pairs (a length or a far distance above 2^16) take the long way.
TEST(PackageDecoder, LongGammaCodesForLengthsAndDistances) {
  StreamWriter w;
  literalWidth8(w);
  std::string expected = "xy";
  literal8(w, 'x');
  literal8(w, 'y');
  w.bits(0b01, 2);  // the last distance (1 at the start) with a length of 18 value bits
  w.gamma(2);
  w.gamma(300000);
  expected.append(300000, 'y');
  expected += "bc";
  literal8(w, 'b');
  literal8(w, 'c');
  w.bits(0b000, 3);  // index width 1
  w.bits(0, 7);
  w.bits(1, 2);
  w.bits(1, 4);
  const auto distance = static_cast<uint32_t>(expected.size());  // back to the "x" at the start
  w.bits(0b01, 2);
  w.gamma((distance >> 1) + 3);
  w.bits(distance & 1, 1);
  w.gamma(5);  // + 3 for a distance of 0x10000 or more
  for (int k = 0; k < 8; ++k) expected.push_back(expected[expected.size() - distance]);
  endCode(w);
  ASSERT_EQ(expected.substr(expected.size() - 10), "bcxyyyyyyy");
  const auto d =
      decode(makeEntry(static_cast<uint32_t>(expected.size()), entryChecksumOf(expected), w.finish()));
  EXPECT_EQ(d.status, DecodeStatus::Ok);
  EXPECT_EQ(d.bytes, expected);
}

TEST(PackageDecoder, ChecksumOfSixBytesReadsOverlappingWords) {
  const std::string data("\x01\x00\x00\x00\x02\x00", 6);
  // words at offsets 0 and 2: 0x00000001 and 0x00020000
  uint32_t sum = 0;
  for (uint32_t w : {0x00000001u, 0x00020000u}) {
    sum += w;
    sum ^= (w << 1) + 1 + (w >> 31);
  }
  EXPECT_EQ(entryChecksum(reinterpret_cast<const uint8_t*>(data.data()), data.size()), sum);
  EXPECT_EQ(entryChecksum(reinterpret_cast<const uint8_t*>("abc"), 3), 0u);
}

TEST(PackageDecoder, RoundTripsThroughTheEncoderOnEveryKindOfData) {
  std::mt19937 rng(7);
  std::vector<std::string> inputs = {"", "a", "ab", std::string(5000, '\0'), std::string(70000, 'q')};
  for (int t = 0; t < 40; ++t) {
    std::string s;
    const size_t n = rng() % 20000;
    for (size_t i = 0; i < n; ++i) {
      switch (t % 4) {
        case 0: s.push_back(static_cast<char>(rng())); break;              // literal blocks
        case 1: s.push_back(static_cast<char>('a' + rng() % 3)); break;    // short and gamma matches
        case 2: s.push_back(static_cast<char>(i % 40 < 8 ? 0 : rng() % 4)); break;  // one-byte codes
        default: s.push_back(static_cast<char>(90 + rng() % 30)); break;   // 7-bit literals
      }
    }
    if (t % 5 == 0 && s.size() > 100) s += s.substr(3, 90) + std::string(70000, 'z') + s.substr(0, 60);  // far matches
    inputs.push_back(s);
  }
  int index = 0;
  for (const auto& data : inputs) {
    EncodeOptions o;
    o.indexWidth = 4 + index % 9;
    o.withChecksum = index % 3 != 0;
    const std::string entry = encodeEntry(data, o);
    const auto d = decode(entry);
    EXPECT_EQ(d.status, DecodeStatus::Ok) << index;
    EXPECT_EQ(d.bytes, data) << index;
    std::vector<uint8_t> out(data.size());
    EXPECT_EQ(Decode(entry, out.data(), out.size()), data.size()) << index;
    ++index;
  }
}

TEST(PackageDecoder, BrokenEntries) {
  const std::string good = encodeEntry(std::string(3000, 'x') + "Ende des Waldes, Anfang des Waldes");
  EXPECT_EQ(decode("PK" + good.substr(2)).status, DecodeStatus::NotAnEntry);
  EXPECT_EQ(DecodedSize("JC"), 0u);
  EXPECT_EQ(DecodedSize("XX\x05\0\0\0\0\0\0\0"), 0u);
  EXPECT_EQ(decode(good.substr(0, 9)).status, DecodeStatus::NotAnEntry);

  std::string wrongSum = good;
  wrongSum[6] ^= 1;
  const auto mismatch = decode(wrongSum);
  EXPECT_EQ(mismatch.status, DecodeStatus::ChecksumMismatch);
  std::vector<uint8_t> out(DecodedSize(wrongSum));
  EXPECT_EQ(Decode(wrongSum, out.data(), out.size()), 0u);

  // Cut streams and a too small output never read or write outside their buffers.
  for (size_t cut = 10; cut < good.size(); cut += 3) {
    EXPECT_NE(decode(good.substr(0, cut)).status, DecodeStatus::Ok) << cut;
  }
  EXPECT_EQ(decode(good, 100).status, DecodeStatus::Corrupt);

  // The end code must come after exactly the header's size: a short stream would leave the rest of
  // the buffer to pass for data, with or without a checksum; a long one overruns what was announced.
  {
    StreamWriter w;
    literalWidth8(w);
    for (const char c : std::string("abc")) literal8(w, static_cast<uint8_t>(c));
    endCode(w);
    const std::string stream = w.finish();
    struct Case {
      uint32_t declared;
      uint32_t checksum;
      size_t buffer;
      DecodeStatus status;
    };
    for (const Case& c : {Case{5, 0, 5, DecodeStatus::Corrupt},
                          Case{5, entryChecksumOf(std::string("abc\0\0", 5)), 5, DecodeStatus::Corrupt},
                          Case{3, 0, 8, DecodeStatus::Ok}, Case{2, 0, 8, DecodeStatus::Corrupt},
                          Case{3, entryChecksumOf("abc"), 3, DecodeStatus::Ok}}) {
      SCOPED_TRACE("declared " + std::to_string(c.declared) + ", buffer " + std::to_string(c.buffer));
      const auto d = decode(makeEntry(c.declared, c.checksum, stream), c.buffer);
      EXPECT_EQ(d.status, c.status);
      EXPECT_EQ(d.bytes, "abc");
    }
  }

  // A match reaching before the start of the output.
  StreamWriter w;
  literalWidth8(w);
  literal8(w, 'a');
  shortMatch(w, 5, 2);
  endCode(w);
  EXPECT_EQ(decode(makeEntry(3, 0, w.finish())).status, DecodeStatus::Corrupt);
}
