#include "net/refresh.hpp"

#include <algorithm>
#include <cmath>

#include "net/package.hpp"
#include "platform/byte_io.hpp"
#include "platform/codec.hpp"
#include "platform/files.hpp"
#include "platform/text.hpp"
#include "store/directories.hpp"
#include "store/game_settings.hpp"
#include "store/sign_in.hpp"
#include "store/store_paths.hpp"

namespace ovrel::net {

namespace fs = std::filesystem;
using platform::printable;

namespace {

// The list of games and a pending request are short texts; anything larger is not one of them.
constexpr size_t kMaxGameListBytes = size_t{16} << 20;
constexpr size_t kMaxPendingSignInBytes = size_t{1} << 20;

// Fixed pauses the user is meant to notice.
constexpr int kWaitAfterSignInSettings = 250;
constexpr int kWaitAfterFailedDownload = 2500;
constexpr int kWaitAfterMissingState = 500;

fs::path gamesDir(const Exchange& ex) { return ex.base / std::string(store::kGamesDir); }
fs::path settingsDir(const Exchange& ex) { return ex.base / std::string(store::kSettingsDir); }

// The local folders of joined games: every folder of "Spiele" whose name does not start with ".".
std::vector<std::string> gameFolders(const Exchange& ex) {
  std::vector<std::string> out;
  for (std::string& d : platform::listEntries(gamesDir(ex), "*", platform::EntryKind::Directories)) {
    if (!d.empty() && d.front() != '.') out.push_back(std::move(d));
  }
  return out;
}

// The game a pending request file belongs to: the name without "-Signin.nfo"; a file named
// otherwise gives the part before its first "-", as the game always read it.
std::string pendingGameOf(std::string_view fileName) {
  if (fileName.size() > store::kPendingSignInSuffix.size() && fileName.ends_with(store::kPendingSignInSuffix)) {
    return std::string(fileName.substr(0, fileName.size() - store::kPendingSignInSuffix.size()));
  }
  return std::string(fileName.substr(0, fileName.find('-')));
}

// Marks a game whose folder the server no longer lists as ended in its "Setting/0.ovrset": the
// status after the first line becomes 3 and the rest of the file stays as it was. A missing or
// short file gets the game's name and the status, which the settings reader takes for a file
// whose other fields are all 0.
bool markGameEnded(const Exchange& ex, const std::string& game) {
  const fs::path file = store::settingsFilePath(ex.base, game, 0);
  std::string bytes;
  if (!platform::readWholeFile(file, bytes, store::kMaxSettingsFileBytes)) bytes.clear();
  size_t at = 0;
  if (bytes.empty()) {
    platform::ByteWriter w;
    w.writeLine(game);
    bytes = w.take();
    at = bytes.size();
  } else {
    platform::ByteReader r(bytes);
    r.skipText();
    at = r.position();
    // A name without its line end would swallow the status; give it one.
    const char last = bytes[at - 1];
    if (at == bytes.size() && last != '\r' && last != '\n' && last != '\0') {
      bytes += "\r\n";
      at += 2;
    }
  }
  if (bytes.size() < at + 4) bytes.resize(at + 4, '\0');
  platform::ByteWriter status;
  status.writeInt32(store::kEnded);
  bytes.replace(at, 4, status.bytes());
  platform::makeDirectories(file.parent_path());
  return platform::safeSave(file, bytes);
}

// Whether a listed line was meant as a game: starting with a character above 20 (the game's own
// test), not only blanks, without control characters, and usable as a folder name.
bool isGameEntry(std::string_view raw, const std::string& name) {
  if (raw.empty() || static_cast<unsigned char>(raw.front()) <= 20) return false;
  if (raw.find_first_not_of(' ') == std::string_view::npos) return false;
  if (std::any_of(raw.begin(), raw.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; })) {
    return false;
  }
  return store::isSafeName(name);
}

// Why the downloaded list cannot be the list of games, or "" when it can. A download that
// "succeeds" with an empty body, an error or redirect page or some binary file would make every
// joined game look vanished; such a list changes nothing.
std::string unusableListReason(std::string_view bytes, const std::vector<std::string>& rawLines,
                               const std::vector<std::string>& lines) {
  if (bytes.find('\0') != std::string_view::npos) return "Binärdaten";
  for (const std::string& raw : rawLines) {
    const size_t first = raw.find_first_not_of(" \t");
    // No game name starts with "<": this is a page of markup.
    if (first != std::string::npos && raw[first] == '<') return "eine HTML-Seite";
  }
  for (size_t i = 0; i < lines.size(); ++i) {
    if (isGameEntry(rawLines[i], lines[i])) return "";
  }
  return bytes.empty() ? "leer" : "kein gültiger Spielname";
}

void askAboutVanishedGames(Exchange& ex, const std::vector<std::string>& listed) {
  for (const std::string& d : gameFolders(ex)) {
    if (std::find(listed.begin(), listed.end(), d) != listed.end()) continue;
    store::Game settings;
    // A file that cannot be read counts as not ended.
    store::ReadSettingsFile(store::settingsFilePath(ex.base, d, 0), settings);
    if (settings.status == store::kEnded) continue;
    if (ex.ui.askYesNo("Spiel '" + d + "' wurde gelöscht",
                       "Sollen die Spieldateien für das Spiel '" + d + "' gelöscht werden?")) {
      const fs::path folder = store::gameDir(ex.base, d);
      if (!platform::removeTree(folder)) {
        ex.log.LogAppend("Spielordner konnte nicht gelöscht werden: " + folder.string());
        ex.ui.message("Fehler", "Der Ordner des Spiels " + d + " konnte nicht gelöscht werden.");
      }
    } else if (!markGameEnded(ex, d)) {
      ex.log.LogAppend("Spiel " + d + " konnte nicht als beendet markiert werden");
    }
  }
}

struct StateDownload {
  bool downloaded = false;
  fs::path stateFile;  // the state file this download wrote, if any
};

StateDownload downloadStatePackage(Exchange& ex, std::string_view game, std::string_view key, int32_t round) {
  StateDownload result;
  if (!store::isSafeName(game)) {
    ex.log.LogAppend("Spielstand: unzulässiger Spielname abgelehnt: " + printable(game));
    return result;
  }
  const std::string g(game);
  const std::string r = std::to_string(round);
  const fs::path dir = store::gameDir(ex.base, game) / std::string(store::kStateDir);
  const fs::path package = dir / (r + ".pak");
  const fs::path state = dir / (r + ".ovrgam");
  const std::string url =
      ex.url("/Spielstand/" + g + "/" + std::string(kClientToken) + "." + g + "." + r + "." + std::string(key) + ".pak");

  ex.log.LogAppend("Lade Spielstand für " + g + " - " + std::string(key) + " Runde " + r);
  ex.ui.openProgress("Spielstand für " + g + ", Runde " + r + " holen");
  ex.ui.setProgress("Vorbereiten", 5);

  bool ok = ex.download(url, package);
  if (ok && platform::fileSize(package) == 0) {
    // An empty answer holds no state; taking it for the state file would destroy the last one.
    ex.log.LogAppend("Spielstand für " + g + ", Runde " + r + " ist leer");
    platform::removeFile(package);
    ok = false;
  }
  if (ok) {
    ex.ui.setProgress("Spielstand für " + g + ", Runde " + r + " wird entpackt", 50);
    const UnpackReport report = unpackPackageFile(ex.base, package, &ex.log);
    const bool notAPackage = report.opened && !report.isPackage;
    if (notAPackage) {
      // Not a package at all: the download is the state file itself.
      if (platform::renamePath(package, state)) result.stateFile = state;
    } else if (std::find(report.written.begin(), report.written.end(), state) != report.written.end()) {
      result.stateFile = state;
    }
    if (platform::pathExists(package)) platform::removeFile(package);
    // A package cut short writes nothing, so the previous state stays; one that could not be read,
    // or whose files were not all written, is no saved state either.
    if (notAPackage || (report.opened && report.complete && report.allWritten)) {
      ex.ui.setProgress("Spielstand für " + g + ", Runde " + r + " gespeichert", 75);
      result.downloaded = true;
    } else {
      const std::string failed = "Spielstand für " + g + ", Runde " + r + " konnte nicht entpackt werden";
      ex.log.LogAppend(failed);
      ex.ui.setProgress(failed, 100);
      ex.pause(kWaitAfterMissingState);
    }
  } else if (!ex.cancelled) {
    ex.ui.setProgress("Kein Spielstand für " + g + ", Runde " + r + " vorhanden", 100);
    ex.pause(kWaitAfterMissingState);
  }
  ex.ui.closeProgress();
  return result;
}

// Step A: every pending request whose confirmation the server has published becomes a joined
// game. Returns whether the game list was fetched on the way.
bool confirmSignIns(Exchange& ex) {
  bool fetchedList = false;
  for (const std::string& file : platform::listEntries(gamesDir(ex), "*.nfo", platform::EntryKind::Files)) {
    const fs::path pending = gamesDir(ex) / file;
    std::string bytes;
    if (!platform::readWholeFile(pending, bytes, kMaxPendingSignInBytes)) continue;
    platform::ByteReader r(bytes);
    std::string msgId, firstName, surname, playerName;
    for (std::string* line : {&msgId, &firstName, &surname, &playerName}) {
      if (!r.readText(*line)) line->clear();
    }
    const std::string game = pendingGameOf(file);
    if (!store::isSafeName(game)) {
      ex.log.LogAppend("Anmeldung mit unzulässigem Spielnamen übersprungen: " + printable(file));
      continue;
    }
    if (!CheckSignInConfirmed(ex, game, msgId)) {
      if (ex.cancelled) break;
      continue;  // asked again at the next refresh
    }

    // The confirmation has arrived: this game is made a joined one even when the user ends the
    // settings download, so that its key is kept; the next refresh fetches the settings.
    ex.log.LogAppend("Signin für Spiel " + game + " erhalten");
    store::EnsureGameDirectories(ex.base, game, ex.ui);
    if (DownloadGameList(ex, game)) {
      ex.log.LogAppend("Aktualisierte Spielsettings wurde heruntergeladen");
      fetchedList = true;
    } else if (!ex.cancelled) {
      ex.log.LogAppend("Konnte die Spielsettings nicht abrufen");
      ex.pause(kWaitAfterSignInSettings);
    }

    std::string key;
    if (!store::ReadConfirmationKey(ex.base, key)) continue;  // the request stays pending
    platform::removeFile(store::confirmationPath(ex.base));

    // The request is the only record of the names until the sign-in record holds them.
    if (!store::WriteSignInRecord(ex.base, game, store::SignInRecord{firstName, surname, key})) {
      ex.log.LogAppend("SignIn.ovrset für Spiel " + game + " konnte nicht geschrieben werden");
      continue;
    }
    platform::removeFile(pending);

    const fs::path offered = settingsDir(ex) / (game + std::string(store::kSettingsExtension));
    if (platform::isFile(offered)) {
      std::string settings;
      if (platform::readWholeFile(offered, settings, store::kMaxSettingsFileBytes) &&
          platform::safeSave(store::settingsFilePath(ex.base, game, 0), settings)) {
        platform::removeFile(offered);
      }
    }
    if (ex.cancelled) break;
  }
  return fetchedList;
}

}  // namespace

bool CheckSignInConfirmed(Exchange& ex, std::string_view game, std::string_view msgId) {
  const ExchangeAction action(ex);
  const std::string path = std::string(kServerUploadBase) + "/" + std::string(kClientToken) + "." +
                           std::string(game) + "." + std::string(msgId) + ".SignedIn.nfo";
  ex.ui.openProgress("Bestätigung für " + std::string(game) + " holen");
  ex.ui.setProgress("Vorbereiten", 5);
  const bool confirmed = ex.download(ex.url(path), store::confirmationPath(ex.base));
  ex.ui.closeProgress();
  return confirmed;
}

bool DownloadGameList(Exchange& ex, std::string_view game) {
  const ExchangeAction action(ex);
  const std::string base(kServerUploadBase);
  const fs::path settings = settingsDir(ex);
  const fs::path listFile = settings / "GameList.txt";
  const std::string listShown = platform::folderText(ex.base) + std::string(store::kSettingsDir) + "/GameList.txt";

  ex.log.LogAppend("--- Spielsettings laden");
  ex.ui.openProgress("Spielliste holen");
  ex.ui.setProgress("Vorbereiten", 5);

  // The offered games of the last good list stay until a usable list has arrived.
  platform::makeDirectory(settings);

  ex.ui.setProgress("Hole die Übersicht", 10);
  // The log has always named the list with a small "l"; the request uses the real name.
  const std::string listUrlShown = ex.url(base + "/Gamelist/Gamelist.txt");
  if (!ex.download(ex.url(base + "/Gamelist/GameList.txt"), listFile)) {
    if (ex.cancelled) {
      ex.ui.closeProgress();
      return false;
    }
    ex.ui.setProgress("Fehler: Konnte die Spielliste nicht finden", 100);
    ex.log.LogAppend("Datenfile mit den Spieldaten konnte nicht von: " + listUrlShown + " geladen und/oder nach " +
                     listShown + " gespeichert werden");
    ex.pause(kWaitAfterFailedDownload);
    ex.ui.closeProgress();
    return false;
  }
  ex.log.LogAppend("Datenfile mit den Spielsettings heruntergeladen: " + listUrlShown + " und nach " + listShown +
                   " gespeichert");

  std::string bytes;
  platform::readWholeFile(listFile, bytes, kMaxGameListBytes);
  platform::removeFile(listFile);
  std::vector<std::string> rawLines;
  platform::forEachLine(bytes, [&rawLines](std::string_view line) { rawLines.emplace_back(line); });
  std::vector<std::string> lines;
  lines.reserve(rawLines.size());
  for (const std::string& raw : rawLines) lines.push_back(platform::latin1ToUtf8(raw));

  const std::string unusable = unusableListReason(bytes, rawLines, lines);
  if (!unusable.empty()) {
    ex.ui.setProgress("Fehler: Die Spielliste ist unbrauchbar", 100);
    ex.log.LogAppend("Spielliste unbrauchbar (" + unusable + "), nichts geändert");
    ex.pause(kWaitAfterFailedDownload);
    ex.ui.closeProgress();
    return false;
  }

  bool fetched = false;
  // The offered games' settings that this list brought; the others are removed once the list has
  // been gone through. Until then the old ones stay, so a download the user ends loses none.
  std::vector<std::string> offeredNow;
  const size_t n = lines.size();
  for (size_t i = 1; i <= n; ++i) {
    const std::string& raw = rawLines[i - 1];
    const std::string& g = lines[i - 1];
    const bool selected = game.empty() ? (!raw.empty() && static_cast<unsigned char>(raw.front()) > 20) : g == game;
    if (!selected) continue;
    if (!store::isSafeName(g)) {
      ex.log.LogAppend("Spielliste: unzulässiger Spielname übersprungen: " + printable(g));
      continue;
    }
    const int percent = static_cast<int>(std::lround(90.0 / static_cast<double>(n) * static_cast<double>(i) + 10.0));
    const std::string url = ex.url(base + "/Gamelist/" + g + std::string(store::kSettingsExtension));
    ex.log.LogAppend("Suche nach Spielsettings für " + g);
    ex.ui.setProgress("Hole die Angaben für " + g, percent);
    if (platform::isDirectory(store::gameDir(ex.base, g))) {
      // A joined game: its base settings are replaced only by a download that arrived whole.
      if (ex.download(url, store::settingsFilePath(ex.base, g, 0))) {
        ex.ui.setProgress("Angaben für " + g + " geholt", percent);
        ex.log.LogAppend("Angaben für " + g + " geholt");
        fetched = true;
      } else if (!ex.cancelled) {
        ex.log.LogAppend("Fehler beim Holen der Angaben für " + g);
        ex.ui.setProgress("Fehler beim Holen der Angaben für " + g, percent);
        ex.pause(kWaitAfterFailedDownload);
      }
    } else {
      ex.log.LogAppend("Settings: Angaben für " + g + " suchen");
      const std::string file = g + std::string(store::kSettingsExtension);
      if (ex.download(url, settings / file)) {
        ex.ui.setProgress("Angaben für " + g + " geholt", percent);
        ex.log.LogAppend("Settings: Angaben für " + g + " geholt");
        offeredNow.push_back(file);
        fetched = true;
      } else if (!ex.cancelled) {
        ex.ui.setProgress("Fehler beim Holen der Angaben für " + g, percent);
        ex.log.LogAppend("Settings: Fehler beim Holen der Angaben für " + g);
        ex.pause(kWaitAfterFailedDownload);
      }
    }
    if (ex.cancelled) break;
  }
  if (ex.cancelled) {
    // Ended by the user: what arrived stays, nothing is removed and nobody is asked.
    ex.ui.closeProgress();
    return fetched;
  }
  // "Settings" holds the offered games of this list only: every other entry goes, as does the
  // settings file of a game whose download failed.
  for (const std::string& entry : platform::listEntries(settings, "*", platform::EntryKind::All)) {
    if (std::find(offeredNow.begin(), offeredNow.end(), entry) == offeredNow.end())
      platform::removeTree(settings / entry);
  }
  ex.ui.setProgress("Abschluss", 100);

  askAboutVanishedGames(ex, lines);

  ex.ui.closeProgress();
  return fetched;
}

bool DownloadStatePackage(Exchange& ex, std::string_view game, std::string_view key, int32_t round,
                          fs::path* stateFile) {
  const ExchangeAction action(ex);
  const StateDownload d = downloadStatePackage(ex, game, key, round);
  if (stateFile != nullptr) *stateFile = d.stateFile;
  return d.downloaded;
}

bool DownloadRoundState(Exchange& ex, std::string_view game, fs::path* stateFile) {
  const ExchangeAction action(ex);
  if (stateFile != nullptr) stateFile->clear();
  store::Game settings;
  store::SelectSettingsFile(ex.base, game, -1, settings);
  if (settings.status != store::kRunning) return false;
  store::SignInRecord signIn;
  if (!store::ReadSignInRecord(ex.base, game, signIn)) return false;
  // The previous state file is not moved aside: only a state file that arrived whole replaces it.
  const StateDownload d = downloadStatePackage(ex, game, signIn.playerKey, settings.round);
  if (d.downloaded) {
    ex.log.LogAppend("Spielstand download: " + signIn.playerKey + "Spiel " + std::string(game) + " - Runde " +
                     std::to_string(settings.round));
  }
  if (stateFile != nullptr) *stateFile = d.stateFile;
  return d.downloaded;
}

RefreshResult Refresh(Exchange& ex, const RefreshOptions& options, const RefreshHooks& hooks) {
  const ExchangeAction action(ex);
  RefreshResult result;
  const bool automatic = options.mode == RefreshMode::Automatic;
  const auto enabled = [automatic](bool preference) { return !automatic || preference; };
  const auto rebuildTurnList = [&] {
    result.turnList = RefreshTurnList(ex.base, options.currentGame, &ex.log);
    if (hooks.turnListChanged) hooks.turnListChanged(result.turnList);
  };
  // After "Abbrechen" the cycle ends where it is; the game list shows what is on disk now.
  const auto endedByUser = [&] {
    if (!ex.cancelled) return false;
    ex.log.LogAppend("--- Aktualisieren abgebrochen ---");
    result.cancelled = true;
    rebuildTurnList();
    return true;
  };

  ex.log.LogAppend("--- Aktualisieren ---");
  bool needGameList = true;

  if (enabled(options.preferences.signIns) && confirmSignIns(ex)) needGameList = false;
  if (endedByUser()) return result;

  if (enabled(options.preferences.stateDownloads)) {
    for (const std::string& game : gameFolders(ex)) {
      fs::path state;
      DownloadRoundState(ex, game, &state);
      if (!state.empty()) result.loadedStates.push_back(state);
      if (ex.cancelled) break;
    }
    if (endedByUser()) return result;
  }

  if (enabled(options.preferences.updateCheck)) {
    if (CheckClientUpdate(ex)) {
      ex.log.LogAppend("Version für den Client vorhanden");
      if (ex.ui.askYesNo("Neuere Version", "Es ist eine neuere Version für den Client vorhanden.\n"
                                           "Soll diese heruntergeladen werden (Prg wird geschlossn).")) {
        if (StartUpdater(hooks.startProgram)) {
          ex.log.LogAppend("Version für den Client installiert");
          result.closeClient = true;
          return result;
        }
        // Closing now would leave the player with neither the update nor a running client.
        ex.log.LogAppend("Das Programm " + updaterProgramName() + " konnte nicht gestartet werden");
        ex.ui.message("Fehler", "Das Programm '" + updaterProgramName() + "' konnte nicht gestartet werden.");
      } else {
        ex.log.LogAppend("Version für den Client nicht installiert");
      }
    } else if (endedByUser()) {
      return result;
    } else {
      rebuildTurnList();
    }
  }

  // Messages that arrived before an "Abbrechen" are still processed, so none is lost; what they
  // would fetch or send fails at once.
  if (hooks.messages) hooks.messages();
  if (endedByUser()) return result;

  if (needGameList) DownloadGameList(ex, "");
  if (endedByUser()) return result;

  rebuildTurnList();
  return result;
}

}  // namespace ovrel::net
