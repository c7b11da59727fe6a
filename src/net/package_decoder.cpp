#include "net/package_decoder.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace ovrel::net {
namespace {

uint32_t load32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// What the next eight stream bits (four gamma pairs) contribute: how many pairs up to and including
// the first one that ends the code, their value bits, and whether the code ended.
struct GammaStep {
  uint8_t pairs;
  uint8_t bits;
  bool done;
};

constexpr std::array<GammaStep, 256> makeGammaTable() {
  std::array<GammaStep, 256> table{};
  for (unsigned b = 0; b < 256; ++b) {
    GammaStep step{0, 0, false};
    for (int pair = 0; pair < 4; ++pair) {
      const unsigned value = (b >> (7 - 2 * pair)) & 1;
      const unsigned more = (b >> (6 - 2 * pair)) & 1;
      step.bits = static_cast<uint8_t>((step.bits << 1) | value);
      ++step.pairs;
      if (more == 0) {
        step.done = true;
        break;
      }
    }
    table[b] = step;
  }
  return table;
}

constexpr std::array<GammaStep, 256> kGammaTable = makeGammaTable();

// Gamma codes of up to six pairs (values below 128), by far the most of them in state data, read
// with one look-up of the next twelve stream bits: the value in the low byte and the number of
// pairs above it, or 0 when no code ends within those bits. Four kilobytes: it stays in the cache.
constexpr int kShortGammaBits = 12;
constexpr std::array<uint16_t, 1u << kShortGammaBits> makeShortGammaTable() {
  std::array<uint16_t, 1u << kShortGammaBits> table{};
  for (unsigned b = 0; b < table.size(); ++b) {
    unsigned v = 1;
    for (unsigned pair = 0; pair < kShortGammaBits / 2; ++pair) {
      v = (v << 1) | ((b >> (kShortGammaBits - 1 - 2 * pair)) & 1);
      if (((b >> (kShortGammaBits - 2 - 2 * pair)) & 1) == 0) {
        table[b] = static_cast<uint16_t>(((pair + 1) << 8) | v);
        break;
      }
    }
  }
  return table;
}

constexpr std::array<uint16_t, 1u << kShortGammaBits> kShortGammaTable = makeShortGammaTable();

// Stream bits, most significant first within each 32-bit little-endian word. The reader keeps at least
// 32 bits buffered so that a whole code can be peeked without a reload. Bits beyond the end of the
// stream read as 0 and are counted as phantom bits: a decoder that consumed any of them read past its
// entry. Zero bits decode as the end code, so a stream that runs out always stops.
class BitReader {
 public:
  BitReader(const uint8_t* data, size_t size) : p_(data), end_(data + size) { refill(); }

  // Makes sure at least 32 bits are buffered.
  inline void refill() {
    if (count_ >= 32) return;
    uint32_t w = 0;
    const size_t left = static_cast<size_t>(end_ - p_);
    if (left >= 4) [[likely]] {
      w = load32(p_);
      p_ += 4;
    } else if (left > 0) {
      // A stream cut inside its last word: the missing bytes read as 0.
      uint8_t tail[4] = {0, 0, 0, 0};
      std::memcpy(tail, p_, left);
      w = load32(tail);
      p_ = end_;
    } else {
      phantom_ += 32;
    }
    buf_ |= static_cast<uint64_t>(w) << (32 - count_);
    count_ += 32;
  }

  // n bits (1..32) from the buffer; call refill() first when fewer than n may be buffered.
  inline uint32_t take(int n) {
    const auto v = static_cast<uint32_t>(buf_ >> (64 - n));
    buf_ <<= n;
    count_ -= n;
    return v;
  }
  // The next bit without taking it (needs a bit buffered).
  [[nodiscard]] inline uint32_t peek1() const { return static_cast<uint32_t>(buf_ >> 63); }
  [[nodiscard]] inline int buffered() const { return count_; }
  inline uint32_t bit() {
    refill();
    return take(1);
  }
  inline uint32_t bits(int n) {
    if (n == 0) return 0;
    refill();
    return take(n);
  }
  // Elias gamma as the stream writes it: pairs of a value bit and a continuation bit; at least 2.
  // A code of up to 16 pairs (a value below 2^17, as the lengths and distances of state packages
  // are) is read without a loop: the first continuation bit that is 0 ends it, and its value bits
  // are gathered from every other bit. Longer codes go through gammaLong().
  [[gnu::always_inline]] inline uint32_t gamma() {
    refill();
    const uint32_t shortCode = kShortGammaTable[buf_ >> (64 - kShortGammaBits)];
    if (shortCode != 0) [[likely]] {
      const int pairs = static_cast<int>(shortCode >> 8);
      buf_ <<= 2 * pairs;
      count_ -= 2 * pairs;
      return shortCode & 0xFF;
    }
    const uint64_t ends = ~buf_ & 0x5555555555555555u;  // continuation bits that are 0
    const int pairs = (std::countl_zero(ends | 1) + 1) / 2;
    if (pairs > 16) [[unlikely]]
      return gammaLong();
    // The value bits of the top 16 pairs sit at the odd bits of the top 32; squeeze them together.
    auto x = static_cast<uint32_t>(buf_ >> 33) & 0x55555555u;
    x = (x | (x >> 1)) & 0x33333333u;
    x = (x | (x >> 2)) & 0x0F0F0F0Fu;
    x = (x | (x >> 4)) & 0x00FF00FFu;
    x = (x | (x >> 8)) & 0x0000FFFFu;
    buf_ <<= 2 * pairs;
    count_ -= 2 * pairs;
    return (1u << pairs) | (x >> (16 - pairs));
  }

  // Any gamma code, four pairs at a time through a table. Values beyond 31 bits mark the stream
  // broken.
  [[gnu::noinline]] uint32_t gammaLong() {
    uint32_t v = 1;
    for (;;) {
      refill();
      const GammaStep step = kGammaTable[buf_ >> 56];
      buf_ <<= 2 * step.pairs;
      count_ -= 2 * step.pairs;
      v = (v << step.pairs) | step.bits;
      if (step.done) return v;
      if (v >= 0x04000000u) {
        broken = true;
        return 2;
      }
    }
  }

  // True when bits beyond the end of the stream were used.
  [[nodiscard]] bool overrun() const { return phantom_ > count_; }

  bool broken = false;

 private:
  const uint8_t* p_;
  const uint8_t* end_;
  uint64_t buf_ = 0;  // left-aligned
  int count_ = 0;
  long long phantom_ = 0;
};

uint64_t load64(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}
void store64(uint8_t* p, uint64_t v) { std::memcpy(p, &v, 8); }
// Loads all 16 bytes before storing any, so src may overlap dst from 16 bytes back.
void copy16(uint8_t* dst, const uint8_t* src) {
  uint8_t chunk[16];
  std::memcpy(chunk, src, 16);
  std::memcpy(dst, chunk, 16);
}

// Bytes a match copy may write past its end when the output has room for them; what follows
// overwrites them.
constexpr size_t kCopySlack = 32;

// For a period d below 8: the smallest multiple of d that is at least 8. Bytes that repeat every d
// bytes also repeat every such multiple, so once that many are written the rest can be copied
// eight at a time from that far back.
constexpr std::array<uint8_t, 8> kPeriodStep = {0, 8, 8, 9, 8, 10, 12, 14};

// Copies length bytes from distance back to out[pos..], byte after byte as if each were read just
// before it is written (so a distance below the length repeats the last `distance` bytes). False,
// with nothing written, when the copy would start before the output or end past outSize.
[[gnu::always_inline]] inline bool copyMatch(uint8_t* out, size_t outSize, size_t& pos, uint64_t distance,
                                             uint64_t length) {
  if (distance == 0 || distance > pos || length > outSize - pos) return false;
  uint8_t* dst = out + pos;
  pos += length;
  if (outSize - pos >= kCopySlack) [[likely]] {
    // Several bytes at a time; each load reads only bytes already written (before the copy or by
    // an earlier step of it), so the result is that of the byte-by-byte copy.
    if (distance >= 16) {
      // 16 bytes at a time, the first 32 without a test: most matches are shorter.
      const uint8_t* src = dst - distance;
      copy16(dst, src);
      copy16(dst + 16, src + 16);
      for (uint64_t k = 32; k < length; k += 16) copy16(dst + k, src + k);
      return true;
    }
    if (distance >= 8) {
      const uint8_t* src = dst - distance;
      for (uint64_t k = 0; k < length; k += 8) store64(dst + k, load64(src + k));
      return true;
    }
    if (distance == 1 || distance == 2 || distance == 4) {
      // The period divides 8: one word repeats it, whatever the byte order (each lane holds the
      // period's bytes in memory order).
      uint64_t pattern = 0;
      if (distance == 1) {
        pattern = dst[-1] * 0x0101010101010101u;
      } else if (distance == 2) {
        uint16_t h;
        std::memcpy(&h, dst - 2, 2);
        pattern = h * 0x0001000100010001u;
      } else {
        uint32_t w;
        std::memcpy(&w, dst - 4, 4);
        pattern = w * 0x0000000100000001u;
      }
      for (uint64_t k = 0; k < length; k += 8) store64(dst + k, pattern);
      return true;
    }
    const uint8_t* src = dst - distance;
    const uint64_t step = kPeriodStep[distance];
    uint64_t k = 0;
    for (; k < length && k < step; ++k) dst[k] = src[k];
    for (; k < length; k += 8) store64(dst + k, load64(dst + k - step));
    return true;
  }
  const uint8_t* src = dst - distance;
  for (uint64_t k = 0; k < length; ++k) dst[k] = src[k];
  return true;
}

// 3 from 0x10000 on, 2 from 0x37FF, 1 from 0x27F, 0 from 0x80, and 4 below 0x80; summed from
// comparisons, as the distances of real streams leave a branch nothing to predict.
uint32_t lengthAdjustment(uint64_t distance) {
  return static_cast<uint32_t>(distance >= 0x10000) + static_cast<uint32_t>(distance >= 0x37FF) +
         static_cast<uint32_t>(distance >= 0x27F) + 4 * static_cast<uint32_t>(distance < 0x80);
}

}  // namespace

uint32_t DecodedSize(std::string_view entry) {
  if (entry.size() < kEntryHeaderSize || entry[0] != 'J' || entry[1] != 'C') return 0;
  return load32(reinterpret_cast<const uint8_t*>(entry.data()) + 2);
}

uint32_t entryChecksum(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  uint32_t sum = 0;
  auto step = [&sum](uint32_t w) {
    sum += w;
    const uint32_t w2 = (w << 1) + 1 + (w >> 31);
    sum ^= w2;
  };
  size_t i = 0;
  for (; i + 4 <= size; i += 4) step(load32(data + i));
  if (i < size) step(load32(data + size - 4));  // the last word overlaps the one before
  return sum;
}

DecodeResult decodeEntry(std::string_view entry, uint8_t* out, size_t outSize) {
  DecodeResult result;
  if (entry.size() < kEntryHeaderSize || entry[0] != 'J' || entry[1] != 'C') return result;
  const auto* bytes = reinterpret_cast<const uint8_t*>(entry.data());
  const uint32_t declaredSize = load32(bytes + 2);
  const uint32_t checksum = load32(bytes + 6);

  BitReader in(bytes + kEntryHeaderSize, entry.size() - kEntryHeaderSize);
  size_t pos = 0;
  uint64_t lastDistance = 1;
  int indexWidth = 8;
  int literalWidth = 8;
  uint32_t literalBase = 0;
  bool corrupt = false;

  for (;;) {
    // Every path below consumes at most 32 bits before its own refill.
    in.refill();
    if (in.peek1()) {  // a run of literals, decoded without going round the whole loop
      do {
        if (pos >= outSize) {
          corrupt = true;
          break;
        }
        in.take(1);
        out[pos++] = static_cast<uint8_t>(in.take(literalWidth) + literalBase);
        if (in.buffered() < 9) in.refill();
      } while (in.peek1());
      if (corrupt) break;
      continue;
    }
    in.take(1);
    if (in.take(1)) {  // match with gamma codes
      const uint32_t g = in.gamma();
      uint64_t distance = lastDistance;
      uint64_t length = 0;
      if (g == 2) {
        length = in.gamma();
      } else {
        distance = (static_cast<uint64_t>(g - 3) << indexWidth) | in.bits(indexWidth);
        lastDistance = distance;
        length = static_cast<uint64_t>(in.gamma()) + lengthAdjustment(distance);
      }
      if (in.broken || !copyMatch(out, outSize, pos, distance, length)) {
        corrupt = true;
        break;
      }
      continue;
    }
    if (in.take(1)) {  // one-byte code
      const uint32_t v = in.take(4);
      if (v == 1) {
        if (pos >= outSize) {
          corrupt = true;
          break;
        }
        out[pos++] = 0;
      } else if (v >= 2) {  // one byte from 1 to 14 bytes back
        if (v - 1 > pos || pos >= outSize) {
          corrupt = true;
          break;
        }
        out[pos] = out[pos - (v - 1)];
        ++pos;
      } else if (in.take(1)) {  // literal blocks of 256 bytes
        do {
          if (outSize - pos < 256 || in.overrun()) {
            corrupt = true;
            break;
          }
          for (int k = 0; k < 256; ++k) out[pos++] = static_cast<uint8_t>(in.bits(8));
        } while (in.bit());
        if (corrupt) break;
      } else {  // literal width change
        literalWidth = 7 + static_cast<int>(in.take(1));
        literalBase = literalWidth != 8 ? in.bits(8) : 0;
      }
      continue;
    }
    // short match or control code
    const uint32_t df = in.take(9);
    const uint32_t d = df >> 2;
    const uint32_t f = df & 3;
    if (d != 0) {
      lastDistance = d;
      // Two to five bytes from 8 or more back, with room behind: one word does it.
      if (d >= 8 && d <= pos && outSize - pos >= kCopySlack) [[likely]] {
        store64(out + pos, load64(out + pos - d));
        pos += f + 2;
        continue;
      }
      if (!copyMatch(out, outSize, pos, d, f + 2)) {
        corrupt = true;
        break;
      }
    } else if (f == 0) {
      break;  // end of stream
    } else {
      indexWidth = static_cast<int>(in.bits(static_cast<int>(f) + 3));
      // Widths beyond 32 bits cannot address any output; such a stream is broken.
      if (indexWidth > 32) {
        corrupt = true;
        break;
      }
    }
  }
  if (in.overrun() || in.broken) corrupt = true;
  // A stream that ends before the size its header gives (or, into a larger buffer, after it) does
  // not hold the data it announces; the rest of the buffer would pass for data that never came.
  if (pos != declaredSize) corrupt = true;

  result.written = pos;
  if (corrupt) {
    result.status = DecodeStatus::Corrupt;
  } else if (checksum != 0 && entryChecksum(out, pos) != checksum) {
    result.status = DecodeStatus::ChecksumMismatch;
  } else {
    result.status = DecodeStatus::Ok;
  }
  return result;
}

size_t Decode(std::string_view entry, uint8_t* out, size_t outSize) {
  const DecodeResult r = decodeEntry(entry, out, outSize);
  return r.status == DecodeStatus::Ok ? r.written : 0;
}

}  // namespace ovrel::net
