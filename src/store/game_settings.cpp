#include "store/game_settings.hpp"

#include <iterator>
#include <map>

#include "platform/byte_io.hpp"
#include "platform/files.hpp"
#include "platform/text.hpp"
#include "store/store_paths.hpp"

namespace ovrel::store {

namespace fs = std::filesystem;

namespace {

// Reads fields in order; after the first one that is cut short every later field reads as missing,
// so the leftover bytes of a cut number are never taken for the next text.
class FieldReader {
 public:
  explicit FieldReader(std::string_view bytes) : r_(bytes) {}

  void number(int32_t& out) {
    out = 0;
    if (!ended_ && !r_.readInt32(out)) ended_ = true;
  }
  void text(std::string& out) {
    out.clear();
    if (!ended_ && !r_.readText(out)) ended_ = true;
  }
  // count entries, each at least one byte long: stops where the bytes end.
  void list(std::vector<std::string>& out) {
    out.clear();
    int32_t count = 0;
    number(count);
    for (int32_t i = 0; i < count && !ended_; ++i) {
      std::string entry;
      text(entry);
      if (!ended_) out.push_back(std::move(entry));
    }
  }

 private:
  platform::ByteReader r_;
  bool ended_ = false;
};

// The round number of a settings file name: the decimal digits before the first ".", within the
// range of a round. Anything else is not a settings file of a round.
bool roundOfFileName(std::string_view name, int32_t& round) {
  const auto value = platform::parseDecimal(name.substr(0, name.find('.')), 0, INT32_MAX, platform::Sign::None);
  if (!value) return false;
  round = static_cast<int32_t>(*value);
  return true;
}

}  // namespace

std::string settingsBytes(const Game& g) {
  platform::ByteWriter w;
  w.writeLine(g.name);
  w.writeInt32(g.status);
  w.writeInt32(g.referenceDate);
  for (const std::string& t : g.texts) w.writeLine(t);
  for (const int32_t v : {g.maxPlayers, g.playersSignedIn, g.totalRounds, g.daysPerRound, g.dueDate,
                          g.startCondition, g.startFigure, g.lateSignIn, g.invitedOnly,
                          g.evaluateWhenAllMoved, g.round}) {
    w.writeInt32(v);
  }
  w.writeLine(g.remark);
  for (const auto* list : {&g.participants, &g.invitations}) {
    w.writeInt32(static_cast<int32_t>(list->size()));
    for (const std::string& entry : *list) w.writeLine(entry);
  }
  return w.take();
}

void parseSettings(std::string_view bytes, Game& g) {
  FieldReader r(bytes);
  r.text(g.name);
  r.number(g.status);
  r.number(g.referenceDate);
  for (std::string& t : g.texts) r.text(t);
  for (int32_t* v : {&g.maxPlayers, &g.playersSignedIn, &g.totalRounds, &g.daysPerRound, &g.dueDate,
                     &g.startCondition, &g.startFigure, &g.lateSignIn, &g.invitedOnly,
                     &g.evaluateWhenAllMoved, &g.round}) {
    r.number(*v);
  }
  r.text(g.remark);
  r.list(g.participants);
  r.list(g.invitations);
}

bool ReadSettingsFile(const fs::path& file, Game& game) {
  std::string bytes;
  const bool opened = platform::readWholeFile(file, bytes, kMaxSettingsFileBytes);
  parseSettings(opened ? std::string_view(bytes) : std::string_view(), game);
  return opened;
}

fs::path settingsFilePath(const fs::path& base, std::string_view game, int32_t round) {
  return gameDir(base, game) / std::string(kSettingDir) /
         (std::to_string(round) + std::string(kSettingsExtension));
}

namespace {

// The settings files of a game by their number; the plain "<n>.ovrset" wins over other names with
// the same number.
std::map<int32_t, std::string> settingsFiles(const fs::path& dir) {
  std::map<int32_t, std::string> files;
  for (std::string& name : platform::listEntries(dir, "*" + std::string(kSettingsExtension))) {
    int32_t n = 0;
    if (!roundOfFileName(name, n)) continue;
    const bool plainName = name == std::to_string(n) + std::string(kSettingsExtension);
    auto [it, added] = files.emplace(n, name);
    if (!added && plainName) it->second = std::move(name);
  }
  return files;
}

}  // namespace

int32_t NewestSettingsNumber(const fs::path& base, std::string_view game) {
  if (!isSafeName(game)) return -1;
  const auto files = settingsFiles(gameDir(base, game) / std::string(kSettingDir));
  return files.empty() ? -1 : files.rbegin()->first;
}

bool RewriteNewestSettings(const fs::path& base, const Game& game) {
  const int32_t number = NewestSettingsNumber(base, game.name);
  if (number < 0) return false;
  return platform::safeSave(settingsFilePath(base, game.name, number), settingsBytes(game));
}

bool SelectSettingsFile(const fs::path& base, std::string_view game, int32_t wanted, Game& out) {
  if (!isSafeName(game)) {
    out = Game{};
    return false;
  }
  const fs::path dir = gameDir(base, game) / std::string(kSettingDir);
  const std::map<int32_t, std::string> files = settingsFiles(dir);
  auto chosen = files.end();
  if (wanted == -1) {
    if (!files.empty()) chosen = std::prev(files.end());
  } else {
    // The first file numbered above wanted; the one before it is wanted itself or the largest below.
    const auto above = files.upper_bound(wanted);
    if (above != files.begin()) chosen = std::prev(above);
  }
  if (chosen == files.end()) {
    out = Game{};
    return false;
  }
  return ReadSettingsFile(dir / chosen->second, out);
}

bool WriteSettingsFile(const fs::path& base, const Game& game) {
  if (!isSafeName(game.name) || game.round < 0) return false;
  const fs::path file = settingsFilePath(base, game.name, game.round);
  if (!platform::isDirectory(file.parent_path())) return false;
  return platform::safeSave(file, settingsBytes(game));
}

}  // namespace ovrel::store
