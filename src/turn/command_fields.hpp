#pragma once
// Reading the fields of one command line. A line is a list of fields separated by ";" with no
// escaping; fields are numbered from 1. Numbers in fields are read leniently, as the evaluation
// reads them: a field's leading integer, after optional blanks (the game window writes "; 0; 0").
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ovrel::turn {

class CommandFields {
 public:
  // No command has more than ten fields; the rest of a longer line is counted but not kept.
  static constexpr size_t kMaxFields = 16;

  explicit CommandFields(std::string_view line);

  // n + 1 for a line with n separators (an empty line has one empty field).
  [[nodiscard]] size_t count() const { return count_; }
  // The text of field `number` (1-based); "" for a field the line does not have.
  [[nodiscard]] std::string_view operator[](size_t number) const {
    if (number < 1 || number > kept_) return {};
    const uint32_t start = number == 1 ? 0 : ends_[number - 2] + 1;
    return std::string_view(line_.data() + start, ends_[number - 1] - start);
  }
  // The field's leading integer (see readNumber); 0 for a missing field. Read once, then kept:
  // a check asks for the same field several times.
  [[nodiscard]] int64_t number(size_t n) const {
    if (n - 1 >= kept_) return 0;  // n == 0 wraps around
    if ((read_ >> (n - 1) & 1) != 0) return numbers_[n - 1];
    return readField(n);
  }
  // The field's amount, thousands apostrophes allowed (see readAmount); 0 for a missing field.
  [[nodiscard]] int64_t amount(size_t n) const;

 private:
  int64_t readField(size_t n) const;
  [[gnu::noinline]] int64_t readAndKeep(size_t n, uint32_t start, uint32_t stop) const;

  std::string_view line_;
  // Where the kept fields end in the line (each starts right after the ";" that ends the one
  // before); only the first kept_ entries are set (the array is left uninitialised: lines are
  // split by the hundred thousand, and a check keeps a few dozen splits at hand). Splitting
  // writes up to sixteen more past the kept ones (see the constructor). A line is read up to 4 GB;
  // no turn file holds a line that long.
  uint32_t ends_[2 * kMaxFields];
  uint32_t kept_ = 0;
  size_t count_ = 0;
  // Numbers read so far (bit n - 1 of read_ set: numbers_[n - 1] holds field n's number).
  mutable int64_t numbers_[kMaxFields];
  mutable uint32_t read_ = 0;
};

// The leading integer of a text: blanks and tabs are skipped, then an optional "-" or "+" and the
// digits up to the first other character. No digits give 0. Values beyond 64 bits are held at
// the largest or smallest value.
int64_t readNumber(std::string_view text);
// As readNumber, but apostrophes between digits are thousands separators ("10'000" is 10000):
// the credit and saving dialogs copy their amounts from a money cell.
int64_t readAmount(std::string_view text);

}  // namespace ovrel::turn
