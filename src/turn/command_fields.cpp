#include "turn/command_fields.hpp"

#include <bit>
#include <cstring>
#include <limits>

namespace ovrel::turn {

namespace {

// The position of the first ";" in text[from, size), or size. Eight bytes at a time: describing a
// large turn splits every line, and lines are a few dozen bytes of short fields.
size_t nextSeparator(const char* text, size_t from, size_t size) {
  if constexpr (std::endian::native == std::endian::little) {
    constexpr uint64_t kOnes = 0x0101010101010101ULL;
    constexpr uint64_t kHighs = 0x8080808080808080ULL;
    constexpr uint64_t kSeparators = kOnes * static_cast<unsigned char>(';');
    for (; from + 8 <= size; from += 8) {
      uint64_t word;
      std::memcpy(&word, text + from, 8);
      const uint64_t x = word ^ kSeparators;  // a zero byte where the text has ";"
      // The lowest flagged byte is always a true zero byte.
      const uint64_t zeros = (x - kOnes) & ~x & kHighs;
      if (zeros != 0) return from + static_cast<size_t>(std::countr_zero(zeros)) / 8;
    }
  }
  for (; from < size; ++from) {
    if (text[from] == ';') return from;
  }
  return size;
}

}  // namespace

CommandFields::CommandFields(std::string_view line) : line_(line) {
  const char* const text = line.data();
  const size_t size = line.size();
  size_t start = 0;
  while (true) {
    const size_t end = nextSeparator(text, start, size);
    if (kept_ < kMaxFields) {
      starts_[kept_] = start;
      ends_[kept_] = end;
      ++kept_;
    }
    ++count_;
    if (end == size) break;
    start = end + 1;
  }
}

int64_t CommandFields::number(size_t n) const {
  if (n < 1 || n > kept_) return 0;
  const uint32_t bit = uint32_t{1} << (n - 1);
  if ((read_ & bit) == 0) {
    numbers_[n - 1] = readNumber((*this)[n]);
    read_ |= bit;
  }
  return numbers_[n - 1];
}
int64_t CommandFields::amount(size_t n) const { return readAmount((*this)[n]); }

namespace {

int64_t readInteger(std::string_view text, bool apostrophes) {
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p != end && (*p == ' ' || *p == '\t')) ++p;
  bool negative = false;
  if (p != end && (*p == '-' || *p == '+')) negative = *p++ == '-';
  // The magnitude, held at 2^63 + 1 once it is beyond every 64-bit value of either sign.
  constexpr uint64_t kBeyond = (uint64_t{1} << 63) + 1;
  uint64_t magnitude = 0;
  for (; p != end; ++p) {
    const auto digit = static_cast<unsigned>(*p - '0');
    if (digit <= 9) {
      magnitude = magnitude > (kBeyond - digit) / 10 ? kBeyond : magnitude * 10 + digit;
    } else if (!(apostrophes && *p == '\'' && p != text.data() && p[-1] >= '0' && p[-1] <= '9' && p + 1 != end &&
                 p[1] >= '0' && p[1] <= '9')) {
      break;
    }
  }
  if (negative) {
    return magnitude >= (uint64_t{1} << 63) ? std::numeric_limits<int64_t>::min() : -static_cast<int64_t>(magnitude);
  }
  return magnitude > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) ? std::numeric_limits<int64_t>::max()
                                                                               : static_cast<int64_t>(magnitude);
}

}  // namespace

int64_t readNumber(std::string_view text) { return readInteger(text, false); }
int64_t readAmount(std::string_view text) { return readInteger(text, true); }

}  // namespace ovrel::turn
