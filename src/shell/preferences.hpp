#pragma once
// The player's preferences (refresh interval, server port, window position, storage folder and the
// three start-up options) and the enciphered player profile that keeps them between runs.
//
// On disk only the profile "Ovrel.ovkprfs" lives between runs. At the start of a player run it is
// deciphered into the plain preferences file "Ovrel.ovkprf", which is read and deleted at once;
// saving writes the plain file, reads it back whole, deletes it and stores its enciphered form as
// the new profile. The plain file is created readable and writable by its owner only (0600), never
// over a file that is already there (a leftover is removed first), and is gone again before any of
// these functions returns. The profile is replaced through a temporary file, so a failed save
// leaves the old profile as it was.
//
// File syntax: "[Group]" lines and "Key = Value" lines, Windows-1252, CR LF. Reading is tolerant:
// leading blanks and tabs are skipped, a group line ends at "]" or at the line end, an entry is
// split at its first "=" with blanks and tabs around key and value dropped, group and key names
// match without regard to letter case, lines starting with ";" are comments, CR LF, LF and CR all
// end lines, and a file that starts with EF BB BF is read as UTF-8. A number is the leading
// decimal integer of the value (after blanks, with an optional sign; beyond 32 bits it is held at
// the limit); a value without one reads as 0. Only the first group of a name counts, and in it the
// first entry of a key.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/log.hpp"
#include "views/sorting.hpp"

namespace ovrel::shell {

// The application name: the first part of the preference file names and the value that marks a
// preferences file as this client's.
inline constexpr std::string_view kApplicationName = "Ovrel";
// The client version written to the preferences (and shown in the About box).
inline constexpr std::string_view kClientVersion = "0.5";
// The client build number ("ID").
inline constexpr int32_t kClientId = 5;
inline constexpr std::string_view kPreferencesFileName = "Ovrel.ovkprf";
inline constexpr std::string_view kProfileFileName = "Ovrel.ovkprfs";

// The refresh interval at start, in milliseconds (5 minutes).
inline constexpr int32_t kDefaultMsgIntervall = 300000;
inline constexpr int32_t kDefaultKommunikationPort = 80;

// How the player left a list of the game window: its column widths and its order.
struct ListLayout {
  std::vector<int32_t> widths;  // pixels, one per column; empty: the list's own widths
  views::ListSort sort;         // none: the game's order

  friend bool operator==(const ListLayout&, const ListLayout&) = default;
};
// What a stored layout may hold: more columns or wider ones are not a list's.
inline constexpr size_t kMaxLayoutColumns = 64;
inline constexpr int32_t kMaxColumnWidth = 5000;
inline constexpr size_t kMaxListLayouts = 256;

// Everything the preferences file holds. The member initialisers are the values a player run
// starts with (before any profile is read). Flags are 0 or 1 when written by the client; a read
// file may hold any number, and every non-zero value means "on".
struct Preferences {
  int32_t id = kClientId;                                 // "Global" / "ID"
  int32_t msgIntervall = kDefaultMsgIntervall;            // "Msg" / "Msg_Intervall", milliseconds
  int32_t kommunikationPort = kDefaultKommunikationPort;  // "Msg" / "KommunikationPort"
  int32_t windowX = 0;                                    // "Window" / "Window X", left edge
  int32_t windowY = 0;                                    // "Window" / "Window Y", top edge
  // "Pathes" / "Path": the player folder, where the player's files, the log, the plain file and
  // the profile lie. Kept without a trailing separator.
  std::filesystem::path playerFolder;
  int32_t spielstartAktualisieren = 1;  // "Settings": refresh (sign-ins) when the program starts
  int32_t spielstartUpdate = 1;         // "Settings": look for a client update at start
  int32_t spielstartSpielstand = 1;     // "Settings": load the game states at start
  // "Anzeige" / "Veraenderungen": the game window shows what changed since the previous round when
  // a round is opened for the first time ("Beim Öffnen einer neuen Runde anzeigen").
  int32_t veraenderungenAnzeigen = 1;
  // "Listen" / <list name>: the layout of each list the player resized or sorted, by the list's
  // name (shell::gameListName); lists not named here show their own widths in the game's order.
  std::map<std::string, ListLayout, std::less<>> lists;

  friend bool operator==(const Preferences&, const Preferences&) = default;
};

// The plain file's bytes: eighteen lines, each ended by CR LF, no comment, in this order:
//   [Global]  ApplicationName = Ovrel  ID = <id>  Version = 0.5
//   [Msg]     Msg_Intervall = <ms>     KommunikationPort = <port>
//   [Window]  Window X = <x>           Window Y = <y>
//   [Pathes]  Path = <player folder with a trailing "/">
//   [Settings] SpielstartAktualisieren = <0|1>  SpielstartUpdate = <0|1>  SpielstartSpielstand = <0|1>
//   [Anzeige]  Veraenderungen = <0|1>
// then, only when the player changed a list, "[Listen]" and one line per list in name order:
//   <list name> = <width>,<width>,...;<sort>
// where <sort> is "-" (the game's order) or the column's number from 1 and "auf" or "ab", for
// example "companies = 180,50,40,30,50,80;2 ab".
// (the last two groups are this client's own; a file without "Anzeige" reads as 1, one without
// "Listen" as lists the player never changed)
// Windows-1252 without a byte order mark. Only when the player folder holds a character that
// Windows-1252 lacks is the file written as UTF-8 with EF BB BF in front (the reader takes both),
// so that a folder name is never stored as "?" and lost.
std::string preferencesText(const Preferences& prefs);

// Reads a plain file's bytes into prefs. Unless "Global" / "ApplicationName" is "Ovrel" nothing
// is changed and the result is false. Otherwise every key replaces its member, a missing key (or a
// missing group) giving its default when read: "ID" keeps the current value, "Msg_Intervall"
// 300000, "KommunikationPort" 80, "Window X" and "Window Y" 0, "Path" the current player folder,
// "SpielstartAktualisieren" 0, "SpielstartUpdate" 1, "SpielstartSpielstand" 0, "Listen" none. A
// "Path" that is empty or not absolute keeps the current folder. "Version" is not read. A list line
// whose widths are not all numbers from 1 to kMaxColumnWidth (or more than kMaxLayoutColumns) keeps
// no widths; a sort that does not read as above is the game's order; lines beyond kMaxListLayouts
// are not read.
bool parsePreferences(std::string_view bytes, Preferences& prefs);

// Deciphers "Ovrel.ovkprfs" of playerFolder into the plain file "Ovrel.ovkprf" there. False when
// there is no profile (or an empty one, or one above 1 MiB) or the plain file cannot be created.
bool ReadProfile(const std::filesystem::path& playerFolder);

struct PreferencesRead {
  // The plain file was there and named this client: prefs now hold what it says.
  bool matched = false;
  // "Path" named another folder: prefs.playerFolder is now that folder, and the player run must
  // use it from here on (files, log, and every later read or write of the preferences).
  bool folderChanged = false;
};

// Reads the plain file of prefs.playerFolder (see parsePreferences) and deletes it, whether or not
// it could be read; a plain file in the folder that "Path" names is deleted as well. Logs
// "--- Preferences ausgelesen (<folder>/Ovrel.ovkprf)" once the file was opened.
PreferencesRead ReadPreferences(Preferences& prefs, platform::Log& log);

// Writes the plain file into prefs.playerFolder, logs "Preferences geschrieben nach : <folder>/
// Ovrel.ovkprf", reads it back, deletes it and stores the enciphered text as the profile. True when
// the new profile was stored. When the plain file cannot be created or written, or reads back
// empty, no plain file remains and the old profile stays as it was.
bool WritePreferences(const Preferences& prefs, platform::Log& log);

struct PreferencesLoad {
  bool profileRead = false;     // a profile was there and was deciphered into the plain file
  bool matched = false;         // its preferences were taken (see PreferencesRead)
  bool folderChanged = false;   // prefs.playerFolder was replaced by the stored "Path"
  bool profileWritten = false;  // no usable profile was there, and one was written from prefs
};

// The start of a player run: reads the profile into prefs; without a profile, writes one from the
// current values (a first start). A profile that holds another client's preferences leaves prefs
// as they are and is rewritten only at the next save. No plain file remains afterwards. The caller
// moves the main window to prefs.windowX / windowY (keeping its size) and applies a changed folder.
PreferencesLoad LoadPreferences(Preferences& prefs, platform::Log& log);

}  // namespace ovrel::shell
