#pragma once
// Whether the server offers a newer client, and the updater that installs it.
//
// The server publishes "/ServerUpload/Client.Ovrel.txt": despite its name, its first four bytes are
// the current build number (int32 LE); the rest is ignored.
#include <functional>
#include <string>
#include <string_view>

#include "net/exchange.hpp"

namespace ovrel::net {

// The updater's program name: "Ovrel Updater" plus the platform's program extension.
std::string updaterProgramName();

// Starts a program by name without waiting; true when it was started.
using ProgramStarter = std::function<bool(std::string_view program)>;

// Starts the updater by its bare name (found along PATH), without arguments, through start, or
// through platform::startProgram when start is empty. True when it was started.
bool StartUpdater(const ProgramStarter& start = {});

// Downloads the build number into "Spiele/Client.Ovrel.txt", reads and deletes it. True when the
// server's build is above kClientBuild; false when it is not, or when the file could not be fetched
// or read, or when the user ended the check ("Abbrechen", ex.cancelled). Shows its steps in the
// progress window and logs them; the waits go through the Ui.
bool CheckClientUpdate(Exchange& ex);

}  // namespace ovrel::net
