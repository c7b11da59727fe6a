#pragma once
// A TCP client connection with a time limit on every step and, when asked, on all steps together.
// One connection at a time, blocking the calling thread; the client runs it on its only thread.
#include <netdb.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace ovrel::platform {

// Milliseconds on a steady clock: what the overall limit of a transfer is measured with. Tests
// give their own, so that a transfer runs out of time without the test waiting for it.
class Ticker {
 public:
  virtual ~Ticker() = default;
  [[nodiscard]] virtual int64_t nowMs() const = 0;
};
// The process's steady clock.
const Ticker& steadyTicker();

// Asked by a transfer while it waits and between its blocks: true when the user wants it ended.
using CancelPoll = std::function<bool()>;
// How often at least a waiting transfer asks: often enough for the progress window to repaint
// smoothly and to answer "Abbrechen" at once.
inline constexpr int kTransferPollMs = 50;

// getaddrinfo's signature, so that tests can stand in for a resolver that does not answer.
using Resolver = std::function<int(const char* host, const char* service, const addrinfo* hints, addrinfo** result)>;

// Resolves host and port into addresses (TCP), waiting at most timeoutMs: the system's name
// resolution has no limit of its own, so it runs on a helper thread that is left to finish by
// itself (and free what it found) when the time is up, or when cancel (asked every
// kTransferPollMs while waiting) says so. A numeric address needs no helper. On success result
// holds the list (free it with freeaddrinfo); false on failure, time-out or cancel.
bool resolveHost(const std::string& host, uint16_t port, int timeoutMs, addrinfo** result,
                 const Resolver& resolver = {}, const CancelPoll& cancel = {});

class TcpConnection {
 public:
  TcpConnection() = default;
  ~TcpConnection() { close(); }
  TcpConnection(const TcpConnection&) = delete;
  TcpConnection& operator=(const TcpConnection&) = delete;
  TcpConnection(TcpConnection&& other) noexcept;
  TcpConnection& operator=(TcpConnection&& other) noexcept;

  // From now on every step (connecting included) ends within totalMs altogether, measured with
  // ticker: each wait is cut where the total runs out, and the step then fails (a receive with
  // OutOfTime). Without this call only the limit of each step applies.
  void limitTotal(int totalMs, const Ticker& ticker = steadyTicker());
  // From now on cancel is asked at the start of every step, before every block sent, and at least
  // every kTransferPollMs while a step waits (name resolution included). Once it says true, the
  // step fails at once (a receive with Cancelled), and so does every later step.
  void watch(CancelPoll cancel);
  // The transfer was ended through the cancel poll.
  [[nodiscard]] bool cancelled() const { return cancelled_; }

  // Resolves host and connects, both together within timeoutMs.
  bool connect(const std::string& host, uint16_t port, int timeoutMs);
  [[nodiscard]] bool isOpen() const { return fd_ >= 0; }
  void close();

  // Sends all bytes; a partial send is continued. False when the peer is gone or nothing could be
  // sent for timeoutMs.
  bool sendAll(std::string_view bytes, int timeoutMs);

  enum class RecvStatus {
    Data,
    Closed,
    TimedOut,   // nothing arrived within the step's limit
    OutOfTime,  // the overall limit of the transfer is used up
    Cancelled,  // the cancel poll ended the transfer
    Error,
  };
  struct RecvResult {
    RecvStatus status;
    size_t bytes;  // received into the buffer (Data only)
  };
  // Waits up to timeoutMs for data and receives at most capacity bytes.
  RecvResult receive(char* buffer, size_t capacity, int timeoutMs);

 private:
  // The wait a step may take: its own limit, cut to what is left of the total; -1 when the total
  // is used up.
  [[nodiscard]] int stepLimit(int timeoutMs) const;
  // Asks the cancel poll (once cancelled, always true without asking again).
  bool cancelRequested();
  enum class Wait { Ready, Expired, Cancelled };
  // Waits for events on fd until the deadline, asking the cancel poll in between.
  Wait waitFor(int fd, short events, std::chrono::steady_clock::time_point deadline);

  int fd_ = -1;
  CancelPoll cancel_;
  bool cancelled_ = false;
  const Ticker* ticker_ = nullptr;  // set while a total limit applies
  int64_t endMs_ = 0;
};

}  // namespace ovrel::platform
