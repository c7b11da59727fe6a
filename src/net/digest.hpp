#pragma once
// The two standard encodings the exchange with the server uses: SHA-1 digests as 40 lowercase
// hexadecimal digits (message ids, turn signatures, the sign-in request's check line) and Base64
// (message attachments).
#include <cstddef>
#include <string>
#include <string_view>

namespace ovrel::net {

// SHA-1 of the bytes as 40 lowercase hexadecimal digits. Callers pass the Latin-1 bytes of a
// text, as the server computes its digests over them.
std::string sha1Hex(std::string_view bytes);

// Decodes standard Base64 (RFC 4648 alphabet, "=" padding). Line ends (CR, LF) between groups are
// ignored; anything else outside the alphabet, a length that is not a whole number of 4-character
// groups, or "=" anywhere but in the last one or two places is refused. False, with out empty,
// for such input and for a result longer than maxBytes (checked before anything is allocated).
bool base64Decode(std::string_view text, std::string& out, size_t maxBytes);

}  // namespace ovrel::net
