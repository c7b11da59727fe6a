/*
 * Runs work off the calling thread in two ways. forEachInParallel gives out indexes through one
 * shared atomic counter to helper threads and the caller, keeps the first exception under a mutex
 * and rethrows it after every thread is joined. SideThread keeps one queue under a mutex and
 * condition variable: run() takes pieces one at a time, and finish() waits for both the queue and
 * busy_ before handing over the stored exception.
 */
#include "platform/parallel.hpp"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace ovrel::platform {

void forEachInParallel(size_t count, const std::function<void(size_t)>& work) {
  std::atomic<size_t> next{0};
  std::atomic<bool> failed{false};
  std::exception_ptr error;
  std::mutex errorMutex;
  const auto run = [&] {
    // i is assigned in the condition before the body uses it; failed is checked first, so after a
    // throw no thread claims another index.
    for (size_t i; !failed.load(std::memory_order_relaxed) && (i = next.fetch_add(1)) < count;) {
      try {
        work(i);
      } catch (...) {
        const std::lock_guard lock(errorMutex);
        if (!error) error = std::current_exception();
        failed.store(true);
      }
    }
  };
  const size_t cores = std::max<size_t>(1, std::thread::hardware_concurrency());
  // One fewer than the smaller of cores and pieces, since the caller runs too: 8 cores and 3
  // pieces give 2 helpers; count 0 gives none, and run() returns at once.
  const size_t helpers = std::min(cores, count) > 0 ? std::min(cores, count) - 1 : 0;
  std::vector<std::thread> threads;
  threads.reserve(helpers);
  for (size_t t = 0; t < helpers; ++t) {
    try {
      threads.emplace_back(run);
    } catch (const std::system_error&) {
      break;  // no more threads to be had: the ones running (and this one) do the rest
    }
  }
  run();
  for (auto& t : threads) t.join();
  if (error) std::rethrow_exception(error);
}

}  // namespace ovrel::platform

namespace ovrel::platform {

SideThread::SideThread() {
  try {
    thread_ = std::thread([this] { run(); });
  } catch (const std::system_error&) {
    // No thread: post() works at once.
  }
}

SideThread::~SideThread() {
  if (!thread_.joinable()) return;
  {
    const std::lock_guard lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void SideThread::post(std::function<void()> work) {
  if (!thread_.joinable()) {
    if (error_) return;
    try {
      work();
    } catch (...) {
      error_ = std::current_exception();
    }
    return;
  }
  {
    const std::lock_guard lock(mutex_);
    queue_.push_back(std::move(work));
  }
  changed_.notify_all();
}

void SideThread::finish() {
  std::exception_ptr error;
  {
    std::unique_lock lock(mutex_);
    // busy_ covers the piece run() has already taken off the queue; an empty queue alone would let
    // finish() return while that piece still runs.
    changed_.wait(lock, [&] { return queue_.empty() && !busy_; });
    std::swap(error, error_);
  }
  if (error) std::rethrow_exception(error);
}

void SideThread::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    // Stopping still does what was given: the work writes into the caller's objects, which must
    // not be left half done while the caller goes on with them.
    changed_.wait(lock, [&] { return stop_ || !queue_.empty(); });
    if (queue_.empty()) return;
    std::function<void()> work = std::move(queue_.front());
    queue_.pop_front();
    busy_ = true;
    const bool skip = error_ != nullptr;
    lock.unlock();
    std::exception_ptr error;
    if (!skip) {
      try {
        work();
      } catch (...) {
        error = std::current_exception();
      }
    }
    // The function object is destroyed before busy_ is cleared, so what it captured is gone by the
    // time finish() returns.
    work = nullptr;
    lock.lock();
    if (error && !error_) error_ = error;
    busy_ = false;
    changed_.notify_all();
  }
}

}  // namespace ovrel::platform
