#pragma once
// The HTTP side of the local game server: GET of the published files, POST of uploads to the
// upload script, one log line per request. Requests are handled on a small pool of threads; the
// game master serialises what it does itself.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "devserver/game_master.hpp"
#include "devserver/server_log.hpp"

namespace ovrel::devserver {

class HttpServer {
 public:
  // master may be null: uploads are then only stored.
  HttpServer(std::filesystem::path root, GameMaster* master, ServerLog& log);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds to address and port; port 0 takes a free one. Returns the port bound, or 0.
  int bind(const std::string& address, int port);
  // Serves until stop() is called (from any thread). Returns at once after an earlier stop().
  void run();
  // Makes run() return once the requests in progress are answered; waits until it has.
  void stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace ovrel::devserver
