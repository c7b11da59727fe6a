#pragma once
// The sub-commands of ovrelctl. Each source file registers its commands with OVRELCTL_COMMAND;
// main() dispatches by the first argument.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ovrelctl {

using Args = std::vector<std::string>;
// Runs a command with the arguments after its name; returns the process exit code.
using CommandFn = int (*)(const Args& args);

struct CommandInfo {
  std::string name;
  std::string usage;  // one line, shown by "ovrelctl help"
  CommandFn run;
};

std::vector<CommandInfo>& commandRegistry();

struct Registrar {
  Registrar(std::string name, std::string usage, CommandFn run) {
    commandRegistry().push_back({std::move(name), std::move(usage), run});
  }
};

#define OVRELCTL_CONCAT2(a, b) a##b
#define OVRELCTL_CONCAT(a, b) OVRELCTL_CONCAT2(a, b)
#define OVRELCTL_COMMAND(name, usage, fn) \
  static ::ovrelctl::Registrar OVRELCTL_CONCAT(ovrelctlRegistrar, __LINE__)(name, usage, fn)

// Small argument helpers shared by the commands.
// Removes "--name VALUE" from args; the value, or "" when absent. Sets ok=false when the value is missing.
std::string takeOption(Args& args, std::string_view name, bool& ok);
// Removes "--name" from args; whether it was there.
bool takeFlag(Args& args, std::string_view name);
// Prints "ovrelctl: " + text to stderr and returns 2 (usage errors).
int usageError(std::string_view text);

}  // namespace ovrelctl
