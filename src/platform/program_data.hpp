#pragma once
// Where the program finds its own data (help pages, icons).
#include <filesystem>

namespace ovrel::platform {

// The data folder of a program that lies in programFolder: "data" beside it when that is a folder
// (a build folder), else the install's share/ovrel/ reached from its bin/ folder when that is a
// folder. When neither is, the build folder's "data", so that what fails to load names a place.
std::filesystem::path programDataFolder(const std::filesystem::path& programFolder);

}  // namespace ovrel::platform
