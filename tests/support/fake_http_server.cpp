/*
 * Runs the scripted test server. The constructor binds a loopback socket on a port the system
 * picks and starts one thread, which accepts connections one at a time. For each connection the
 * thread takes the next script under the mutex, reads and records the request, then plays the
 * script's steps. add and requests may be called from the test thread meanwhile, since both lock
 * the same mutex. finish stops and joins the thread, after which the recorded requests no longer
 * change.
 */
#include "support/fake_http_server.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace ovrel::test {

FakeHttpServer::FakeHttpServer() {
  listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listenFd_ < 0) throw std::runtime_error("socket");
  const int one = 1;
  ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose a free port, read back by getsockname so tests learn it through
  // port().
  addr.sin_port = 0;
  // With a backlog of 8, connections made while another is being served wait in the queue.
  if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listenFd_, 8) != 0) {
    throw std::runtime_error("bind/listen");
  }
  socklen_t len = sizeof addr;
  ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  // The thread uses this, so listenFd_ and port_ are set before it starts.
  thread_ = std::thread([this] { run(); });
}

FakeHttpServer::~FakeHttpServer() {
  // The thread is stopped first, because it must stop using the socket before the socket is
  // closed.
  finish();
  ::close(listenFd_);
}

std::vector<std::string> FakeHttpServer::finish() {
  if (thread_.joinable()) {
    // run checks stop_ at least every 20 ms, so join returns once the current connection has been
    // served.
    stop_ = true;
    thread_.join();
  }
  return requests();
}

void FakeHttpServer::add(Script script) {
  std::lock_guard lock(mutex_);
  scripts_.push_back(std::move(script));
}

std::vector<std::string> FakeHttpServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void FakeHttpServer::run() {
  for (;;) {
    // When stopping, the connections already made are still served, and then no more.
    const bool stopping = stop_;
    pollfd p{listenFd_, POLLIN, 0};
    if (::poll(&p, 1, stopping ? 0 : 20) <= 0) {
      if (stopping) return;
      continue;
    }
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    Script script;
    bool have = false;
    {
      std::lock_guard lock(mutex_);
      if (nextScript_ < scripts_.size()) {
        // Scripts are taken in the order they were added, one per connection, each only once.
        script = scripts_[nextScript_++];
        have = true;
      }
    }
    // Without a script, the connection is closed at once and its request is neither read nor
    // recorded.
    if (have) serve(fd, script);
    ::close(fd);
  }
}

namespace {

// True when request holds a complete head and the body its Content-Length announces.
bool requestComplete(const std::string& request) {
  const size_t headEnd = request.find("\r\n\r\n");
  if (headEnd == std::string::npos) return false;
  // A match after the head is body text and does not count.
  const size_t cl = request.find("Content-Length: ");
  if (cl == std::string::npos || cl > headEnd) return true;
  // 16 is the length of "Content-Length: ". Example: a head announcing 5 is complete once the size
  // reaches headEnd + 4 + 5.
  const size_t length = std::stoul(request.substr(cl + 16));
  return request.size() >= headEnd + 4 + length;
}

}  // namespace

void FakeHttpServer::serve(int fd, const Script& script) {
  std::string request;
  // A five-second limit per request keeps a client that never finishes from stalling the thread.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  char buf[4096];
  while (std::chrono::steady_clock::now() < deadline) {
    // With readBytes set, reading stops at that many bytes even in mid-request; otherwise it stops
    // when the head and its body are complete.
    if (script.readBytes != 0 ? request.size() >= script.readBytes : requestComplete(request)) break;
    pollfd p{fd, POLLIN, 0};
    // When stopping, what the client has sent is still read, but nothing more is waited for.
    if (::poll(&p, 1, 20) <= 0) {
      if (stop_) break;
      continue;
    }
    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    // 0 means the client closed its side; the bytes read so far are still recorded.
    if (n <= 0) break;
    request.append(buf, static_cast<size_t>(n));
  }
  {
    std::lock_guard lock(mutex_);
    // The request is recorded even when incomplete, so tests see what a client sent before it gave
    // up.
    requests_.push_back(request);
  }
  for (const auto& step : script.steps) {
    // A client that has gone (it gave up or was cancelled) ends the script.
    if (stop_ || (!step.bytes.empty() && ::send(fd, step.bytes.data(), step.bytes.size(), MSG_NOSIGNAL) < 0))
      break;
    // The pause follows the send, so the client has each step's bytes before the wait.
    if (step.pauseMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(step.pauseMs));
  }
}

std::string httpOk(const std::string& body) {
  // Example: httpOk("ab") gives a head with "Content-Length: 2" followed by "ab".
  return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

FakeHttpServer::Script trickle(const std::string& head, int bytes, int pauseMs) {
  // Example: trickle(h, 3, 100) gives four steps, h and then "x" three times, each followed by 100
  // ms, with readBytes 0.
  FakeHttpServer::Script script{{{head, pauseMs}}, 0};
  for (int i = 0; i < bytes; ++i) script.steps.push_back({"x", pauseMs});
  return script;
}

}  // namespace ovrel::test
