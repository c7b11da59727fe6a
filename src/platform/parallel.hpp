#pragma once
// Runs independent pieces of work side by side on the processor's cores: building the lists of a
// game window over a world of 10^5 records is many separate passes that only read the world.
#include <cstddef>
#include <functional>

namespace ovrel::platform {

// Calls work(i) once for every i in [0, count), on up to as many threads as the machine has cores
// (the calling thread among them), taking the next i whenever a thread is free; returns when all
// calls have returned. Pieces should be given longest first. If a call throws, the pieces not yet
// begun are skipped and the first exception is thrown here once every thread has stopped.
void forEachInParallel(size_t count, const std::function<void(size_t)>& work);

}  // namespace ovrel::platform

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

namespace ovrel::platform {

// One thread of its own that does the work handed to it in the order given, while the caller goes
// on with other work. Without a thread to be had, post() does the work at once.
class SideThread {
 public:
  SideThread();
  SideThread(const SideThread&) = delete;
  SideThread& operator=(const SideThread&) = delete;
  // Waits for the work given (an exception of it is dropped here: call finish() to see it).
  ~SideThread();

  // Whether the work runs on a thread of its own (false: no thread could be started).
  [[nodiscard]] bool threaded() const { return thread_.joinable(); }
  void post(std::function<void()> work);
  // Waits until every piece given so far is done. If a piece threw, the pieces after it were
  // skipped and the first exception is thrown here (once).
  void finish();

 private:
  void run();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::function<void()>> queue_;
  bool busy_ = false;
  bool stop_ = false;
  std::exception_ptr error_;
  std::thread thread_;
};

}  // namespace ovrel::platform
