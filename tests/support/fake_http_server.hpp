#pragma once
// A scripted server on 127.0.0.1 for network tests: for each connection it takes the next script,
// reads the request, then sends exactly the scripted bytes (with pauses where scripted) and closes.
// It records every request's bytes so that tests compare them byte for byte.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ovrel::test {

class FakeHttpServer {
 public:
  struct Step {
    std::string bytes;  // sent as one write
    int pauseMs = 0;    // waited after sending
  };
  struct Script {
    std::vector<Step> steps;
    // Read the request until this many bytes arrived, or until the head (and its Content-Length
    // body) is complete when 0.
    size_t readBytes = 0;
  };

  FakeHttpServer();
  ~FakeHttpServer();
  FakeHttpServer(const FakeHttpServer&) = delete;
  FakeHttpServer& operator=(const FakeHttpServer&) = delete;

  [[nodiscard]] uint16_t port() const { return port_; }
  // Adds the script for the next connection.
  void add(Script script);
  // Convenience: one step with the whole answer.
  void answer(std::string bytes) { add(Script{{Step{std::move(bytes), 0}}, 0}); }

  // The requests received so far, in order.
  std::vector<std::string> requests() const;
  // Stops serving: a connection being served is read to the end of what its client has sent (and
  // its script cut short), then the requests are final. A request the client sent just before it
  // gave up is recorded only then.
  std::vector<std::string> finish();

 private:
  void run();
  void serve(int fd, const Script& script);

  int listenFd_ = -1;
  uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::vector<Script> scripts_;
  size_t nextScript_ = 0;
  std::vector<std::string> requests_;
  std::thread thread_;
};

// A complete answer with status 200 and a Content-Length.
std::string httpOk(const std::string& body);

// An answer that trickles: head at once, then bytes "x" one by one, pauseMs apart. Every piece comes
// well within a receive's limit, but the whole takes bytes × pauseMs.
FakeHttpServer::Script trickle(const std::string& head, int bytes, int pauseMs);

}  // namespace ovrel::test
