#include "shell/preferences.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "platform/codec.hpp"
#include "platform/files.hpp"
#include "platform/text.hpp"
#include "shell/profile_cipher.hpp"

namespace ovrel::shell {

namespace fs = std::filesystem;
using platform::trimBlanks;

namespace {

// A preferences file is a few hundred bytes; anything much larger is not one.
constexpr size_t kMaxPreferencesBytes = size_t{1} << 20;
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

std::string lowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// The leading decimal integer of a value, as "%d" reads it: white space, an optional sign, digits.
// Held at the 32-bit limits; 0 without digits.
int32_t leadingNumber(std::string_view s) {
  return static_cast<int32_t>(
      platform::leadingDecimal(s, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// A player folder without trailing separators (the root stays "/").
fs::path folderWithoutTrailingSeparator(const fs::path& folder) {
  std::string text = folder.string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

// The groups of a file in file order, names lowered; entries likewise.
struct Group {
  std::string name;
  std::vector<std::pair<std::string, std::string>> entries;
};

std::vector<Group> parseGroups(std::string_view bytes) {
  std::string text;
  if (bytes.substr(0, kUtf8Bom.size()) == kUtf8Bom) {
    text = std::string(bytes.substr(kUtf8Bom.size()));
  } else {
    text = platform::cp1252ToUtf8(bytes);
  }
  std::vector<Group> groups;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string::npos) end = text.size();
    std::string_view line = std::string_view(text).substr(pos, end - pos);
    // CR LF, LF and CR each end one line.
    pos = end;
    if (pos < text.size() && text[pos] == '\r') ++pos;
    if (pos < text.size() && text[pos] == '\n' && (pos == end || text[end] == '\r')) ++pos;

    line = trimBlanks(line);
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      line.remove_prefix(1);
      groups.push_back({lowerAscii(line.substr(0, line.find(']'))), {}});
      continue;
    }
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos || groups.empty()) continue;
    groups.back().entries.emplace_back(lowerAscii(trimBlanks(line.substr(0, eq))),
                                       std::string(trimBlanks(line.substr(eq + 1))));
  }
  return groups;
}

// Looks keys up in the group last selected, as the file's readers always have.
class GroupReader {
 public:
  explicit GroupReader(const std::vector<Group>& groups) : groups_(groups) {}

  void select(std::string_view group) {
    current_ = nullptr;
    const std::string wanted = lowerAscii(group);
    for (const Group& g : groups_) {
      if (g.name == wanted) {
        current_ = &g;
        return;
      }
    }
  }
  [[nodiscard]] std::optional<std::string> text(std::string_view key) const {
    if (current_ == nullptr) return std::nullopt;
    const std::string wanted = lowerAscii(key);
    for (const auto& [k, v] : current_->entries) {
      if (k == wanted) return v;
    }
    return std::nullopt;
  }
  // Every entry of the group, in file order (none when there is no such group).
  [[nodiscard]] const std::vector<std::pair<std::string, std::string>>& entries() const {
    static const std::vector<std::pair<std::string, std::string>> kNone;
    return current_ != nullptr ? current_->entries : kNone;
  }
  [[nodiscard]] int32_t number(std::string_view key, int32_t fallback) const {
    const std::optional<std::string> value = text(key);
    return value ? leadingNumber(*value) : fallback;
  }

 private:
  const std::vector<Group>& groups_;
  const Group* current_ = nullptr;
};

// Creates file for writing, readable and writable by its owner only, never through a file or link
// that is already there: a leftover is removed first. -1 when it cannot be created.
int createPrivateFile(const fs::path& file) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0) return fd;
    if (errno != EEXIST || attempt > 0) return -1;
    std::error_code ec;
    fs::remove(file, ec);
    if (ec) return -1;
  }
  return -1;
}

bool writeAllAndClose(int fd, std::string_view bytes) {
  bool ok = true;
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      ok = false;
      break;
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  if (::close(fd) != 0) ok = false;
  return ok;
}

// Writes bytes as a new private file; on any failure nothing of it remains.
bool writePrivateFile(const fs::path& file, std::string_view bytes) {
  const int fd = createPrivateFile(file);
  if (fd < 0) return false;
  if (writeAllAndClose(fd, bytes)) return true;
  platform::removeFile(file);
  return false;
}

// A list's name as the file can hold it: the reader lowers and trims keys and splits at "=".
bool storableListName(std::string_view name) {
  if (name.empty() || name.front() == '[' || name.front() == ';') return false;
  for (char c : name) {
    const bool lower = c >= 'a' && c <= 'z';
    const bool digit = c >= '0' && c <= '9';
    if (!lower && !digit && c != '-' && c != '_' && c != '.') return false;
  }
  return true;
}

// "<width>,<width>,...;<sort>" (see preferencesText).
std::string listLayoutText(const ListLayout& layout) {
  std::string text;
  for (size_t i = 0; i < layout.widths.size(); ++i) {
    if (i > 0) text += ',';
    text += std::to_string(layout.widths[i]);
  }
  text += ';';
  if (layout.sort.active()) {
    text += std::to_string(int64_t{layout.sort.column} + 1) + (layout.sort.descending ? " ab" : " auf");
  } else {
    text += '-';
  }
  return text;
}

ListLayout parseListLayout(std::string_view value) {
  ListLayout layout;
  const size_t semicolon = value.find(';');
  std::string_view widths = trimBlanks(value.substr(0, semicolon));
  const std::string_view sort =
      semicolon == std::string_view::npos ? std::string_view() : trimBlanks(value.substr(semicolon + 1));
  while (!widths.empty()) {
    const size_t comma = widths.find(',');
    const auto width =
        platform::parseDecimal(trimBlanks(widths.substr(0, comma)), 1, kMaxColumnWidth, platform::Sign::None);
    if (!width || layout.widths.size() == kMaxLayoutColumns) {
      layout.widths.clear();
      break;
    }
    layout.widths.push_back(static_cast<int32_t>(*width));
    if (comma == std::string_view::npos) break;
    widths.remove_prefix(comma + 1);
  }
  const size_t blank = sort.find(' ');
  const auto column = platform::parseDecimal(sort.substr(0, blank), 1,
                                             static_cast<int64_t>(kMaxLayoutColumns), platform::Sign::None);
  const std::string_view direction =
      blank == std::string_view::npos ? std::string_view() : trimBlanks(sort.substr(blank));
  if (column && (direction == "auf" || direction == "ab")) {
    layout.sort = {static_cast<int32_t>(*column - 1), direction == "ab"};
  }
  return layout;
}

std::string plainFileText(const fs::path& folder) {
  return platform::folderText(folder) + std::string(kPreferencesFileName);
}

}  // namespace

std::string preferencesText(const Preferences& prefs) {
  const std::string path =
      prefs.playerFolder.empty() ? std::string() : platform::folderText(folderWithoutTrailingSeparator(prefs.playerFolder));
  const auto number = [](int32_t v) { return std::to_string(v); };
  const std::pair<std::string_view, std::string> lines[] = {
      {"[Global]", ""},
      {"ApplicationName", std::string(kApplicationName)},
      {"ID", number(prefs.id)},
      {"Version", std::string(kClientVersion)},
      {"[Msg]", ""},
      {"Msg_Intervall", number(prefs.msgIntervall)},
      {"KommunikationPort", number(prefs.kommunikationPort)},
      {"[Window]", ""},
      {"Window X", number(prefs.windowX)},
      {"Window Y", number(prefs.windowY)},
      {"[Pathes]", ""},
      {"Path", path},
      {"[Settings]", ""},
      {"SpielstartAktualisieren", number(prefs.spielstartAktualisieren)},
      {"SpielstartUpdate", number(prefs.spielstartUpdate)},
      {"SpielstartSpielstand", number(prefs.spielstartSpielstand)},
      {"[Anzeige]", ""},
      {"Veraenderungen", number(prefs.veraenderungenAnzeigen)},
  };
  std::string text;
  for (const auto& [key, value] : lines) {
    text += key;
    if (key.front() != '[') text += " = " + value;
    text += "\r\n";
  }
  // The lists' layouts follow the game's lines, so that those stay as every earlier client wrote them.
  size_t listed = 0;
  for (const auto& [name, layout] : prefs.lists) {
    if (!storableListName(name) || listed == kMaxListLayouts) continue;
    if (listed++ == 0) text += "[Listen]\r\n";
    text += name + " = " + listLayoutText(layout) + "\r\n";
  }
  // A folder name Windows-1252 cannot hold would come back as "?" and name another folder.
  const bool fits = platform::cp1252ToUtf8(platform::utf8ToCp1252(path)) == path;
  return fits ? platform::utf8ToCp1252(text) : std::string(kUtf8Bom) + text;
}

bool parsePreferences(std::string_view bytes, Preferences& prefs) {
  const std::vector<Group> groups = parseGroups(bytes);
  GroupReader r(groups);
  r.select("Global");
  if (r.text("ApplicationName").value_or("") != kApplicationName) return false;
  prefs.id = r.number("ID", prefs.id);
  r.select("Msg");
  prefs.msgIntervall = r.number("Msg_Intervall", kDefaultMsgIntervall);
  prefs.kommunikationPort = r.number("KommunikationPort", kDefaultKommunikationPort);
  r.select("Window");
  prefs.windowX = r.number("Window X", 0);
  prefs.windowY = r.number("Window Y", 0);
  r.select("Pathes");
  const std::string path = r.text("Path").value_or("");
  // Only an absolute folder can name the player's files; anything else keeps the current one.
  if (!path.empty() && fs::path(path).is_absolute()) prefs.playerFolder = folderWithoutTrailingSeparator(path);
  r.select("Settings");
  prefs.spielstartAktualisieren = r.number("SpielstartAktualisieren", 0);
  prefs.spielstartUpdate = r.number("SpielstartUpdate", 1);
  prefs.spielstartSpielstand = r.number("SpielstartSpielstand", 0);
  r.select("Anzeige");
  prefs.veraenderungenAnzeigen = r.number("Veraenderungen", 1);
  r.select("Listen");
  prefs.lists.clear();
  for (const auto& [name, value] : r.entries()) {
    if (prefs.lists.size() == kMaxListLayouts) break;
    if (storableListName(name))
      prefs.lists.emplace(name, parseListLayout(value));  // the first line of a name counts
  }
  return true;
}

bool ReadProfile(const fs::path& playerFolder) {
  std::string stored;
  if (!platform::readWholeFile(playerFolder / kProfileFileName, stored, kMaxPreferencesBytes) || stored.empty()) {
    return false;
  }
  return writePrivateFile(playerFolder / kPreferencesFileName, Decipher(stored, kProfileKey));
}

PreferencesRead ReadPreferences(Preferences& prefs, platform::Log& log) {
  PreferencesRead result;
  const fs::path folder = prefs.playerFolder;
  const fs::path plain = folder / kPreferencesFileName;
  std::string bytes;
  if (platform::readWholeFile(plain, bytes, kMaxPreferencesBytes)) {
    log.LogAppend("--- Preferences ausgelesen (" + plainFileText(folder) + ")");
    Preferences read = prefs;
    if (parsePreferences(bytes, read)) {
      result.matched = true;
      result.folderChanged = folderWithoutTrailingSeparator(read.playerFolder) != folderWithoutTrailingSeparator(folder);
      prefs = std::move(read);
    }
  }
  // The file that was read goes in any case, and so does a stray one in the folder now in use.
  platform::removeFile(plain);
  if (result.folderChanged) platform::removeFile(prefs.playerFolder / kPreferencesFileName);
  return result;
}

bool WritePreferences(const Preferences& prefs, platform::Log& log) {
  const fs::path folder = prefs.playerFolder;
  const fs::path plain = folder / kPreferencesFileName;
  const int fd = createPrivateFile(plain);
  if (fd < 0) return false;
  log.LogAppend("Preferences geschrieben nach : " + plainFileText(folder));
  if (!writeAllAndClose(fd, preferencesText(prefs))) {
    platform::removeFile(plain);
    return false;
  }
  std::string text;
  const bool read = platform::readWholeFile(plain, text, kMaxPreferencesBytes);
  platform::removeFile(plain);
  // The old profile is replaced only by a complete new one.
  if (!read || text.empty()) return false;
  return platform::safeSave(folder / kProfileFileName, Encipher(text, kProfileKey), platform::Access::OwnerOnly);
}

PreferencesLoad LoadPreferences(Preferences& prefs, platform::Log& log) {
  PreferencesLoad load;
  load.profileRead = ReadProfile(prefs.playerFolder);
  const PreferencesRead read = ReadPreferences(prefs, log);
  load.matched = read.matched;
  load.folderChanged = read.folderChanged;
  if (!load.profileRead) load.profileWritten = WritePreferences(prefs, log);
  return load;
}

}  // namespace ovrel::shell
