#pragma once
// Uploads to the game server: one file in one multipart POST to the upload script.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/clock.hpp"
#include "platform/tcp.hpp"
#include "platform/ui.hpp"

namespace ovrel::net {

struct UploadLimits {
  // The whole upload, from resolving the host to the end of the answer (the fixed pause before
  // reading the answer not counted): far above what its steps take one by one, but a bound even
  // for a server that trickles its answer.
  int totalMs = 5 * 60 * 1000;
  // What totalMs is measured with; the steady clock when null (tests give their own).
  const platform::Ticker* ticker = nullptr;
  int connectMs = 10000;  // name resolution and connecting together
  int sendMs = 10000;
  int answerMs = 60000;  // from the end of the request until the answer has arrived
};

struct UploadResult {
  bool cancelled = false;  // the user ended the upload ("Abbrechen"); nothing was shown
  bool connected = false;  // the connection was made and the request sent
  bool answered = false;   // the server answered; only then did the upload reach it
  int status = 0;          // the HTTP status of the answer's first line; 0 when it names none
  int code = 0;            // the integer value of the answer's ninth line
  std::string answer;      // the answer as received

  // The server took the file: it answered with a 2xx status and without a refusal code. An answer
  // is not enough, as a server answers a refused upload too.
  [[nodiscard]] bool taken() const;
};

// The result codes with which the upload script refuses a file (10 means stored).
[[nodiscard]] constexpr bool isRefusalCode(int code) { return code >= 170 && code <= 174; }

// How a refusal is named in boxes and the log: "HTTP-Status 400, Code 171" ("HTTP-Status 500"
// without a code, "keine HTTP-Antwort" when the answer has no status line).
std::string refusalText(const UploadResult& result);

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

// The status of an answer's first line "HTTP/x.y NNN ...", or 0 when it is not one.
int uploadAnswerStatus(std::string_view answer);

// The result code of an answer: its ninth line (lines split at CR LF, line feeds removed), read as
// an integer; 0 when there is none.
int uploadResultCode(std::string_view answer);

// Sends data as file fileName for user. user and fileName are UTF-8 and sent as Latin-1 bytes,
// without any other encoding. When the connection cannot be made, or the server does not answer in
// time (an answer that the overall limit breaks off counts as none), shows "Ovrel - Client" / "Kann
// die Netzwerkverbindung nicht öffnen". Whether the server took the file is the caller's to judge
// (taken()) and to report in its own words. The upload asks ui.pollTransfer() while it waits and
// between its blocks, and shows its steps in the progress window when one is open
// ("Baue Verbindung auf", "Sende die Daten", "Warte auf die Antwort des Servers"); when the user
// ends it, it stops at once, shows nothing and reports cancelled (an answer not yet complete is
// no answer).
UploadResult UploadFile(const UploadTarget& target, std::string_view user, std::string_view fileName,
                        std::string_view data, const platform::Clock& clock, platform::Ui& ui);

// Reads the whole file and uploads it under the last component of its path. A file that cannot be
// read is not sent (result not connected).
UploadResult UploadLocalFile(const UploadTarget& target, std::string_view user, const std::filesystem::path& file,
                             const platform::Clock& clock, platform::Ui& ui);

}  // namespace ovrel::net
