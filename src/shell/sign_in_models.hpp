#pragma once
// Joining and leaving games, without any widget: the game details text, the sign-in dialog with
// its list of offered games, its checks and the reasons it collects, the details dialog, the
// sign-out dialog and the services dialog. The Qt dialogs lay out the controls, forward each event
// to the model and show what the model says.
//
// Everything the server sent (game names, remarks, participant and invitation entries) reaches the
// rows, titles and texts of these models unchanged. The Qt side must show every such text as plain
// text (Qt::PlainText labels, plain-text edits, item texts), never as rich text or markup.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/exchange.hpp"
#include "net/outgoing.hpp"
#include "platform/ui.hpp"
#include "shell/player_accounts.hpp"
#include "store/game_settings.hpp"

namespace ovrel::shell {

// Flags of GameDetailsText: the main window passes kDetailsParticipants, the sign-in dialog both.
inline constexpr int kDetailsParticipants = 1;
inline constexpr int kDetailsInvitations = 2;

// The text that explains a game: its name, how many may and do play, how many rounds, when it
// began or begins and whether late sign-ins are allowed, whether an invitation is needed, the
// rhythm and the evaluation of the turns, the start capital (only when above 0), the remark, and
// by flags the participants ("Teilnehmer") and the invitations ("Einladungen"), one entry a line.
// Dates "%dd.%mm.%yyyy". A started game (running, paused or ended) tells when it began and its
// round; only a running one tells when the next turn is due. The settings file holds no start
// capital, so callers without one pass 0. Lines end with "\n".
std::string GameDetailsText(const store::Game& game, int flags, int64_t startCapital = 0);

// The details dialog "Spiel Details" (453 × 444): the text, read-only, and "OK".
struct DetailsDialog {
  static constexpr std::string_view kTitle = "Spiel Details";
  std::string text;
};

// A row of the sign-in dialog's list: the columns "SpielName" (150), "Status" (70),
// "Splr/Rndn" (70), "Bemerkung" (190).
struct OfferedGameRow {
  std::filesystem::path settingsFile;  // "Settings/<game>.ovrset" in the player folder
  std::string cells[4];
};

// The cells of a game's row:
//   "SpielName": the name;
//   "Status": "Act (<round>/<total rounds>)" once started, "Wait" before;
//   "Splr/Rndn": "<players> / <maximum>", or "<players> / unbegr." without a maximum;
//   "Bemerkung": started: "ZAT: <days> Tage"; waiting: "Start: " + the start date
//     "%yyyy.%mm.%dd-%hh.%ii" (starting at a date) or "noch <missing> Spieler" (starting by
//     players), then "  - Einladung nötig" for a game that needs an invitation.
OfferedGameRow offeredGameRow(const std::filesystem::path& settingsFile, const store::Game& game);

// The offered games: every "Settings/*.ovrset" of the player folder, by name, except a game
// already joined (a folder "Spiele/<game>") or with a sign-in request waiting for the server
// ("Spiele/<game>-Signin.nfo"), <game> being the file name without ".ovrset". A file that cannot
// be read shows empty and zero values.
std::vector<OfferedGameRow> offeredGames(const std::filesystem::path& playerFolder);

// The reasons why joining a game is not possible, in this order, each ended by "\n":
//   started (status not 0) and no sign-in after the start: "Das Spiel läuft bereits und ein
//     nachträgliches anmelden ist nicht mehr möglich.";
//   a maximum above 0 reached: "Das Spiel ist bereits voll belegt.";
//   a game that needs an invitation without one for the player: "Sie wurden nicht zu diesem Spiel
//     eingeladen."
// An invitation entry invites the player when it is the player's name in the game, or the
// player's e-mail address (letter case ignored). Empty when joining is possible.
std::string signInReasons(const store::Game& game, const UserInfo& userInfo);

// The sign-in dialog "Anmelden" (600 × 260, close box): the caption "Spiel wählen", the list of
// offered games, buttons "aktualisieren", "Abbrechen" and "Anmelden".
//
// The dialog keeps the selected game's settings itself; the session's current game is not touched.
class SignInDialog {
 public:
  static constexpr std::string_view kTitle = "Anmelden";
  // ex: the player folder, log, Ui, clock, server and the player's identity (ex.userInfo).
  explicit SignInDialog(net::Exchange& ex);

  // Before the window opens and on "aktualisieren": fetches the game list and the settings of every
  // offered game into "Settings" (which is emptied first), then fills the list.
  void fetch();
  // Fills the list from what "Settings" holds; the selection is dropped.
  void fill();

  [[nodiscard]] const std::vector<OfferedGameRow>& rows() const { return rows_; }
  [[nodiscard]] std::optional<size_t> selected() const { return selected_; }
  // The selected game's settings; the empty record when none is selected.
  [[nodiscard]] const store::Game& game() const { return game_; }

  // A click or change of the selection: the row's settings are read (nothing: no row selected).
  void select(std::optional<size_t> row);
  // A right click: selects the row and gives the details dialog (participants and invitations).
  DetailsDialog details(size_t row);

  enum class Outcome {
    StayOpen,  // the dialog stays open
    Close,     // the request was sent and taken: the dialog closes
  };
  // A double click: selects the row, then acts as "Anmelden".
  Outcome doubleClick(size_t row);

  // "Anmelden":
  //   no game selected: "Fehler bei der Spielauswahl" / "Es wurde noch kein Spiel gewählt\nBitte
  //     wählen Sie eine Spiel aus der Liste, um sich dort anzumelden"; nothing else.
  //   reasons collected (signInReasons): for a game that needs an invitation first a box
  //     "Anmeldung nicht möglich" with the reasons and "\nSie können sich zu diesem Spiel leider
  //     nicht anmelden."; then for every game the box "Eine Anmeldung für <game> ist nicht möglich"
  //     with the same text; logs "Signin war nicht möglich für: <name in the game>, <first name>,
  //     <surname>"; stays open.
  //   otherwise asks "Anmelden?" / "Wollen Sie sich zu diesem Spiel:\n<game>\nanmelden?". No: stays
  //     open. Yes: net::SignInToGame sends the request (e-mail "Anonym" when empty) and, when the
  //     server took it, writes "Spiele/<game>-Signin.nfo" and logs; the dialog closes. When the
  //     server did not answer or refused it (a "Fehler" box names the refusal), or the request file
  //     could not be written, the dialog stays open so that the player can try again (the server
  //     takes the same request twice).
  Outcome anmelden();

  // "Abbrechen" and the close box just close the dialog.

 private:
  net::Exchange& ex_;
  std::vector<OfferedGameRow> rows_;
  std::optional<size_t> selected_;
  store::Game game_;
};

// The sign-out dialog "Spieldaten ändern" (502 × 174): the list of joined games ("Spielname" 90,
// "Info" 140), an info field, buttons "Schliessen" and "Abmelden" (disabled until a game is
// selected).
class SignOutDialog {
 public:
  static constexpr std::string_view kTitle = "Spieldaten ändern";
  SignOutDialog(std::filesystem::path playerFolder, platform::Ui& ui);

  [[nodiscard]] const std::vector<JoinedGameRow>& rows() const { return rows_; }
  [[nodiscard]] std::optional<size_t> selected() const { return selected_; }
  // "Spiel läuft seit <round> Runden\nAnzahl Spieler: <players>" for a started game,
  // "Spiel noch nicht gestartet\nAnzahl Spieler: <players>" before its start; "" without a
  // selection.
  [[nodiscard]] const std::string& info() const { return info_; }
  [[nodiscard]] bool signOutEnabled() const { return selected_.has_value(); }

  void select(std::optional<size_t> row);

  // "Abmelden". Without a selection: "Fehler" / "Die Abmeldung konnte nicht durchgeführt werden,\nda
  // kein Spiel gewählt ist". Otherwise asks "Von Spiel abmelden" / "Wollen Sie sich wirklich vom
  // Spiel\n<game>\nabmelden?"; on Yes deletes "Spiele/<game>" with everything in it, removes the row
  // and empties the info field. True when the game was removed: the caller then clears its current
  // game. A folder that cannot be removed completely keeps its row and shows "Fehler" / "Der Ordner
  // des Spiels <game> konnte nicht gelöscht werden." Nothing is sent to the server.
  bool signOut();

  // "Schliessen" and the close box just close the dialog.

 private:
  std::filesystem::path playerFolder_;
  platform::Ui& ui_;
  std::vector<JoinedGameRow> rows_;
  std::optional<size_t> selected_;
  std::string info_;
};

// The services dialog "Services" (600 × 300): tabs "Allgemein" (button "Msg an Admin senden") and
// "Für Spiele" (the joined games, the check box "ErinnerungMsg für ZAT", the spin field 1..72 with
// its label "Stunden vor ZAT", button "Msg an Admin senden"), and "OK". The reminder settings are
// kept by no one: they last as long as the dialog.
class ServicesDialog {
 public:
  static constexpr std::string_view kTitle = "Services";
  // currentGame: the game selected in the main window ("" for none); "Allgemein" writes to the
  // administrator about that game.
  ServicesDialog(std::filesystem::path playerFolder, std::string currentGame);

  static constexpr int kMinHours = 1;
  static constexpr int kMaxHours = 72;

  // The rows of "Spiele": the joined games, by name.
  [[nodiscard]] const std::vector<std::string>& games() const { return games_; }
  [[nodiscard]] std::optional<size_t> selected() const { return selected_; }
  // The selected game's settings (newest round); the empty record without one.
  [[nodiscard]] const store::Game& game() const { return game_; }

  // Selecting a game loads its settings, switches the check box off, sets the hours to 1 and
  // enables the check box, the spin field, its label and the button.
  void select(std::optional<size_t> row);
  // The check box, the spin field's label and "Msg an Admin senden" of "Für Spiele".
  [[nodiscard]] bool gameControlsEnabled() const { return selected_.has_value(); }
  // The spin field: enabled by selecting a game; afterwards switching the check box on or off
  // enables or disables it.
  [[nodiscard]] bool hoursEnabled() const { return hoursEnabled_; }
  [[nodiscard]] bool reminder() const { return reminder_; }
  [[nodiscard]] int hours() const { return hours_; }
  void setReminder(bool on);
  // Held within 1..72.
  void setHours(int hours);

  // What either "Msg an Admin senden" opens: the compose-message dialog for one receiver, whose
  // only choice is "Admin", for the game of the tab ("Allgemein": the main window's game;
  // "Für Spiele": the selected one).
  [[nodiscard]] net::ComposedMessage generalAdminMessage() const;
  [[nodiscard]] net::ComposedMessage gameAdminMessage() const;

  // "OK" and the close box: the caller clears its current game.

 private:
  std::filesystem::path playerFolder_;
  std::string currentGame_;
  std::vector<std::string> games_;
  std::optional<size_t> selected_;
  store::Game game_;
  bool reminder_ = false;
  bool hoursEnabled_ = false;
  int hours_ = kMinHours;
};

}  // namespace ovrel::shell
