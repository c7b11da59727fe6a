#pragma once
// Player accounts, without any widget: the player selection that starts every player run, the
// "new player" dialog that creates a player folder with its "User.nfo", and the change-of-data
// dialog. The Qt dialogs lay out the controls, forward each event to the model and show what the
// model says (rows, title, enabled buttons, field texts). Every message box goes through the Ui.
// Player and game names come from folder and file names and from the server: the Qt side shows
// them as plain text, never as markup.
//
// A player is a folder of the client folder; its name is the folder's name and the player's name
// in the game. "User.nfo" in it holds five Latin-1 lines (CR LF): first name, surname, name in the
// game, e-mail address (may be empty), creation time "%yyyy.%mm.%dd-%hh.%ii".
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.hpp"
#include "platform/log.hpp"
#include "platform/ui.hpp"

namespace ovrel::shell {

inline constexpr std::string_view kUserInfoFileName = "User.nfo";

// The player's identity: first name, surname, name in the game, e-mail address (always four
// entries, missing lines empty). The same form net::Exchange::userInfo takes.
using UserInfo = std::vector<std::string>;

// The captions of the player selection ("PlayerLabels").
inline constexpr std::string_view kPlayerSelectionTitle = "Spieler auswählen";

// True for the characters a player name may hold: "A".."Z", "a".."z", "0".."9", "_".
bool isPlayerNameChar(char c);
// The typed name without every character that is not allowed (UTF-8 sequences as a whole, so an
// umlaut goes at once); the allowed ones keep their order.
std::string filterPlayerName(std::string_view typed);

// The players: every folder of clientFolder whose name does not start with ".", by name.
std::vector<std::string> listPlayers(const std::filesystem::path& clientFolder);

// The first four lines of the player folder's "User.nfo"; nothing when it cannot be read.
std::optional<UserInfo> ReadUserInfo(const std::filesystem::path& playerFolder);

// What the player selection ends with.
struct PlayerChoice {
  // The chosen player; "" to quit the program.
  std::string name;
  // The player's folder (clientFolder / name), created when it was missing; empty when quitting.
  std::filesystem::path playerFolder;
  // The player's "User.nfo" lines; four empty lines when it cannot be read (never the identity of
  // the player who played before).
  UserInfo userInfo;
};

// The player selection dialog "Spieler auswählen" (330 × 230): the caption "Spieler" above a
// single-selection list, buttons "Neuer Spieler", "Beenden" and "Starten" ("Starten" disabled until
// a player is selected). Both ways of starting (a double click on a player, "Starten") read
// "User.nfo". "Beenden" and the close box end the program (name "").
class PlayerSelection {
 public:
  explicit PlayerSelection(std::filesystem::path clientFolder);

  // The list's rows, in order.
  [[nodiscard]] const std::vector<std::string>& players() const { return players_; }
  // "Spieler auswählen" until a player is selected, then "Spieler: " + name.
  [[nodiscard]] std::string title() const;
  [[nodiscard]] bool startEnabled() const { return !selection_.empty(); }
  [[nodiscard]] const std::string& selection() const { return selection_; }

  // A click on a row (nothing: on the empty area, which changes nothing).
  void click(std::optional<size_t> row);
  // A double click: selects the row and starts that player at once. Nothing on the empty area.
  std::optional<PlayerChoice> doubleClick(std::optional<size_t> row);
  // "Starten": the selected player; nothing while none is selected (the button is disabled).
  std::optional<PlayerChoice> start();
  // "Beenden" and the close box: quit.
  [[nodiscard]] static PlayerChoice quit() { return {}; }
  // After "Neuer Spieler" (its dialog has closed): lists the folders again. A selection whose
  // folder is gone is dropped.
  void refill();

  [[nodiscard]] const std::filesystem::path& clientFolder() const { return clientFolder_; }

 private:
  PlayerChoice choose(const std::string& name) const;

  std::filesystem::path clientFolder_;
  std::vector<std::string> players_;
  std::string selection_;
};

// The new player dialog "Anmelden" (520 × 100): "Vorname", "Name", "Name im Spiel",
// "Mailadr. (opt.)", buttons "Abbrechen" and "Anmelden". The Qt side keeps the four fields in the
// model's members.
class NewPlayerDialog {
 public:
  static constexpr std::string_view kTitle = "Anmelden";
  // existingPlayers: the names of the player selection's list.
  NewPlayerDialog(std::filesystem::path clientFolder, std::vector<std::string> existingPlayers,
                  platform::Log& log, platform::Ui& ui, const platform::Clock& clock);

  std::string firstName;
  std::string surname;
  std::string playerName;
  std::string email;

  // The player-name field lost the focus: every character not allowed is removed. True when the
  // field changed (only then must the widget be rewritten).
  bool playerNameFocusLost();

  // "Anmelden". The player name is filtered first (as if the field had lost the focus), then
  // checked in this order, the first failure shown and the dialog kept open (false):
  //   first name or surname empty: "Fehler beim Namen" / "Kein Vor- oder Nachname vorhanden\n
  //     Bitte geben Sie Vor- und Nachnamen an, um sich anzumelden";
  //   player name empty: "Fehler beim Spielername" / "Kein Spielername vorhanden\nBitte geben Sie
  //     einen Spielnamen an, um sich anzumelden";
  //   a player of that name exists (in the list, or anything of that name in the client folder):
  //     "Fehler beim Spielername" / "Spielername ist schon vorhanden\nBitte wählen Sie einen
  //     Spielnamen".
  // Then creates the player folder and "User.nfo" (line breaks typed into a field become blanks)
  // and logs "User Setting für <name> wurde neu erstellt": true, the dialog closes. When "User.nfo"
  // cannot be created, nothing is logged and the dialog stays open (false).
  bool anmelden();

  // "Abbrechen" and the close box create nothing; the dialog just closes.

 private:
  std::filesystem::path clientFolder_;
  std::vector<std::string> existingPlayers_;
  platform::Log& log_;
  platform::Ui& ui_;
  const platform::Clock& clock_;
};

// One row of the lists of joined games: "Spielname" and "Info" ("Runde: " + current round of the
// game's newest settings). game is the folder name.
struct JoinedGameRow {
  std::string game;
  std::string info;
};
// The joined games: the folders of "Spiele" in the player folder (names not starting with "."),
// by name.
std::vector<std::string> joinedGames(const std::filesystem::path& playerFolder);
// A row per joined game.
std::vector<JoinedGameRow> joinedGameRows(const std::filesystem::path& playerFolder);

// The change-of-data dialog "Spieldaten ändern" (590 × 140): the list of joined games (columns
// "Spielname" 90 and "Info" 140), on the right the player's entry of the selected game: the name
// in the game in an editable field, first name and surname as labels; buttons "Ändern" (disabled
// until a game is selected) and "Schliessen".
//
// The player's entry of a game is the participant entry equal to the player's name in the game
// (the third UserInfo line). "Ändern" replaces that entry by the field's text in the game's newest
// settings file, written back under that file's own round number (so that it never hides the
// settings the refresh downloads later); nothing is sent to the server, so the next download of
// the settings brings back what the server knows.
class ChangeDataDialog {
 public:
  static constexpr std::string_view kTitle = "Spieldaten ändern";
  ChangeDataDialog(std::filesystem::path playerFolder, UserInfo userInfo, platform::Ui& ui);

  [[nodiscard]] const std::vector<JoinedGameRow>& rows() const { return rows_; }
  [[nodiscard]] std::optional<size_t> selected() const { return selected_; }

  // Selects a row (nothing: no row) and shows the player's entry of that game.
  void select(std::optional<size_t> row);

  // The editable field: the name in the game.
  std::string nameInGame;
  // "Vorname: " + first name and "Name: " + surname of the selected game's player; "" without one.
  [[nodiscard]] const std::string& firstNameText() const { return firstNameText_; }
  [[nodiscard]] const std::string& surnameText() const { return surnameText_; }
  [[nodiscard]] bool changeEnabled() const { return selected_.has_value(); }

  // The name field lost the focus: the name filter of the new player dialog applies (the name in
  // the game is a player name). True when the field changed.
  bool nameFocusLost();

  // "Ändern". Without a selected row: "Fehler" / "Die Angaben konnten nicht geändert werden,\nda
  // kein Spiel gewählt ist". The name is filtered first; an empty name: "Fehler" / "Die Angaben
  // konnten nicht geändert werden,\nda kein Spielname angegeben ist"; a game whose participants do
  // not hold the player: "Fehler" / "Die Angaben konnten nicht geändert werden,\nda Sie in diesem
  // Spiel nicht eingetragen sind". True when the settings file was written.
  bool change();

  // "Schliessen" and the close box just close the dialog.

 private:
  std::filesystem::path playerFolder_;
  UserInfo userInfo_;
  platform::Ui& ui_;
  std::vector<JoinedGameRow> rows_;
  std::optional<size_t> selected_;
  // The player's participant entry in the selected game, as it stands in the settings file.
  std::optional<std::string> entry_;
  std::string firstNameText_;
  std::string surnameText_;
};

}  // namespace ovrel::shell
