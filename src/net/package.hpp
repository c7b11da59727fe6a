#pragma once
// State packages (".pak"): how the server delivers the files of one round.
//
// A package is a sequence of entries, each: decoded size (uint32 LE), stored size (uint32 LE), the
// stored bytes. Equal sizes mean the bytes are the content; otherwise they are a compressed entry
// (see package_decoder.hpp) that decodes to the decoded size. Entry 1 is the index, a text of
// records: a folder relative to the player folder ending in "\" ("Spiele\Wald\Logos\"), a file
// name, and an int32 nobody reads. Entries 2, 3, ... are the files the records name, in order.
//
// Everything in a package comes from outside: no record may name a file outside the player folder,
// no entry may make the reader allocate beyond the limits below, and a broken package never
// destroys a good file (every file is replaced by a safe save, and a package whose entries are cut
// short writes nothing at all).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/log.hpp"

namespace ovrel::net {

struct UnpackLimits {
  // The largest decoded entry. A round's state file of a very large world stays far below it.
  uint32_t maxEntryBytes = uint32_t{256} << 20;
  // All files of one package together.
  uint64_t maxTotalBytes = uint64_t{1} << 30;
  // The package file itself.
  size_t maxPackageBytes = size_t{1} << 30;
};

// One entry as stored in the package.
struct PackageEntry {
  uint32_t decodedSize = 0;
  std::string_view stored;  // points into the package's bytes
  [[nodiscard]] bool compressed() const { return decodedSize != stored.size(); }
};

enum class EntryRead {
  Entry,  // an entry was taken
  End,    // no bytes left: the package ends cleanly here
  Cut,    // a header or stored bytes run past the end of the package
};

// Takes the next entry from the front of rest (which then starts after it). A stored size larger
// than the bytes left is Cut and consumes nothing.
EntryRead nextPackageEntry(std::string_view& rest, PackageEntry& entry);

enum class ContentStatus {
  Ok,
  ChecksumMismatch,  // decoded, but the checksum differs; the content is kept as decoded
  TooLarge,          // the decoded size is above the limit; nothing was allocated
  Broken,            // compressed, but not a valid entry (no header, or a stream that runs off)
};

// The content of an entry: the stored bytes, or a buffer of the decoded size filled by the decoder.
ContentStatus entryContent(const PackageEntry& entry, uint32_t maxBytes, std::string& content);

// One record of the index.
struct IndexRecord {
  std::string directory;  // UTF-8, as given ("Spiele\Wald\Logos\")
  std::string name;       // UTF-8
};

// The records of an index text (Latin-1, lines ended by CR LF, LF, CR or NUL). A record whose
// number is cut short still counts; an empty rest ends the index.
std::vector<IndexRecord> parsePackageIndex(std::string_view text);

// Where a record's file goes below base: base + directory + name with the game's "\" as separator,
// or nothing when the name is not one plain file name or a folder component could leave base
// (empty between two "\", ".", "..", absolute, a drive, control characters; see store::isSafeName).
// A directory without its trailing "\" is joined to the name as the game always did.
std::optional<std::filesystem::path> recordTarget(const std::filesystem::path& base, const IndexRecord& record);

struct UnpackReport {
  bool opened = false;     // the package file could be read
  bool isPackage = false;  // the first entry reads as an index: the bytes are meant as a package
  bool complete = false;   // ... and every entry a record takes is whole, so the records were unpacked
  bool allWritten = false; // every record's file was written (true for an empty package)
  std::vector<std::filesystem::path> written;  // the files written, in index order
  std::vector<std::string> problems;           // what was refused or failed, as logged
};

// Unpacks the package's bytes below base. Each record's file is written by a safe save; a record
// without a matching entry (the package ends before it) gets an empty file. A refused record (unsafe
// name, entry too large or broken, file that cannot be written) is logged and skipped and the rest
// goes on; allWritten is then false. A checksum mismatch is logged and the file written as decoded.
// When the bytes are not a package (no readable index) or a package cut short, nothing is written.
UnpackReport unpackPackage(const std::filesystem::path& base, std::string_view bytes, platform::Log* log,
                           const UnpackLimits& limits = {});

// Reads the package file and unpacks it (see unpackPackage).
UnpackReport unpackPackageFile(const std::filesystem::path& base, const std::filesystem::path& package,
                               platform::Log* log, const UnpackLimits& limits = {});

// False when the package cannot be read or any of its files could not be written.
bool UnpackStatePackage(const std::filesystem::path& base, const std::filesystem::path& package,
                        platform::Log* log, const UnpackLimits& limits = {});

}  // namespace ovrel::net
