#include "turn/command_fields.hpp"

#include <limits>

namespace ovrel::turn {

CommandFields::CommandFields(std::string_view line) {
  size_t start = 0;
  while (true) {
    const size_t end = line.find(';', start);
    const std::string_view field =
        line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (kept_ < kMaxFields) fields_[kept_++] = field;
    ++count_;
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
}

int64_t CommandFields::number(size_t n) const { return readNumber((*this)[n]); }
int64_t CommandFields::amount(size_t n) const { return readAmount((*this)[n]); }

namespace {

int64_t readInteger(std::string_view text, bool apostrophes) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
    negative = text[i] == '-';
    ++i;
  }
  // Accumulate as a negative number so that the smallest value is reachable without overflow.
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  int64_t value = 0;
  bool saturated = false;
  bool lastWasDigit = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      const int digit = c - '0';
      if (!saturated) {
        if (value < (kMin + digit) / 10) {
          saturated = true;
        } else {
          value = value * 10 - digit;
        }
      }
      lastWasDigit = true;
    } else if (apostrophes && c == '\'' && lastWasDigit && i + 1 < text.size() && text[i + 1] >= '0' &&
               text[i + 1] <= '9') {
      lastWasDigit = false;
    } else {
      break;
    }
  }
  if (negative) return saturated ? kMin : value;
  if (saturated || value == kMin) return std::numeric_limits<int64_t>::max();
  return -value;
}

}  // namespace

int64_t readNumber(std::string_view text) { return readInteger(text, false); }
int64_t readAmount(std::string_view text) { return readInteger(text, true); }

}  // namespace ovrel::turn
