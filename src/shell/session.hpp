#pragma once
// Everything one player run keeps between the events of its main window: the player's folder and
// identity, the selected game with its sign-in lines, the preferences, the time of the last
// automatic refresh, the messages in memory, the log, the loaded round and the exchange context.
// One Session lives for the whole program; beginPlayer() starts it afresh for every player, so
// nothing of one player's run leaks into the next. There are no mutable globals besides this.
//
// Texts held here that came from the server (game names, participant entries, message texts and
// senders) are plain text: every window shows them as text, never as markup.
#include <filesystem>
#include <string>
#include <vector>

#include "net/exchange.hpp"
#include "net/messages.hpp"
#include "platform/clock.hpp"
#include "platform/log.hpp"
#include "platform/ui.hpp"
#include "shell/player_accounts.hpp"
#include "shell/preferences.hpp"
#include "state/game_state.hpp"
#include "store/game_settings.hpp"

namespace ovrel::shell {

class Session {
 public:
  // clientFolder: the folder that holds one folder per player.
  Session(std::filesystem::path clientFolder, platform::Ui& ui, const platform::Clock& clock);
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Starts the run of a chosen player: folder, name and identity from the choice; preferences back
  // to their start values (with the player's folder); no game selected, no sign-in lines, no
  // messages, an empty round. The log is left alone (the start-up opens a fresh one).
  void beginPlayer(const PlayerChoice& choice);

  // The player folder, also the base of every exchange and the "Path" of the preferences.
  [[nodiscard]] const std::filesystem::path& playerFolder() const { return preferences.playerFolder; }
  void setPlayerFolder(const std::filesystem::path& folder);
  // Takes the server port of the preferences into the exchange ("KommunikationPort"); a port
  // given on the command line still wins for this run.
  void applyPreferences();

  const std::filesystem::path clientFolder;
  platform::Ui& ui;
  const platform::Clock& clock;
  platform::Log log;
  // The exchange context: base = player folder, the server (from "--server" or the default), the
  // player's identity.
  net::Exchange exchange;

  std::string playerName;  // the chosen player (the folder's name)
  UserInfo userInfo;       // "User.nfo": first name, surname, name in the game, e-mail
  Preferences preferences;
  // The selected game's settings ("CurrentGame"); the empty record (empty name) for none.
  store::Game currentGame;
  // The selected game's "SignIn.ovrset" lines: first name, surname, player key.
  std::vector<std::string> signInLines = std::vector<std::string>(3);
  // When the last automatic refresh ran ("LastPollTime").
  platform::DateValue lastPollTime = 0;
  // The messages in memory, shown by the message list.
  std::vector<net::Message> messages;
  // The round loaded last by opening a game.
  state::GameState gameState;
};

}  // namespace ovrel::shell
