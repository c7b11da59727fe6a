/*
 * Bounds-checked reading and appending writing of the same format. The reader holds a view, so the
 * given bytes must outlive it and every line view it returns. It moves pos_ only after a size
 * check passes. Integers are put together and written out byte by byte, so the file stays
 * little-endian on any host, and text goes through the Latin-1 codec.
 */
#include "platform/byte_io.hpp"

#include <bit>
#include <cstring>

#include "platform/codec.hpp"

namespace ovrel::platform {

bool ByteReader::readInt32(int32_t& out) {
  if (remaining() < 4) return false;
  const auto* p = reinterpret_cast<const unsigned char*>(data_.data() + pos_);
  // Bytes 01 00 00 80 give 0x80000001, which the cast turns into -2147483647.
  const uint32_t v = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                     (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
  out = static_cast<int32_t>(v);
  pos_ += 4;
  return true;
}

bool ByteReader::readBlock(int32_t* out, size_t n) {
  // Dividing remaining() instead of multiplying n by 4 keeps a huge count from a damaged file from
  // overflowing the check.
  if (n > remaining() / 4) return false;
  static_assert(std::endian::native == std::endian::little || std::endian::native == std::endian::big);
  if constexpr (std::endian::native == std::endian::little) {
    // The n != 0 test keeps memcpy away from a null out when the block is empty.
    if (n != 0) std::memcpy(out, data_.data() + pos_, n * 4);
    pos_ += n * 4;
  } else {
    // The size check above has already passed, so none of these reads can fail.
    for (size_t k = 0; k < n; ++k) readInt32(out[k]);
  }
  return true;
}

bool ByteReader::skipInt32(size_t n) {
  if (n > remaining() / 4) return false;
  pos_ += n * 4;
  return true;
}

// Example: "ab\r\ncd" gives "ab", then "cd", which leaves pos_ at the end of the data.
std::string_view ByteReader::nextLine() {
  const char* begin = data_.data() + pos_;
  const size_t left = remaining();
  size_t len = 0;
  while (len < left) {
    const char c = begin[len];
    if (c == '\r' || c == '\n' || c == '\0') break;
    ++len;
  }
  std::string_view value(begin, len);
  pos_ += len;
  if (pos_ < data_.size()) {
    const char term = data_[pos_];
    ++pos_;
    // CR LF is one terminator; a lone CR leaves the next byte for the next read.
    if (term == '\r' && pos_ < data_.size() && data_[pos_] == '\n') ++pos_;
  }
  return value;
}

bool ByteReader::readLatin1Text(std::string& out) {
  // Testing atEnd first means data ending in CR LF yields no extra empty line, while a line that
  // is only CR LF still reads as "".
  if (atEnd()) return false;
  out.assign(nextLine());
  return true;
}

bool ByteReader::readText(std::string& out) {
  if (atEnd()) return false;
  out = latin1ToUtf8(nextLine());
  return true;
}

bool ByteReader::skipText() {
  if (atEnd()) return false;
  nextLine();
  return true;
}

void ByteWriter::writeInt32(int32_t value) {
  const auto v = static_cast<uint32_t>(value);
  // Byte by byte, so -1 is written as FF FF FF FF on any host, matching readInt32.
  const char b[4] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                     static_cast<char>((v >> 16) & 0xFF), static_cast<char>((v >> 24) & 0xFF)};
  out_.append(b, 4);
}

void ByteWriter::writeBlock(const int32_t* values, size_t n) {
  for (size_t k = 0; k < n; ++k) writeInt32(values[k]);
}

void ByteWriter::writeLine(std::string_view utf8Text) {
  out_.append(utf8ToLatin1(utf8Text));
  out_.append("\r\n");
}

void ByteWriter::writeLatin1Line(std::string_view latin1Bytes) {
  out_.append(latin1Bytes);
  out_.append("\r\n");
}

}  // namespace ovrel::platform
