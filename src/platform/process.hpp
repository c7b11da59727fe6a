#pragma once
// Starting another program (the downloaded updater) without waiting for it.
#include <string>
#include <string_view>
#include <vector>

namespace ovrel::platform {

// The extension of a program file on this platform: none on Linux.
inline constexpr std::string_view kProgramExtension = "";

// Starts program with the given arguments and returns at once. A name without "/" is looked up in
// the folders of PATH, the way a shell would; the program runs in a session of its own so that it
// outlives the caller, which usually ends right after. True when the program was started; false
// when it could not be found or executed.
bool startProgram(std::string_view program, const std::vector<std::string>& args = {});

}  // namespace ovrel::platform
