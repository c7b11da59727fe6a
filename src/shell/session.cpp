/*
 * Resets the session for each chosen player and keeps the exchange context (base folder, upload
 * port, identity) in step with the player folder and the preferences.
 */
#include "shell/session.hpp"

#include <utility>

namespace ovrel::shell {

Session::Session(std::filesystem::path clientFolderIn, platform::Ui& uiIn, const platform::Clock& clockIn)
    : clientFolder(std::move(clientFolderIn)), ui(uiIn), clock(clockIn), log(clockIn), exchange({}, log, uiIn, clockIn) {}

void Session::beginPlayer(const PlayerChoice& choice) {
  playerName = choice.name;
  userInfo = choice.userInfo;
  // Always exactly four entries: a shorter list is padded with empty strings and a longer one cut.
  userInfo.resize(4);
  preferences = Preferences{};
  currentGame = store::Game{};
  signInLines.assign(3, std::string());
  lastPollTime = 0;
  messages.clear();
  gameState = state::GameState{};
  exchange.userInfo = userInfo;
  // Must follow the preferences reset, which clears playerFolder, and precede applyPreferences,
  // which copies it into exchange.base.
  setPlayerFolder(choice.playerFolder);
  applyPreferences();
}

void Session::setPlayerFolder(const std::filesystem::path& folder) {
  preferences.playerFolder = folder;
  exchange.base = folder;
}

void Session::applyPreferences() {
  const int32_t port = preferences.kommunikationPort;
  // A port outside 1..65535 (for example 0 or 70000) falls back to net::kDefaultUploadPort.
  exchange.uploadPortPreference =
      port >= 1 && port <= 65535 ? static_cast<uint16_t>(port) : net::kDefaultUploadPort;
  exchange.base = preferences.playerFolder;
}

}  // namespace ovrel::shell
