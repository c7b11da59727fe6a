#pragma once
// Decoder of the compressed entries of a state package.
//
// An entry is "JC", the decoded size (uint32 LE), a checksum of the decoded data (uint32 LE, 0 = none)
// and a bit stream of codes. The decoder never reads outside the entry and never writes outside the
// output buffer, whatever the entry holds: a stream that would do either, that ends before its end
// code, or whose end code comes before (or after) the decoded size its header gives, is reported as
// corrupt and decoding stops there (what was written so far stays in the buffer). Bytes of the buffer
// after those written may have been overwritten too.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ovrel::net {

inline constexpr size_t kEntryHeaderSize = 10;

// The header's size field when the entry starts with "JC", else 0.
uint32_t DecodedSize(std::string_view entry);

enum class DecodeStatus {
  Ok,                // end code reached after exactly the decoded size, checksum 0 or matching
  NotAnEntry,        // no "JC" header
  ChecksumMismatch,  // end code reached after exactly the decoded size, checksum differs
  Corrupt,           // the stream reads past its end, writes past the output, copies from before it, or
                     // its output is not the decoded size
};

struct DecodeResult {
  DecodeStatus status = DecodeStatus::NotAnEntry;
  size_t written = 0;  // bytes written into the output
};

// Decodes entry into out[0..outSize). outSize should be DecodedSize(entry); a smaller buffer makes the
// entry Corrupt, never an overflow.
DecodeResult decodeEntry(std::string_view entry, uint8_t* out, size_t outSize);

// The classic interface: the number of bytes written, or 0 when the entry is not one, the checksum does
// not match, or the stream is corrupt.
size_t Decode(std::string_view entry, uint8_t* out, size_t outSize);

// The checksum of decoded data as the header keeps it (0 for fewer than 4 bytes).
uint32_t entryChecksum(const uint8_t* data, size_t size);

}  // namespace ovrel::net
