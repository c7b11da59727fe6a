#pragma once
// The folder tree below the player folder ("base"): the four base folders, each game's folders,
// and the folders a state package names for its files.
#include <filesystem>
#include <string_view>

#include "platform/log.hpp"
#include "platform/ui.hpp"

namespace ovrel::store {

// Creates what is missing of base and of "StdMsgs", "Spiele", "Settings", "Tmp", in this order.
// Each missing base folder is logged ("Dir nicht vorhanden: " + full path), then either
// "Dir wurde erstellt: " or, on failure, a "Fehler" box naming the folder and
// "Dir konnte nicht erstellt werden: ". A failure does not stop the others.
void EnsureBaseDirectories(const std::filesystem::path& base, platform::Log& log, platform::Ui& ui);

// Creates "Spiele/<game>" with "Msgs", "Zug", "Setting", "Spielstand".
// - The game folder exists: missing subfolders are created; nothing is reported.
// - Nothing of that name exists: the folder and its subfolders are created in order, stopping at
//   the first failure, which is reported in a "Fehler" box.
// - A plain file of that name exists: nothing happens.
// A game name that may not become a folder name (see isSafeName) is refused with the same box.
// True when the game folder and its four subfolders exist afterwards.
bool EnsureGameDirectories(const std::filesystem::path& base, std::string_view game, platform::Ui& ui);

// Creates, below base, every folder named by a prefix of gamePath that ends in "\" (the form a
// state package's index uses, e.g. "Spiele\Wald\Logos\1-4.png"), shortest first. Nothing is ever
// created outside base: a path with an empty, "." or ".." component, an absolute path, a drive or
// any other component isSafeName rejects is refused as a whole before anything is created.
// True when every named folder exists afterwards.
bool EnsurePath(const std::filesystem::path& base, std::string_view gamePath);

}  // namespace ovrel::store
