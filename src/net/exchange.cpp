/*
 * Implements the exchange's download and pause helpers. Both do nothing once cancelled is set, and
 * both route the user's "Abbrechen" through noteCancelled, so only the first cancellation of an
 * action is logged.
 */
#include "net/exchange.hpp"

namespace ovrel::net {

std::string defaultServerHost() { return OVREL_DEFAULT_HOST; }

bool Exchange::download(std::string_view url, const std::filesystem::path& local) {
  if (cancelled) return false;
  const Transfer result = HttpGet(url, local, httpLimits, [this] { return ui.pollTransfer(); });
  if (result == Transfer::Cancelled) noteCancelled("Download abgebrochen: " + std::string(url));
  return result == Transfer::Done;
}

void Exchange::pause(int milliseconds) {
  if (cancelled) return;
  if (ui.wait(milliseconds)) noteCancelled("Wartezeit abgebrochen");
}

void Exchange::noteCancelled(std::string_view logLine) {
  if (cancelled) return;
  cancelled = true;
  log.LogAppend(logLine);
}

}  // namespace ovrel::net
