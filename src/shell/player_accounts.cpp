/*
 * Keeps the player-account models: it lists player folders, reads "User.nfo", tracks the selected
 * player, creates new players and edits the player's entry in a joined game. PlayerSelection holds
 * the listed names and one selected name. A double click or "Starten" goes through choose, which
 * builds the folder path, makes the folder if it is missing and loads "User.nfo". NewPlayerDialog
 * validates first and writes last, so a rejected name leaves nothing on disk. ChangeDataDialog
 * reads the game rows once, at construction. select remembers the player's participant entry in
 * entry_, and change finds that entry again in freshly read settings before replacing it.
 */
#include "shell/player_accounts.hpp"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/byte_io.hpp"
#include "platform/files.hpp"
#include "store/game_settings.hpp"
#include "store/store_paths.hpp"

namespace ovrel::shell {

namespace fs = std::filesystem;

namespace {

// "User.nfo" holds five short lines.
constexpr size_t kMaxUserInfoBytes = size_t{1} << 20;

// Four empty strings. This is the fallback whenever "User.nfo" cannot be read, and the vector that
// ReadUserInfo fills line by line.
UserInfo emptyUserInfo() { return UserInfo(4); }

// A field typed into a one-line box, as one line of a file: line breaks become blanks.
std::string asOneLine(std::string text) {
  // CR and LF each become their own blank, so the length stays the same. For example, "Anna\r\nB"
  // becomes "Anna  B" with two blanks.
  std::replace_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  return text;
}

}  // namespace

bool isPlayerNameChar(char c) {
  // These are plain range checks, so any byte with the high bit set fails every range, whether
  // char is signed or not.
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

std::string filterPlayerName(std::string_view typed) {
  // Every allowed character is ASCII, so dropping bytes drops whole UTF-8 sequences.
  std::string out;
  for (const char c : typed) {
    // For example, "Jörg 1" loses the two umlaut bytes and the blank, giving "Jrg1".
    if (isPlayerNameChar(c)) out.push_back(c);
  }
  return out;
}

std::vector<std::string> listPlayers(const fs::path& clientFolder) {
  std::vector<std::string> players;
  for (std::string& name : platform::listEntries(clientFolder, "*", platform::EntryKind::Directories)) {
    // Empty names and names starting with "." are skipped. The order is the one listEntries
    // returns.
    if (!name.empty() && name.front() != '.') players.push_back(std::move(name));
  }
  return players;
}

std::optional<UserInfo> ReadUserInfo(const fs::path& playerFolder) {
  std::string bytes;
  if (!platform::readWholeFile(playerFolder / kUserInfoFileName, bytes, kMaxUserInfoBytes)) return std::nullopt;
  platform::ByteReader r(bytes);
  UserInfo info = emptyUserInfo();
  // Exactly four lines are read, so the fifth line, the creation time, never becomes part of
  // UserInfo.
  for (std::string& line : info) r.readText(line);
  return info;
}

// ---- player selection ----

PlayerSelection::PlayerSelection(fs::path clientFolder) : clientFolder_(std::move(clientFolder)) { refill(); }

std::string PlayerSelection::title() const {
  return selection_.empty() ? std::string(kPlayerSelectionTitle) : "Spieler: " + selection_;
}

void PlayerSelection::click(std::optional<size_t> row) {
  // No row, or a row past the end, keeps the earlier selection.
  if (row && *row < players_.size()) selection_ = players_[*row];
}

std::optional<PlayerChoice> PlayerSelection::doubleClick(std::optional<size_t> row) {
  // The row is checked here because click would silently ignore a bad row and leave an older
  // selection to be started.
  if (!row || *row >= players_.size()) return std::nullopt;
  click(row);
  return choose(selection_);
}

std::optional<PlayerChoice> PlayerSelection::start() {
  // selection_ is empty before any click and also after refill has dropped a player that vanished.
  if (selection_.empty()) return std::nullopt;
  return choose(selection_);
}

void PlayerSelection::refill() {
  players_ = listPlayers(clientFolder_);
  // The selection is kept only when the same name is listed again. Otherwise title and
  // startEnabled fall back.
  if (std::find(players_.begin(), players_.end(), selection_) == players_.end()) selection_.clear();
}

PlayerChoice PlayerSelection::choose(const std::string& name) const {
  PlayerChoice choice;
  choice.name = name;
  choice.playerFolder = clientFolder_ / name;
  // The result is not checked. If the folder cannot be made, the read below fails and the player
  // gets four empty lines.
  platform::makePrivateDirectories(choice.playerFolder);
  choice.userInfo = ReadUserInfo(choice.playerFolder).value_or(emptyUserInfo());
  return choice;
}

// ---- new player ----

NewPlayerDialog::NewPlayerDialog(fs::path clientFolder, std::vector<std::string> existingPlayers, platform::Log& log,
                                 platform::Ui& ui, const platform::Clock& clock)
    : clientFolder_(std::move(clientFolder)),
      existingPlayers_(std::move(existingPlayers)),
      log_(log),
      ui_(ui),
      clock_(clock) {}

bool NewPlayerDialog::playerNameFocusLost() {
  std::string filtered = filterPlayerName(playerName);
  // Returns false when nothing was dropped, so the widget is rewritten only when the text changed.
  if (filtered == playerName) return false;
  playerName = std::move(filtered);
  return true;
}

bool NewPlayerDialog::anmelden() {
  // The name becomes a folder name: it is always filtered, also when the field kept the focus.
  playerNameFocusLost();
  if (firstName.empty() || surname.empty()) {
    ui_.message("Fehler beim Namen",
                "Kein Vor- oder Nachname vorhanden\nBitte geben Sie Vor- und Nachnamen an, um sich anzumelden");
    return false;
  }
  if (playerName.empty()) {
    ui_.message("Fehler beim Spielername",
                "Kein Spielername vorhanden\nBitte geben Sie einen Spielnamen an, um sich anzumelden");
    return false;
  }
  const fs::path folder = clientFolder_ / playerName;
  // The list can be out of date. pathExists also rejects a file or folder of that name that is not
  // in the list.
  if (std::find(existingPlayers_.begin(), existingPlayers_.end(), playerName) != existingPlayers_.end() ||
      platform::pathExists(folder)) {
    ui_.message("Fehler beim Spielername", "Spielername ist schon vorhanden\nBitte wählen Sie einen Spielnamen");
    return false;
  }

  platform::ByteWriter w;
  // This order is the file layout: first name, surname, player name, e-mail. The time line
  // follows.
  for (const std::string& line : {firstName, surname, playerName, email}) w.writeLine(asOneLine(line));
  w.writeLine(platform::formatDate(clock_.now(), "%yyyy.%mm.%dd-%hh.%ii"));
  // The folder is made only after every check passed. A failure here returns false without a
  // message.
  if (!platform::makePrivateDirectories(folder)) return false;
  if (!platform::safeSave(folder / kUserInfoFileName, w.bytes())) {
    // Nothing half-made stays behind: the folder was created just now and is empty.
    platform::removeTree(folder);
    return false;
  }
  // Logged only after "User.nfo" has been saved.
  log_.LogAppend("User Setting für " + playerName + " wurde neu erstellt");
  return true;
}

// ---- joined games ----

std::vector<std::string> joinedGames(const fs::path& playerFolder) {
  std::vector<std::string> games;
  for (std::string& name :
       platform::listEntries(playerFolder / std::string(store::kGamesDir), "*", platform::EntryKind::Directories)) {
    if (!name.empty() && name.front() != '.') games.push_back(std::move(name));
  }
  return games;
}

std::vector<JoinedGameRow> joinedGameRows(const fs::path& playerFolder) {
  std::vector<JoinedGameRow> rows;
  for (std::string& game : joinedGames(playerFolder)) {
    store::Game settings;
    // The result is not checked, so the row shows whatever round settings holds afterwards.
    store::SelectSettingsFile(playerFolder, game, -1, settings);
    rows.push_back({std::move(game), "Runde: " + std::to_string(settings.round)});
  }
  return rows;
}

// ---- change of data ----

ChangeDataDialog::ChangeDataDialog(fs::path playerFolder, UserInfo userInfo, platform::Ui& ui)
    : playerFolder_(std::move(playerFolder)),
      userInfo_(std::move(userInfo)),
      ui_(ui),
      rows_(joinedGameRows(playerFolder_)) {
  // Makes sure index 2, which select reads, exists even when a shorter vector was passed. A longer
  // one is cut to four entries.
  userInfo_.resize(4);
}

void ChangeDataDialog::select(std::optional<size_t> row) {
  // Everything is cleared first, so an invalid row leaves the fields blank and "Ändern" disabled.
  selected_.reset();
  entry_.reset();
  nameInGame.clear();
  firstNameText_.clear();
  surnameText_.clear();
  if (!row || *row >= rows_.size()) return;
  selected_ = row;
  store::Game settings;
  store::SelectSettingsFile(playerFolder_, rows_[*row].game, -1, settings);
  const auto& entries = settings.participants;
  // The entry is matched by exact equality with the third UserInfo line.
  const auto it = std::find(entries.begin(), entries.end(), userInfo_[2]);
  if (it != entries.end()) entry_ = *it;
  // The field shows the account's name even when the game holds no such entry. In that case entry_
  // stays empty and change reports the player as not registered.
  nameInGame = userInfo_[2];
  firstNameText_ = "Vorname: " + userInfo_[0];
  surnameText_ = "Name: " + userInfo_[1];
}

bool ChangeDataDialog::nameFocusLost() {
  std::string filtered = filterPlayerName(nameInGame);
  if (filtered == nameInGame) return false;
  nameInGame = std::move(filtered);
  return true;
}

bool ChangeDataDialog::change() {
  if (!selected_) {
    ui_.message("Fehler", "Die Angaben konnten nicht geändert werden,\nda kein Spiel gewählt ist");
    return false;
  }
  nameFocusLost();
  if (nameInGame.empty()) {
    ui_.message("Fehler", "Die Angaben konnten nicht geändert werden,\nda kein Spielname angegeben ist");
    return false;
  }
  const std::string& game = rows_[*selected_].game;
  store::Game settings;
  store::SelectSettingsFile(playerFolder_, game, -1, settings);
  auto& entries = settings.participants;
  // This searches for the remembered entry_, not for the edited field. For example, with entry
  // "Max" edited to "Max2", it finds "Max", writes "Max2" and then sets entry_ to "Max2", so a
  // second change still finds it.
  const auto it = entry_ ? std::find(entries.begin(), entries.end(), *entry_) : entries.end();
  // The name check rejects settings that belong to a different game than the selected folder.
  if (it == entries.end() || settings.name != game) {
    ui_.message("Fehler", "Die Angaben konnten nicht geändert werden,\nda Sie in diesem Spiel nicht eingetragen sind");
    return false;
  }
  *it = nameInGame;
  // When writing fails there is no message and entry_ keeps the old name.
  if (!store::RewriteNewestSettings(playerFolder_, settings)) return false;
  entry_ = nameInGame;
  return true;
}

}  // namespace ovrel::shell
