/*
 * Locks a folder for tests. The constructor removes its write bits and, if a probe file can still
 * be created, also sets the immutable flag. locked_ then records whether the probe fails. The
 * destructor clears the flag only if it was set here and adds the owner permissions back.
 */
#include "support/locked_folder.hpp"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <fstream>

namespace ovrel::test {

namespace fs = std::filesystem;

namespace {

bool setImmutable(const fs::path& folder, bool on) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  int flags = 0;
  // The flags are read first so that only the immutable bit changes; either ioctl failing gives
  // false.
  bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (ok) {
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  ::close(fd);
  return ok;
}

// Whether a file can still be created in the folder (then its entries can be removed too).
bool writable(const fs::path& folder) {
  const fs::path probe = folder / ".locked-probe";
  const bool created = std::ofstream(probe).good();
  std::error_code ec;
  fs::remove(probe, ec);
  return created;
}

}  // namespace

LockedFolder::LockedFolder(fs::path folder) : folder_(std::move(folder)) {
  std::error_code ec;
  // Errors are ignored, because locked() reports the outcome instead.
  fs::permissions(folder_, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove, ec);
  // The immutable flag is tried only when removing the write bits was not enough.
  if (writable(folder_)) immutable_ = setImmutable(folder_, true);
  locked_ = !writable(folder_);
}

LockedFolder::~LockedFolder() {
  if (immutable_) setImmutable(folder_, false);
  std::error_code ec;
  // Owner read, write and execute are added back so that the folder and its entries can be removed
  // afterwards.
  fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add, ec);
}

}  // namespace ovrel::test
