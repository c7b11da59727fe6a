#pragma once
// A TCP client connection with a time limit on every step and, when asked, on all steps together.
// One connection at a time, blocking the calling thread; the client runs it on its only thread.
#include <netdb.h>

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

// getaddrinfo's signature, so that tests can stand in for a resolver that does not answer.
using Resolver = std::function<int(const char* host, const char* service, const addrinfo* hints, addrinfo** result)>;

// Resolves host and port into addresses (TCP), waiting at most timeoutMs: the system's name
// resolution has no limit of its own, so it runs on a helper thread that is left to finish by
// itself (and free what it found) when the time is up. A numeric address needs no helper. On
// success result holds the list (free it with freeaddrinfo); false on failure or time-out.
bool resolveHost(const std::string& host, uint16_t port, int timeoutMs, addrinfo** result,
                 const Resolver& resolver = {});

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

  int fd_ = -1;
  const Ticker* ticker_ = nullptr;  // set while a total limit applies
  int64_t endMs_ = 0;
};

}  // namespace ovrel::platform
