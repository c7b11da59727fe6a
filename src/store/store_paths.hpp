#pragma once
// The folder tree below the player folder and the check that keeps names from outside inside it.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace ovrel::store {

// Folder names below the player folder, spelled exactly as on disk.
inline constexpr std::string_view kStdMsgsDir = "StdMsgs";
inline constexpr std::string_view kGamesDir = "Spiele";
inline constexpr std::string_view kSettingsDir = "Settings";
inline constexpr std::string_view kTmpDir = "Tmp";
// Below "Spiele/<game>/".
inline constexpr std::string_view kMsgsDir = "Msgs";
inline constexpr std::string_view kTurnDir = "Zug";
inline constexpr std::string_view kSettingDir = "Setting";
inline constexpr std::string_view kStateDir = "Spielstand";
inline constexpr std::string_view kLogosDir = "Logos";

// True when a name that came from outside (a game name, a file name of a package or a message)
// may become one path component below the player folder: not empty, not "." or "..", no "/" or
// "\", no ":" (drive letters), no control characters.
bool isSafeName(std::string_view name);

// "Spiele/<game>" below base.
std::filesystem::path gameDir(const std::filesystem::path& base, std::string_view game);

// A relative path in the game's own form ("\" between components, as a package index gives it)
// as a path below base, or nothing when it could leave base: empty, absolute ("\x", "/x"), or with
// a component that isSafeName rejects ("..", ".", "C:", a "/" inside, an empty component from
// "\\"). A trailing "\" is allowed and names a folder.
std::optional<std::filesystem::path> resolveGamePath(const std::filesystem::path& base,
                                                     std::string_view gamePath);

}  // namespace ovrel::store
