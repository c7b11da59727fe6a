#include "platform/files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fstream>
#include <random>

namespace ovrel::platform {

bool isDirectory(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

bool isFile(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

bool pathExists(const fs::path& p) {
  std::error_code ec;
  return fs::exists(p, ec);
}

bool makeDirectory(const fs::path& p) {
  std::error_code ec;
  fs::create_directory(p, ec);
  return isDirectory(p);
}

bool makeDirectories(const fs::path& p) {
  std::error_code ec;
  fs::create_directories(p, ec);
  return isDirectory(p);
}

bool makePrivateDirectories(const fs::path& p) {
  if (isDirectory(p)) return true;
  const fs::path parent = p.parent_path();
  if (!parent.empty() && parent != p && !makeDirectories(parent)) return false;
  if (::mkdir(p.c_str(), kPrivateFolderMode) != 0) return isDirectory(p);
  // mkdir's mode passes through the umask; an odd umask must not take the owner's own rights.
  return ::chmod(p.c_str(), kPrivateFolderMode) == 0 && isDirectory(p);
}

RestrictResult restrictFolderToOwner(const fs::path& dir) {
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return RestrictResult::Failed;
  if ((st.st_mode & 07777) == kPrivateFolderMode) return RestrictResult::AlreadyPrivate;
  return ::chmod(dir.c_str(), kPrivateFolderMode) == 0 ? RestrictResult::Tightened : RestrictResult::Failed;
}

int permissionBits(const fs::path& p) {
  struct stat st {};
  if (::stat(p.c_str(), &st) != 0) return -1;
  return static_cast<int>(st.st_mode & 07777);
}

bool matchesPattern(std::string_view name, std::string_view pattern) {
  // Iterative glob with backtracking to the last "*": linear in practice, never recursive.
  size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::vector<std::string> listEntries(const fs::path& dir, std::string_view pattern, EntryKind kind) {
  std::vector<std::string> names;
  std::error_code ec;
  fs::directory_iterator it(dir, ec);
  if (ec) return names;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    std::error_code typeEc;
    const bool isDir = it->is_directory(typeEc);
    const bool isReg = it->is_regular_file(typeEc);
    if (kind == EntryKind::Files && !isReg) continue;
    if (kind == EntryKind::Directories && !isDir) continue;
    std::string name = it->path().filename().string();
    if (matchesPattern(name, pattern)) names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end());
  return names;
}

namespace {

// Opens a plain file for reading, or gives -1 (and opens nothing) for anything else. Opening a
// FIFO or a device waits for its other side, so the open itself must not wait: O_NONBLOCK, which
// plain files ignore for reading, and the type is checked before any read.
int openPlainFile(const fs::path& p, struct stat& st) {
  const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return -1;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

bool readWholeFile(const fs::path& p, std::string& out, size_t maxBytes) {
  out.clear();
  struct stat st {};
  const int fd = openPlainFile(p, st);
  if (fd < 0) return false;
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
    ::close(fd);
    return false;
  }
  try {
    out.resize(static_cast<size_t>(st.st_size));
  } catch (const std::exception&) {
    ::close(fd);
    out.clear();
    return false;
  }
  size_t got = 0;
  while (got < out.size()) {
    const ssize_t r = ::read(fd, out.data() + got, out.size() - got);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    got += static_cast<size_t>(r);
  }
  // A file that grew while reading is read to its stat size; one that shrank is cut where it ended.
  out.resize(got);
  ::close(fd);
  return true;
}

bool readFilePrefix(const fs::path& p, std::string& out, size_t maxBytes) {
  out.clear();
  struct stat st {};
  const int fd = openPlainFile(p, st);
  if (fd < 0) return false;
  out.resize(std::min<unsigned long long>(maxBytes, static_cast<unsigned long long>(st.st_size)));
  size_t got = 0;
  bool ok = true;
  while (got < out.size()) {
    const ssize_t r = ::read(fd, out.data() + got, out.size() - got);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) ok = false;
    if (r <= 0) break;
    got += static_cast<size_t>(r);
  }
  out.resize(ok ? got : 0);
  ::close(fd);
  return ok;
}

namespace {

bool writeAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    done += static_cast<size_t>(w);
  }
  return true;
}

std::string uniqueSuffix() {
  static std::atomic<unsigned> counter{0};
  std::random_device rd;
  return std::to_string(::getpid()) + "-" + std::to_string(rd() % 1000000) + "-" +
         std::to_string(counter.fetch_add(1));
}

}  // namespace

bool safeSave(const fs::path& target, std::string_view bytes, Access access) {
  fs::path temp = target;
  temp += "." + uniqueSuffix() + std::string(kSaveTempSuffix);
  const mode_t wanted = access == Access::OwnerOnly ? kPrivateFileMode : kSharedFileMode;
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, wanted);
  if (fd < 0) return false;
  bool ok = true;
  // The rename replaces the old file with the new one, mode and all: the new file takes no more
  // for group and others than the old one allowed. The owner keeps the rights of a fresh file.
  struct stat old {};
  struct stat fresh {};
  if (::lstat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
    ok = ::fstat(fd, &fresh) == 0;
    const mode_t fromFresh = fresh.st_mode & 07777;
    const mode_t mode = fromFresh & (old.st_mode | 0700);
    if (ok && mode != fromFresh) ok = ::fchmod(fd, mode) == 0;
  }
  ok = ok && writeAll(fd, bytes) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = ::rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  // Make the rename itself durable.
  const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
  const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

std::vector<fs::path> cleanSaveLeftovers(const fs::path& dir) {
  std::vector<fs::path> found;
  std::error_code ec;
  fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec);
  if (ec) return {};
  for (; it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (ec) break;
    std::error_code typeEc;
    // A link is removed as a link; a folder of that name is no leftover of a save.
    if (it->is_directory(typeEc) && !it->is_symlink(typeEc)) continue;
    if (it->path().filename().string().ends_with(kSaveTempSuffix)) found.push_back(it->path());
  }
  std::vector<fs::path> removed;
  for (const fs::path& p : found) {
    if (removeFile(p)) removed.push_back(p);
  }
  std::sort(removed.begin(), removed.end());
  return removed;
}

bool removeFile(const fs::path& p) {
  std::error_code ec;
  return fs::remove(p, ec) && !ec;
}

bool removeTree(const fs::path& p) {
  std::error_code ec;
  fs::remove_all(p, ec);
  return !ec && !pathExists(p);
}

bool renamePath(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::rename(from, to, ec);
  return !ec;
}

bool copyFile(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
  return !ec;
}

bool copyTree(const fs::path& from, const fs::path& to) {
  if (!isDirectory(from)) return false;
  if (!makeDirectories(to)) return false;
  std::error_code ec;
  fs::directory_iterator it(from, ec);
  if (ec) return false;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) return false;
    const fs::path target = to / it->path().filename();
    std::error_code typeEc;
    if (it->is_symlink(typeEc)) continue;  // never follow links out of the tree
    if (it->is_directory(typeEc)) {
      if (!copyTree(it->path(), target)) return false;
    } else if (it->is_regular_file(typeEc)) {
      if (!copyFile(it->path(), target)) return false;
    }
  }
  return true;
}

long long fileSize(const fs::path& p) {
  std::error_code ec;
  if (!fs::is_regular_file(p, ec)) return -1;
  const auto size = fs::file_size(p, ec);
  return ec ? -1 : static_cast<long long>(size);
}

}  // namespace ovrel::platform
