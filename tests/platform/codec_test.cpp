/*
 * Checks conversions between UTF-8 and the single-byte Latin-1 and CP1252 encodings: all 256 byte
 * values survive a round trip, and characters the target lacks, cut-short sequences and non-UTF-8
 * bytes become '?'.
 */
#include "platform/codec.hpp"

#include <gtest/gtest.h>

using namespace ovrel::platform;

TEST(Codec, Latin1RoundTripKeepsEveryByte) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  EXPECT_EQ(utf8ToLatin1(latin1ToUtf8(all)), all);
  EXPECT_EQ(latin1ToUtf8("M\xFC" "ller"), "Müller");
  EXPECT_EQ(utf8ToLatin1("Bäume"), "B\xE4" "ume");
}

TEST(Codec, CharactersOutsideTheTargetBecomeQuestionMarks) {
  EXPECT_EQ(utf8ToLatin1("a€b"), "a?b");
  // The two bytes after x start a three-byte sequence that lacks its last byte, and they give one
  // question mark each.
  EXPECT_EQ(utf8ToLatin1("x\xE2\x82"), "x??");  // cut-short sequence
  EXPECT_EQ(utf8ToLatin1("\xFF"), "?");           // not UTF-8 at all
  EXPECT_EQ(utf8ToCp1252("a€b"), "a\x80" "b");
  EXPECT_EQ(utf8ToCp1252("日"), "?");
}

TEST(Codec, Cp1252DecodesTheWindowsRange) {
  EXPECT_EQ(cp1252ToUtf8("\x80 \x93x\x94"), "€ “x”");
  EXPECT_EQ(cp1252ToUtf8("\xE4"), "ä");
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  EXPECT_EQ(utf8ToCp1252(cp1252ToUtf8(all)), all);
}
