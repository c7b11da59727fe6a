#pragma once
// Small helpers for texts from outside (files, the server, the command line, the user): trimming,
// showing them in the log, and reading decimal numbers without exceptions and never beyond 64 bits.
// Every reader of such texts uses these, so that each rule exists once.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ovrel::platform {

// text without the blanks and tabs at its ends.
std::string_view trimBlanks(std::string_view text);

// A text from outside (UTF-8) as a log line may hold it: every control character and DEL becomes
// "?", so that it cannot break the log's lines, and it is cut to at most maxBytes (at the start of
// a character, never inside one).
std::string printable(std::string_view text, size_t maxBytes = 200);

enum class Sign { Allowed, None };

// A text that is exactly one decimal number: an optional "+" or "-" (when signs are allowed), then
// one digit or more, nothing else (no blanks). Nothing when it is not one, or its value lies
// outside [min, max].
std::optional<int64_t> parseDecimal(std::string_view text, int64_t min, int64_t max,
                                    Sign sign = Sign::Allowed);

// The number at the start of text as C's "%d" and BASIC's Val() read it: white space (blank, tab,
// CR, LF, VT, FF) skipped, an optional sign, then as many digits as follow. A value beyond
// [min, max] is held at that bound; without a digit the value is 0. used (when given) receives the
// number of characters read, 0 without a digit.
int64_t leadingDecimal(std::string_view text, int64_t min, int64_t max, size_t* used = nullptr);

// The digits at the very start of text, at most maxDigits of them (maxDigits at most 18): their
// value and count; count 0 when text does not start with a digit.
struct DigitRun {
  int64_t value = 0;
  size_t length = 0;
};
DigitRun digitRun(std::string_view text, size_t maxDigits);

}  // namespace ovrel::platform
