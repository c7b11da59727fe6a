#include "platform/files.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>

#include "support/temp_dir.hpp"

using namespace ovrel::platform;
using ovrel::test::readFile;
using ovrel::test::TempDir;
using ovrel::test::writeFile;

TEST(Files, PatternMatching) {
  EXPECT_TRUE(matchesPattern("7.ovrset", "*.ovrset"));
  EXPECT_FALSE(matchesPattern("7.ovrset.bak", "*.ovrset"));
  EXPECT_TRUE(matchesPattern("a.b.c", "*.*"));
  EXPECT_TRUE(matchesPattern("abc", "a?c"));
  EXPECT_FALSE(matchesPattern("ABC.OVRSET", "*.ovrset"));
  EXPECT_TRUE(matchesPattern("", "*"));
  EXPECT_FALSE(matchesPattern(std::string(200, 'a') + "b", std::string(20, '*') + "c"));
}

TEST(Files, ListEntriesFiltersByKindAndPatternAndSorts) {
  TempDir dir;
  writeFile(dir / "b.ovrmsg", "x");
  writeFile(dir / "a.ovrmsg", "y");
  writeFile(dir / "c.txt", "z");
  makeDirectory(dir / "d.ovrmsg");
  EXPECT_EQ(listEntries(dir.path(), "*.ovrmsg"), (std::vector<std::string>{"a.ovrmsg", "b.ovrmsg"}));
  EXPECT_EQ(listEntries(dir.path(), "*", EntryKind::Directories), (std::vector<std::string>{"d.ovrmsg"}));
  EXPECT_TRUE(listEntries(dir / "missing", "*").empty());
}

TEST(Files, SafeSaveReplacesWholeAndLeavesNoTemporaryFile) {
  TempDir dir;
  const auto target = dir / "1.ovrtrn";
  writeFile(target, "old content");
  ASSERT_TRUE(safeSave(target, "new"));
  EXPECT_EQ(readFile(target), "new");
  EXPECT_EQ(listEntries(dir.path(), "*").size(), 1u);
}

TEST(Files, FailedSaveKeepsWhatWasThereAndLeavesNoTemporaryFile) {
  TempDir dir;
  // The rename cannot replace a folder: the save fails after the temporary file was written.
  writeFile(dir / "target" / "inside", "good");
  EXPECT_FALSE(safeSave(dir / "target", "bad"));
  EXPECT_EQ(readFile(dir / "target" / "inside"), "good");
  EXPECT_EQ(listEntries(dir.path(), "*", EntryKind::All), std::vector<std::string>{"target"});
}

TEST(Files, SaveIntoAMissingFolderFailsCleanly) {
  TempDir dir;
  EXPECT_FALSE(safeSave(dir / "nope" / "f", "x"));
  EXPECT_FALSE(pathExists(dir / "nope"));
}

TEST(Files, CleanSaveLeftoversRemovesOnlyTemporaryFilesAtEveryDepth) {
  TempDir dir;
  const std::string tmp(kSaveTempSuffix);
  writeFile(dir / ("x.ovrtrn.123" + tmp), "half");
  writeFile(dir / "x.ovrtrn", "whole");
  writeFile(dir / "Spiele/Wald/Spielstand" / ("3.pak.download" + tmp), "halbes Paket");
  writeFile(dir / "Spiele/Wald/Spielstand/3.ovrgam", "Stand");
  makeDirectory(dir / ("Ordner" + tmp));  // a folder of that name is no leftover
  // A link to a folder elsewhere is not followed.
  TempDir outside;
  writeFile(outside / ("fremd" + tmp), "fremd");
  std::filesystem::create_directory_symlink(outside.path(), dir / "Verweis");

  EXPECT_EQ(cleanSaveLeftovers(dir.path()),
            (std::vector<std::filesystem::path>{dir / "Spiele/Wald/Spielstand" / ("3.pak.download" + tmp),
                                                dir / ("x.ovrtrn.123" + tmp)}));
  EXPECT_EQ(listEntries(dir.path(), "*"), (std::vector<std::string>{"x.ovrtrn"}));
  EXPECT_EQ(listEntries(dir / "Spiele/Wald/Spielstand", "*"), (std::vector<std::string>{"3.ovrgam"}));
  EXPECT_TRUE(isDirectory(dir / ("Ordner" + tmp)));
  EXPECT_TRUE(pathExists(outside / ("fremd" + tmp)));
  EXPECT_TRUE(cleanSaveLeftovers(dir / "fehlt").empty());
}

TEST(Files, ReadWholeFileRespectsTheCap) {
  TempDir dir;
  writeFile(dir / "f", std::string(100, 'a'));
  std::string out;
  EXPECT_TRUE(readWholeFile(dir / "f", out));
  EXPECT_EQ(out.size(), 100u);
  EXPECT_FALSE(readWholeFile(dir / "f", out, 99));
  EXPECT_TRUE(out.empty());
  EXPECT_FALSE(readWholeFile(dir / "missing", out));
  EXPECT_FALSE(readWholeFile(dir.path(), out));  // a folder is not a file
}

TEST(Files, ReadFilePrefixReadsAtMostThePrefix) {
  TempDir dir;
  writeFile(dir / "gross", "0123" + std::string(100000, 'x'));
  writeFile(dir / "kurz", "01");
  std::string out = "alt";
  EXPECT_TRUE(readFilePrefix(dir / "gross", out, 4));
  EXPECT_EQ(out, "0123");
  EXPECT_TRUE(readFilePrefix(dir / "kurz", out, 4));
  EXPECT_EQ(out, "01");
  EXPECT_FALSE(readFilePrefix(dir / "fehlt", out, 4));
  EXPECT_TRUE(out.empty());
  EXPECT_FALSE(readFilePrefix(dir.path(), out, 4));
}

TEST(Files, AFifoIsNeverOpenedForReading) {
  TempDir dir;
  const auto fifo = dir / "User.nfo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Opening a FIFO for reading waits for a writer: run the read aside, so that a read that waits
  // fails the test instead of hanging it.
  auto read = std::async(std::launch::async, [&] {
    std::string out;
    return readWholeFile(fifo, out);
  });
  const bool returned = read.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  if (!returned) {
    // Release the waiting read: a writer opens and closes at once.
    const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) ::close(fd);
  }
  EXPECT_TRUE(returned) << "the read waited for a writer";
  EXPECT_FALSE(read.get());
}

TEST(Files, CopyAndRemoveTrees) {
  TempDir dir;
  writeFile(dir / "src" / "a" / "b.txt", "bee");
  writeFile(dir / "src" / "c.txt", "sea");
  ASSERT_TRUE(copyTree(dir / "src", dir / "dst"));
  EXPECT_EQ(readFile(dir / "dst" / "a" / "b.txt"), "bee");
  EXPECT_EQ(readFile(dir / "dst" / "c.txt"), "sea");
  EXPECT_TRUE(removeTree(dir / "src"));
  EXPECT_FALSE(pathExists(dir / "src"));
  EXPECT_FALSE(copyTree(dir / "src", dir / "again"));
}
