// Seeds of the settings reader: whole settings files made by the writer, and damaged ones.
#include <string>

#include "devkit/settings_writer.hpp"
#include "seedgen.hpp"

namespace {

void settingsSeeds(const std::filesystem::path& dir) {
  using ovrel::devkit::makeGame;
  using ovrel::devkit::settingsFileBytes;

  auto full = makeGame("Waldmark", 4);
  full.remark = "Bemerkung mit Umlauten: Fläche";
  full.participants = {"Anna", "Bernd", "Jürgen"};
  full.invitations = {"karl@example.org"};
  const std::string fullBytes = settingsFileBytes(full);
  seedgen::writeSeed(dir, "full", fullBytes);

  seedgen::writeSeed(dir, "empty_record", settingsFileBytes(ovrel::store::Game{}));

  auto noLists = makeGame("Leer", 1);
  const std::string noListsBytes = settingsFileBytes(noLists);
  seedgen::writeSeed(dir, "no_lists", noListsBytes);

  // Cut in the middle of the integers after the five texts.
  seedgen::writeSeed(dir, "cut_in_numbers", fullBytes.substr(0, fullBytes.find("\r\n\r\n") + 30));

  // A participant count far beyond the bytes that follow it.
  std::string huge = noListsBytes.substr(0, noListsBytes.size() - 8);
  huge += std::string("\xFF\xFF\xFF\x7F", 4) + "a\rb\nc";
  seedgen::writeSeed(dir, "huge_count", huge);
}

}  // namespace

SEEDGEN_TARGET("settings_reader", settingsSeeds);
