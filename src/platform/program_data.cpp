/*
 * Picks the program's data folder by checking "data" beside the program, then the install's
 * relative data path, and falls back to the first.
 */
#include "platform/program_data.hpp"

#include "ovrel/build_config.hpp"
#include "platform/files.hpp"

namespace ovrel::platform {

std::filesystem::path programDataFolder(const std::filesystem::path& programFolder) {
  const std::filesystem::path beside = programFolder / "data";
  if (isDirectory(beside)) return beside;
  const std::filesystem::path installed =
      (programFolder / std::string(build::kInstalledDataFromProgram)).lexically_normal();
  if (isDirectory(installed)) return installed;
  return beside;
}

}  // namespace ovrel::platform
