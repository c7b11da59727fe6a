#include "platform/process.hpp"

#include <spawn.h>

extern char** environ;

namespace ovrel::platform {

bool startProgram(std::string_view program, const std::vector<std::string>& args) {
  if (program.empty()) return false;
  const std::string name(program);
  std::vector<std::string> owned;
  owned.reserve(args.size() + 1);
  owned.push_back(name);
  owned.insert(owned.end(), args.begin(), args.end());
  std::vector<char*> argv;
  argv.reserve(owned.size() + 1);
  for (std::string& a : owned) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawnattr_t attr;
  if (posix_spawnattr_init(&attr) != 0) return false;
#ifdef POSIX_SPAWN_SETSID
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
#endif
  pid_t pid = 0;
  // The child is not waited for: the caller ends soon after, and the system reaps the program then.
  const int rc = posix_spawnp(&pid, name.c_str(), nullptr, &attr, argv.data(), environ);
  posix_spawnattr_destroy(&attr);
  return rc == 0;
}

}  // namespace ovrel::platform
