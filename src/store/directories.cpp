#include "store/directories.hpp"

#include <array>
#include <string>

#include "platform/files.hpp"
#include "store/store_paths.hpp"

namespace ovrel::store {

namespace fs = std::filesystem;

namespace {

struct BaseFolder {
  std::string_view name;
  std::string_view failure;  // the box text, followed by the folder's full path
};

constexpr std::array<BaseFolder, 4> kBaseFolders = {{
    {kStdMsgsDir, "Konnte das Verzeichnis für StandardMsgtexte nicht erstellen\ngewählter Pfad "},
    {kGamesDir, "Konnte das Verzeichnis für die Spieldateien nicht erstellen\ngewählter Pfad "},
    // The game's own wording, without "nicht", is kept as users know it.
    {kSettingsDir, "Konnte das Verzeichnis für Settings erstellen\ngewählter Pfad "},
    {kTmpDir, "Konnte das Verzeichnis für die temporären Dateien nicht erstellen\ngewählter Pfad "},
}};

constexpr std::array<std::string_view, 4> kGameSubfolders = {kMsgsDir, kTurnDir, kSettingDir, kStateDir};

void reportGameFailure(platform::Ui& ui, std::string_view game) {
  ui.message("Fehler", "Konnte die Verzeichnisse für das Spiel\n" + std::string(game) + "\n nicht anlegen");
}

bool allSubfoldersExist(const fs::path& dir) {
  for (const std::string_view sub : kGameSubfolders) {
    if (!platform::isDirectory(dir / std::string(sub))) return false;
  }
  return true;
}

}  // namespace

void EnsureBaseDirectories(const fs::path& base, platform::Log& log, platform::Ui& ui) {
  if (!platform::isDirectory(base)) platform::makePrivateDirectories(base);
  for (const BaseFolder& folder : kBaseFolders) {
    const fs::path dir = base / std::string(folder.name);
    if (platform::isDirectory(dir)) continue;
    // The full path as the messages show it: base folder, name, separator.
    const std::string full = platform::folderText(dir);
    log.LogAppend("Dir nicht vorhanden: " + full);
    if (platform::makeDirectory(dir)) {
      log.LogAppend("Dir wurde erstellt: " + full);
    } else {
      ui.message("Fehler", std::string(folder.failure) + full);
      log.LogAppend("Dir konnte nicht erstellt werden: " + full);
    }
  }
}

bool EnsureGameDirectories(const fs::path& base, std::string_view game, platform::Ui& ui) {
  if (!isSafeName(game)) {
    reportGameFailure(ui, game);
    return false;
  }
  const fs::path dir = gameDir(base, game);
  if (platform::isDirectory(dir)) {
    for (const std::string_view sub : kGameSubfolders) platform::makeDirectory(dir / std::string(sub));
    return allSubfoldersExist(dir);
  }
  if (platform::pathExists(dir)) return false;  // a plain file of that name: left alone

  bool ok = platform::makeDirectories(dir);
  for (size_t i = 0; ok && i < kGameSubfolders.size(); ++i) {
    ok = platform::makeDirectory(dir / std::string(kGameSubfolders[i]));
  }
  if (!ok) reportGameFailure(ui, game);
  return ok;
}

bool EnsurePath(const fs::path& base, std::string_view gamePath) {
  // Only the part up to the last "\" names folders; what follows is a file name. The whole path is
  // checked first so that a bad file name refuses the path before any folder is made.
  if (!resolveGamePath(base, gamePath)) return false;
  const size_t last = gamePath.rfind('\\');
  if (last == std::string_view::npos) return true;
  for (size_t end = gamePath.find('\\'); end != std::string_view::npos && end <= last;
       end = gamePath.find('\\', end + 1)) {
    const auto dir = resolveGamePath(base, gamePath.substr(0, end));
    if (!dir) return false;
    if (!platform::isDirectory(*dir) && !platform::makeDirectory(*dir)) return false;
  }
  return true;
}

}  // namespace ovrel::store
