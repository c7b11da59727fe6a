/*
 * Stamps each text with the clock's date and time, writes it whole under the mutex, then flushes.
 */
#include "devserver/server_log.hpp"

namespace ovrel::devserver {

void ServerLog::line(std::string_view text) {
  if (out_ == nullptr) return;
  const std::string stamp = platform::formatDate(clock_.now(), "%yyyy.%mm.%dd %hh:%ii:%ss ");
  std::lock_guard<std::mutex> lock(mutex_);
  *out_ << stamp << text << '\n';
  out_->flush();
}

}  // namespace ovrel::devserver
