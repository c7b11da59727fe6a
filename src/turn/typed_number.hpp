#pragma once
// The one reading of every amount and count a player types into a prompt or a number field:
// digits, with the apostrophe as thousands separator ("10'000"), surrounding blanks ignored, and a
// leading "-" or "+" only where the field allows a negative value. Anything else, and any value
// outside the field's range, is refused with a German message that names the field and the range;
// a value is never cut, rounded or saturated into the range.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "turn/command_dialog.hpp"

namespace ovrel::turn {

// A field a player types a whole number into.
struct NumberField {
  std::string_view name;  // as the prompt or the label names it ("Kredit tilgen", "Anzahl")
  int64_t minimum = 1;
  int64_t maximum = INT32_MAX;  // every number of a command line is a signed 32-bit value
};

// The value typed, or the message that refuses it (title "Ungültige Eingabe").
using TypedNumber = std::variant<int64_t, DialogMessage>;

// Reads `text` for `field`. A sign is accepted only when the field's minimum is below 0.
TypedNumber readTypedNumber(std::string_view text, const NumberField& field);

// The refusal for a value of the right form that lies outside the field's range (for values that
// are checked against what exists after reading, e.g. more than a savings account holds).
DialogMessage outOfRange(const NumberField& field);

// The first character of `text` that the game's files cannot hold (outside Latin-1), as UTF-8;
// nothing when every character can be written. Text that is not valid UTF-8 gives its first
// broken byte as "?".
std::optional<std::string> firstUnwritableCharacter(std::string_view text);
// The refusal of a typed text with such a character (title "Ungültige Eingabe"): names the field
// and the character.
DialogMessage unwritableText(std::string_view field, std::string_view character);

// A number field of a dialog model: the text as the player typed it and the value it stands for.
// A text that does not read keeps the last value read (which the dialog's other texts go on
// showing) and is the field's refusal until it is typed again; nothing is ever cut into the range.
class TypedValue {
 public:
  TypedValue(NumberField field, int64_t value) : field_(field) { setValue(value); }

  [[nodiscard]] const NumberField& field() const { return field_; }
  // A new range (the field's maximum follows what exists): the text is read again.
  void setField(NumberField field);
  [[nodiscard]] const std::string& text() const { return text_; }
  // The last value that read within the range (the value given first until then).
  [[nodiscard]] int64_t value() const { return value_; }
  // What the player typed; true when it reads.
  bool setText(std::string_view text);
  // A value the dialog sets (a slider, a preset): written as MoneyText and read like typed text.
  void setValue(int64_t value);
  // The message that refuses the text; nothing when it reads.
  [[nodiscard]] const std::optional<DialogMessage>& refusal() const { return refusal_; }

 private:
  NumberField field_;
  std::string text_;
  int64_t value_ = 0;
  std::optional<DialogMessage> refusal_;
};

}  // namespace ovrel::turn
