#pragma once
// What every exchange with the game server needs during one player run: where the player's files
// are, how to log and ask, the clock, the server and its limits, and the player's identity. The
// shell fills one from its session; tools and tests build their own.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "net/http.hpp"
#include "net/upload.hpp"
#include "platform/clock.hpp"
#include "platform/log.hpp"
#include "platform/ui.hpp"

namespace ovrel::net {

// The first part of every server-side file name and message subject.
inline constexpr std::string_view kClientToken = "Ovrel";
// This client's build; a higher number on the server offers an update.
inline constexpr int32_t kClientBuild = 5;
// Every download but the state packages lies below this path.
inline constexpr std::string_view kServerUploadBase = "/ServerUpload";
// The default upload port ("KommunikationPort").
inline constexpr uint16_t kDefaultUploadPort = 80;

// The game server host the build was made for ("localhost" unless configured).
std::string defaultServerHost();

struct Exchange {
  Exchange(std::filesystem::path playerFolder, platform::Log& log, platform::Ui& ui, const platform::Clock& clock)
      : base(std::move(playerFolder)), log(log), ui(ui), clock(clock) {}

  std::filesystem::path base;  // the player folder; every local path lies below it
  platform::Log& log;
  platform::Ui& ui;
  const platform::Clock& clock;

  ServerAddress server{defaultServerHost(), std::nullopt};
  uint16_t uploadPortPreference = kDefaultUploadPort;  // "KommunikationPort"
  HttpLimits httpLimits;
  UploadLimits uploadLimits;

  // "User.nfo": first name, surname, name in the game, e-mail address (missing lines empty).
  std::vector<std::string> userInfo;

  // The encoded download URL of a server path ("/ServerUpload/...").
  [[nodiscard]] std::string url(std::string_view path) const { return EncodeUrl(server.downloadUrl(path)); }
  [[nodiscard]] UploadTarget uploadTarget() const {
    return UploadTarget{server.host, server.uploadPort(uploadPortPreference), uploadLimits};
  }
  // The player's name in the game (third identity line), or "".
  [[nodiscard]] std::string playerName() const { return userInfo.size() > 2 ? userInfo[2] : std::string(); }

  // ---- one action at a time, and its "Abbrechen"
  // The user ended a transfer of the running action (a refresh, a send, a sign-in, a message; see
  // ExchangeAction). Every later transfer of that action then fails at once without asking the
  // server, and the action ends without further questions, boxes or pauses. It stays set after the
  // action, for its caller to see, until the next action starts.
  bool cancelled = false;
  // How many ExchangeActions are running (nested ones count too).
  int runningActions = 0;
  // An action is running: no other may start (the progress window keeps the windows from asking,
  // this keeps the models from it).
  [[nodiscard]] bool busy() const { return runningActions > 0; }

  // Downloads url (encoded) into local with the limits above, watched by the progress window. A
  // download the user ends is logged ("Download abgebrochen: " + url) and sets cancelled. True when
  // it arrived whole; false without connecting once cancelled.
  bool download(std::string_view url, const std::filesystem::path& local);
  // A fixed pause the user is meant to see; none once cancelled. "Abbrechen" during the pause ends
  // the action too ("Wartezeit abgebrochen").
  void pause(int milliseconds);
  // Records that the user ended the action, logging logLine (which says what was "abgebrochen")
  // the first time.
  void noteCancelled(std::string_view logLine);
};

// One action on the exchange for as long as it lives. The outermost one starts without a cancel;
// nested ones (the game list inside a refresh) share their caller's.
class ExchangeAction {
 public:
  explicit ExchangeAction(Exchange& ex) : ex_(ex) {
    if (ex_.runningActions++ == 0) ex_.cancelled = false;
  }
  ~ExchangeAction() { --ex_.runningActions; }
  ExchangeAction(const ExchangeAction&) = delete;
  ExchangeAction& operator=(const ExchangeAction&) = delete;

 private:
  Exchange& ex_;
};

}  // namespace ovrel::net
