/*
 * Builds compressed package entries: "JC", the decoded size and a checksum, then a bit stream of
 * codes that StreamWriter packs most significant bit first into little-endian 32-bit words.
 * encodeEntry writes a start code that picks 7- or 8-bit literals and an optional control code for
 * the distance index width. It then walks the data greedily. At each position it follows a hash
 * chain of earlier positions with the same three bytes, codes the longest match in one of three
 * forms when it can, and otherwise writes a one-byte code or queues a literal. Queued literals are
 * flushed before every other code, so the decoder meets them in order, and an end code closes the
 * stream.
 */
#include "devkit/package_encoder.hpp"

#include <algorithm>
#include <array>
#include <vector>

namespace ovrel::devkit {
namespace {

// Least significant byte first.
void store32(std::string& out, uint32_t v) {
  for (int k = 0; k < 4; ++k) out.push_back(static_cast<char>((v >> (8 * k)) & 0xFF));
}

uint32_t load32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

// Adds up each 4-byte little-endian word. A tail of fewer than 4 bytes is covered by reading the
// last four bytes again, overlapping the word before: for 6 bytes, the words at offsets 0 and 2.
// Data under 4 bytes has checksum 0.
uint32_t entryChecksumOf(std::string_view data) {
  if (data.size() < 4) return 0;
  const auto* p = reinterpret_cast<const unsigned char*>(data.data());
  uint32_t sum = 0;
  auto step = [&sum](uint32_t w) {
    sum += w;
    sum ^= (w << 1) + 1 + (w >> 31);
  };
  size_t i = 0;
  for (; i + 4 <= data.size(); i += 4) step(load32(p + i));
  if (i < data.size()) step(load32(p + data.size() - 4));
  return sum;
}

void StreamWriter::bit(uint32_t b) {
  // Each bit enters at the low end and earlier bits move up, so after 32 bits the first bit
  // written is the most significant.
  word_ = (word_ << 1) | (b & 1);
  if (++count_ == 32) flush();
}

void StreamWriter::bits(uint32_t v, int n) {
  for (int k = n - 1; k >= 0; --k) bit((v >> k) & 1);
}

// Writes v without its leading 1 bit, each remaining bit followed by a flag that is 1 while more
// bits follow and 0 after the last. For example, v = 5 (binary 101) gives top = 2 and writes 0,1
// then 1,0. v = 1 would write nothing.
void StreamWriter::gamma(uint32_t v) {
  int top = 31;
  while (((v >> top) & 1) == 0) --top;
  for (int k = top - 1; k >= 0; --k) {
    bit((v >> k) & 1);
    bit(k > 0 ? 1 : 0);
  }
}

std::string StreamWriter::finish() {
  if (count_ > 0) {
    // Moves the partial word's bits to the top and leaves zeros below them.
    word_ <<= (32 - count_);
    flush();
  }
  return std::move(out_);
}

void StreamWriter::flush() {
  store32(out_, word_);
  word_ = 0;
  count_ = 0;
}

std::string makeEntry(uint32_t size, uint32_t checksum, std::string_view stream) {
  std::string entry = "JC";
  store32(entry, size);
  store32(entry, checksum);
  entry += stream;
  return entry;
}

namespace {

uint32_t lengthAdjustment(uint32_t distance) {
  if (distance >= 0x10000) return 3;
  if (distance >= 0x37FF) return 2;
  if (distance >= 0x27F) return 1;
  if (distance >= 0x80) return 0;
  return 4;
}

}  // namespace

std::string encodeEntry(std::string_view data, const EncodeOptions& options) {
  const auto* in = reinterpret_cast<const unsigned char*>(data.data());
  const size_t n = data.size();
  StreamWriter w;

  // Literal width: 7 bits with a base when the data allows it, else 8.
  int literalWidth = 8;
  uint32_t literalBase = 0;
  // Narrow literals need every byte within 127 of the smallest one, and each literal is then
  // stored as its offset from that base; bytes 'a' to 'z' give base 97 and 7-bit literals.
  if (options.allowNarrowLiterals && n > 0) {
    const auto [lo, hi] = std::minmax_element(in, in + n);
    if (*hi - *lo < 128) {
      literalWidth = 7;
      literalBase = *lo;
    }
  }
  // Prefix 001 with a zero 4-bit field, then a 0 bit, picks the literal width; the same prefix
  // followed by a 1 bit starts a literal block in flushLiterals.
  w.bits(0b001, 3);
  w.bits(0, 4);
  w.bit(0);
  w.bit(literalWidth == 8 ? 1 : 0);
  if (literalWidth != 8) w.bits(literalBase, 8);

  // The width is held to 1..16; 8 needs no control code.
  const int indexWidth = std::clamp(options.indexWidth, 1, 16);
  if (indexWidth != 8) {  // control code: index width = bits(f + 3); f = 2 gives 5 bits
    w.bits(0b000, 3);
    w.bits(0, 7);
    w.bits(2, 2);
    w.bits(static_cast<uint32_t>(indexWidth), 5);
  }

  constexpr size_t kHashBits = 15;
  constexpr size_t kMaxChain = 32;
  // head keeps the newest position for each hash of three bytes, prev links each position to the
  // earlier one with the same hash, and -1 ends a chain.
  std::vector<int64_t> head(size_t{1} << kHashBits, -1);
  std::vector<int64_t> prev(n, -1);
  auto hashAt = [&](size_t i) {
    const uint32_t v = in[i] | (in[i + 1] << 8) | (in[i + 2] << 16);
    return (v * 2654435761u) >> (32 - kHashBits);
  };
  auto insert = [&](size_t i) {
    // The last two positions have no three bytes to hash and never enter a chain.
    if (i + 2 >= n) return;
    const size_t h = hashAt(i);
    prev[i] = head[h];
    head[h] = static_cast<int64_t>(i);
  };

  uint32_t lastDistance = 1;
  std::vector<unsigned char> pending;  // literals not yet written
  auto flushLiterals = [&]() {
    size_t k = 0;
    if (options.useLiteralBlocks && literalWidth == 8) {
      // Only with 8-bit literals: one block code carries up to 64 blocks of 256 bytes, each
      // followed by a flag saying whether another block follows. For example, 600 pending bytes
      // give one code with two blocks, then 88 single literals.
      while (pending.size() - k >= 256) {
        w.bits(0b001, 3);
        w.bits(0, 4);
        w.bit(1);
        size_t blocks = 0;
        do {
          for (size_t j = 0; j < 256; ++j) w.bits(pending[k + j], 8);
          k += 256;
          ++blocks;
          const bool more = pending.size() - k >= 256 && blocks < 64;
          w.bit(more ? 1 : 0);
          if (!more) break;
        } while (true);
      }
    }
    for (; k < pending.size(); ++k) {
      w.bit(1);
      // A single literal is a 1 bit, then the byte minus the base, masked to the literal width.
      w.bits((pending[k] - literalBase) & ((1u << literalWidth) - 1), literalWidth);
    }
    pending.clear();
  };

  size_t i = 0;
  while (i < n) {
    // Longest match among recent candidates.
    uint32_t bestLen = 0, bestDist = 0;
    // Hashing needs three bytes from i on.
    if (i + 2 < n) {
      int64_t cand = head[hashAt(i)];
      for (size_t c = 0; c < kMaxChain && cand >= 0; ++c, cand = prev[static_cast<size_t>(cand)]) {
        const size_t from = static_cast<size_t>(cand);
        uint32_t len = 0;
        while (i + len < n && in[from + len] == in[i + len] && len < 65535) ++len;
        if (len > bestLen) {
          bestLen = len;
          bestDist = static_cast<uint32_t>(i - from);
        }
      }
    }
    // Can the best match be coded?
    bool coded = false;
    if (bestLen >= 2) {
      // Repeat form: a match at the last coded distance is sent as gamma 2 with no distance bits,
      // then the length. lastDistance starts at 1.
      if (bestDist == lastDistance && bestLen >= 2) {
        flushLiterals();
        w.bits(0b01, 2);
        w.gamma(2);
        w.gamma(bestLen);
        coded = true;
      } else if (bestDist <= 127 && bestLen <= 5) {
        flushLiterals();
        w.bits(0b000, 3);
        w.bits(bestDist, 7);
        w.bits(bestLen - 2, 2);
        lastDistance = bestDist;
        coded = true;
      } else if (bestLen >= lengthAdjustment(bestDist) + 2) {
        flushLiterals();
        w.bits(0b01, 2);
        w.gamma((bestDist >> indexWidth) + 3);
        w.bits(bestDist & ((1u << indexWidth) - 1), indexWidth);
        w.gamma(bestLen - lengthAdjustment(bestDist));
        lastDistance = bestDist;
        coded = true;
      }
    }
    if (coded) {
      // Every position inside the match joins the hash chains, so later matches can refer back to
      // it.
      for (uint32_t k = 0; k < bestLen; ++k) insert(i + k);
      i += bestLen;
      continue;
    }
    // One-byte codes: a zero byte, or one byte found 1 to 14 bytes back.
    if (in[i] == 0 || (i > 0 && [&] {
          for (size_t d = 1; d <= 14 && d <= i; ++d)
            if (in[i - d] == in[i]) return true;
          return false;
        }())) {
      flushLiterals();
      w.bits(0b001, 3);
      if (in[i] == 0) {
        w.bits(1, 4);
      } else {
        size_t d = 1;
        while (in[i - d] != in[i]) ++d;
        w.bits(static_cast<uint32_t>(d + 1), 4);
      }
      insert(i);
      ++i;
      continue;
    }
    pending.push_back(in[i]);
    insert(i);
    ++i;
  }
  flushLiterals();
  // The end code is the short-form layout with distance 0 and length field 0.
  w.bits(0b000, 3);  // end code
  w.bits(0, 7);
  w.bits(0, 2);

  // The size in the header is the decoded length, and the checksum is 0 when withChecksum is off.
  return makeEntry(static_cast<uint32_t>(n), options.withChecksum ? entryChecksumOf(data) : 0, w.finish());
}

}  // namespace ovrel::devkit
