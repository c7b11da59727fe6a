/*
 * Exercises the file helpers: name patterns with * and ?, sorted directory listings filtered by
 * kind, safeSave replacing a file whole and the modes it gives, private folders, removal of save
 * leftovers, capped and prefix reads that refuse folders and FIFOs, and copying and removing
 * trees. Each test works in its own TempDir.
 */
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
using ovrel::test::modeOf;
using ovrel::test::UmaskGuard;
using ovrel::test::writeFile;

TEST(Files, PatternMatching) {
  EXPECT_TRUE(matchesPattern("7.ovrset", "*.ovrset"));
  // The whole name must match, so the ".bak" after the suffix fails.
  EXPECT_FALSE(matchesPattern("7.ovrset.bak", "*.ovrset"));
  EXPECT_TRUE(matchesPattern("a.b.c", "*.*"));
  EXPECT_TRUE(matchesPattern("abc", "a?c"));
  // Matching is case-sensitive.
  EXPECT_FALSE(matchesPattern("ABC.OVRSET", "*.ovrset"));
  EXPECT_TRUE(matchesPattern("", "*"));
  // The name has no c, so twenty stars cannot match it; the answer must still be a plain false.
  EXPECT_FALSE(matchesPattern(std::string(200, 'a') + "b", std::string(20, '*') + "c"));
}

TEST(Files, ListEntriesFiltersByKindAndPatternAndSorts) {
  TempDir dir;
  writeFile(dir / "b.ovrmsg", "x");
  writeFile(dir / "a.ovrmsg", "y");
  writeFile(dir / "c.txt", "z");
  makeDirectory(dir / "d.ovrmsg");
  // The default kind lists files only, so folder d.ovrmsg is left out and c.txt fails the pattern;
  // names come back sorted although b was written first.
  EXPECT_EQ(listEntries(dir.path(), "*.ovrmsg"), (std::vector<std::string>{"a.ovrmsg", "b.ovrmsg"}));
  EXPECT_EQ(listEntries(dir.path(), "*", EntryKind::Directories), (std::vector<std::string>{"d.ovrmsg"}));
  // A missing folder gives an empty list.
  EXPECT_TRUE(listEntries(dir / "missing", "*").empty());
}

TEST(Files, SafeSaveReplacesWholeAndLeavesNoTemporaryFile) {
  TempDir dir;
  const auto target = dir / "1.ovrtrn";
  writeFile(target, "old content");
  ASSERT_TRUE(safeSave(target, "new"));
  EXPECT_EQ(readFile(target), "new");
  // Only the target is left, so no temporary file remains beside it.
  EXPECT_EQ(listEntries(dir.path(), "*").size(), 1u);
}

TEST(Files, FailedSaveKeepsWhatWasThereAndLeavesNoTemporaryFile) {
  TempDir dir;
  // The rename cannot replace a folder: the save fails after the temporary file was written.
  writeFile(dir / "target" / "inside", "good");
  EXPECT_FALSE(safeSave(dir / "target", "bad"));
  EXPECT_EQ(readFile(dir / "target" / "inside"), "good");
  // EntryKind::All lists folders too, so this single name shows that no temporary file survived
  // the failed rename.
  EXPECT_EQ(listEntries(dir.path(), "*", EntryKind::All), std::vector<std::string>{"target"});
}

TEST(Files, SafeSaveGivesTheIntendedModeAndNeverOpensAReplacedFileFurther) {
  struct Case {
    const char* what;
    Access access;
    int before;  // mode of the file replaced, -1 for a new file
    unsigned umask;
    int after;
  };
  // OwnerOnly ends at 0600 whatever the old mode or the umask; Shared gives a new file 0644 less
  // the umask (077 leaves 0600) and, in the cases listed, keeps a replaced file's own mode.
  const Case cases[] = {
      {"new shared file", Access::Shared, -1, 022, 0644},
      {"new shared file, strict umask", Access::Shared, -1, 077, 0600},
      {"new private file, open umask", Access::OwnerOnly, -1, 0, 0600},
      {"private save closes an open file", Access::OwnerOnly, 0644, 022, 0600},
      {"shared save keeps a file closed by hand", Access::Shared, 0600, 0, 0600},
      {"shared save keeps the group's read only", Access::Shared, 0640, 0, 0640},
      {"the owner keeps the rights of a fresh file", Access::OwnerOnly, 0400, 0, 0600},
      {"private save of a 0666 file", Access::OwnerOnly, 0666, 0, 0600},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const auto target = dir / "SignIn.ovrset";
    if (c.before >= 0) {
      writeFile(target, "old");
      ASSERT_EQ(::chmod(target.c_str(), static_cast<mode_t>(c.before)), 0);
    }
    // The guard is made after the chmod, so the listed umask applies only to safeSave; it lasts to
    // the end of each pass.
    UmaskGuard mask(c.umask);
    ASSERT_TRUE(safeSave(target, "new", c.access)) << c.what;
    EXPECT_EQ(readFile(target), "new") << c.what;
    EXPECT_EQ(modeOf(target), c.after) << c.what << std::oct << ": got 0" << modeOf(target);
  }
}

TEST(Files, PrivateFoldersAreMadeAndTightenedTo0700WhateverTheUmask) {
  TempDir dir;
  {
    UmaskGuard mask(0);
    // Both missing levels are made, and even with umask 0 the folder ends at exactly 0700.
    ASSERT_TRUE(makePrivateDirectories(dir / "a" / "Spieler"));
    EXPECT_EQ(modeOf(dir / "a" / "Spieler"), 0700);
  }
  {
    // An odd umask must not take the owner's rights on the folder the client then writes into.
    UmaskGuard mask(0277);
    ASSERT_TRUE(makePrivateDirectories(dir / "b"));
    EXPECT_EQ(modeOf(dir / "b"), 0700);
  }
  // An existing folder is left to restrictFolderToOwner.
  fs::create_directory(dir / "alt");
  ASSERT_EQ(::chmod((dir / "alt").c_str(), 0755), 0);
  EXPECT_TRUE(makePrivateDirectories(dir / "alt"));
  EXPECT_EQ(modeOf(dir / "alt"), 0755);
  // The first call changes 0755 to 0700 and reports Tightened; a second call finds it private.
  EXPECT_EQ(restrictFolderToOwner(dir / "alt"), RestrictResult::Tightened);
  EXPECT_EQ(modeOf(dir / "alt"), 0700);
  EXPECT_EQ(restrictFolderToOwner(dir / "alt"), RestrictResult::AlreadyPrivate);
  writeFile(dir / "datei", "x");
  // A regular file or a missing path reports Failed.
  EXPECT_EQ(restrictFolderToOwner(dir / "datei"), RestrictResult::Failed);
  EXPECT_EQ(restrictFolderToOwner(dir / "fehlt"), RestrictResult::Failed);
  // No folder can be made below a regular file.
  EXPECT_FALSE(makePrivateDirectories(dir / "datei" / "unter"));
}

TEST(Files, SaveIntoAMissingFolderFailsCleanly) {
  TempDir dir;
  // The missing parent is not created as a side effect.
  EXPECT_FALSE(safeSave(dir / "nope" / "f", "x"));
  EXPECT_FALSE(pathExists(dir / "nope"));
}

TEST(Files, CleanSaveLeftoversRemovesOnlyTemporaryFilesAtEveryDepth) {
  TempDir dir;
  const std::string tmp(kSaveTempSuffix);
  // Only names ending in kSaveTempSuffix are leftovers: this one goes, while x.ovrtrn stays.
  writeFile(dir / ("x.ovrtrn.123" + tmp), "half");
  writeFile(dir / "x.ovrtrn", "whole");
  writeFile(dir / "Spiele/Wald/Spielstand" / ("3.pak.download" + tmp), "halbes Paket");
  writeFile(dir / "Spiele/Wald/Spielstand/3.ovrgam", "Stand");
  makeDirectory(dir / ("Ordner" + tmp));  // a folder of that name is no leftover
  // A link to a folder elsewhere is not followed.
  TempDir outside;
  writeFile(outside / ("fremd" + tmp), "fremd");
  std::filesystem::create_directory_symlink(outside.path(), dir / "Verweis");

  // The removed paths come back with the nested one first ("S" sorts before "x"); the folder with
  // the suffix and the file reached through the link stay.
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
  // A cap of 99 is below the 100-byte size, so the read fails and leaves out empty rather than
  // partly filled.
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
  // Only four of the 100004 bytes are read; the short file gives what it has and still succeeds,
  // and a failure empties out.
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
  // Copying a source that no longer exists fails.
  EXPECT_FALSE(copyTree(dir / "src", dir / "again"));
}
