/*
 * Unpacks a state package into files below a base folder. unpackPackageFile reads the package
 * within the size limit and hands its bytes to unpackPackage, which runs an Unpacker: it takes the
 * index entry, parses its records, and makes sure that every entry the records need is whole
 * before it writes any file. Each record then passes recordTarget, the total-size limit and
 * entryContent, and is saved with platform::safeSave. Each failure is logged, added to the
 * report's problems and clears allWritten, while the records after it are still written.
 */
#include "net/package.hpp"

#include "net/package_decoder.hpp"
#include "platform/byte_io.hpp"
#include "platform/files.hpp"
#include "platform/text.hpp"
#include "store/directories.hpp"
#include "store/store_paths.hpp"

namespace ovrel::net {

namespace fs = std::filesystem;
using platform::printable;

namespace {

// Each entry begins with two little-endian uint32 values, the decoded size and then the stored
// size.
constexpr size_t kEntryHeaderBytes = 8;

// Little-endian: the bytes 01 02 00 00 at `at` give 0x0201 = 513. The caller must ensure that at +
// 4 <= bytes.size().
uint32_t readU32(std::string_view bytes, size_t at) {
  const auto b = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])); };
  return b(0) | (b(1) << 8) | (b(2) << 16) | (b(3) << 24);
}

class Unpacker {
 public:
  Unpacker(const fs::path& base, platform::Log* log, const UnpackLimits& limits, UnpackReport& report)
      : base_(base), log_(log), limits_(limits), report_(report) {}

  void run(std::string_view bytes) {
    // Starts true so that empty input, or a package whose records all succeed, keeps it; only
    // problem() clears it.
    report_.allWritten = true;
    if (bytes.empty()) return;  // no entry: nothing to do

    std::string_view rest = bytes;
    PackageEntry indexEntry;
    std::string indexText;
    if (nextPackageEntry(rest, indexEntry) != EntryRead::Entry) {
      problem("Spielstandpaket: kein Paket, nichts entpackt");
      return;
    }
    const ContentStatus indexStatus = entryContent(indexEntry, limits_.maxEntryBytes, indexText);
    if (indexStatus == ContentStatus::TooLarge || indexStatus == ContentStatus::Broken) {
      problem("Spielstandpaket: kein Paket, nichts entpackt");
      return;
    }
    // A checksum mismatch in the index is only logged, and its decoded text is still parsed.
    if (indexStatus == ContentStatus::ChecksumMismatch && log_ != nullptr) {
      log_->LogAppend("Spielstandpaket: Prüfsumme des Inhaltsverzeichnisses stimmt nicht");
    }
    report_.isPackage = true;
    const std::vector<IndexRecord> records = parsePackageIndex(indexText);

    // Every entry a record takes must be whole before anything is written: a package cut short
    // must not replace good files with pieces of new ones.
    std::vector<std::optional<PackageEntry>> entries;
    entries.reserve(records.size());
    // Reads at most one entry per record, so any entries beyond the records are never read. End
    // means the package has fewer entries than records.
    for (size_t i = 0; i < records.size(); ++i) {
      PackageEntry e;
      const EntryRead r = nextPackageEntry(rest, e);
      if (r == EntryRead::Cut) {
        problem("Spielstandpaket: unvollständig, nichts entpackt");
        return;
      }
      if (r == EntryRead::End) break;
      entries.emplace_back(e);
    }
    // With 3 records and 2 entries, the third slot becomes nullopt, and writeRecord then writes an
    // empty file for it.
    entries.resize(records.size());
    report_.complete = true;

    // Counts the decoded bytes of all records written so far, so that maxTotalBytes limits the
    // whole package.
    uint64_t total = 0;
    for (size_t i = 0; i < records.size(); ++i) writeRecord(records[i], entries[i], total);
  }

 private:
  void problem(std::string text) {
    if (log_ != nullptr) log_->LogAppend(text);
    report_.problems.push_back(std::move(text));
    report_.allWritten = false;
  }

  void writeRecord(const IndexRecord& record, const std::optional<PackageEntry>& entry, uint64_t& total) {
    const std::string shown = printable(record.directory + record.name);
    const auto target = recordTarget(base_, record);
    if (!target) {
      problem("Spielstandpaket: unzulässiger Dateiname abgelehnt: " + shown);
      return;
    }
    std::string content;
    if (entry) {
      // Tests the declared size before decoding. Example: with 900 MiB already written, a 200 MiB
      // entry and a 1 GiB limit, the file is skipped and nothing is allocated for it.
      if (total + entry->decodedSize > limits_.maxTotalBytes) {
        problem("Spielstandpaket: Paket zu groß, Datei übersprungen: " + shown);
        return;
      }
      switch (entryContent(*entry, limits_.maxEntryBytes, content)) {
        case ContentStatus::Ok: break;
        case ContentStatus::ChecksumMismatch:
          // Kept as decoded, as the game always did; the log tells whoever wonders about the file.
          if (log_ != nullptr) log_->LogAppend("Spielstandpaket: Prüfsumme stimmt nicht: " + shown);
          break;
        case ContentStatus::TooLarge:
          problem("Spielstandpaket: Eintrag zu groß, Datei übersprungen: " + shown);
          return;
        case ContentStatus::Broken:
          problem("Spielstandpaket: Eintrag beschädigt, Datei übersprungen: " + shown);
          return;
      }
      total += content.size();
    }
    // EnsurePath creates the folders first. A record without an entry saves empty content here.
    if (!store::EnsurePath(base_, record.directory + record.name) || !platform::safeSave(*target, content)) {
      problem("Spielstandpaket: Datei konnte nicht geschrieben werden: " + shown);
      return;
    }
    report_.written.push_back(*target);
  }

  // These are references, so an Unpacker must not outlive the objects it was given; unpackPackage
  // uses it only as a temporary.
  const fs::path& base_;
  platform::Log* log_;
  const UnpackLimits& limits_;
  UnpackReport& report_;
};

}  // namespace

EntryRead nextPackageEntry(std::string_view& rest, PackageEntry& entry) {
  if (rest.empty()) return EntryRead::End;
  if (rest.size() < kEntryHeaderBytes) return EntryRead::Cut;
  const uint32_t decoded = readU32(rest, 0);
  const uint32_t stored = readU32(rest, 4);
  // The subtraction cannot wrap because the size was already checked to be at least 8. On Cut,
  // rest is left unchanged.
  if (stored > rest.size() - kEntryHeaderBytes) return EntryRead::Cut;
  entry.decodedSize = decoded;
  entry.stored = rest.substr(kEntryHeaderBytes, stored);
  rest.remove_prefix(kEntryHeaderBytes + stored);
  return EntryRead::Entry;
}

ContentStatus entryContent(const PackageEntry& entry, uint32_t maxBytes, std::string& content) {
  content.clear();
  // Tested before any allocation, so a huge declared size costs nothing.
  if (entry.decodedSize > maxBytes) return ContentStatus::TooLarge;
  if (!entry.compressed()) {
    content.assign(entry.stored);
    return ContentStatus::Ok;
  }
  // The entry's own header must agree with the package about the size, or the buffer would not be
  // the one the decoder was meant to fill.
  if (DecodedSize(entry.stored) != entry.decodedSize) return ContentStatus::Broken;
  // Zero-filled to exactly the decoded size, which is the outSize that decodeEntry checks every
  // write against.
  content.assign(entry.decodedSize, '\0');
  const DecodeResult r =
      decodeEntry(entry.stored, reinterpret_cast<uint8_t*>(content.data()), content.size());
  switch (r.status) {
    case DecodeStatus::Ok: return ContentStatus::Ok;
    case DecodeStatus::ChecksumMismatch: return ContentStatus::ChecksumMismatch;
    default: content.clear(); return ContentStatus::Broken;
  }
}

std::vector<IndexRecord> parsePackageIndex(std::string_view text) {
  std::vector<IndexRecord> records;
  platform::ByteReader r(text);
  while (!r.atEnd()) {
    IndexRecord record;
    r.readText(record.directory);
    // A name cut short by the end of the text becomes empty instead of holding a partial read.
    if (!r.readText(record.name)) record.name.clear();
    int32_t ignored = 0;
    // The number is read and dropped, but reading it advances past the record.
    r.readInt32(ignored);
    records.push_back(std::move(record));
  }
  return records;
}

std::optional<fs::path> recordTarget(const fs::path& base, const IndexRecord& record) {
  // Only the name is checked here. The joined path goes to store::resolveGamePath, whose result is
  // returned as it is.
  if (!store::isSafeName(record.name)) return std::nullopt;
  return store::resolveGamePath(base, record.directory + record.name);
}

UnpackReport unpackPackage(const fs::path& base, std::string_view bytes, platform::Log* log,
                           const UnpackLimits& limits) {
  UnpackReport report;
  // Set before running, because the bytes are already in memory and only reading a file can fail.
  report.opened = true;
  Unpacker(base, log, limits, report).run(bytes);
  return report;
}

UnpackReport unpackPackageFile(const fs::path& base, const fs::path& package, platform::Log* log,
                               const UnpackLimits& limits) {
  std::string bytes;
  // A failed read returns a report whose opened stays false, so UnpackStatePackage returns false.
  if (!platform::readWholeFile(package, bytes, limits.maxPackageBytes)) {
    UnpackReport report;
    const std::string text = "Spielstandpaket konnte nicht gelesen werden: " + package.string();
    if (log != nullptr) log->LogAppend(text);
    report.problems.push_back(text);
    return report;
  }
  return unpackPackage(base, bytes, log, limits);
}

bool UnpackStatePackage(const fs::path& base, const fs::path& package, platform::Log* log,
                        const UnpackLimits& limits) {
  const UnpackReport report = unpackPackageFile(base, package, log, limits);
  // True for an empty package as well, since allWritten is never cleared for it.
  return report.opened && report.allWritten;
}

}  // namespace ovrel::net
