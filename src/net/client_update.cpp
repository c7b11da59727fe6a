#include "net/client_update.hpp"

#include "platform/byte_io.hpp"
#include "platform/files.hpp"
#include "platform/process.hpp"
#include "store/store_paths.hpp"

namespace ovrel::net {

namespace {

// Only the build number at the start of the file is read; what follows is not looked at, however
// much of it there is.
constexpr size_t kBuildNumberBytes = 4;

}  // namespace

std::string updaterProgramName() {
  return std::string(kClientToken) + " Updater" + std::string(platform::kProgramExtension);
}

bool StartUpdater(const ProgramStarter& start) {
  const std::string program = updaterProgramName();
  return start ? start(program) : platform::startProgram(program);
}

bool CheckClientUpdate(Exchange& ex) {
  const ExchangeAction action(ex);
  const std::string fileName = "Client." + std::string(kClientToken) + ".txt";
  const auto local = ex.base / std::string(store::kGamesDir) / fileName;

  ex.ui.openProgress("Checke auf Updates");
  ex.ui.setProgress("Baue Verbindung auf", 5);
  ex.log.LogAppend("---Checkt Updates");
  ex.ui.setProgress("Hole Datei", 5);
  ex.pause(100);

  bool newer = false;
  if (ex.download(ex.url(std::string(kServerUploadBase) + "/" + fileName), local)) {
    ex.log.LogAppend("Infos auf Remote-Server gefunden");
    ex.ui.setProgress("Infos gefunden", 50);
    ex.pause(500);
    std::string bytes;
    if (platform::readFilePrefix(local, bytes, kBuildNumberBytes)) {
      // A file shorter than the number reads as build 0, like every number a file lacks.
      int32_t build = 0;
      platform::ByteReader(bytes).readInt32(build);
      ex.log.LogAppend("gefundene Version " + std::to_string(build));
      newer = build > kClientBuild;
      ex.log.LogAppend(newer ? "Neuere Version des Clients ist verfügbar" : "Client Version ist aktuell");
    }
    platform::removeFile(local);
  } else if (!ex.cancelled) {
    ex.log.LogAppend("Keine Infos über Updates gefunden");
    ex.ui.setProgress("Keine Infos über Updates gefunden", 100);
    ex.pause(500);
  }
  ex.ui.closeProgress();
  // Ended by the user, the check offers nothing, whatever it had read.
  return newer && !ex.cancelled;
}

}  // namespace ovrel::net
