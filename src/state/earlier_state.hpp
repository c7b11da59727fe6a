#pragma once
// The rounds of a game whose state is kept on disk ("Spiele/<game>/Spielstand/<round>.ovrgam"),
// and the loading of the newest one before the round just opened, to compare the two.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/ui.hpp"
#include "state/game_state.hpp"

namespace ovrel::state {

// The rounds whose state file is in the game's "Spielstand" folder below the player folder `base`,
// ascending: files named stateFileName(round) with round a plain decimal number 0..2^31-1 (no sign,
// no leading zeros, nothing else in the name). Nothing for a missing folder or a game name that
// could leave the player folder.
std::vector<int32_t> storedRounds(const std::filesystem::path& base, std::string_view gameName);

// The newest of storedRounds below `round`; nothing when there is none.
std::optional<int32_t> newestEarlierRound(const std::filesystem::path& base, std::string_view gameName,
                                          int32_t round);

enum class EarlierStateResult {
  None,     // no earlier round's state is on disk
  Loaded,   // `out` holds it
  Refused,  // the newest earlier file is broken or not the player's: the loader said why in a
            // message box, and there is nothing to compare with
};

struct EarlierState {
  EarlierStateResult result = EarlierStateResult::None;
  int32_t round = 0;  // the round found (Loaded and Refused)
};

// Loads the newest earlier round's state below `round` into `out` (a freshly constructed state)
// with the loader's checks: the round in the file must be that round and, with a playerName, the
// player's name in it must be the player's (an empty playerName reads the full variant). An older
// round is not tried when the newest is refused: the player would compare with a round they did not
// expect. On anything but Loaded, `out` is left as it was.
EarlierState loadEarlierState(const std::filesystem::path& base, std::string_view gameName, int32_t round,
                              std::string_view playerName, GameState& out, platform::Ui& ui);

}  // namespace ovrel::state
