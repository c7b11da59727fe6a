#pragma once
#include <cstdint>
// Seed generators register themselves per fuzz target; main() runs them all or the named ones.
#include <filesystem>
#include <string>
#include <vector>

namespace seedgen {

using Generator = void (*)(const std::filesystem::path& dir);

struct Target {
  std::string name;  // the fuzz target: corpus/<name>/
  Generator generate;
};

std::vector<Target>& targets();

struct Registrar {
  Registrar(std::string name, Generator g) { targets().push_back({std::move(name), g}); }
};

// Writes one seed file.
void writeSeed(const std::filesystem::path& dir, const std::string& name, const std::string& bytes);

// The input of the targets that read a turn against a world: the mode byte, the turn text's length
// (two bytes, little-endian), the turn text, the state file.
inline std::string worldAndTurnSeed(uint8_t mode, const std::string& turn, const std::string& file) {
  std::string bytes(1, static_cast<char>(mode));
  bytes += static_cast<char>(turn.size() & 0xFF);
  bytes += static_cast<char>(turn.size() >> 8);
  return bytes + turn + file;
}

}  // namespace seedgen

#define SEEDGEN_CONCAT2(a, b) a##b
#define SEEDGEN_CONCAT(a, b) SEEDGEN_CONCAT2(a, b)
#define SEEDGEN_TARGET(name, fn) static ::seedgen::Registrar SEEDGEN_CONCAT(seedgenRegistrar, __LINE__)(name, fn)
