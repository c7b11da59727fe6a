#include "turn/command_fields.hpp"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ovrel::turn {

namespace {

// Calls chunk(base, mask) for text[0, size) in pieces of up to sixteen bytes from base: bit i of
// mask is set where text[base + i] is ";". Splitting is what describing and checking a large turn
// do first for every line, and a line is a few dozen bytes of short fields: with SSE2 a piece is
// compared at once.
template <typename Chunk>
void separatorMasks(const char* text, size_t size, Chunk&& chunk) {
#if defined(__SSE2__)
  const __m128i separator = _mm_set1_epi8(';');
  const auto maskOf = [&](__m128i bytes) {
    return static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, separator)));
  };
  const auto maskAt = [&](const char* p) {
    return maskOf(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
  };
  size_t base = 0;
  for (; size - base >= 16; base += 16) chunk(base, maskAt(text + base));
  const size_t rest = size - base;
  if (rest == 0) return;
  if (size >= 16) {
    // The tail as the last sixteen bytes of the text, the bytes already split shifted out.
    chunk(base, maskAt(text + size - 16) >> (16 - rest));
  } else if (size >= 8) {
    // Two words that overlap: the first eight bytes and the last eight.
    uint64_t head = 0, tail = 0;
    std::memcpy(&head, text, 8);
    std::memcpy(&tail, text + size - 8, 8);
    const uint32_t mask = maskOf(_mm_set_epi64x(static_cast<int64_t>(tail), static_cast<int64_t>(head)));
    chunk(0, (mask & 0xFFu) | (mask >> 8) << (size - 8));
  } else {
    alignas(16) char padded[16] = {};  // zero bytes are never ";"
    std::memcpy(padded, text, size);
    chunk(0, maskAt(padded));
  }
#else
  for (size_t base = 0; base < size; base += 16) {
    uint32_t mask = 0;
    for (size_t i = 0; i < 16 && base + i < size; ++i) mask |= uint32_t{text[base + i] == ';'} << i;
    chunk(base, mask);
  }
#endif
}

// Apostrophes between digits as thousands separators when kApostrophes; a template so that the
// field numbers a check reads by the ten thousand go without that test.
template <bool kApostrophes>
int64_t readInteger(std::string_view text) {
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p != end && (*p == ' ' || *p == '\t')) ++p;
  bool negative = false;
  if (p != end && (*p == '-' || *p == '+')) negative = *p++ == '-';
  // The magnitude, held at 2^63 + 1 once it is beyond every 64-bit value of either sign.
  constexpr uint64_t kBeyond = (uint64_t{1} << 63) + 1;
  uint64_t magnitude = 0;
  // Nineteen digits stay below 2^64: the usual short number is read without a check per digit,
  // and what follows it (more digits, an apostrophe) is read on with the checks.
  for (const char* const quick = p + std::min<ptrdiff_t>(end - p, 19); p != quick; ++p) {
    const auto digit = static_cast<unsigned>(*p - '0');
    if (digit > 9) break;
    magnitude = magnitude * 10 + digit;
  }
  for (; p != end; ++p) {
    const auto digit = static_cast<unsigned>(*p - '0');
    if (digit <= 9) {
      magnitude = magnitude > (kBeyond - digit) / 10 ? kBeyond : magnitude * 10 + digit;
    } else if (!(kApostrophes && *p == '\'' && p != text.data() && p[-1] >= '0' && p[-1] <= '9' &&
                 p + 1 != end && p[1] >= '0' && p[1] <= '9')) {
      break;
    }
  }
  if (negative) {
    return magnitude >= (uint64_t{1} << 63) ? std::numeric_limits<int64_t>::min() : -static_cast<int64_t>(magnitude);
  }
  return magnitude > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) ? std::numeric_limits<int64_t>::max()
                                                                               : static_cast<int64_t>(magnitude);
}

// A field of one to eight digits and nothing else (ids, counts, most prices: what a check reads
// by the ten thousand), read at once: the eight bytes of the line that end with the field, those
// before the field taken as leading zeros. Anything else (blanks, a sign, more digits, the first
// eight bytes of a line) is left to readInteger.
std::optional<uint32_t> eightDigits(const char* line, uint32_t start, uint32_t stop) {
  if constexpr (std::endian::native != std::endian::little) return std::nullopt;
  const uint32_t length = stop - start;
  if (length - 1 >= 8 || stop < 8) return std::nullopt;
  uint64_t word = 0;
  std::memcpy(&word, line + stop - 8, 8);
  // The first byte in memory is the lowest: the bytes before the field are the low ones.
  const uint64_t before = length == 8 ? 0 : (uint64_t{1} << (8 * (8 - length))) - 1;
  constexpr uint64_t kZeros = 0x3030303030303030ULL;
  word = (word & ~before) | (kZeros & before);
  // Each byte 0x30 .. 0x39: its high half is 3, and adding 6 leaves it 3.
  constexpr uint64_t kHigh = 0xF0F0F0F0F0F0F0F0ULL;
  if (((word & kHigh) | (((word + 0x0606060606060606ULL) & kHigh) >> 4)) != 0x3333333333333333ULL)
    return std::nullopt;
  word -= kZeros;
  word = word * 10 + (word >> 8);  // pairs of digits in every other byte
  constexpr uint64_t kPairs = 0x000000FF000000FFULL;
  word =
      ((word & kPairs) * (100 + (1000000ULL << 32)) + ((word >> 16) & kPairs) * (1 + (10000ULL << 32))) >> 32;
  return static_cast<uint32_t>(word);
}

}  // namespace

CommandFields::CommandFields(std::string_view line)
    : line_(line.substr(0, std::min<size_t>(line.size(), std::numeric_limits<uint32_t>::max()))) {
  // Counted in a local: a member would be read again after every store into ends_ (both are
  // uint32_t of this object, so the compiler must assume they alias). While fewer than kMaxFields
  // are kept, a piece's separators are stored without a check each: ends_ has room for the
  // sixteen of one more piece.
  size_t count = 0;
  separatorMasks(line_.data(), line_.size(), [&](size_t base, uint32_t mask) {
    if (count < kMaxFields) {
      for (; mask != 0; mask &= mask - 1)
        ends_[count++] = static_cast<uint32_t>(base + std::countr_zero(mask));
    } else {
      count += static_cast<size_t>(std::popcount(mask));
    }
  });
  if (count < kMaxFields) ends_[count] = static_cast<uint32_t>(line_.size());
  ++count;
  count_ = count;
  kept_ = static_cast<uint32_t>(std::min(count, kMaxFields));
}

int64_t CommandFields::readField(size_t n) const {
  // 1 <= n <= kept_ (see number()).
  const uint32_t start = n == 1 ? 0 : ends_[n - 2] + 1;
  const uint32_t stop = ends_[n - 1];
  const std::optional<uint32_t> digits = eightDigits(line_.data(), start, stop);
  // Anything else in a call of its own: the usual field is then read without a stack frame.
  if (!digits) return readAndKeep(n, start, stop);
  numbers_[n - 1] = *digits;
  read_ |= uint32_t{1} << (n - 1);
  return *digits;
}
int64_t CommandFields::readAndKeep(size_t n, uint32_t start, uint32_t stop) const {
  const int64_t value = readInteger<false>(line_.substr(start, stop - start));
  numbers_[n - 1] = value;
  read_ |= uint32_t{1} << (n - 1);
  return value;
}
int64_t CommandFields::amount(size_t n) const { return readInteger<true>((*this)[n]); }

int64_t readNumber(std::string_view text) { return readInteger<false>(text); }
int64_t readAmount(std::string_view text) { return readInteger<true>(text); }

}  // namespace ovrel::turn
