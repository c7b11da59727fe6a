/*
 * Provides file helpers for tests. TempDir makes a fresh folder under the system temp directory
 * and removes it with all its contents when destroyed. UmaskGuard sets the process umask and
 * restores the previous one. modeOf, writeFile and readFile work on raw bytes.
 */
#include "support/temp_dir.hpp"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace ovrel::test {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "ovrel-test-XXXXXX").string();
  // mkdtemp replaces XXXXXX in place, so pattern then holds the path of the folder it made.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  // The top folder first gets owner permissions back, in case a test left it unwritable; errors
  // are ignored so the destructor never throws.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

// umask returns the previous mask, kept for the destructor; the mask is process-wide.
UmaskGuard::UmaskGuard(unsigned mask) : previous_(::umask(static_cast<mode_t>(mask))) {}

UmaskGuard::~UmaskGuard() { ::umask(static_cast<mode_t>(previous_)); }

int modeOf(const std::filesystem::path& p) {
  struct stat st {};
  // lstat reports a symbolic link's own mode, not its target's; a missing path gives -1.
  if (::lstat(p.c_str(), &st) != 0) return -1;
  // 07777 keeps the permission, setuid, setgid and sticky bits and drops the file type.
  return static_cast<int>(st.st_mode & 07777);
}

void writeFile(const std::filesystem::path& file, const std::string& bytes) {
  // Missing parent folders are created, so a test can write at any depth.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // A file that cannot be opened reads as "".
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace ovrel::test
