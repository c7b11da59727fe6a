// ovrelctl: the client's libraries on the command line, for scripting and inspection.
#include <algorithm>
#include <iostream>

#include "commands.hpp"
#include "ovrel/build_config.hpp"
#include "platform/memory.hpp"

namespace ovrelctl {

// A function-local static is built on first use. That lets the Registrars in other files push
// their commands during static initialization, whatever order the files initialize in.
std::vector<CommandInfo>& commandRegistry() {
  static std::vector<CommandInfo> registry;
  return registry;
}

// Only the first occurrence is removed. For {"a", "--state", "s"} it returns "s" and leaves {"a"}.
// A name that is the last word is erased, ok is set to false and "" is returned.
std::string takeOption(Args& args, std::string_view name, bool& ok) {
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] != name) continue;
    if (i + 1 >= args.size()) {
      ok = false;
      args.erase(args.begin() + static_cast<long>(i));
      return "";
    }
    std::string value = args[i + 1];
    args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
    return value;
  }
  return "";
}

bool takeFlag(Args& args, std::string_view name) {
  const auto it = std::find(args.begin(), args.end(), name);
  if (it == args.end()) return false;
  args.erase(it);
  return true;
}

int usageError(std::string_view text) {
  std::cerr << "ovrelctl: " << text << "\n";
  return 2;
}

}  // namespace ovrelctl

namespace {

int printHelp(std::ostream& out) {
  // A copy is sorted, so the registry's own order stays as it is. Help lists the usage lines by
  // command name.
  auto commands = ovrelctl::commandRegistry();
  std::sort(commands.begin(), commands.end(),
            [](const auto& a, const auto& b) { return a.name < b.name; });
  out << "usage: ovrelctl COMMAND [ARGS...]\n       ovrelctl --version\n\ncommands:\n";
  for (const auto& c : commands) out << "  " << c.usage << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // This is set up before any command can load a state.
  ovrel::platform::prepareHeapForLargeWorlds();
  if (argc < 2) {
    printHelp(std::cerr);
    return 2;
  }
  const std::string name = argv[1];
  if (name == "help" || name == "--help" || name == "-h") return printHelp(std::cout);
  if (name == "--version") {
    std::cout << "ovrelctl " << ovrel::build::kVersion << "\n";
    return 0;
  }
  for (const auto& c : ovrelctl::commandRegistry()) {
    // The first registered command with this name runs, with the arguments that follow the name.
    if (c.name == name) return c.run(ovrelctl::Args(argv + 2, argv + argc));
  }
  std::cerr << "ovrelctl: unknown command '" << name << "'\n";
  printHelp(std::cerr);
  return 2;
}
