#pragma once
// A fresh folder below the system's temporary folder, removed with everything in it at the end.
#include <filesystem>
#include <string>

namespace ovrel::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  [[nodiscard]] const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// Sets the process's umask for the life of the guard, so that a test shows the modes the code
// sets rather than those the umask of the machine running the tests happens to allow.
class UmaskGuard {
 public:
  explicit UmaskGuard(unsigned mask);
  ~UmaskGuard();
  UmaskGuard(const UmaskGuard&) = delete;
  UmaskGuard& operator=(const UmaskGuard&) = delete;

 private:
  unsigned previous_;
};

// The permission bits of a file or folder (links not followed), or -1 when it is not there.
int modeOf(const std::filesystem::path& p);

// Writes bytes to a file (creating parent folders); for building fixtures.
void writeFile(const std::filesystem::path& file, const std::string& bytes);
std::string readFile(const std::filesystem::path& file);

}  // namespace ovrel::test
