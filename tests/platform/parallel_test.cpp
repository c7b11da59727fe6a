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

// Work handed to the side thread is done in the order given; finish() waits for all of it; a
// piece that throws skips the ones after it and is thrown by finish() once; the thread then takes
// work again; its destructor waits for work still queued.
TEST(SideThread, DoesTheWorkInOrderAndHandsBackTheFirstException) {
  std::vector<int> done;
  {
    platform::SideThread side;
    for (int i = 0; i < 100; ++i) side.post([&done, i] { done.push_back(i); });
    side.finish();
    ASSERT_EQ(done.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(done[static_cast<size_t>(i)], i);

    side.post([] { throw std::runtime_error("kaputt"); });
    side.post([&done] { done.push_back(-1); });
    EXPECT_THROW(side.finish(), std::runtime_error);
    EXPECT_EQ(done.size(), 100u);
    EXPECT_NO_THROW(side.finish());

    side.post([&done] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      done.push_back(100);
    });
  }
  ASSERT_EQ(done.size(), 101u);
  EXPECT_EQ(done.back(), 100);
}
