#pragma once
// A steady clock for tests that moves on by a fixed step every time it is read, so that a transfer
// with an overall limit runs out of time after a known number of steps, however fast the machine.
#include <cstdint>

#include "platform/tcp.hpp"

namespace ovrel::test {

class SteppingTicker final : public platform::Ticker {
 public:
  explicit SteppingTicker(int64_t stepMs) : stepMs_(stepMs) {}
  [[nodiscard]] int64_t nowMs() const override {
    now_ += stepMs_;
    return now_;
  }
  [[nodiscard]] int64_t reads() const { return now_ / stepMs_; }

 private:
  int64_t stepMs_;
  mutable int64_t now_ = 0;
};

}  // namespace ovrel::test
