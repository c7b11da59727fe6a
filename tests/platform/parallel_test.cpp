// Independent pieces of work run side by side.
#include "platform/parallel.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace ovrel;

TEST(ForEachInParallel, CallsEveryPieceOnce) {
  for (const size_t count : {size_t{0}, size_t{1}, size_t{2}, size_t{1000}}) {
    std::vector<std::atomic<int>> calls(count);
    platform::forEachInParallel(count, [&](size_t i) { calls[i].fetch_add(1); });
    for (size_t i = 0; i < count; ++i) EXPECT_EQ(calls[i].load(), 1) << count << ": " << i;
  }
}

TEST(ForEachInParallel, AThrowingPieceIsThrownToTheCallerOnceEveryThreadHasStopped) {
  std::atomic<int> running{0};
  const auto piece = [&](size_t i) {
    running.fetch_add(1);
    if (i == 3) {
      running.fetch_sub(1);
      throw std::runtime_error("kaputt");
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
    running.fetch_sub(1);
  };
  EXPECT_THROW(platform::forEachInParallel(50, piece), std::runtime_error);
  EXPECT_EQ(running.load(), 0);
}
