/*
 * Builds store::Game records for tests and writes them with the store's own settings bytes, either
 * to a given path or to the game's file for its round below a base folder.
 */
#include "devkit/settings_writer.hpp"

#include "platform/files.hpp"
#include "store/store_paths.hpp"

namespace ovrel::devkit {

store::Game makeGame(std::string name, int32_t round, int32_t startDate) {
  constexpr int32_t kDay = 24 * 3600;
  store::Game g;
  g.name = std::move(name);
  g.status = store::kRunning;
  g.referenceDate = startDate;
  g.maxPlayers = 10;
  g.daysPerRound = 7;
  // The due date is the end of the current round: the start plus (round + 1) weeks, computed in 64
  // bits before narrowing. Round 0 is due seven days after the start.
  g.dueDate = static_cast<int32_t>(int64_t{startDate} + (int64_t{round} + 1) * 7 * kDay);
  g.startCondition = 0;
  g.lateSignIn = 1;
  g.round = round;
  return g;
}

bool writeSettingsFileTo(const std::filesystem::path& file, const store::Game& game) {
  if (file.has_parent_path() && !platform::makeDirectories(file.parent_path())) return false;
  return platform::safeSave(file, store::settingsBytes(game));
}

bool writeGameSettings(const std::filesystem::path& base, const store::Game& game) {
  // A name the store rejects, or a negative round, writes nothing and returns false.
  if (!store::isSafeName(game.name) || game.round < 0) return false;
  return writeSettingsFileTo(store::settingsFilePath(base, game.name, game.round), game);
}

}  // namespace ovrel::devkit
