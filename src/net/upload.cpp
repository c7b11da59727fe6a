#include "net/upload.hpp"

#include <cctype>
#include <chrono>
#include <random>

#include "platform/codec.hpp"
#include "platform/files.hpp"
#include "platform/tcp.hpp"
#include "platform/text.hpp"

namespace ovrel::net {

std::string buildUploadRequest(std::string_view host, uint16_t port, std::string_view user,
                               std::string_view fileName, std::string_view data, unsigned long long boundaryNumber) {
  const std::string boundary = "-------------------------------" + std::to_string(boundaryNumber);
  std::string part = "--" + boundary + "\r\n";
  part += "Content-Disposition: form-Data; name=\"datei\"; filename=\"" + platform::utf8ToLatin1(fileName) + "\"\r\n";
  part += "Content-Type: application/octet-stream\r\n\r\n";
  part += data;
  part += "\r\n--" + boundary + "--\r\n";

  std::string request = "POST /UserUpload/Upload.php?user=" + platform::utf8ToLatin1(user) + " HTTP/1.1\r\n";
  request += "Host: " + std::string(host) + ":" + std::to_string(port) + "\r\n";
  request += "Accept: */*\r\n";
  request += "Content-Type: multipart/form-data; boundary=" + boundary + "\r\n";
  request += "Content-Length: " + std::to_string(part.size()) + "\r\n\r\n";
  request += part;
  request += "\r\n";
  return request;
}

namespace {

// An answer larger than this is not read further: the code stands near its start.
constexpr size_t kMaxAnswer = 1 << 20;

// True when the head has arrived and, if it announces a Content-Length, the whole body too.
bool answerComplete(std::string_view answer) {
  const size_t headEnd = answer.find("\r\n\r\n");
  if (headEnd == std::string_view::npos) return false;
  const std::string_view head = answer.substr(0, headEnd);
  size_t line = 0;
  while (line < head.size()) {
    size_t end = head.find("\r\n", line);
    if (end == std::string_view::npos) end = head.size();
    const std::string_view h = head.substr(line, end - line);
    constexpr std::string_view kLength = "content-length:";
    if (h.size() >= kLength.size()) {
      bool match = true;
      for (size_t i = 0; i < kLength.size() && match; ++i) {
        match = std::tolower(static_cast<unsigned char>(h[i])) == kLength[i];
      }
      if (match) {
        const auto length = static_cast<size_t>(platform::leadingDecimal(h.substr(kLength.size()), 0, int64_t{1} << 40));
        return answer.size() - (headEnd + 4) >= length;
      }
    }
    line = end + 2;
  }
  // Without a length the answer ends when the server closes.
  return false;
}

}  // namespace

int uploadAnswerStatus(std::string_view answer) {
  constexpr std::string_view kVersion = "HTTP/";
  if (!answer.starts_with(kVersion)) return 0;
  const size_t blank = answer.find(' ');
  if (blank == std::string_view::npos || blank > answer.find("\r\n")) return 0;
  const std::string_view digits = answer.substr(blank + 1, 3);
  const size_t after = blank + 4;
  const auto status = digits.size() == 3 ? platform::parseDecimal(digits, 0, 999, platform::Sign::None) : std::nullopt;
  if (!status || (after < answer.size() && answer[after] != ' ' && answer[after] != '\r')) return 0;
  return static_cast<int>(*status);
}

bool UploadResult::taken() const { return answered && status >= 200 && status <= 299 && !isRefusalCode(code); }

std::string refusalText(const UploadResult& result) {
  if (result.status == 0) return "keine HTTP-Antwort";
  std::string text = "HTTP-Status " + std::to_string(result.status);
  if (result.code != 0) text += ", Code " + std::to_string(result.code);
  return text;
}

int uploadResultCode(std::string_view answer) {
  size_t start = 0;
  for (int line = 1; line < 9; ++line) {
    const size_t end = answer.find("\r\n", start);
    if (end == std::string_view::npos) return 0;
    start = end + 2;
  }
  const size_t end = answer.find("\r\n", start);
  std::string ninth(answer.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
  std::erase(ninth, '\n');
  return static_cast<int>(platform::leadingDecimal(ninth, -999999999, 999999999));
}

UploadResult UploadFile(const UploadTarget& target, std::string_view user, std::string_view fileName,
                        std::string_view data, const platform::Clock& clock, platform::Ui& ui) {
  UploadResult result;
  platform::TcpConnection conn;
  conn.limitTotal(target.limits.totalMs,
                  target.limits.ticker != nullptr ? *target.limits.ticker : platform::steadyTicker());
  conn.watch([&ui] { return ui.pollTransfer(); });
  // A cancelled upload ends silently: the user knows, and the caller reports it in its own way.
  auto fail = [&]() {
    result.cancelled = conn.cancelled();
    if (!result.cancelled) ui.message("Ovrel - Client", "Kann die Netzwerkverbindung nicht öffnen");
    return result;
  };
  ui.setProgress("Baue Verbindung auf", 5);
  if (!conn.connect(target.host, target.port, target.limits.connectMs)) return fail();

  // A fresh boundary per upload: a number between 0 and now, drawn from a generator seeded with now.
  const auto now = static_cast<unsigned long long>(clock.now() < 0 ? 0 : clock.now());
  std::mt19937_64 random(now);
  const unsigned long long number = std::uniform_int_distribution<unsigned long long>(0, now)(random);
  const std::string request = buildUploadRequest(target.host, target.port, user, fileName, data, number);
  ui.setProgress("Sende die Daten", 30);
  if (!conn.sendAll(request, target.limits.sendMs)) return fail();
  result.connected = true;

  // The server answers once it has handled the file. Read until the answer is complete: the body
  // its Content-Length announces, or until the server closes; a head may arrive in several pieces.
  ui.setProgress("Warte auf die Antwort des Servers", 60);
  ui.wait(1000);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(target.limits.answerMs);
  char block[1000];
  bool brokenOff = false;
  for (;;) {
    if (answerComplete(result.answer)) break;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    const auto r = conn.receive(block, sizeof block, static_cast<int>(left.count()));
    brokenOff = r.status == platform::TcpConnection::RecvStatus::OutOfTime ||
                r.status == platform::TcpConnection::RecvStatus::Cancelled;
    if (r.status != platform::TcpConnection::RecvStatus::Data) break;
    result.answer.append(block, r.bytes);
    if (result.answer.size() > kMaxAnswer) break;
  }
  // An answer the overall limit or the user broke off was never finished: it says nothing about
  // the upload.
  if (result.answer.empty() || brokenOff) return fail();
  result.answered = true;
  result.status = uploadAnswerStatus(result.answer);
  result.code = uploadResultCode(result.answer);
  return result;
}

UploadResult UploadLocalFile(const UploadTarget& target, std::string_view user, const std::filesystem::path& file,
                             const platform::Clock& clock, platform::Ui& ui) {
  std::string data;
  if (!platform::readWholeFile(file, data)) return {};
  return UploadFile(target, user, file.filename().string(), data, clock, ui);
}

}  // namespace ovrel::net
