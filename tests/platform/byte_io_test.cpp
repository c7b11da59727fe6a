/*
 * Checks ByteReader and ByteWriter on little-endian 32-bit integers, whole-block reads that either
 * succeed fully or leave the position where it was, and texts ended by CR LF, LF, NUL, a lone CR
 * or the end of data. A writer's bytes feed a reader to show that writeInt32 and writeLine
 * round-trip, and forEachLine is checked on every line ending.
 */
#include "platform/byte_io.hpp"

#include <gtest/gtest.h>

#include <vector>

using namespace ovrel::platform;

TEST(ByteReader, ReadsLittleEndianInt32AtExactSizeAndRefusesOneByteShort) {
  // The twelve bytes are three little-endian words: 01 00 00 00 is 1, four FF bytes are -1, and 00
  // 00 00 80 sets only the sign bit, giving INT32_MIN.
  const std::string bytes("\x01\x00\x00\x00\xFF\xFF\xFF\xFF\x00\x00\x00\x80", 12);
  ByteReader r(bytes);
  int32_t a = 0, b = 0, c = 0;
  ASSERT_TRUE(r.readInt32(a));
  ASSERT_TRUE(r.readInt32(b));
  ASSERT_TRUE(r.readInt32(c));
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, -1);
  EXPECT_EQ(c, INT32_MIN);
  EXPECT_TRUE(r.atEnd());
  EXPECT_FALSE(r.readInt32(a));

  ByteReader shortReader(std::string_view(bytes.data(), 3));
  EXPECT_FALSE(shortReader.readInt32(a));
  EXPECT_EQ(shortReader.position(), 0u);  // nothing consumed
}

TEST(ByteReader, BlockReadIsAllOrNothing) {
  ByteWriter w;
  // Writes five words, k * 1000 - 2 for k = 0..4: -2, 998, 1998, 2998 and 3998, which is 20 bytes
  // in all.
  for (int k = 0; k < 5; ++k) w.writeInt32(k * 1000 - 2);
  ByteReader r(w.bytes());
  std::vector<int32_t> six(6);
  EXPECT_FALSE(r.readBlock(six.data(), 6));
  EXPECT_EQ(r.position(), 0u);
  EXPECT_FALSE(r.readBlock(six.data(), SIZE_MAX / 2));  // no overflow in the size check
  ASSERT_TRUE(r.readBlock(six.data(), 5));
  EXPECT_EQ(six[4], 3998);
  EXPECT_TRUE(r.atEnd());
}

TEST(ByteReader, TextTerminators) {
  struct Case {
    std::string bytes;
    std::vector<std::string> texts;
  };
  // Each input must split into exactly its texts; "Anna\r\rB\r\n" shows that two CRs end two
  // texts, the second of them empty, while CR LF counts as a single terminator.
  const std::vector<Case> cases = {
      {"Anna\r\nB\r\n", {"Anna", "B"}},
      {"Anna\nB\n", {"Anna", "B"}},
      {std::string("Anna\0B\0", 7), {"Anna", "B"}},
      {"Anna\rB", {"Anna", "B"}},      // lone CR: the next byte starts the next text
      {"Anna\r\rB\r\n", {"Anna", "", "B"}},
      {"\r\n\r\n", {"", ""}},
      {"Ende", {"Ende"}},              // end of data ends the last text
      {"M\xFCller\r\n", {"Müller"}},
  };
  for (const auto& c : cases) {
    ByteReader r(c.bytes);
    std::vector<std::string> got;
    std::string t;
    while (r.readText(t)) got.push_back(t);
    EXPECT_EQ(got, c.texts) << "input " << c.bytes;
  }
}

TEST(ByteReader, MixedIntegersAndTextsRoundTrip) {
  ByteWriter w;
  w.writeInt32(7);
  w.writeLine("Förster");
  w.writeInt32(-5);
  w.writeLine("");
  ByteReader r(w.bytes());
  int32_t n = 0;
  std::string t;
  ASSERT_TRUE(r.readInt32(n));
  EXPECT_EQ(n, 7);
  ASSERT_TRUE(r.readText(t));
  EXPECT_EQ(t, "Förster");
  ASSERT_TRUE(r.readInt32(n));
  EXPECT_EQ(n, -5);
  ASSERT_TRUE(r.readText(t));
  EXPECT_EQ(t, "");
  EXPECT_TRUE(r.atEnd());
  // "Förster" takes seven bytes, with ö as one byte, plus CR LF, which makes 9; the empty line is
  // CR LF alone, which makes 2.
  EXPECT_EQ(w.bytes().size(), 4u + 9u + 4u + 2u);
}

TEST(ForEachLine, AcceptsAllLineEnds) {
  std::vector<std::string> lines;
  // CR LF ends one line, a lone CR and a lone LF each end one, and the unterminated "d" still
  // counts, so there are four lines.
  forEachLine("a\r\nb\rc\nd", [&](std::string_view l) { lines.emplace_back(l); });
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c", "d"}));
}
