#pragma once
// An encoder for the compressed entries of state packages, for tests, benchmarks and the local game
// server only: the client never compresses. It writes every kind of code the decoder knows, so that
// round trips exercise all of them.
#include <cstdint>
#include <string>
#include <string_view>

namespace ovrel::devkit {

struct EncodeOptions {
  bool withChecksum = true;
  // Use 7-bit literals with a base when every byte of the data fits into 128 consecutive values.
  bool allowNarrowLiterals = true;
  // Emit runs of 256 literals as literal blocks.
  bool useLiteralBlocks = true;
  // Number of low distance bits written as a plain field (set by a control code when not 8).
  int indexWidth = 8;
};

// The whole entry: "JC", size, checksum, code stream.
std::string encodeEntry(std::string_view data, const EncodeOptions& options = {});

// The checksum the entry header keeps for data.
uint32_t entryChecksumOf(std::string_view data);

// Writes code stream bits, most significant first into 32-bit little-endian words; for building
// streams code by code in tests.
class StreamWriter {
 public:
  void bit(uint32_t b);
  void bits(uint32_t value, int n);
  void gamma(uint32_t value);  // value >= 2
  // The stream, the last word filled with zero bits.
  std::string finish();

 private:
  void flush();
  std::string out_;
  uint32_t word_ = 0;
  int count_ = 0;
};

// "JC" + size + checksum + stream.
std::string makeEntry(uint32_t size, uint32_t checksum, std::string_view stream);

}  // namespace ovrel::devkit
