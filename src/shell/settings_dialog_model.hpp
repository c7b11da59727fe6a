#pragma once
// The settings dialog "Einstellungen" (740 × 370), without any widget: a list on the left
// ("Verbindung", "Pfade", "Settings") that selects the tab of the same name, the port field, the
// refresh interval in minutes (1..500), the storage folder ("Speicherpfad") with its folder tree,
// the three start-up options, and "OK" / "Abbrechen". The Qt dialog shows the folder tree itself and
// reports the chosen folder; paths are shown as plain text.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "shell/session.hpp"

namespace ovrel::shell {

inline constexpr std::string_view kSettingsTitle = "Einstellungen";
inline constexpr std::string_view kSettingsPages[] = {"Verbindung", "Pfade", "Settings"};
inline constexpr int kMinIntervalMinutes = 1;
inline constexpr int kMaxIntervalMinutes = 500;
// The question asked when the chosen folder differs from the player folder.
inline constexpr std::string_view kMoveQuestionTitle = "Speicherpfad";
extern const std::string_view kMoveQuestion;

class SettingsDialogModel {
 public:
  // Takes the current values: port, interval (Msg_Intervall / 60000, held within 1..500), the
  // player folder, the three start-up options.
  explicit SettingsDialogModel(Session& session);

  // The page shown: the list's selection and the tab always agree.
  [[nodiscard]] int page() const { return page_; }
  void selectPage(int page);  // a click on the list or on a tab (outside 0..2: nothing)

  // "Port für Kommunikation mit Server": digits only (anything else typed is dropped).
  [[nodiscard]] const std::string& portText() const { return portText_; }
  void setPortText(std::string_view typed);
  // "Abfrage-Intervall (min)", held within 1..500.
  [[nodiscard]] int intervalMinutes() const { return minutes_; }
  void setIntervalMinutes(int minutes);

  // "Speicherpfad: " + the chosen folder (the player folder at first).
  [[nodiscard]] std::string folderLabel() const;
  [[nodiscard]] const std::filesystem::path& chosenFolder() const { return chosen_; }
  void chooseFolder(const std::filesystem::path& folder);

  bool refreshAtStart = true;   // "Bei Spielstart aktualisieren"
  bool updateAtStart = true;    // "Bei Spielstart auf Updates prüfen"
  bool stateAtStart = true;     // "Bei Spielstart den Spielstand laden"

  // "OK": interval = minutes × 60000; port = the field's number when it is a port (1..65535; any
  // other number keeps the old port). A chosen folder other than the player folder asks the move
  // question: Yes moves the player's files there (copy, verify, then delete the old folder; a
  // failed copy removes what it copied and changes nothing); No takes the folder as it is and
  // creates its working folders; Cancel keeps the folder. A folder inside the player folder cannot
  // take a move and is refused with a "Speicherpfad" box; so is one that already holds an entry of
  // the same name as one to move. Then the start-up options are taken, and the preferences written.
  // True when the player folder changed.
  bool ok();
  // "Abbrechen" and the close box: nothing is taken; the preferences are written all the same.
  void cancel();

 private:
  bool moveTo(const std::filesystem::path& target);
  Session& s_;
  int page_ = 0;
  std::string portText_;
  int minutes_ = 1;
  std::filesystem::path chosen_;
};

// Moves the content of folder `from` into folder `to` (created when missing): copies everything,
// checks that every file arrived with its size, then deletes `from`. On any failure the copied
// entries are removed again and `from` stays complete. Refuses (false, nothing touched) a `to` that
// is `from` or lies inside it, and a `to` that already has an entry named like one of `from`.
// reason receives a German text for the user when it is refused or fails.
bool movePlayerFolder(const std::filesystem::path& from, const std::filesystem::path& to, std::string& reason);

}  // namespace ovrel::shell
