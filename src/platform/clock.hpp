#pragma once
// Time as the game's files keep it: local wall-clock seconds since 1970 ("date values").
// Formatting reads a value as broken-down time without any time-zone shift.
#include <cstdint>
#include <string>
#include <string_view>

namespace ovrel::platform {

using DateValue = int64_t;

class Clock {
 public:
  virtual ~Clock() = default;
  // Now as local wall-clock seconds since 1970.
  [[nodiscard]] virtual DateValue now() const = 0;
};

class SystemClock final : public Clock {
 public:
  [[nodiscard]] DateValue now() const override;
};

// A clock for tests and tools: stands still until told otherwise.
class FixedClock final : public Clock {
 public:
  explicit FixedClock(DateValue value = 0) : value_(value) {}
  [[nodiscard]] DateValue now() const override { return value_; }
  void set(DateValue value) { value_ = value; }
  void advance(int64_t seconds) { value_ += seconds; }

 private:
  DateValue value_;
};

// Replaces the tokens "%yyyy", "%yy", "%mm", "%dd", "%hh", "%ii", "%ss" in pattern by the
// four-digit year, two-digit year, month, day, hour (0-23), minute and second of value, each
// two-digit token zero-padded. Everything else is copied as it stands.
std::string formatDate(DateValue value, std::string_view pattern);

// The date value of a calendar date and time (no time-zone shift).
DateValue makeDate(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

}  // namespace ovrel::platform
