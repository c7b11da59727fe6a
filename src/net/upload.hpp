#pragma once
// Uploads to the game server: one file in one multipart POST to the upload script.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/clock.hpp"
#include "platform/ui.hpp"

namespace ovrel::net {

struct UploadLimits {
  int connectMs = 10000;
  int sendMs = 10000;
  int answerMs = 60000;  // from the end of the request until the answer has arrived
};

struct UploadResult {
  bool connected = false;  // the connection was made and the request sent
  bool answered = false;   // the server answered; only then did the upload reach it
  int code = 0;            // the integer value of the answer's ninth line
  std::string answer;      // the answer as received
};

// Where and how to upload.
struct UploadTarget {
  std::string host;
  uint16_t port = 80;
  UploadLimits limits;
};

// The request bytes: head with Content-Length, the one part, and the extra CR LF. boundaryNumber
// picks the boundary "-------------------------------" + number.
std::string buildUploadRequest(std::string_view host, uint16_t port, std::string_view user,
                               std::string_view fileName, std::string_view data, unsigned long long boundaryNumber);

// The result code of an answer: its ninth line (lines split at CR LF, line feeds removed), read as
// an integer; 0 when there is none.
int uploadResultCode(std::string_view answer);

// Sends data as file fileName for user. user and fileName are UTF-8 and sent as Latin-1 bytes,
// without any other encoding. When the connection cannot be made, or the server does not answer in
// time, shows "Ovrel - Client" / "Kann die Netzwerkverbindung nicht öffnen".
UploadResult UploadFile(const UploadTarget& target, std::string_view user, std::string_view fileName,
                        std::string_view data, const platform::Clock& clock, platform::Ui& ui);

// Reads the whole file and uploads it under the last component of its path. A file that cannot be
// read is not sent (result not connected).
UploadResult UploadLocalFile(const UploadTarget& target, std::string_view user, const std::filesystem::path& file,
                             const platform::Clock& clock, platform::Ui& ui);

}  // namespace ovrel::net
