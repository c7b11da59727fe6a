/*
 * Converts between UTF-8 and single-byte encodings. Decoding maps each byte to a code point
 * (directly, or through kCp1252High for Windows-1252) and writes UTF-8 with appendUtf8. Encoding
 * walks the UTF-8 with nextCodePoint and lets a per-target lambda pick one byte for each code
 * point. The conversions first check for pure ASCII, which they copy unchanged.
 */
#include "platform/codec.hpp"

#include <optional>

#include <array>
#include <cstdint>

namespace ovrel::platform {
namespace {

// Windows-1252 code points for 0x80..0x9F; 0 marks the five undefined bytes, which are
// decoded as the C1 control of the same value (as Latin-1 would).
constexpr std::array<char32_t, 32> kCp1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The code point's size decides between 1 and 4 bytes. The lead byte carries the length prefix,
// and each following byte carries six bits under the prefix 10.
void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Decodes one UTF-8 sequence starting at text[i]; advances i. Returns 0xFFFFFFFF for a
// malformed sequence (one byte is consumed then).
char32_t nextCodePoint(std::string_view text, size_t& i) {
  const auto b0 = static_cast<unsigned char>(text[i]);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  int extra = 0;
  char32_t cp = 0;
  // The lead byte's high bits give the number of continuation bytes. Any other lead, such as a
  // stray continuation byte 0x80..0xBF, counts as malformed.
  if ((b0 & 0xE0) == 0xC0) {
    extra = 1;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3;
    cp = b0 & 0x07;
  } else {
    ++i;
    return 0xFFFFFFFF;
  }
  // The last continuation byte sits at i + extra, so that index must be below the size; a lone
  // 0xC3 at the end yields the marker.
  if (i + static_cast<size_t>(extra) >= text.size()) {  // sequence cut short
    ++i;
    return 0xFFFFFFFF;
  }
  for (int k = 1; k <= extra; ++k) {
    const auto b = static_cast<unsigned char>(text[i + k]);
    if ((b & 0xC0) != 0x80) {
      // Only the lead byte is consumed, so the bytes after it are decoded afresh: "\xC3(" becomes
      // the marker followed by "(".
      ++i;
      return 0xFFFFFFFF;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  i += 1 + extra;
  return cp;
}

template <typename Encode>
std::string encode(std::string_view text, Encode&& toByte) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {  // fast path
      out.push_back(static_cast<char>(b));
      ++i;
      continue;
    }
    const char32_t cp = nextCodePoint(text, i);
    // The malformed marker 0xFFFFFFFF lies above every range that both lambdas accept, so it turns
    // into '?'.
    out.push_back(toByte(cp));
  }
  return out;
}

}  // namespace

bool isAscii(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

std::string latin1ToUtf8(std::string_view bytes) {
  std::string out;
  appendLatin1AsUtf8(out, bytes);
  return out;
}

void appendLatin1AsUtf8(std::string& out, std::string_view bytes) {
  size_t high = 0;
  // b >> 7 is 1 exactly for bytes from 0x80 on, so high counts the extra bytes the output needs
  // and the string is sized once.
  for (const char c : bytes) high += static_cast<unsigned char>(c) >> 7;
  if (high == 0) {
    out.append(bytes);
    return;
  }
  // Every byte from 0x80 on becomes two: 110000xx 10xxxxxx.
  const size_t at = out.size();
  out.resize(at + bytes.size() + high);
  char* to = out.data() + at;
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    // Example: 0xE9 becomes 0xC3 0xA9, from 0xC0 | (0xE9 >> 6) and 0x80 | (0xE9 & 0x3F).
    if (b < 0x80) {
      *to++ = c;
    } else {
      *to++ = static_cast<char>(0xC0 | (b >> 6));
      *to++ = static_cast<char>(0x80 | (b & 0x3F));
    }
  }
}

std::string utf8ToLatin1(std::string_view text) {
  if (isAscii(text)) return std::string(text);
  // Code points up to 0xFF equal their Latin-1 byte; U+0100 and above become '?'.
  return encode(text, [](char32_t cp) { return cp <= 0xFF ? static_cast<char>(cp) : '?'; });
}

std::string cp1252ToUtf8(std::string_view bytes) {
  if (isAscii(bytes)) return std::string(bytes);
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 4);
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    char32_t cp = b;
    // Only bytes 0x80..0x9F consult the table; every other byte keeps its value as its code point,
    // as in Latin-1.
    if (b >= 0x80 && b <= 0x9F && kCp1252High[b - 0x80] != 0) cp = kCp1252High[b - 0x80];
    appendUtf8(out, cp);
  }
  return out;
}

std::string utf8ToCp1252(std::string_view text) {
  if (isAscii(text)) return std::string(text);
  return encode(text, [](char32_t cp) -> char {
    // Latin-1 and Windows-1252 agree from 0xA0 on, so these code points map to their own byte.
    if (cp >= 0xA0 && cp <= 0xFF) return static_cast<char>(cp);
    for (size_t k = 0; k < kCp1252High.size(); ++k) {
      // A code point found in the table becomes 0x80 plus its slot; the cp != 0 guard keeps the
      // zero slots from matching.
      if (kCp1252High[k] == cp && cp != 0) return static_cast<char>(0x80 + k);
      // A C1 code point whose slot is 0 maps back to its own byte, which undoes the decoding. C1
      // code points whose slots are defined become '?'.
      if (kCp1252High[k] == 0 && cp == 0x80 + k) return static_cast<char>(cp);
    }
    return '?';
  });
}

std::optional<std::string> firstCharacterOutsideLatin1(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const size_t start = i;
    const char32_t cp = nextCodePoint(text, i);
    // start..i spans exactly the bytes that nextCodePoint consumed, so the character comes back in
    // its original UTF-8 form.
    if (cp == 0xFFFFFFFF) return std::string("?");
    if (cp > 0xFF) return std::string(text.substr(start, i - start));
  }
  return std::nullopt;
}

}  // namespace ovrel::platform
