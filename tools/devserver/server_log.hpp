#pragma once
// The server's log: one line per request and per thing the server did, on a stream (stdout for the
// program). Requests are handled on several threads; lines never interleave.
#include <mutex>
#include <ostream>
#include <string_view>

#include "platform/clock.hpp"

namespace ovrel::devserver {

class ServerLog {
 public:
  // out may be null: nothing is written.
  ServerLog(std::ostream* out, const platform::Clock& clock) : out_(out), clock_(clock) {}

  // Writes "%yyyy.%mm.%dd %hh:%ii:%ss " + text and a line end, and flushes.
  void line(std::string_view text);

 private:
  std::ostream* out_;
  const platform::Clock& clock_;
  std::mutex mutex_;
};

}  // namespace ovrel::devserver
