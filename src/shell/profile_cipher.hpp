#pragma once
// The cipher that keeps the player's preferences unreadable between runs, and the escaping that
// makes its output free of zero bytes. Both are bit-exact: a profile written by one client build
// must be read by every other, so nothing here may change.
//
// All texts are byte strings (std::string used as a byte container): the cipher works on the bytes
// of the preferences file as stored (Windows-1252), never on UTF-8 text.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ovrel::shell {

// The fixed key of the player profile: the 29 Windows-1252 bytes of "r5)3qmtä_w82§46xzzfodyHamnVcp".
inline constexpr std::string_view kProfileKey{"r5)3qmt\xE4_w82\xA7" "46xzzfodyHamnVcp", 29};

// A key must have at least this many bytes.
inline constexpr size_t kMinCipherKeyBytes = 24;
// Longer keys are refused: the step table's bounds rest on the key's length being exactly
// representable in single precision, and no real key comes near this.
inline constexpr size_t kMaxCipherKeyBytes = size_t{1} << 16;

enum class CipherMode { Encipher, Decipher };

// The block cipher itself.
//   Encipher: data of n >= 1 bytes gives 4 + n bytes (a check word, little-endian, then the data).
//   Decipher: data of 4 + n bytes (n >= 1) gives the n bytes back.
// Nothing (the caller keeps its input) for a key shorter than kMinCipherKeyBytes or longer than
// kMaxCipherKeyBytes, a key whose bytes are all zero (it gives no step table), or data too short.
std::optional<std::string> ProfileCipher(std::string_view data, std::string_view key, CipherMode mode);

// Escaping of the cipher's bytes: "\" becomes "\\", a zero byte "\0", "'" becomes "\1"; every
// other byte is copied. Decoding turns "\0" into a zero byte, "\1" into "'", "\" followed by any
// other byte into that byte, and drops a single "\" at the very end.
std::string EscapeEncode(std::string_view bytes);
std::string EscapeDecode(std::string_view text);

// The stored form of a text: EscapeEncode(ProfileCipher(text, key, Encipher)). An empty text, or
// one the cipher refuses (see ProfileCipher), is returned unchanged.
std::string Encipher(std::string_view text, std::string_view key);
// The reverse of Encipher. The text is returned unchanged when it has fewer than 2 bytes, when
// fewer than 5 bytes remain after unescaping, or when the cipher refuses the key. The result ends
// before its first zero byte, if any.
std::string Decipher(std::string_view text, std::string_view key);

// Pieces of the cipher, exposed so that their exact arithmetic can be tested on its own.
namespace cipher_detail {

// round-half-to-even(binary32(numerator / denominator) / 4): the quotient is taken exactly,
// rounded once to the nearest single-precision value (ties to even), divided by 4 and rounded to
// the nearest integer (ties to even). Exact for every pair of 64-bit values; 0 when either is 0.
int64_t quarterOfRatio(uint64_t numerator, uint64_t denominator);

// The step table for the key bytes as padded to K bytes (keyBytes.size() == K, a multiple of 4
// with K >= 24). Empty when every byte is zero.
std::vector<int64_t> stepTable(const std::vector<uint8_t>& keyBytes);

}  // namespace cipher_detail

}  // namespace ovrel::shell
