/*
 * Reads typed whole numbers for a NumberField, builds the German refusals, and keeps a
 * TypedValue's text, value and refusal consistent. readTypedNumber trims blanks, takes a sign only
 * for fields that allow negatives, accumulates digits in 128 bits and then checks the range.
 * TypedValue routes every change, whether typed, set or a new range, through setText, so the
 * refusal always describes the current text.
 */
#include "turn/typed_number.hpp"

#include "platform/codec.hpp"
#include "state/formatting.hpp"

namespace ovrel::turn {

namespace {

constexpr std::string_view kTitle = "Ungültige Eingabe";

std::string_view trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

std::string rangeSentence(const NumberField& field) {
  return "Erlaubt sind ganze Zahlen von " + state::MoneyText(field.minimum) + " bis " +
         state::MoneyText(field.maximum) + ".";
}

DialogMessage notANumber(const NumberField& field, std::string_view typed) {
  return {std::string(kTitle), std::string(field.name) + ": \"" + std::string(typed) +
                                   "\" ist keine ganze Zahl. " + rangeSentence(field)};
}

}  // namespace

DialogMessage outOfRange(const NumberField& field) {
  return {std::string(kTitle), std::string(field.name) + ": " + rangeSentence(field)};
}

TypedNumber readTypedNumber(std::string_view text, const NumberField& field) {
  const std::string_view typed = trimmed(text);
  std::string_view digits = typed;
  bool negative = false;
  // Without a negative minimum the sign stays in `digits`, fails the digit test and gives
  // notANumber, so "+5" is refused for a field of minimum 1.
  if (!digits.empty() && (digits.front() == '-' || digits.front() == '+') && field.minimum < 0) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }
  // Digits, with an apostrophe only between two digits.
  if (digits.empty()) return notANumber(field, typed);
  __int128 value = 0;
  bool tooLarge = false;
  for (size_t i = 0; i < digits.size(); ++i) {
    const char c = digits[i];
    if (c == '\'') {
      // "10'000" passes; "'10", "10'" and "1''0" are refused.
      if (i == 0 || i + 1 == digits.size() || digits[i + 1] == '\'') return notANumber(field, typed);
      continue;
    }
    if (c < '0' || c > '9') return notANumber(field, typed);
    // After overflow, reading goes on only to check the form: "99999999999999999999x" is still
    // notANumber, not outOfRange.
    if (!tooLarge) {
      value = value * 10 + (c - '0');
      // Past any 64-bit value: keep reading the form, the range check refuses it anyway.
      if (value > static_cast<__int128>(INT64_MAX)) tooLarge = true;
    }
  }
  if (tooLarge) return outOfRange(field);
  // Here value is at most INT64_MAX, so the negation fits in int64_t.
  const int64_t v = negative ? -static_cast<int64_t>(value) : static_cast<int64_t>(value);
  // Example: field 1..INT32_MAX, "0" reads as 0 and gets the range refusal.
  if (v < field.minimum || v > field.maximum) return outOfRange(field);
  return v;
}

std::optional<std::string> firstUnwritableCharacter(std::string_view text) {
  return platform::firstCharacterOutsideLatin1(text);
}

DialogMessage unwritableText(std::string_view field, std::string_view character) {
  return {std::string(kTitle), std::string(field) + ": Das Zeichen \"" + std::string(character) +
                                   "\" kann im Spiel nicht gespeichert werden. Bitte nur Buchstaben, "
                                   "Ziffern und Zeichen der westeuropäischen Schrift verwenden."};
}

void TypedValue::setField(NumberField field) {
  field_ = field;
  // A text refused under the new range leaves value_ at the last value that read.
  setText(std::string(text_));
}

bool TypedValue::setText(std::string_view text) {
  text_ = std::string(text);
  const TypedNumber read = readTypedNumber(text_, field_);
  if (const auto* v = std::get_if<int64_t>(&read)) {
    value_ = *v;
    refusal_.reset();
    return true;
  }
  refusal_ = std::get<DialogMessage>(read);
  return false;
}

void TypedValue::setValue(int64_t value) {
  // value_ is set first so that the given value stays in force even if its MoneyText is refused by
  // setText; when it reads, setText stores the value read.
  value_ = value;
  setText(state::MoneyText(value));
}

}  // namespace ovrel::turn
