#include "state/earlier_state.hpp"

#include <algorithm>
#include <limits>
#include <string>

#include "platform/files.hpp"
#include "platform/text.hpp"
#include "state/state_loader.hpp"
#include "store/store_paths.hpp"

namespace ovrel::state {

std::vector<int32_t> storedRounds(const std::filesystem::path& base, std::string_view gameName) {
  std::vector<int32_t> rounds;
  if (!store::isSafeName(gameName)) return rounds;
  const auto folder = store::gameDir(base, gameName) / std::string(store::kStateDir);
  for (const std::string& name : platform::listEntries(folder, "*.ovrgam")) {
    const std::string_view number = std::string_view(name).substr(0, name.size() - std::string_view(".ovrgam").size());
    const auto round = platform::parseDecimal(number, 0, std::numeric_limits<int32_t>::max(), platform::Sign::None);
    // Only the name the client writes for that round: "07.ovrgam" is some other file.
    if (!round || stateFileName(static_cast<int32_t>(*round)) != name) continue;
    rounds.push_back(static_cast<int32_t>(*round));
  }
  std::sort(rounds.begin(), rounds.end());
  return rounds;
}

std::optional<int32_t> newestEarlierRound(const std::filesystem::path& base, std::string_view gameName,
                                          int32_t round) {
  const auto rounds = storedRounds(base, gameName);
  const auto it = std::lower_bound(rounds.begin(), rounds.end(), round);
  if (it == rounds.begin()) return std::nullopt;
  return *std::prev(it);
}

EarlierState loadEarlierState(const std::filesystem::path& base, std::string_view gameName, int32_t round,
                              std::string_view playerName, GameState& out, platform::Ui& ui) {
  EarlierState found;
  const auto earlier = newestEarlierRound(base, gameName, round);
  if (!earlier) return found;
  found.round = *earlier;
  // The loader reports a file that vanished since the folder was listed as loaded with nothing
  // read; a round no file can hold tells the two apart.
  GameState loaded;
  loaded.round = -1;
  if (!loadState(base, gameName, *earlier, playerName, loaded, ui)) {
    found.result = EarlierStateResult::Refused;
    return found;
  }
  if (loaded.round != *earlier) return EarlierState{};
  std::swap(out, loaded);
  found.result = EarlierStateResult::Loaded;
  return found;
}

}  // namespace ovrel::state
