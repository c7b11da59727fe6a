// ovrelctl profile: the player profile's cipher on the command line. "encipher" turns a plain
// preferences file into the bytes the client stores as "Ovrel.ovkprfs"; "decipher" turns such a
// profile back into the preferences file's bytes.
#include <iostream>
#include <string>

#include "commands.hpp"
#include "platform/files.hpp"
#include "shell/profile_cipher.hpp"

namespace ovrelctl {

namespace {

namespace platform = ovrel::platform;
namespace shell = ovrel::shell;

constexpr const char* kUsage = "profile encipher|decipher IN OUT";
// A preferences file or profile is a few hundred bytes; this is far beyond any real one.
constexpr size_t kMaxProfileBytes = size_t{1} << 20;

int runProfile(const Args& args) {
  if (args.size() != 3 || (args[0] != "encipher" && args[0] != "decipher")) {
    return usageError(std::string("usage: ") + kUsage);
  }
  std::string bytes;
  if (!platform::readWholeFile(args[1], bytes, kMaxProfileBytes)) {
    std::cerr << "Die Datei " << args[1] << " konnte nicht gelesen werden.\n";
    return 1;
  }
  const std::string out = args[0] == "encipher" ? shell::Encipher(bytes, shell::kProfileKey)
                                                : shell::Decipher(bytes, shell::kProfileKey);
  if (!platform::safeSave(args[2], out)) {
    std::cerr << "Die Datei " << args[2] << " konnte nicht geschrieben werden.\n";
    return 1;
  }
  return 0;
}

}  // namespace

OVRELCTL_COMMAND("profile", kUsage, runProfile);

}  // namespace ovrelctl
