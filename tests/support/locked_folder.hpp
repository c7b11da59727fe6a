#pragma once
// A folder whose entries cannot be removed while this object lives, for tests of removals that
// fail: its write permission is taken away, and as root, whom permissions do not stop, it is also
// made immutable. Both are undone at the end. locked() tells whether it worked on this machine.
#include <filesystem>

namespace ovrel::test {

class LockedFolder {
 public:
  explicit LockedFolder(std::filesystem::path folder);
  ~LockedFolder();
  LockedFolder(const LockedFolder&) = delete;
  LockedFolder& operator=(const LockedFolder&) = delete;
  [[nodiscard]] bool locked() const { return locked_; }

 private:
  std::filesystem::path folder_;
  bool immutable_ = false;
  bool locked_ = false;
};

}  // namespace ovrel::test
