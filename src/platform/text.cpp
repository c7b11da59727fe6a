#include "platform/text.hpp"

#include <algorithm>
#include <limits>

namespace ovrel::platform {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// Digits from text[i] on, accumulated with the magnitude held at limit (no overflow).
uint64_t accumulate(std::string_view text, size_t& i, uint64_t limit) {
  uint64_t value = 0;
  for (; i < text.size() && isDigit(text[i]); ++i) {
    const auto digit = static_cast<uint64_t>(text[i] - '0');
    value = value > (limit - digit) / 10 ? limit : value * 10 + digit;
  }
  return value;
}

// Magnitudes are held just above what a 64-bit value can hold, so that a held one still reads as
// too large.
constexpr uint64_t kMagnitudeLimit = (uint64_t{1} << 63) + 1;

// The value of a sign and a magnitude of at most 2^63; a larger magnitude gives nothing.
std::optional<int64_t> signedValue(uint64_t magnitude, bool negative) {
  constexpr uint64_t kLowest = uint64_t{1} << 63;  // the magnitude of INT64_MIN
  if (negative) {
    if (magnitude > kLowest) return std::nullopt;
    return magnitude == kLowest ? std::numeric_limits<int64_t>::min() : -static_cast<int64_t>(magnitude);
  }
  if (magnitude >= kLowest) return std::nullopt;
  return static_cast<int64_t>(magnitude);
}

}  // namespace

std::string_view trimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

std::string printable(std::string_view text, size_t maxBytes) {
  if (text.size() > maxBytes) {
    size_t cut = maxBytes;
    // Back to the start of the character that would be cut (continuation bytes are 10xxxxxx).
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text = text.substr(0, cut);
  }
  std::string out(text);
  for (char& c : out) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F) c = '?';
  }
  return out;
}

std::optional<int64_t> parseDecimal(std::string_view text, int64_t min, int64_t max, Sign sign) {
  size_t i = 0;
  bool negative = false;
  if (sign == Sign::Allowed && i < text.size() && (text[i] == '+' || text[i] == '-'))
    negative = text[i++] == '-';
  const size_t digits = i;
  const uint64_t magnitude = accumulate(text, i, kMagnitudeLimit);
  if (i == digits || i != text.size()) return std::nullopt;
  const std::optional<int64_t> value = signedValue(magnitude, negative);
  if (!value || *value < min || *value > max) return std::nullopt;
  return value;
}

int64_t leadingDecimal(std::string_view text, int64_t min, int64_t max, size_t* used) {
  size_t i = 0;
  while (i < text.size() && isSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const size_t digits = i;
  const uint64_t magnitude = accumulate(text, i, kMagnitudeLimit);
  if (i == digits) {
    if (used != nullptr) *used = 0;
    return std::clamp<int64_t>(0, min, max);
  }
  if (used != nullptr) *used = i;
  const std::optional<int64_t> value = signedValue(magnitude, negative);
  if (!value) return negative ? min : max;
  return std::clamp(*value, min, max);
}

DigitRun digitRun(std::string_view text, size_t maxDigits) {
  DigitRun run;
  maxDigits = std::min<size_t>(maxDigits, 18);
  while (run.length < text.size() && run.length < maxDigits && isDigit(text[run.length])) {
    run.value = run.value * 10 + (text[run.length] - '0');
    ++run.length;
  }
  return run;
}

}  // namespace ovrel::platform
