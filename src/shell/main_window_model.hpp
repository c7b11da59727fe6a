#pragma once
// The main window of a player run, without any widget: the menu, the status bar with the countdown
// to the next automatic refresh, the tab "Spiele" (game list, details, "Befehle senden",
// "Aktualisieren", "Spiel löschen") and the tab "Msgs" (message list with several rows selectable,
// message text, "Toggle", "All", "Del", "Antworten", "Nachricht an Spieler", "Nachricht an alle
// Spieler"). The Qt window lays out the controls, forwards every event to this model and then shows
// what the model says: rows, selection, texts, title and enabled flags.
//
// Game names, list cells, participant entries, message kinds, senders, subjects and bodies come
// from the server. The Qt side shows every such text as plain text (item texts, plain-text edits,
// Qt::PlainText labels, the window title), never as rich text or markup.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/game_list.hpp"
#include "net/outgoing.hpp"
#include "net/refresh.hpp"
#include "shell/game_window_model.hpp"
#include "shell/session.hpp"

namespace ovrel::shell {

inline constexpr std::string_view kWindowTitlePrefix = "Wirtschaftssimulation - ";
inline constexpr std::string_view kNoGameTitle = "Wirtschaftssimulation - kein Spiel selektiert";

// Column captions and widths in pixels.
struct Column {
  std::string_view caption;
  int width;
};
inline constexpr Column kGameColumns[] = {{"Name", 130},  {"ZAT", 150},    {"Runde", 60},
                                          {"Spieler", 60}, {"Status", 130}, {"Details", 220}};
inline constexpr Column kMessageColumns[] = {{"Art", 130}, {"von", 90}, {"Detail", 190}};

// The menu items by their event numbers. Item 7 has no menu entry.
enum class MenuItem {
  NeuAnmelden = 0,        // "Spiel" / "Neu anmelden"
  SpieldatenAendern = 1,  // "Spiel" / "Spieldaten ändern"
  Abmelden = 2,           // "Spiel" / "Abmelden"
  Beenden = 3,            // "Spiel" / "Beenden" (after a separator)
  Einstellungen = 4,      // "Bearbeiten" / "Einstellungen"
  Services = 5,           // "Bearbeiten" / "Services"
  Abschicken = 6,         // "Entscheidungen" / "Abschicken": disabled, does nothing
  Hilfe = 8,              // "Hilfe" / "Hilfe" with the key F1
  Info = 9,               // "Hilfe" / "Info" (after a separator)
};
struct MenuEntry {
  std::string_view menu;  // "Spiel", "Bearbeiten", "Entscheidungen", "Hilfe"
  std::string_view text;
  MenuItem item;
  bool separatorBefore = false;
  bool enabled = true;
  std::string_view shortcut = {};  // "F1"
};
// The menu in order.
inline constexpr MenuEntry kMenu[] = {
    {"Spiel", "Neu anmelden", MenuItem::NeuAnmelden},
    {"Spiel", "Spieldaten ändern", MenuItem::SpieldatenAendern},
    {"Spiel", "Abmelden", MenuItem::Abmelden},
    {"Spiel", "Beenden", MenuItem::Beenden, true},
    {"Bearbeiten", "Einstellungen", MenuItem::Einstellungen},
    {"Bearbeiten", "Services", MenuItem::Services},
    {"Entscheidungen", "Abschicken", MenuItem::Abschicken, false, false},
    {"Hilfe", "Hilfe", MenuItem::Hilfe, false, true, "F1"},
    {"Hilfe", "Info", MenuItem::Info, true},
};

// What the window must do after a menu item.
enum class MenuAction {
  None,              // "Abschicken"
  SignInDialog,      // then call afterSignIn()
  ChangeDataDialog,  // shell::ChangeDataDialog
  SignOutDialog,     // then call afterSignOut() with its result
  Close,             // end the player run as the close box does
  SettingsDialog,    // shell::SettingsDialogModel
  ServicesDialog,    // then call afterServices()
  Help,              // the help window with helpPage()
  About,             // the About box
};

// Status bar field widths in pixels.
inline constexpr int kStatusFieldWidths[] = {200, 170, 170, 250};

// One row of the message list.
struct MessageRow {
  std::string cells[3];  // "Art", "von", "Detail"
  bool selected = false;
};

// What a double click on a game did.
struct OpenGameResult {
  // Every check passed and the game window's model opened the round: the window runs it modally,
  // then passes what closing did to gameWindowClosed().
  bool opened = false;
  std::string playerName;  // the player's name in the game
  int32_t round = 0;
  std::unique_ptr<GameWindowModel> window;
};

// The panel's tabs.
enum class Tab { Spiele = 0, Msgs = 1 };

class MainWindowModel {
 public:
  // The window as it is built: no game selected, the three game buttons disabled, the lists as the
  // session holds them (call fillGameList() once the start-up has prepared the folders).
  explicit MainWindowModel(Session& session);

  // ---- status bar and title
  [[nodiscard]] std::string title() const;
  // Field 0: "Aktualisierung: " + minutes + "min  " + seconds + "sek." until the next automatic
  // refresh (negative once it is due); minutes truncated toward zero.
  [[nodiscard]] std::string countdownText() const;
  // The four fields: the countdown, "Einzelbefehle: ", "ZAT: ", "".
  [[nodiscard]] std::vector<std::string> statusFields() const;

  // An event of the main window arrived (call before dispatching it). When no modal dialog is open
  // and the interval has run out (now > LastPollTime + Msg_Intervall / 1000), runs the automatic
  // refresh and sets LastPollTime to now. True when it ran. No timer: an idle window never refreshes.
  // Nothing starts while a transfer runs (Exchange::busy), here or in sendTurn() and refresh().
  bool eventArrived(bool modalDialogOpen);

  // ---- menu
  MenuAction menu(MenuItem item);
  // After the sign-in dialog: the game list is filled again.
  void afterSignIn();
  // After the sign-out dialog (removed: it deleted a game): no game is selected any more.
  void afterSignOut(bool removed);
  // After the services dialog: no game is selected any more.
  void afterServices();
  // The help page for the shown tab: 0 "Spiele", 1 "Msgs".
  [[nodiscard]] int helpPage() const { return static_cast<int>(tab_); }
  // The refresh asked the client to close for the updater: the window closes like its close box.
  [[nodiscard]] bool closeRequested() const { return closeRequested_; }

  // ---- panel
  // A click on the panel showing tab: "Spiele" fills the game list again and clears the selected
  // game; "Msgs" lists the messages in memory again (no row selected, text emptied).
  void showTab(Tab tab);
  [[nodiscard]] Tab tab() const { return tab_; }

  // ---- tab "Spiele"
  [[nodiscard]] const std::vector<net::GameListRow>& gameRows() const { return games_.rows; }
  // The selected row of the game list, if any.
  [[nodiscard]] std::optional<size_t> selectedGameRow() const { return games_.selected; }
  [[nodiscard]] const std::string& details() const { return details_; }
  [[nodiscard]] bool sendEnabled() const { return sendEnabled_; }
  [[nodiscard]] bool deleteGameEnabled() const { return deleteGameEnabled_; }
  // Fills the game list (RefreshTurnList) with the selected game selected again.
  void fillGameList();
  // The start-up's last step: the game list filled, the messages in memory listed, no game
  // selected (the buttons that need one disabled).
  void reloadLists();
  // A click on the game list (row: the selected row, nothing when none). A pending sign-in row
  // counts as no selection. Loads the game's newest settings, its sign-in lines and its messages.
  void selectGame(std::optional<size_t> row);
  // A double click: selects as above, then opens the selected game: "Problem" boxes for a game not
  // started (stops), paused or ended (goes on), or without the state file of its current round
  // (stops). With the state file and a sign-in record, opens the game window's model for the
  // round (GameWindowModel::open: the player is the name in the game).
  OpenGameResult openGame(std::optional<size_t> row);
  // After the game window closed: the game list shows the turn as stored (and "Abgeschickt" when
  // it was sent) and the game's messages are listed again.
  void gameWindowClosed(const CloseResult& result);
  // "Befehle senden": sends the turn of the selected game's current round (in its progress window,
  // whose "Abbrechen" leaves the turn unsent) and fills the list again; without a selected game
  // "Fehler" / "Keinen Spielzug gewählt".
  void sendTurn();
  // "Aktualisieren": the refresh cycle as the user asks for it ("Abbrechen" ends it; the game list
  // then shows what is on disk).
  void refresh();
  // "Spiel löschen": deletes the selected game's folder without asking (the button is enabled only
  // for an ended game); the row stays until the list is filled again, the selection is cleared.
  void deleteGame();

  // ---- tab "Msgs"
  [[nodiscard]] const std::vector<MessageRow>& messageRows() const { return messageRows_; }
  [[nodiscard]] const std::string& messageText() const { return messageText_; }
  [[nodiscard]] bool messageAllEnabled() const { return messageAllEnabled_; }
  // A click or change of the selection: rows are the selected rows. The text field shows the last
  // selected row: "Erhalten: " + its "Date" + "\n\n" + the message body.
  void selectMessages(const std::vector<size_t>& rows);
  void toggleMessages();  // "Toggle"
  void selectAllMessages();  // "All"
  // "Del": deletes the file of every selected message (last row first), removes it from memory and
  // from the list, and empties the text field. A message whose file cannot be deleted stays.
  void deleteMessages();
  // "Nachricht an Spieler" (toAll false) and "Nachricht an alle Spieler": what the "Mitteilung"
  // window is opened with: receivers "Admin" and the selected game's participants; toAll leaves
  // the receiver open (every entry).
  [[nodiscard]] net::ComposedMessage composeMessage(bool toAll) const;

  // The body of a message text: what follows its first empty line (the whole text without one).
  static std::string messageBody(std::string_view text);

 private:
  void clearSelection();
  void listMessages();
  void runRefresh(net::RefreshMode mode);
  Session& s_;
  Tab tab_ = Tab::Spiele;
  net::GameList games_;
  std::string details_;
  bool sendEnabled_ = false;
  bool deleteGameEnabled_ = false;
  bool messageAllEnabled_ = false;
  bool closeRequested_ = false;
  std::vector<MessageRow> messageRows_;
  std::vector<size_t> messageIndex_;  // row -> index into s_.messages
  std::string messageText_;
};

}  // namespace ovrel::shell
