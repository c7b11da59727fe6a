/*
 * Implements one HTTP/1.1 GET. parseUrl splits the URL, and HttpGet connects through a
 * TcpConnection bound by the overall limit and the cancel poll. It sends a request with
 * "Connection: close" and hands a TcpSource to readHttpResponse. That function reads the status
 * line and headers through a Receiver, then picks chunked, length-bound or until-close copying.
 * The body goes into an OutFile at a temporary path, which replaces the target only when the copy,
 * the file's close and the receiver all ended well. A shared byte budget, set from maxBodyBytes,
 * caps the body in every copy mode.
 */
#include "net/http.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>

#include "platform/codec.hpp"
#include "platform/files.hpp"
#include "platform/tcp.hpp"
#include "platform/text.hpp"

namespace ovrel::net {

using platform::TcpConnection;

std::string ServerAddress::downloadUrl(std::string_view path) const {
  std::string url = "http://" + host;
  if (port) url += ":" + std::to_string(*port);
  url += path;
  return url;
}

std::optional<ServerAddress> parseServerAddress(std::string_view text) {
  ServerAddress a;
  // The last colon splits the text, so "a:b:81" gives host "a:b" and port 81, and text without a
  // colon is all host.
  const size_t colon = text.rfind(':');
  if (colon == std::string_view::npos) {
    a.host = std::string(text);
  } else {
    a.host = std::string(text.substr(0, colon));
    // The port must be plain digits without a sign, within 1..65535; "h:" and "h:0" are refused.
    const auto value = platform::parseDecimal(text.substr(colon + 1), 1, 65535, platform::Sign::None);
    if (!value) return std::nullopt;
    a.port = static_cast<uint16_t>(*value);
  }
  // An empty host (":80") and a host holding a slash or a blank are refused.
  if (a.host.empty() || a.host.find_first_of("/ \t\r\n") != std::string::npos) return std::nullopt;
  return a;
}

std::string EncodeUrl(std::string_view text) {
  static constexpr std::string_view kKept = "-_.!~*'();/?:@&=+$,#";
  static constexpr char kHex[] = "0123456789ABCDEF";
  // The text becomes Latin-1 first, so a non-ASCII character turns into a single byte: "ä" (0xE4)
  // is encoded as "%E4".
  const std::string bytes = platform::utf8ToLatin1(text);
  std::string out;
  out.reserve(bytes.size() + 16);
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    // The b < 0x80 test keeps locale-dependent results of isalnum for high bytes from letting a
    // Latin-1 letter through unencoded.
    if (std::isalnum(b) != 0 && b < 0x80) {
      out.push_back(c);
    } else if (kKept.find(c) != std::string_view::npos) {
      out.push_back(c);
    } else {
      out.push_back('%');
      out.push_back(kHex[b >> 4]);
      out.push_back(kHex[b & 0xF]);
    }
  }
  return out;
}

namespace {

struct ParsedUrl {
  std::string host;
  uint16_t port = 80;
  std::string path;  // after the "/" that follows the host
};

std::optional<ParsedUrl> parseUrl(std::string_view url) {
  constexpr std::string_view kScheme = "http://";
  if (!url.starts_with(kScheme)) return std::nullopt;
  url.remove_prefix(kScheme.size());
  const size_t slash = url.find('/');
  const std::string_view hostPort = url.substr(0, slash);
  ParsedUrl p;
  p.path = slash == std::string_view::npos ? "" : std::string(url.substr(slash + 1));
  const auto address = parseServerAddress(hostPort);
  if (!address) return std::nullopt;
  p.host = address->host;
  // The host part goes through parseServerAddress, so the same port and host rules apply, with 80
  // when no port is given.
  p.port = address->port.value_or(80);
  return p;
}

// Reads the answer through one buffer; every wait has its limit.
class Receiver {
 public:
  explicit Receiver(ByteSource& c) : conn_(c) {}

  // Receives up to `max` more bytes into the buffer. False on time-out, close or error.
  bool more(int timeoutMs, size_t max = 2048) {
    if (closed_ || brokenOff_) return false;
    const size_t old = buf_.size();
    // The buffer grows by max for the receive and is shrunk back to what actually arrived.
    buf_.resize(old + max);
    size_t got = 0;
    const auto status = conn_.receive(buf_.data() + old, max, timeoutMs, got);
    const bool data = status == ByteSource::Status::Data && got > 0;
    buf_.resize(old + (data ? got : 0));
    if (status == ByteSource::Status::Closed) closed_ = true;
    // A per-receive time-out (TimedOut) only returns false and allows further waits; the overall
    // limit and a cancel stop the receiver for good.
    if (status == ByteSource::Status::OutOfTime || status == ByteSource::Status::Cancelled) brokenOff_ = true;
    return data;
  }
  // The overall limit ran out or the user ended the transfer: whatever arrived is not the whole
  // answer, even where the server's silence would have ended it.
  [[nodiscard]] bool brokenOff() const { return brokenOff_; }

  // One header line ended by CR, CR LF or LF (without its end); nothing on time-out or when the
  // line grows beyond the cap.
  std::optional<std::string> line(int timeoutMs) {
    for (;;) {
      const size_t end = buf_.find_first_of("\r\n", pos_);
      if (end != std::string::npos) {
        // A CR at the very end of what arrived may still be followed by its LF.
        if (buf_[end] == '\r' && end + 1 == buf_.size() && more(timeoutMs)) continue;
        std::string l = buf_.substr(pos_, end - pos_);
        pos_ = end + 1;
        // A CR LF pair is consumed as one line end; a lone CR or a lone LF also ends a line.
        if (buf_[end] == '\r' && pos_ < buf_.size() && buf_[pos_] == '\n') ++pos_;
        compact();
        // A line that arrived whole in one block can exceed the cap, so it is checked again here
        // after being cut out.
        if (l.size() > kMaxHeaderLine) return std::nullopt;
        return l;
      }
      // Without a line end in sight, more than the cap pending is refused rather than waited on.
      if (buf_.size() - pos_ > kMaxHeaderLine) return std::nullopt;
      if (!more(timeoutMs)) return std::nullopt;
    }
  }

  // Bytes already received and not yet consumed.
  std::string_view pending() const { return std::string_view(buf_).substr(pos_); }
  void consume(size_t n) {
    pos_ += n;
    compact();
  }

 private:
  void compact() {
    // The consumed prefix is erased only once it passes 64 KiB and is more than half the buffer,
    // so the erase cost spreads over many reads.
    if (pos_ > 65536 && pos_ * 2 > buf_.size()) {
      buf_.erase(0, pos_);
      pos_ = 0;
    }
  }

  ByteSource& conn_;
  std::string buf_;
  size_t pos_ = 0;
  bool closed_ = false;
  bool brokenOff_ = false;
};

// The prefix must be given in lower case; only the text's characters are lowered.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

// A fresh file: whatever lay at the path before (a leftover, or a special file that would block an
// open) is removed first, and the file is created anew. Owner only: a download may be the server's
// confirmation of a sign-in, which carries the player key, and the downloader cannot tell.
std::FILE* createFresh(const std::filesystem::path& p) {
  platform::removeFile(p);
  // Because of O_EXCL, anything that reappears at the path after the removal makes the open fail
  // instead of being written into.
  const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, platform::kPrivateFileMode);
  if (fd < 0) return nullptr;
  std::FILE* f = ::fdopen(fd, "wb");
  // When fdopen fails, the descriptor is closed here, since no FILE owns it.
  if (f == nullptr) ::close(fd);
  return f;
}

class OutFile {
 public:
  explicit OutFile(const std::filesystem::path& p) : path_(p), f_(createFresh(p)) {}
  ~OutFile() {
    if (f_ != nullptr) std::fclose(f_);
  }
  bool ok() const { return f_ != nullptr && !failed_; }
  void write(std::string_view bytes) {
    if (f_ != nullptr && !bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f_) != bytes.size()) {
      failed_ = true;
    }
  }
  bool close() {
    if (f_ == nullptr) return false;
    // The flush comes first so that a write error still held in the stdio buffer fails the file
    // too.
    const bool good = std::fflush(f_) == 0 && !failed_;
    const bool closed = std::fclose(f_) == 0;
    f_ = nullptr;
    return good && closed;
  }

 private:
  std::filesystem::path path_;
  std::FILE* f_;
  bool failed_ = false;
};

// Copies exactly `length` body bytes; false when the answer ends first.
bool copyLength(Receiver& in, OutFile& out, long long length, int timeoutMs, long long& budget) {
  // The whole length is charged against the budget before reading, so an over-large Content-Length
  // is refused without receiving the body.
  if (length > budget) return false;
  budget -= length;
  long long left = length;
  while (left > 0) {
    // Another receive is made only when nothing is pending; the length itself stays the bound.
    if (in.pending().empty() && !in.more(timeoutMs)) return false;
    const auto chunk = in.pending().substr(0, static_cast<size_t>(std::min<long long>(left, in.pending().size())));
    out.write(chunk);
    in.consume(chunk.size());
    left -= static_cast<long long>(chunk.size());
  }
  return true;
}

bool copyChunked(Receiver& in, OutFile& out, int timeoutMs, long long budget) {
  for (;;) {
    const auto sizeLine = in.line(timeoutMs);
    if (!sizeLine) return false;
    std::string_view s = *sizeLine;
    // For example, "1a;name=x" leaves "1a", which is read as 26 bytes.
    s = s.substr(0, s.find(';'));  // chunk extensions
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    // Sixteen hex digits fit in 64 bits, so from_chars cannot overflow on an accepted size line.
    if (s.empty() || s.size() > kMaxChunkSizeDigits) return false;
    unsigned long long size = 0;
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), size, 16);
    if (ec != std::errc() || ptr != s.data() + s.size()) return false;
    if (size == 0) return true;  // last chunk; trailers are not needed
    // The size must fit a long long, so the cast stays positive; budget, passed down by reference,
    // shrinks across all chunks.
    if (size > static_cast<unsigned long long>(INT64_MAX)) return false;
    if (!copyLength(in, out, static_cast<long long>(size), timeoutMs, budget)) return false;
    const auto crlf = in.line(timeoutMs);  // the CR LF after the data
    // The line after the chunk data must be empty; any leftover bytes there mean a size that did
    // not match the data.
    if (!crlf || !crlf->empty()) return false;
  }
}

bool copyUntilClose(Receiver& in, OutFile& out, int timeoutMs, long long budget) {
  for (;;) {
    const auto chunk = in.pending();
    // The check comes before writing, so a body over the budget stops as soon as it passes the
    // limit.
    if (static_cast<long long>(chunk.size()) > budget) return false;
    budget -= static_cast<long long>(chunk.size());
    out.write(chunk);
    in.consume(chunk.size());
    // A close, the server's silence for untilCloseMs or a broken-off transfer all end the body
    // here; readHttpResponse then rejects the broken-off case.
    if (!in.more(timeoutMs)) return true;
  }
}

class TcpSource : public ByteSource {
 public:
  explicit TcpSource(TcpConnection& c) : conn_(c) {}
  Status receive(char* buffer, size_t capacity, int timeoutMs, size_t& got) override {
    const auto r = conn_.receive(buffer, capacity, timeoutMs);
    // got stays zero for every status but Data.
    got = r.status == TcpConnection::RecvStatus::Data ? r.bytes : 0;
    switch (r.status) {
      case TcpConnection::RecvStatus::Data: return Status::Data;
      case TcpConnection::RecvStatus::TimedOut: return Status::TimedOut;
      case TcpConnection::RecvStatus::OutOfTime: return Status::OutOfTime;
      case TcpConnection::RecvStatus::Cancelled: return Status::Cancelled;
      // Every other receive status, errors included, is treated as the server closing.
      default: return Status::Closed;
    }
  }

 private:
  TcpConnection& conn_;
};

}  // namespace

bool HttpGetToFile(std::string_view url, const std::filesystem::path& localPath, const HttpLimits& limits) {
  return HttpGet(url, localPath, limits, {}) == Transfer::Done;
}

Transfer HttpGet(std::string_view url, const std::filesystem::path& localPath, const HttpLimits& limits,
                 const platform::CancelPoll& cancel) {
  const auto parsed = parseUrl(url);
  if (!parsed) return Transfer::Failed;
  TcpConnection conn;
  conn.limitTotal(limits.totalMs, limits.ticker != nullptr ? *limits.ticker : platform::steadyTicker());
  if (cancel) conn.watch(cancel);
  // A step that fails after the user's cancel is reported as Cancelled rather than Failed.
  const auto failed = [&conn] { return conn.cancelled() ? Transfer::Cancelled : Transfer::Failed; };
  if (!conn.connect(parsed->host, parsed->port, limits.connectMs)) return failed();

  std::string request = "GET /" + parsed->path + " HTTP/1.1\r\nAccept: */*\r\nHost: " + parsed->host;
  // The Host header carries the port only when it is not 80, mirroring the URL.
  if (parsed->port != 80) request += ":" + std::to_string(parsed->port);
  request += "\r\nConnection: close\r\n\r\n";
  if (!conn.sendAll(request, limits.sendMs)) return failed();

  TcpSource source(conn);
  if (readHttpResponse(source, localPath, limits)) return Transfer::Done;
  return failed();
}

bool readHttpResponse(ByteSource& source, const std::filesystem::path& localPath, const HttpLimits& limits) {
  Receiver in(source);
  // The first block waits with firstBlockMs; every later line and block waits with receiveMs.
  if (!in.more(limits.firstBlockMs)) return false;
  const auto status = in.line(limits.receiveMs);
  // The status is matched as a substring: "HTTP/1.1 200 OK" and "HTTP/1.1 302 Found" pass, and any
  // other status ends the transfer.
  if (!status || (status->find("200") == std::string::npos && status->find("302") == std::string::npos)) {
    return false;
  }
  bool chunked = false;
  long long length = -1;
  for (int n = 0;; ++n) {
    // Past kMaxHeaderLines lines without the empty line, the answer is refused.
    if (n > kMaxHeaderLines) return false;
    const auto header = in.line(limits.receiveMs);
    if (!header) return false;
    if (header->empty()) break;
    // Any Transfer-Encoding header selects chunked reading, whatever its value.
    if (startsWithNoCase(*header, "transfer-encoding:")) {
      chunked = true;
    } else if (startsWithNoCase(*header, "content-length:")) {
      // The value follows the colon after optional blanks.
      const std::string_view value = std::string_view(*header).substr(std::min<size_t>(15, header->size()));
      length = platform::leadingDecimal(value, 0, INT64_MAX);
    }
  }

  std::filesystem::path temp = localPath;
  // The temporary name is the target path plus ".download" and the platform's save suffix, next to
  // the target.
  temp += ".download" + std::string(platform::kSaveTempSuffix);
  bool ok = false;
  {
    OutFile out(temp);
    if (!out.ok()) return false;
    long long budget = limits.maxBodyBytes;
    // Chunked reading wins when both a length and chunks are announced.
    if (chunked) {
      ok = copyChunked(in, out, limits.receiveMs, budget);
    } else if (length >= 0) {
      ok = copyLength(in, out, length, limits.receiveMs, budget);
    } else {
      ok = copyUntilClose(in, out, limits.untilCloseMs, budget);
    }
    // out.close() runs first, so the file is always closed; the brokenOff test keeps an
    // until-close body cut off by the limit or a cancel from counting as whole.
    ok = out.close() && ok && !in.brokenOff();
  }
  if (ok) ok = platform::renamePath(temp, localPath);
  // On any failure the temporary file goes, and the target is never touched.
  if (!ok) platform::removeFile(temp);
  return ok;
}

}  // namespace ovrel::net
