/*
 * Holds the settings dialog's state: the constructor copies the session's preferences into
 * editable fields, the setters filter or clamp each edit, and only ok() writes back into the
 * session. When the chosen folder resolves to a different place than the player folder, ok() asks
 * the move question; Yes goes through moveTo and movePlayerFolder, which checks, copies entry by
 * entry, compares file lists with sizes and only then deletes the old folder. Both ok() and
 * cancel() end by writing the preferences.
 */
#include "shell/settings_dialog_model.hpp"

#include <algorithm>
#include <system_error>

#include "platform/files.hpp"
#include "platform/text.hpp"
#include "store/directories.hpp"

namespace ovrel::shell {

namespace fs = std::filesystem;

const std::string_view kMoveQuestion =
    "Wenn der Speicherpfad geändert wird, werden die bisherigen Spiele nicht mehr gefunden. Sollen die bisherigen "
    "Spieldatein mit verschoben werden?\n\nJa: Pfad ändern und alle Spiele an neuen Ort verschieben\nNo: "
    "Speicherort ändern, aber keine Spieldaten kopieren\nCancel: Speicherort nicht verändern";

namespace {

// The folder as the file system resolves it (links followed, "." and ".." gone), for comparing.
fs::path resolved(const fs::path& p) {
  // weakly_canonical tolerates parts that do not exist yet, so a folder still to be created
  // resolves too; on any error the purely lexical form is used instead.
  std::error_code ec;
  fs::path r = fs::weakly_canonical(fs::absolute(p, ec), ec);
  if (ec) r = p.lexically_normal();
  // Drops a trailing separator so "/a/b/" and "/a/b" compare equal; a root such as "/" is kept as
  // it is.
  if (!r.has_filename() && r.has_parent_path() && r != r.root_path()) r = r.parent_path();
  return r;
}

// True when every non-empty component of outer starts inner, so equal folders count as inside:
// outer /a/b with inner /a/b/c is true, with inner /a/bc false.
bool isInside(const fs::path& inner, const fs::path& outer) {
  auto i = inner.begin();
  for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
    if (o->empty()) continue;
    if (i == inner.end() || *i != *o) return false;
  }
  return true;
}

// Every regular file below root with its size, by relative path.
bool listFiles(const fs::path& root, std::vector<std::pair<std::string, uintmax_t>>& out) {
  std::error_code ec;
  // Iteration stops at the first error, which is checked again after the loop because the
  // constructor or increment may be what failed.
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    // symlink_status does not follow links, so a link is listed as itself and never descended
    // into.
    const fs::file_type type = it->symlink_status(ec).type();
    if (ec) return false;
    // Directories add no pair; only their contents are compared.
    if (type == fs::file_type::directory) continue;
    // Links and special files are listed too: the copy leaves them out, so the check refuses the move.
    const uintmax_t size = type == fs::file_type::regular ? it->file_size(ec) : 0;
    // Relative generic strings make the source and destination lists comparable regardless of root
    // or separator.
    out.emplace_back(fs::relative(it->path(), root, ec).generic_string(), size);
    if (ec) return false;
  }
  if (ec) return false;
  // std::includes below needs both lists sorted.
  std::sort(out.begin(), out.end());
  return true;
}

}  // namespace

bool movePlayerFolder(const fs::path& from, const fs::path& to, std::string& reason) {
  const fs::path src = resolved(from);
  const fs::path dst = resolved(to);
  // Refuses before anything is written, including the case where both resolve to the same folder.
  if (isInside(dst, src)) {
    reason = "Der Speicherpfad " + platform::folderText(to) + " liegt im bisherigen Speicherpfad " +
             platform::folderText(from) +
             ".\nDie Spieldaten können nicht in sich selbst verschoben werden; der Speicherpfad bleibt unverändert.";
    return false;
  }
  const std::vector<std::string> entries = platform::listEntries(src, "*", platform::EntryKind::All);
  // All name clashes are checked up front, so a later rollback only ever removes entries this call
  // wrote.
  for (const std::string& name : entries) {
    if (platform::pathExists(dst / name)) {
      reason = "Im Ordner " + platform::folderText(to) + " gibt es schon " + name +
               ".\nDie Spieldaten wurden nicht verschoben; der Speicherpfad bleibt unverändert.";
      return false;
    }
  }
  // Remembered so the rollback removes the destination itself only when this call created it.
  const bool created = !platform::pathExists(dst);
  if (!platform::makePrivateDirectories(dst)) {
    reason = "Der Ordner " + platform::folderText(to) + " konnte nicht erstellt werden.";
    return false;
  }
  std::vector<std::string> copied;
  bool good = true;
  for (const std::string& name : entries) {
    // Recorded before the copy so that a half-copied failing entry is removed as well.
    copied.push_back(name);
    const bool ok = platform::isDirectory(src / name) ? platform::copyTree(src / name, dst / name)
                                                      : platform::copyFile(src / name, dst / name);
    if (!ok) {
      good = false;
      break;
    }
  }
  if (good) {
    std::vector<std::pair<std::string, uintmax_t>> before, after;
    // Every (path, size) pair of the source must appear in the destination, which may hold other
    // files: before {("a",10)} against after {("a",10),("x",3)} passes, against {("a",9)} fails.
    good = listFiles(src, before) && listFiles(dst, after) &&
           std::includes(after.begin(), after.end(), before.begin(), before.end());
  }
  if (!good) {
    for (const std::string& name : copied) platform::removeTree(dst / name);
    if (created) platform::removeTree(dst);
    reason = "Die Spieldaten konnten nicht nach " + platform::folderText(to) +
             " kopiert werden.\nDer Speicherpfad bleibt unverändert.";
    return false;
  }
  // The copy is complete: only now does the old folder go.
  platform::removeTree(src);
  return true;
}

SettingsDialogModel::SettingsDialogModel(Session& session) : s_(session) {
  const Preferences& p = s_.preferences;
  portText_ = std::to_string(p.kommunikationPort);
  // Preferences hold milliseconds: 300000 gives 5 minutes, 0 gives 1, 40000000 gives 666 and is
  // held at 500.
  minutes_ = std::clamp(p.msgIntervall / 60000, kMinIntervalMinutes, kMaxIntervalMinutes);
  chosen_ = s_.playerFolder();
  refreshAtStart = p.spielstartAktualisieren != 0;
  updateAtStart = p.spielstartUpdate != 0;
  stateAtStart = p.spielstartSpielstand != 0;
}

void SettingsDialogModel::selectPage(int page) {
  if (page >= 0 && page <= 2) page_ = page;
}

void SettingsDialogModel::setPortText(std::string_view typed) {
  portText_.clear();
  // Typing "80a8" leaves "808".
  for (char c : typed)
    if (c >= '0' && c <= '9') portText_ += c;
}

void SettingsDialogModel::setIntervalMinutes(int minutes) {
  minutes_ = std::clamp(minutes, kMinIntervalMinutes, kMaxIntervalMinutes);
}

std::string SettingsDialogModel::folderLabel() const { return "Speicherpfad: " + platform::folderText(chosen_); }

void SettingsDialogModel::chooseFolder(const fs::path& folder) { chosen_ = folder; }

bool SettingsDialogModel::ok() {
  Preferences& p = s_.preferences;
  // At most 500 × 60000 = 30000000, well within int.
  p.msgIntervall = minutes_ * 60000;
  // Anything outside the port range, an empty field included, keeps the old port.
  if (const auto port = platform::parseDecimal(portText_, 1, 65535, platform::Sign::None)) {
    p.kommunikationPort = static_cast<int>(*port);
  }
  bool changed = false;
  // Resolved paths, so a trailing separator or ".." alone asks no question.
  if (resolved(chosen_) != resolved(s_.playerFolder())) {
    switch (s_.ui.askYesNoCancel(kMoveQuestionTitle, kMoveQuestion)) {
      case platform::Answer::Yes: changed = moveTo(chosen_); break;
      case platform::Answer::No:
        s_.setPlayerFolder(chosen_);
        store::EnsureBaseDirectories(chosen_, s_.log, s_.ui);
        changed = true;
        break;
      // Cancel only keeps the folder; interval, port and start-up options below are still taken
      // and written.
      case platform::Answer::Cancel: break;
    }
  }
  p.spielstartAktualisieren = refreshAtStart ? 1 : 0;
  p.spielstartUpdate = updateAtStart ? 1 : 0;
  p.spielstartSpielstand = stateAtStart ? 1 : 0;
  s_.applyPreferences();
  WritePreferences(p, s_.log);
  return changed;
}

void SettingsDialogModel::cancel() { WritePreferences(s_.preferences, s_.log); }

bool SettingsDialogModel::moveTo(const fs::path& target) {
  std::string reason;
  // Read before setPlayerFolder so the log can be told where it came from.
  const fs::path old = s_.playerFolder();
  if (!movePlayerFolder(old, target, reason)) {
    // On failure the box and the log get the reason and the player folder stays as it was.
    s_.ui.message(kMoveQuestionTitle, reason);
    s_.log.LogAppend("Speicherpfad nicht verschoben: " + reason);
    return false;
  }
  // The log's file was copied with the folder; it goes on there rather than in the removed one.
  s_.log.followMove(old, target);
  s_.log.LogAppend("Speicherpfad verschoben nach " + platform::folderText(target));
  s_.setPlayerFolder(target);
  store::EnsureBaseDirectories(target, s_.log, s_.ui);
  return true;
}

}  // namespace ovrel::shell
