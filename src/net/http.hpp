#pragma once
// Downloads from the game server: URL encoding and one GET stored into a file.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/tcp.hpp"

namespace ovrel::net {

// Where the game server is. Without a port, downloads use 80 and uploads the "KommunikationPort"
// preference; a port given on the command line ("--server HOST:PORT") serves both for that run.
struct ServerAddress {
  std::string host;
  std::optional<uint16_t> port;

  // "http://" + host [":" port] + path, not yet encoded.
  [[nodiscard]] std::string downloadUrl(std::string_view path) const;
  [[nodiscard]] uint16_t uploadPort(uint16_t preferencePort) const { return port.value_or(preferencePort); }
};

// Parses "HOST" or "HOST:PORT" (port 1..65535). Nothing when malformed.
std::optional<ServerAddress> parseServerAddress(std::string_view text);

// Percent-encodes every byte of the Latin-1 form of text except A-Z a-z 0-9 and
// - _ . ! ~ * ' ( ) ; / ? : @ & = + $ , #  ("%" + two upper-case hex digits).
std::string EncodeUrl(std::string_view text);

// Time limits of one transfer, in milliseconds.
struct HttpLimits {
  // The whole transfer, from resolving the host to the last byte: a server that trickles its
  // answer, each piece within the limits below, must not hold the client for ever. Generous
  // enough for the largest package over a slow line.
  int totalMs = 15 * 60 * 1000;
  // What totalMs is measured with; the steady clock when null (tests give their own).
  const platform::Ticker* ticker = nullptr;
  int connectMs = 10000;      // name resolution and connecting together
  int sendMs = 10000;
  int firstBlockMs = 10000;   // until the answer starts
  int receiveMs = 10000;      // per receive of a body with a length or chunks
  int untilCloseMs = 1000;    // per receive of a body read until the server closes
  // A body larger than this is refused (nothing is stored): the largest state packages are a few
  // hundred MiB, and a hostile server must not fill the disk.
  long long maxBodyBytes = 1LL << 30;
};

// Caps against hostile answers.
inline constexpr size_t kMaxHeaderLine = 8 * 1024;
inline constexpr int kMaxHeaderLines = 100;
inline constexpr size_t kMaxChunkSizeDigits = 16;

// One GET of url ("http://" host [":" port] "/" path, already encoded); the body is stored in
// localPath. True when the status line holds "200" or "302" and the whole body arrived (a body with
// neither length nor chunks ends when the server closes or falls silent) within the limits. The
// body goes to a temporary file that replaces localPath only on success: a failed transfer leaves
// an existing local copy untouched and creates nothing.
bool HttpGetToFile(std::string_view url, const std::filesystem::path& localPath, const HttpLimits& limits = {});

// How a transfer ended.
enum class Transfer {
  Done,
  Failed,
  Cancelled,  // the user ended it; it failed like a failed transfer, but nothing is to be reported
};

// HttpGetToFile, watched by cancel (asked before every step and block, and at least every
// kTransferPollMs while a step waits). Once cancel says true the transfer ends at once, as a failed
// one does: the temporary file is removed and an existing local copy stays untouched.
Transfer HttpGet(std::string_view url, const std::filesystem::path& localPath, const HttpLimits& limits,
                 const platform::CancelPoll& cancel);

// Where an answer's bytes come from: the connection, or memory in tests and the fuzzer.
class ByteSource {
 public:
  // OutOfTime: the transfer's overall limit is used up; Cancelled: the user ended the transfer.
  // Either way the answer counts as broken off.
  enum class Status { Data, Closed, TimedOut, OutOfTime, Cancelled };
  virtual ~ByteSource() = default;
  // Waits up to timeoutMs and receives at most capacity bytes into buffer; sets got.
  virtual Status receive(char* buffer, size_t capacity, int timeoutMs, size_t& got) = 0;
};

// Reads one answer (status line, headers, body) from source and stores the body as HttpGetToFile
// does. Exposed for tests and fuzzing.
bool readHttpResponse(ByteSource& source, const std::filesystem::path& localPath, const HttpLimits& limits);

}  // namespace ovrel::net
