#include "devserver/http_server.hpp"

#include <httplib.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "devserver/url_space.hpp"
#include "platform/codec.hpp"
#include "platform/files.hpp"

namespace ovrel::devserver {

namespace fs = std::filesystem;

struct HttpServer::Impl {
  Impl(fs::path r, GameMaster* m, ServerLog& l) : root(std::move(r)), master(m), log(l) {}

  void get(const httplib::Request& req, httplib::Response& res) const;
  void upload(const httplib::Request& req, httplib::Response& res) const;

  fs::path root;
  GameMaster* master;
  ServerLog& log;
  httplib::Server server;

  std::mutex mutex;
  std::condition_variable stopped;
  bool stopRequested = false;
  bool running = false;
};

void HttpServer::Impl::get(const httplib::Request& req, httplib::Response& res) const {
  const ServedFile found = servedFile(root, req.path);
  std::string bytes;
  if (found.lookup == Lookup::Served && platform::readWholeFile(found.file, bytes, kMaxServedBytes)) {
    res.status = 200;
    res.set_content(std::move(bytes), "application/octet-stream");
  } else if (found.lookup == Lookup::Refused) {
    res.status = 403;
    res.set_content("Verboten\r\n", "text/plain");
  } else {
    res.status = 404;
    res.set_content("Nicht gefunden\r\n", "text/plain");
  }
}

void HttpServer::Impl::upload(const httplib::Request& req, httplib::Response& res) const {
  const std::string user = uploadUser(req.target);
  std::string fileName;
  int code = kUploadNoFile;
  size_t size = 0;
  const auto part = req.files.find("datei");
  if (part != req.files.end() && req.files.size() == 1) {
    fileName = platform::latin1ToUtf8(part->second.filename);
    size = part->second.content.size();
    code = storeUpload(root, user, fileName, part->second.content).code;
  }
  log.line("Upload von " + user + ": " + fileName + " (" + std::to_string(size) + " Bytes) -> " + std::to_string(code) +
           " " + uploadCodeText(code));
  // The server's part is played before the answer: once the client has its answer, whatever the
  // upload causes is published.
  if (code == kUploadAccepted && master != nullptr) master->onUpload(user, fileName, part->second.content);
  res.status = code == kUploadAccepted ? 200 : code == kUploadNotStored ? 500 : 400;
  res.set_content(uploadAnswerBody(code, user, fileName), "text/plain; charset=ISO-8859-1");
}

HttpServer::HttpServer(fs::path root, GameMaster* master, ServerLog& log)
    : impl_(std::make_unique<Impl>(std::move(root), master, log)) {
  Impl& impl = *impl_;
  // One request per connection: the client sends one anyway, and the CR LF it sends after an
  // upload's body must not be taken for the start of a second request.
  impl.server.set_keep_alive_max_count(1);
  impl.server.set_payload_max_length(kMaxUploadBytes);
  // Answers leave in one piece: the connections accepted inherit the listening socket's cork, so
  // the header and the body of an answer are held back until the connection closes after it. The
  // client reads an upload's answer only until the first short block after the header's end.
  impl.server.set_socket_options([](socket_t sock) {
    int one = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    setsockopt(sock, IPPROTO_TCP, TCP_CORK, &one, sizeof one);
  });
  impl.server.Get(".*", [&impl](const httplib::Request& req, httplib::Response& res) { impl.get(req, res); });
  impl.server.Post("/UserUpload/Upload\\.php",
                   [&impl](const httplib::Request& req, httplib::Response& res) { impl.upload(req, res); });
  impl.server.set_logger([&impl](const httplib::Request& req, const httplib::Response& res) {
    impl.log.line(req.method + " " + platform::latin1ToUtf8(req.target) + " " + std::to_string(res.status) + " (" +
                  std::to_string(res.body.size()) + " Bytes)");
  });
}

HttpServer::~HttpServer() { stop(); }

int HttpServer::bind(const std::string& address, int port) {
  if (port == 0) {
    const int bound = impl_->server.bind_to_any_port(address);
    return bound > 0 ? bound : 0;
  }
  return impl_->server.bind_to_port(address, port) ? port : 0;
}

void HttpServer::run() {
  {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (impl_->stopRequested) return;
    impl_->running = true;
  }
  impl_->server.listen_after_bind();
  {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->running = false;
  }
  impl_->stopped.notify_all();
}

void HttpServer::stop() {
  std::unique_lock<std::mutex> lock(impl_->mutex);
  impl_->stopRequested = true;
  // run() may not have entered the listening loop yet, and the loop can only be ended once it
  // runs: ask again until it has ended, but end it only once.
  bool asked = false;
  while (impl_->running) {
    if (!asked && impl_->server.is_running()) {
      impl_->server.stop();
      asked = true;
    }
    impl_->stopped.wait_for(lock, std::chrono::milliseconds(10));
  }
}

}  // namespace ovrel::devserver
