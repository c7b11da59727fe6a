// The entry decoder with an output buffer of exactly the declared size (capped): it must never read
// past the entry nor write past the buffer, whatever the entry holds. It must also decode exactly as
// a plain decoder that takes the stream one bit at a time and copies one byte at a time: the same
// status, the same number of bytes and the same bytes.
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "net/package_decoder.hpp"

namespace {

using ovrel::net::DecodeStatus;

// The stream as the format describes it: a register that holds the rest of the current 32-bit
// word plus an end marker. Bytes missing from a last, partial word read as 0; a word wholly beyond
// the entry reads as 0 too and marks the stream overrun once one of its bits is taken.
class PlainBits {
 public:
  PlainBits(const uint8_t* p, size_t n) : p_(p), n_(n) {}
  uint32_t bit() {
    const uint32_t out = reg_ >> 31;
    reg_ <<= 1;
    if (reg_ != 0) return out;
    uint32_t w = 0;
    if (at_ >= n_) overrun = true;
    for (int k = 0; k < 4; ++k, ++at_) {
      if (at_ < n_) w |= static_cast<uint32_t>(p_[at_]) << (8 * k);
    }
    reg_ = (w << 1) | 1;
    return w >> 31;
  }
  uint64_t bits(int n) {
    uint64_t v = 0;
    for (int k = 0; k < n; ++k) v = (v << 1) | bit();
    return v;
  }
  // More than 28 pairs is more than any output could need: the stream is broken.
  uint64_t gamma() {
    uint64_t v = 1;
    for (int pairs = 1;; ++pairs) {
      v = 2 * v + bit();
      if (bit() == 0) return v;
      if (pairs == 28) {
        broken = true;
        return 2;
      }
    }
  }
  bool overrun = false;
  bool broken = false;

 private:
  const uint8_t* p_;
  size_t n_;
  size_t at_ = 0;
  uint32_t reg_ = 0x80000000u;
};

struct Plain {
  DecodeStatus status = DecodeStatus::NotAnEntry;
  size_t written = 0;
};

Plain plainDecode(std::string_view entry, uint8_t* out, size_t outSize) {
  Plain r;
  if (entry.size() < 10 || entry[0] != 'J' || entry[1] != 'C') return r;
  const auto* bytes = reinterpret_cast<const uint8_t*>(entry.data());
  uint32_t declared = 0, checksum = 0;
  std::memcpy(&declared, bytes + 2, 4);  // the fuzzer runs on little-endian machines
  std::memcpy(&checksum, bytes + 6, 4);
  PlainBits in(bytes + 10, entry.size() - 10);
  size_t pos = 0;
  uint64_t last = 1;
  int indexWidth = 8, literalWidth = 8;
  uint32_t base = 0;
  bool corrupt = false;
  auto copy = [&](uint64_t d, uint64_t n) {
    if (d == 0 || d > pos || n > outSize - pos) return false;
    for (uint64_t k = 0; k < n; ++k, ++pos) out[pos] = out[pos - d];
    return true;
  };
  for (;;) {
    if (in.bit()) {
      if (pos >= outSize) {
        corrupt = true;
        break;
      }
      out[pos++] = static_cast<uint8_t>(in.bits(literalWidth) + base);
    } else if (in.bit()) {
      const uint64_t g = in.gamma();
      uint64_t d = last, n = 0;
      if (g == 2) {
        n = in.gamma();
      } else {
        d = ((g - 3) << indexWidth) | in.bits(indexWidth);
        last = d;
        n = in.gamma() + (d >= 0x10000 ? 3 : d >= 0x37FF ? 2 : d >= 0x27F ? 1 : d >= 0x80 ? 0 : 4);
      }
      if (in.broken || !copy(d, n)) {
        corrupt = true;
        break;
      }
    } else if (in.bit()) {
      const uint64_t v = in.bits(4);
      if (v == 1) {
        if (pos >= outSize) {
          corrupt = true;
          break;
        }
        out[pos++] = 0;
      } else if (v >= 2) {
        if (!copy(v - 1, 1)) {
          corrupt = true;
          break;
        }
      } else if (in.bit()) {
        do {
          if (outSize - pos < 256 || in.overrun) {
            corrupt = true;
            break;
          }
          for (int k = 0; k < 256; ++k) out[pos++] = static_cast<uint8_t>(in.bits(8));
        } while (in.bit());
        if (corrupt) break;
      } else {
        literalWidth = 7 + static_cast<int>(in.bit());
        base = literalWidth != 8 ? static_cast<uint32_t>(in.bits(8)) : 0;
      }
    } else {
      const uint64_t d = in.bits(7), f = in.bits(2);
      if (d != 0) {
        last = d;
        if (!copy(d, f + 2)) {
          corrupt = true;
          break;
        }
      } else if (f == 0) {
        break;
      } else {
        indexWidth = static_cast<int>(in.bits(static_cast<int>(f) + 3));
        if (indexWidth > 32) {
          corrupt = true;
          break;
        }
      }
    }
  }
  r.written = pos;
  if (corrupt || in.overrun || in.broken || pos != declared) {
    r.status = DecodeStatus::Corrupt;
  } else if (checksum != 0 && ovrel::net::entryChecksum(out, pos) != checksum) {
    r.status = DecodeStatus::ChecksumMismatch;
  } else {
    r.status = DecodeStatus::Ok;
  }
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view entry(reinterpret_cast<const char*>(data), size);
  const uint32_t declared = ovrel::net::DecodedSize(entry);
  if (declared > (1u << 22)) return 0;  // the package reader caps entries before allocating
  std::vector<uint8_t> out(declared);
  const auto r = ovrel::net::decodeEntry(entry, out.data(), out.size());
  if (r.written > out.size()) __builtin_trap();

  std::vector<uint8_t> plain(declared);
  const Plain p = plainDecode(entry, plain.data(), plain.size());
  if (p.status != r.status || p.written != r.written) __builtin_trap();
  if (r.written > 0 && std::memcmp(out.data(), plain.data(), r.written) != 0) __builtin_trap();
  return 0;
}
