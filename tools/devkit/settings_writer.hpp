#pragma once
// Settings files for tests, fixtures and the local game server: plausible Game records and the
// files they are kept in, in the same bytes the client reads.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "store/game_settings.hpp"

namespace ovrel::devkit {

// A running game at the given round: weekly rounds, ten players at most, open sign-in, the start
// and due dates derived from startDate, no participants or invitations.
store::Game makeGame(std::string name, int32_t round = 0, int32_t startDate = 1767225600);

// The bytes of a settings file (the client's own writer).
inline std::string settingsFileBytes(const store::Game& game) { return store::settingsBytes(game); }

// Writes the settings file to any path (for example "Settings/<game>.ovrset" of an offered game),
// creating the parent folders.
bool writeSettingsFileTo(const std::filesystem::path& file, const store::Game& game);

// Writes "Spiele/<name>/Setting/<round>.ovrset" below base, creating the folders.
bool writeGameSettings(const std::filesystem::path& base, const store::Game& game);

}  // namespace ovrel::devkit
