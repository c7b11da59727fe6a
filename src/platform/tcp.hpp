#pragma once
// A TCP client connection with a time limit on every step. One connection at a time, blocking the
// calling thread; the client runs it on its only thread.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ovrel::platform {

class TcpConnection {
 public:
  TcpConnection() = default;
  ~TcpConnection() { close(); }
  TcpConnection(const TcpConnection&) = delete;
  TcpConnection& operator=(const TcpConnection&) = delete;
  TcpConnection(TcpConnection&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  TcpConnection& operator=(TcpConnection&& other) noexcept;

  // Resolves host and connects within timeoutMs (name resolution itself uses the system's limits).
  bool connect(const std::string& host, uint16_t port, int timeoutMs);
  [[nodiscard]] bool isOpen() const { return fd_ >= 0; }
  void close();

  // Sends all bytes; a partial send is continued. False when the peer is gone or nothing could be
  // sent for timeoutMs.
  bool sendAll(std::string_view bytes, int timeoutMs);

  enum class RecvStatus { Data, Closed, TimedOut, Error };
  struct RecvResult {
    RecvStatus status;
    size_t bytes;  // received into the buffer (Data only)
  };
  // Waits up to timeoutMs for data and receives at most capacity bytes.
  RecvResult receive(char* buffer, size_t capacity, int timeoutMs);

 private:
  int fd_ = -1;
};

}  // namespace ovrel::platform
