#pragma once
// Text codecs between the program's UTF-8 strings and the 8-bit encodings on disk and on the wire.
// Game files and the wire use Latin-1; the preferences file and the log use Windows-1252.
// Decoding never fails (every byte maps to a character). Encoding writes "?" for every character
// that the target set cannot hold, and for malformed UTF-8 sequences.
#include <optional>
#include <string>
#include <string_view>

namespace ovrel::platform {

std::string latin1ToUtf8(std::string_view bytes);
// Appends the UTF-8 form of Latin-1 bytes to out, without a temporary string.
void appendLatin1AsUtf8(std::string& out, std::string_view bytes);
std::string utf8ToLatin1(std::string_view text);
// The first character of UTF-8 text that Latin-1 cannot hold (as its UTF-8 bytes), or "?" for the
// first malformed sequence; nothing when the whole text can be written.
std::optional<std::string> firstCharacterOutsideLatin1(std::string_view text);

std::string cp1252ToUtf8(std::string_view bytes);
std::string utf8ToCp1252(std::string_view text);

// True when every byte is below 0x80 (the text is the same in all three encodings).
bool isAscii(std::string_view text);

}  // namespace ovrel::platform
