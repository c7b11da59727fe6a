/*
 * Exercises the package reader from raw bytes up to files on disk: the entry header reader, the
 * content decoder with its size cap, the index record parser, and unpacking of whole packages
 * below a player folder. Inputs are built with the devkit encoder and package writer, or by hand
 * with entryHeader when a header must lie about its sizes. Each unpacking test runs in a fresh
 * Folder, whose sentinel file beside the player folder lets it prove that nothing outside the base
 * was written. The cases compare the report's isPackage, complete, allWritten, written paths and
 * problem texts, plus the files that remain.
 */
#include "net/package.hpp"

#include <gtest/gtest.h>

#include <set>

#include "devkit/package_encoder.hpp"
#include "devkit/package_writer.hpp"
#include "platform/byte_io.hpp"
#include "platform/clock.hpp"
#include "platform/files.hpp"
#include "support/scripted_ui.hpp"
#include "support/temp_dir.hpp"

using namespace ovrel;
using devkit::PackageFile;
using test::readFile;
using test::TempDir;
using test::writeFile;
namespace fs = std::filesystem;

namespace {

// Every file below dir, as relative paths with "/".
std::set<std::string> filesBelow(const fs::path& dir) {
  // Only regular files are collected, so folders left empty by unpacking do not count;
  // generic_string gives "/" separators, so the expected sets are the same on every platform.
  std::set<std::string> out;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    if (e.is_regular_file()) out.insert(fs::relative(e.path(), dir).generic_string());
  }
  return out;
}

// The header is two 32-bit fields, decoded size then stored size, eight bytes in all, which is why
// the size checks below subtract 8. The casts keep the bit pattern, so values such as 0xFFFFFFFF
// can be written.
std::string entryHeader(uint32_t decoded, uint32_t stored) {
  platform::ByteWriter w;
  w.writeInt32(static_cast<int32_t>(decoded));
  w.writeInt32(static_cast<int32_t>(stored));
  return w.take();
}

// Builds 300 lines from only 11 different words, giving repetitive text with CRLF line ends that
// several tests use both stored and compressed.
std::string sampleState() {
  std::string s;
  for (int i = 0; i < 300; ++i) s += "Holz " + std::to_string(i % 11) + ";" + std::to_string(i * 7) + "\r\n";
  return s;
}

// A player folder with a file beside it that nothing may touch.
struct Folder {
  TempDir root;
  // The player folder sits one level below the root, so the sentinel file beside it is exactly
  // what a name with ".." or an absolute path would reach.
  fs::path base = root / "Spieler";
  Folder() {
    fs::create_directories(base);
    writeFile(root / "draussen.txt", "bleibt");
  }
  // Everything outside the player folder is as it was.
  void expectOutsideUntouched() const {
    // The root must hold the player folder's files plus the sentinel and nothing else; a file
    // written anywhere outside the base raises the count.
    EXPECT_EQ(filesBelow(root.path()).size(), filesBelow(base).size() + 1);
    EXPECT_EQ(readFile(root / "draussen.txt"), "bleibt");
  }
};

}  // namespace

// Each case fixes both the result and how far `rest` moves. On Entry it moves past the header and
// the stored bytes only; on Cut or End it stays where it was.
TEST(PackageEntries, HeaderAndStoredSizeAtTheEdges) {
  struct Case {
    const char* name;
    std::string bytes;
    net::EntryRead read;
    size_t storedSize;
  };
  const std::vector<Case> cases = {
      {"exact", entryHeader(3, 3) + "abc", net::EntryRead::Entry, 3},
      {"one byte long", entryHeader(3, 3) + "abcd", net::EntryRead::Entry, 3},
      {"one byte short", entryHeader(3, 3) + "ab", net::EntryRead::Cut, 0},
      {"header cut", entryHeader(3, 3).substr(0, 7), net::EntryRead::Cut, 0},
      {"stored size far beyond the bytes", entryHeader(5, 0xFFFFFFFFu) + "abc", net::EntryRead::Cut, 0},
      {"nothing left", "", net::EntryRead::End, 0},
      {"empty entry", entryHeader(0, 0), net::EntryRead::Entry, 0},
  };
  for (const auto& c : cases) {
    std::string_view rest = c.bytes;
    net::PackageEntry e;
    EXPECT_EQ(net::nextPackageEntry(rest, e), c.read) << c.name;
    if (c.read == net::EntryRead::Entry) {
      EXPECT_EQ(e.stored.size(), c.storedSize) << c.name;
      // For "one byte long" the input is 8 + 4 bytes with a stored size of 3, so one byte must
      // stay in `rest` for the next entry.
      EXPECT_EQ(rest.size(), c.bytes.size() - 8 - c.storedSize) << c.name;
    } else {
      // A stored size of 0xFFFFFFFF with three bytes present must give Cut and leave the input
      // whole, not read past the end.
      EXPECT_EQ(rest.size(), c.bytes.size()) << c.name << ": nothing consumed";
    }
  }
}

TEST(PackageEntries, ContentOfStoredAndCompressedEntries) {
  const std::string data = sampleState();
  const std::string encoded = devkit::encodeEntry(data);
  std::string badChecksum = encoded;
  // Changing byte 6 leaves the stream decodable but makes its checksum disagree, which the
  // ChecksumMismatch case below expects.
  badChecksum[6] ^= 0x5A;
  std::string cutStream = encoded.substr(0, encoded.size() / 2);
  // A whole stream under a header that promises ten bytes more and no checksum.
  devkit::EncodeOptions noChecksum;
  noChecksum.withChecksum = false;
  // Drops the first ten bytes the encoder wrote and wraps the bare stream again under a size ten
  // bytes larger, so the end code arrives before the promised size.
  const auto longer = static_cast<uint32_t>(data.size() + 10);
  const std::string endsShort =
      devkit::makeEntry(longer, 0, devkit::encodeEntry(data, noChecksum).substr(10));

  struct Case {
    const char* name;
    net::PackageEntry entry;
    uint32_t cap;
    net::ContentStatus status;
    std::string content;
  };
  const std::vector<Case> cases = {
      {"stored", {4, "Wald"}, 100, net::ContentStatus::Ok, "Wald"},
      {"compressed", {static_cast<uint32_t>(data.size()), encoded}, 1 << 20, net::ContentStatus::Ok, data},
      {"checksum differs: kept as decoded",
       {static_cast<uint32_t>(data.size()), badChecksum},
       1 << 20,
       net::ContentStatus::ChecksumMismatch,
       data},
      {"stream cut",
       {static_cast<uint32_t>(data.size()), cutStream},
       1 << 20,
       net::ContentStatus::Broken,
       ""},
      {"stream ends before its size", {longer, endsShort}, 1 << 20, net::ContentStatus::Broken, ""},
      {"sizes differ without a compressed entry", {10, "abc"}, 100, net::ContentStatus::Broken, ""},
      {"entry header disagrees with the package",
       {static_cast<uint32_t>(data.size() + 1), encoded},
       1 << 20,
       net::ContentStatus::Broken,
       ""},
      {"above the cap, compressed",
       {static_cast<uint32_t>(data.size()), encoded},
       static_cast<uint32_t>(data.size() - 1),
       net::ContentStatus::TooLarge,
       ""},
      {"above the cap, stored", {4, "Wald"}, 3, net::ContentStatus::TooLarge, ""},
      {"a huge declared size is refused before allocating",
       {0xFFFFFFF0u, "JC"},
       256u << 20,
       net::ContentStatus::TooLarge,
       ""},
  };
  // Content starts as "vorher", so every case shows whether entryContent replaced it with the
  // decoded bytes or cleared it. ChecksumMismatch still hands back the decoded data, while
  // TooLarge comes before any decoding, even for the 0xFFFFFFF0 size with a 256 MiB cap.
  for (const auto& c : cases) {
    std::string content = "vorher";
    EXPECT_EQ(net::entryContent(c.entry, c.cap, content), c.status) << c.name;
    EXPECT_EQ(content, c.content) << c.name;
  }
}

// A record is a directory line, a name line and a 32-bit number; the parsed fields carry no line
// end.
TEST(PackageIndex, RecordsWithTheirLineEnds) {
  platform::ByteWriter w;
  w.writeLine("Spiele\\Wald\\Spielstand\\");
  w.writeLine("3.ovrgam");
  w.writeInt32(1234);
  // The last record stops right after its name, with no number at all, and still counts as the
  // second record.
  w.writeRaw("Spiele\\Wald\\Logos\\\n1-4.png\n");  // a number cut short still makes a record
  const auto records = net::parsePackageIndex(w.bytes());
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].directory, "Spiele\\Wald\\Spielstand\\");
  EXPECT_EQ(records[0].name, "3.ovrgam");
  EXPECT_EQ(records[1].directory, "Spiele\\Wald\\Logos\\");
  EXPECT_EQ(records[1].name, "1-4.png");
  // Empty input gives no records rather than an error.
  EXPECT_TRUE(net::parsePackageIndex("").empty());
}

// Unpacking turns the backslash directories into folders below the base, overwrites an existing
// file (1-4.png held "altes Logo"), keeps non-ASCII names and writes an empty file for empty
// content.
TEST(UnpackStatePackage, WritesStoredAndCompressedFilesBelowTheBase) {
  Folder f;
  const std::string state = sampleState();
  const std::string logo = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(40, '\0');
  writeFile(f.base / "Spiele/Wald/Logos/1-4.png", "altes Logo");
  const fs::path pak = f.base / "Spiele/Wald/Spielstand/3.pak";
  ASSERT_TRUE(devkit::writePackage(pak,
                                    {{"Spiele\\Wald\\Spielstand\\", "3.ovrgam", state, true, {}},
                                     {"Spiele\\Wald\\Logos\\", "1-4.png", logo, false, {}},
                                     {"Spiele\\Wald\\Logos\\", "2-1.png", "klein", true, {}},
                                     {"Spiele\\Wald\\Zöglinge\\", "Ä.txt", "", false, {}}},
                                    true));

  const auto report = net::unpackPackageFile(f.base, pak, nullptr);
  EXPECT_TRUE(report.isPackage);
  EXPECT_TRUE(report.complete);
  EXPECT_TRUE(report.allWritten);
  EXPECT_TRUE(report.problems.empty());
  EXPECT_EQ(readFile(f.base / "Spiele/Wald/Spielstand/3.ovrgam"), state);
  EXPECT_EQ(readFile(f.base / "Spiele/Wald/Logos/1-4.png"), logo);
  EXPECT_EQ(readFile(f.base / "Spiele/Wald/Logos/2-1.png"), "klein");
  EXPECT_EQ(readFile(f.base / "Spiele/Wald/Zöglinge/Ä.txt"), "");
  EXPECT_EQ(report.written.size(), 4u);
  // Written paths follow the package order, so the state file comes first.
  EXPECT_EQ(report.written[0], f.base / "Spiele/Wald/Spielstand/3.ovrgam");
  // The package stays (its caller deletes it) and nothing else was left behind: no index copy, no
  // temporary file.
  EXPECT_EQ(filesBelow(f.base),
            (std::set<std::string>{"Spiele/Wald/Spielstand/3.pak", "Spiele/Wald/Spielstand/3.ovrgam",
                                   "Spiele/Wald/Logos/1-4.png", "Spiele/Wald/Logos/2-1.png",
                                   "Spiele/Wald/Zöglinge/Ä.txt"}));
  f.expectOutsideUntouched();
}

// Each refused record sits between two good ones, so the case proves that one refused name ends
// neither the unpacking nor the records after it. The report stays complete, allWritten turns
// false, and exactly one problem is recorded and logged.
TEST(UnpackStatePackage, HostileNamesAreRefusedAndTheRestIsWritten) {
  struct Case {
    const char* name;
    std::string directory;
    std::string file;
  };
  const std::vector<Case> cases = {
      {"parent folder", "..\\", "draussen.txt"},
      {"parent inside", "Spiele\\..\\..\\", "draussen.txt"},
      {"parent as file name", "Spiele\\", ".."},
      {"absolute with backslash", "\\tmp\\", "x"},
      {"absolute with slash", "/tmp/", "x"},
      {"slash inside", "Spiele/../../", "draussen.txt"},
      {"drive", "C:\\Windows\\", "x"},
      {"drive in the name", "Spiele\\", "C:x"},
      {"separator in the name", "Spiele\\", "..\\draussen.txt"},
      {"control character in the folder", "Spiele\\W\x01ld\\", "x"},
      {"control character in the name", "Spiele\\", "x\x1b"},
      {"empty component", "Spiele\\\\", "x"},
      {"empty name", "Spiele\\", ""},
      {"dot", ".\\", "x"},
  };
  for (const auto& c : cases) {
    Folder f;
    platform::FixedClock clock;
    platform::Log log(clock);
    test::ScriptedUi ui;
    // The log lives in the base, so Ovrel.log is the one extra file the expected set allows.
    ASSERT_TRUE(log.open(f.base, ui));
    const std::string bytes = devkit::packageBytes({{"Spiele\\Wald\\Logos\\", "1-1.png", "eins", false, {}},
                                                    {c.directory, c.file, "böse", true, {}},
                                                    {"Spiele\\Wald\\Logos\\", "1-2.png", "zwei", true, {}}});
    const auto report = net::unpackPackage(f.base, bytes, &log);
    EXPECT_TRUE(report.complete) << c.name;
    EXPECT_FALSE(report.allWritten) << c.name;
    EXPECT_EQ(readFile(f.base / "Spiele/Wald/Logos/1-1.png"), "eins") << c.name;
    EXPECT_EQ(readFile(f.base / "Spiele/Wald/Logos/1-2.png"), "zwei") << c.name;
    EXPECT_EQ(filesBelow(f.base), (std::set<std::string>{"Ovrel.log", "Spiele/Wald/Logos/1-1.png",
                                                         "Spiele/Wald/Logos/1-2.png"}))
        << c.name;
    ASSERT_EQ(report.problems.size(), 1u) << c.name;
    EXPECT_NE(report.problems[0].find("unzulässiger Dateiname abgelehnt"), std::string::npos) << c.name;
    EXPECT_NE(readFile(f.base / "Ovrel.log").find("unz"), std::string::npos) << c.name;
    f.expectOutsideUntouched();
  }
}

TEST(UnpackStatePackage, BrokenPackagesNeverDestroyGoodFiles) {
  const std::string good = "guter Spielstand";
  const std::string twoFiles = devkit::packageBytes({{"Spiele\\Wald\\Spielstand\\", "3.ovrgam", "neu", false, {}},
                                                     {"Spiele\\Wald\\Logos\\", "1-1.png", "logo", false, {}}});
  // The index entry of a package with one record, then entries written by hand.
  const std::string oneRecord = devkit::packageEntry(
      devkit::packageIndex({{"Spiele\\Wald\\Spielstand\\", "3.ovrgam", "", false, {}}}), false);
  // A small stored part under a declared size of 0x7FFFFFFF, far above any cap, so the entry is
  // refused without decoding it.
  const std::string bigDeclared = entryHeader(0x7FFFFFFF, 12) + "JC" + std::string(10, '\x11');

  struct Case {
    const char* name;
    std::string bytes;
    bool isPackage;
    bool complete;
    bool allWritten;
    std::string stateAfter;
  };
  // Cut packages write nothing at all, not even the records before the cut, so the good state
  // survives. Only a complete package whose record has no entry replaces it with an empty file.
  const std::vector<Case> cases = {
      {"cut in the last entry", twoFiles.substr(0, twoFiles.size() - 1), true, false, false, good},
      {"cut in an entry header", twoFiles.substr(0, twoFiles.size() - 9), true, false, false, good},
      {"not a package", "\x03\x00\x00\x00Hans\r\n", false, false, false, good},
      {"empty", "", false, false, true, good},
      {"broken compressed entry", oneRecord + entryHeader(20, 3) + "abc", true, true, false, good},
      {"entry above the cap", oneRecord + bigDeclared, true, true, false, good},
      {"record without an entry gets an empty file", oneRecord, true, true, true, ""},
  };
  for (const auto& c : cases) {
    Folder f;
    writeFile(f.base / "Spiele/Wald/Spielstand/3.ovrgam", good);
    const auto report = net::unpackPackage(f.base, c.bytes, nullptr);
    EXPECT_EQ(report.isPackage, c.isPackage) << c.name;
    EXPECT_EQ(report.complete, c.complete) << c.name;
    EXPECT_EQ(report.allWritten, c.allWritten) << c.name;
    EXPECT_EQ(readFile(f.base / "Spiele/Wald/Spielstand/3.ovrgam"), c.stateAfter) << c.name;
    // The logo folder never appears: the second record of twoFiles is not written in either cut
    // case.
    EXPECT_FALSE(fs::exists(f.base / "Spiele/Wald/Logos")) << c.name;
    EXPECT_EQ(filesBelow(f.base).size(), 1u) << c.name;
  }
}

// The total cap counts bytes across files. 1-2.png writes 600 bytes; 1-3.png would add 500, making
// 1100, over 1000, so it is skipped; 1-4.png adds only 4 and still fits.
TEST(UnpackStatePackage, TotalCapAndUnwritableFiles) {
  Folder f;
  // A folder where the file should go cannot be replaced by a file.
  fs::create_directories(f.base / "Spiele/Wald/Logos/1-1.png");
  const std::string bytes = devkit::packageBytes({{"Spiele\\Wald\\Logos\\", "1-1.png", "eins", false, {}},
                                                  {"Spiele\\Wald\\Logos\\", "1-2.png", std::string(600, 'a'), true, {}},
                                                  {"Spiele\\Wald\\Logos\\", "1-3.png", std::string(500, 'b'), false, {}},
                                                  {"Spiele\\Wald\\Logos\\", "1-4.png", "vier", false, {}}});
  net::UnpackLimits limits;
  limits.maxTotalBytes = 1000;
  const auto report = net::unpackPackage(f.base, bytes, nullptr, limits);
  EXPECT_FALSE(report.allWritten);
  EXPECT_EQ(readFile(f.base / "Spiele/Wald/Logos/1-2.png"), std::string(600, 'a'));
  EXPECT_FALSE(fs::exists(f.base / "Spiele/Wald/Logos/1-3.png"));  // would pass 1000 bytes in all
  EXPECT_EQ(readFile(f.base / "Spiele/Wald/Logos/1-4.png"), "vier");
  ASSERT_EQ(report.problems.size(), 2u);
  EXPECT_NE(report.problems[0].find("konnte nicht geschrieben werden"), std::string::npos);
  EXPECT_NE(report.problems[1].find("zu groß"), std::string::npos);

  // A missing package file fails, while an empty one succeeds, matching the empty case above where
  // allWritten is true.
  EXPECT_FALSE(net::UnpackStatePackage(f.base, f.base / "fehlt.pak", nullptr));
  writeFile(f.base / "leer.pak", "");
  EXPECT_TRUE(net::UnpackStatePackage(f.base, f.base / "leer.pak", nullptr));
}
