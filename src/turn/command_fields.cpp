#include "turn/command_fields.hpp"

#include <cstring>
#include <limits>

namespace ovrel::turn {

CommandFields::CommandFields(std::string_view line) {
  const char* p = line.data();
  const char* const end = p + line.size();
  while (true) {
    const auto* sep = static_cast<const char*>(std::memchr(p, ';', static_cast<size_t>(end - p)));
    const char* const fieldEnd = sep != nullptr ? sep : end;
    if (kept_ < kMaxFields) fields_[kept_++] = std::string_view(p, static_cast<size_t>(fieldEnd - p));
    ++count_;
    if (sep == nullptr) break;
    p = sep + 1;
  }
}

int64_t CommandFields::number(size_t n) const { return readNumber((*this)[n]); }
int64_t CommandFields::amount(size_t n) const { return readAmount((*this)[n]); }

namespace {

int64_t readInteger(std::string_view text, bool apostrophes) {
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p != end && (*p == ' ' || *p == '\t')) ++p;
  bool negative = false;
  if (p != end && (*p == '-' || *p == '+')) negative = *p++ == '-';
  // The magnitude, held at 2^63 + 1 once it is beyond every 64-bit value of either sign.
  constexpr uint64_t kBeyond = (uint64_t{1} << 63) + 1;
  uint64_t magnitude = 0;
  for (; p != end; ++p) {
    const auto digit = static_cast<unsigned>(*p - '0');
    if (digit <= 9) {
      magnitude = magnitude > (kBeyond - digit) / 10 ? kBeyond : magnitude * 10 + digit;
    } else if (!(apostrophes && *p == '\'' && p != text.data() && p[-1] >= '0' && p[-1] <= '9' && p + 1 != end &&
                 p[1] >= '0' && p[1] <= '9')) {
      break;
    }
  }
  if (negative) {
    return magnitude >= (uint64_t{1} << 63) ? std::numeric_limits<int64_t>::min() : -static_cast<int64_t>(magnitude);
  }
  return magnitude > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) ? std::numeric_limits<int64_t>::max()
                                                                               : static_cast<int64_t>(magnitude);
}

}  // namespace

int64_t readNumber(std::string_view text) { return readInteger(text, false); }
int64_t readAmount(std::string_view text) { return readInteger(text, true); }

}  // namespace ovrel::turn
