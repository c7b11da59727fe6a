#pragma once
// Files and folders: the few operations the client needs, with boolean results and no exceptions.
// Names handed in and out are UTF-8 (the file system's own encoding on Linux).
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace ovrel::platform {

namespace fs = std::filesystem;

bool isDirectory(const fs::path& p);
bool isFile(const fs::path& p);
bool pathExists(const fs::path& p);
// Creates one folder (its parent must exist). True when it exists as a folder afterwards.
bool makeDirectory(const fs::path& p);
// Creates the folder and every missing parent.
bool makeDirectories(const fs::path& p);

// Who may read what the client creates. Keys, the profile and the log are the player's alone:
// anyone else on the machine who reads a player key can send turns in the player's name.
enum class Access { Shared, OwnerOnly };
inline constexpr unsigned kSharedFileMode = 0644;
inline constexpr unsigned kPrivateFileMode = 0600;
inline constexpr unsigned kPrivateFolderMode = 0700;

// Like makeDirectories, but the folder itself, when it is created here, gets kPrivateFolderMode
// whatever the umask says (missing parents are made as makeDirectories makes them). A folder
// that is already there is left as it is: restrictFolderToOwner tightens it.
bool makePrivateDirectories(const fs::path& p);

enum class RestrictResult { AlreadyPrivate, Tightened, Failed };
// Sets an existing folder to kPrivateFolderMode unless it has exactly that mode already. Failed
// when it is no folder or its mode cannot be changed.
RestrictResult restrictFolderToOwner(const fs::path& dir);

// The permission bits of a file or folder (links followed), or -1.
int permissionBits(const fs::path& p);

// What listEntries returns.
enum class EntryKind { Files, Directories, All };

// Names (not paths) of the entries of dir whose name matches pattern ("*" any run, "?" one
// character; letter case is compared exactly). Sorted by name so that results do not depend on the
// order of the directory. A missing folder lists nothing.
std::vector<std::string> listEntries(const fs::path& dir, std::string_view pattern,
                                     EntryKind kind = EntryKind::Files);
bool matchesPattern(std::string_view name, std::string_view pattern);

// The whole file into out. False when it cannot be opened or read, is no plain file (a FIFO or a
// device is never opened for reading, as that would wait for its other side), or is larger than
// maxBytes; out is then empty.
bool readWholeFile(const fs::path& p, std::string& out, size_t maxBytes = size_t{1} << 32);

// The first maxBytes of a plain file (all of a shorter one) into out, however large the file is.
// False, with out empty, when it cannot be opened or read or is no plain file.
bool readFilePrefix(const fs::path& p, std::string& out, size_t maxBytes);

// Writes bytes to a temporary file beside target, flushes it to the disk and renames it over
// target. Either target holds all of bytes afterwards, or it is as it was before; a temporary
// file is never left behind by a failed save.
// A new file gets kSharedFileMode or kPrivateFileMode (narrowed by the umask, never widened). A
// replaced file is never more open to others than the file it replaces: a key file the player
// closed by hand stays closed after the next save, and a 0644 file saved OwnerOnly becomes 0600.
bool safeSave(const fs::path& target, std::string_view bytes, Access access = Access::Shared);
// The suffix of safeSave's temporary files, so that a start-up can remove what a crash left.
inline constexpr std::string_view kSaveTempSuffix = ".ovrel-tmp";
// Removes what interrupted saves and downloads left (every entry whose name ends in
// kSaveTempSuffix that is not a folder) in dir and all folders below it, without following links
// to folders. Returns the paths removed, sorted.
std::vector<fs::path> cleanSaveLeftovers(const fs::path& dir);

bool removeFile(const fs::path& p);
bool removeTree(const fs::path& p);
bool renamePath(const fs::path& from, const fs::path& to);
bool copyFile(const fs::path& from, const fs::path& to);
// Copies the folder from with all its content into to (created). False at the first failure.
bool copyTree(const fs::path& from, const fs::path& to);
// Size of a plain file, or -1.
long long fileSize(const fs::path& p);

}  // namespace ovrel::platform
