#pragma once
// Bounds-checked readers and writers of the game's binary files: raw little-endian int32
// values mixed with 8-bit text lines, with no header, magic or padding.
//
// ByteReader never reads outside the bytes it was given. Every read reports whether it got what
// it asked for; a failed read consumes nothing, so a caller can tell "the file ended between two
// items" (atEnd() before the read) from "the file ended inside an item".
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ovrel::platform {

class ByteReader {
 public:
  explicit ByteReader(std::string_view bytes) : data_(bytes) {}

  [[nodiscard]] bool atEnd() const { return pos_ >= data_.size(); }
  [[nodiscard]] size_t position() const { return pos_; }
  [[nodiscard]] size_t remaining() const { return data_.size() - pos_; }

  // One signed 32-bit little-endian integer. False (nothing consumed) when fewer than 4 bytes remain.
  bool readInt32(int32_t& out);
  // n consecutive int32 values into out[0..n). False (nothing consumed) when the bytes run short.
  bool readBlock(int32_t* out, size_t n);
  // Skips n int32 values. False (nothing consumed) when the bytes run short.
  bool skipInt32(size_t n);

  // One text, ended by CR LF, a lone LF, a lone CR (the byte after it is not consumed), a NUL
  // byte or the end of the data; the terminator is not part of the value. readText gives UTF-8,
  // readLatin1Text the bytes as stored. Both return false only when no byte at all is left.
  bool readText(std::string& out);
  bool readLatin1Text(std::string& out);
  // Skips one text as readText would read it.
  bool skipText();

 private:
  std::string_view nextLine();

  std::string_view data_;
  size_t pos_ = 0;
};

class ByteWriter {
 public:
  void writeInt32(int32_t value);
  void writeBlock(const int32_t* values, size_t n);
  // Writes the text in Latin-1 (characters outside it become "?") followed by CR LF.
  void writeLine(std::string_view utf8Text);
  // Writes bytes that are already Latin-1, followed by CR LF.
  void writeLatin1Line(std::string_view latin1Bytes);
  void writeRaw(std::string_view bytes) { out_.append(bytes); }

  void reserve(size_t n) { out_.reserve(n); }
  [[nodiscard]] const std::string& bytes() const { return out_; }
  std::string take() { return std::move(out_); }

 private:
  std::string out_;
};

// Splits text into lines ended by CR LF, CR or LF (the text files the server sends use all three).
// A last line without terminator is kept; an empty text gives no lines.
template <typename Fn>
void forEachLine(std::string_view text, Fn&& fn) {
  size_t i = 0;
  while (i < text.size()) {
    size_t end = text.find_first_of("\r\n", i);
    if (end == std::string_view::npos) {
      fn(text.substr(i));
      return;
    }
    fn(text.substr(i, end - i));
    i = end + 1;
    if (text[end] == '\r' && i < text.size() && text[i] == '\n') ++i;
  }
}

}  // namespace ovrel::platform
