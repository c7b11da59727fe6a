/*
 * Name lookup and non-blocking TCP connections with time limits and cancellation. resolveHost
 * parses numeric addresses at once and otherwise runs the lookup on a detached thread that shares
 * a Lookup with the caller, so either side may finish first. TcpConnection's connect, sendAll and
 * receive wait through waitFor, which polls in slices of kTransferPollMs when a cancel poll is set
 * and asks it between slices. limitTotal sets an overall end against a Ticker, and stepLimit cuts
 * each step's timeout to what is left of it.
 */
#include "platform/tcp.hpp"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace ovrel::platform {
namespace {

using Clock = std::chrono::steady_clock;

// Never negative, so a passed deadline gives a wait of 0 that returns at once.
int remainingMs(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left < 0 ? 0 : static_cast<int>(left);
}

class SteadyTicker final : public Ticker {
 public:
  [[nodiscard]] int64_t nowMs() const override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
  }
};

// One name resolution on a helper thread. Whoever is last, the waiting caller or the helper, is
// the one that still holds it; a result nobody waits for any more is freed by the helper.
struct Lookup {
  std::mutex mutex;
  std::condition_variable finished;
  bool done = false;
  // Set by the caller when it stops waiting; the helper then frees its list instead of storing it.
  bool abandoned = false;
  int code = EAI_FAIL;
  addrinfo* list = nullptr;
};

}  // namespace

const Ticker& steadyTicker() {
  static const SteadyTicker ticker;
  return ticker;
}

bool resolveHost(const std::string& host, uint16_t port, int timeoutMs, addrinfo** result,
                 const Resolver& resolver, const CancelPoll& cancel) {
  *result = nullptr;
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  const std::string service = std::to_string(port);
  // A numeric address is taken apart at once, without asking anyone.
  addrinfo numeric = hints;
  numeric.ai_flags = AI_NUMERICHOST;
  if (::getaddrinfo(host.c_str(), service.c_str(), &numeric, result) == 0) return true;
  *result = nullptr;

  // A resolver given by the caller replaces getaddrinfo only for the threaded and fallback
  // lookups, not for the numeric try above.
  const Resolver resolve = resolver ? resolver : [](const char* h, const char* s, const addrinfo* hi, addrinfo** r) {
    return ::getaddrinfo(h, s, hi, r);
  };
  auto lookup = std::make_shared<Lookup>();
  try {
    // The thread holds copies of host, service, hints and resolve and a shared_ptr to lookup, so
    // all it reads stays alive after the caller returns.
    std::thread([lookup, host, service, hints, resolve] {
      addrinfo* list = nullptr;
      const int code = resolve(host.c_str(), service.c_str(), &hints, &list);
      const std::lock_guard<std::mutex> lock(lookup->mutex);
      if (lookup->abandoned) {
        if (code == 0 && list != nullptr) ::freeaddrinfo(list);
        return;
      }
      lookup->code = code;
      lookup->list = code == 0 ? list : nullptr;
      lookup->done = true;
      lookup->finished.notify_all();
    }).detach();
  } catch (const std::system_error&) {
    // No thread to be had: resolve here, with the system's own limits.
    return resolve(host.c_str(), service.c_str(), &hints, result) == 0 && *result != nullptr;
  }
  const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(0, timeoutMs));
  std::unique_lock<std::mutex> lock(lookup->mutex);
  for (;;) {
    const int left = remainingMs(deadline);
    // With a cancel poll the wait is cut into slices of at most kTransferPollMs so cancel() is
    // asked between them; without one it waits the whole time left.
    const int slice = cancel ? std::min(left, kTransferPollMs) : left;
    if (lookup->finished.wait_for(lock, std::chrono::milliseconds(slice), [&] { return lookup->done; }))
      break;
    // Tested after the wait, so a timeout of 0 still gets one wait of 0 ms that picks up a lookup
    // already done.
    if (left == 0) break;
    // The poll may take a while (it serves the progress window): the helper must not wait for it.
    lock.unlock();
    const bool stop = cancel();
    lock.lock();
    if (stop) break;
  }
  if (!lookup->done) {
    // Set under the lock, so a helper that has not stored its result yet is sure to see it and
    // free the list.
    lookup->abandoned = true;
    return false;
  }
  *result = lookup->list;
  return lookup->code == 0 && *result != nullptr;
}

TcpConnection::TcpConnection(TcpConnection&& other) noexcept
    : fd_(other.fd_),
      cancel_(std::move(other.cancel_)),
      cancelled_(other.cancelled_),
      ticker_(other.ticker_),
      endMs_(other.endMs_) {
  // The moved-from object gives up the socket, so its close() leaves it alone.
  other.fd_ = -1;
}

TcpConnection& TcpConnection::operator=(TcpConnection&& other) noexcept {
  if (this != &other) {
    close();
    fd_ = other.fd_;
    cancel_ = std::move(other.cancel_);
    cancelled_ = other.cancelled_;
    ticker_ = other.ticker_;
    endMs_ = other.endMs_;
    other.fd_ = -1;
  }
  return *this;
}

void TcpConnection::watch(CancelPoll cancel) { cancel_ = std::move(cancel); }

bool TcpConnection::cancelRequested() {
  // Sticky: once the poll has said yes, later calls return true without asking again.
  if (!cancelled_ && cancel_ && cancel_()) cancelled_ = true;
  return cancelled_;
}

TcpConnection::Wait TcpConnection::waitFor(int fd, short events, Clock::time_point deadline) {
  for (;;) {
    if (cancelRequested()) return Wait::Cancelled;
    const int left = remainingMs(deadline);
    pollfd p{fd, events, 0};
    const int r = ::poll(&p, 1, cancel_ ? std::min(left, kTransferPollMs) : left);
    if (r > 0) return Wait::Ready;
    // EINTR loops back and polls again with the time then left; other poll errors end the wait
    // like a timeout.
    if (r < 0 && errno != EINTR) return Wait::Expired;
    if (r == 0 && left == 0) return Wait::Expired;
  }
}

void TcpConnection::limitTotal(int totalMs, const Ticker& ticker) {
  ticker_ = &ticker;
  // A negative total counts as 0, so every later step gets -1 from stepLimit and fails at once.
  endMs_ = ticker.nowMs() + std::max(0, totalMs);
}

int TcpConnection::stepLimit(int timeoutMs) const {
  if (ticker_ == nullptr) return timeoutMs;
  const int64_t left = endMs_ - ticker_->nowMs();
  if (left <= 0) return -1;
  // A step of 5000 ms with 1200 ms of the total left gets 1200.
  return static_cast<int>(std::min<int64_t>(timeoutMs, left));
}

void TcpConnection::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool TcpConnection::connect(const std::string& host, uint16_t port, int timeoutMs) {
  close();
  const int limit = stepLimit(timeoutMs);
  if (limit < 0 || cancelRequested()) return false;
  const auto deadline = Clock::now() + std::chrono::milliseconds(limit);
  addrinfo* list = nullptr;
  // The lookup asks through cancelRequested, so a yes during it also marks the connection
  // cancelled.
  const CancelPoll cancel = cancel_ ? CancelPoll([this] { return cancelRequested(); }) : CancelPoll();
  if (!resolveHost(host, port, limit, &list, {}, cancel)) return false;
  // Addresses are tried in the resolver's order under one deadline, so a slow first address takes
  // time from the rest.
  for (addrinfo* a = list; a != nullptr && fd_ < 0 && !cancelled_; a = a->ai_next) {
    const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    bool ok = ::connect(fd, a->ai_addr, a->ai_addrlen) == 0;
    if (!ok && errno == EINPROGRESS && waitFor(fd, POLLOUT, deadline) == Wait::Ready) {
      int err = 0;
      socklen_t len = sizeof err;
      // A non-blocking connect that turns writable has finished either way; SO_ERROR tells whether
      // it succeeded.
      ok = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0;
    }
    if (ok) {
      const int one = 1;
      ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
      fd_ = fd;
    } else {
      ::close(fd);
    }
  }
  ::freeaddrinfo(list);
  return fd_ >= 0;
}

bool TcpConnection::sendAll(std::string_view bytes, int timeoutMs) {
  const int limit = stepLimit(timeoutMs);
  if (fd_ < 0 || limit < 0) return false;
  const auto deadline = Clock::now() + std::chrono::milliseconds(limit);
  size_t done = 0;
  while (done < bytes.size()) {
    // A large upload over a fast line may never have to wait: ask between its blocks too.
    if (cancelRequested()) return false;
    // MSG_NOSIGNAL turns a closed peer into an error return here instead of SIGPIPE.
    const ssize_t n = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (waitFor(fd_, POLLOUT, deadline) != Wait::Ready) return false;
      continue;
    }
    return false;
  }
  return true;
}

TcpConnection::RecvResult TcpConnection::receive(char* buffer, size_t capacity, int timeoutMs) {
  if (fd_ < 0) return {RecvStatus::Error, 0};
  // Asked before every block, so that a fast download keeps the progress window alive as well.
  if (cancelRequested()) return {RecvStatus::Cancelled, 0};
  const int limit = stepLimit(timeoutMs);
  if (limit < 0) return {RecvStatus::OutOfTime, 0};
  const auto deadline = Clock::now() + std::chrono::milliseconds(limit);
  for (;;) {
    const ssize_t n = ::recv(fd_, buffer, capacity, 0);
    if (n > 0) return {RecvStatus::Data, static_cast<size_t>(n)};
    if (n == 0) return {RecvStatus::Closed, 0};
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return {RecvStatus::Error, 0};
    switch (waitFor(fd_, POLLIN, deadline)) {
      case Wait::Ready:
        break;
      case Wait::Cancelled:
        return {RecvStatus::Cancelled, 0};
      case Wait::Expired:
        // OutOfTime when the total from limitTotal is used up, TimedOut when only this step's own
        // timeout passed.
        return {stepLimit(timeoutMs) < 0 ? RecvStatus::OutOfTime : RecvStatus::TimedOut, 0};
    }
  }
}

}  // namespace ovrel::platform
