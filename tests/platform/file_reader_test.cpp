#include "platform/file_reader.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "support/temp_dir.hpp"

using ovrel::platform::FileReader;
using ovrel::test::TempDir;
using ovrel::test::writeFile;

TEST(FileReader, ReadsInPiecesUpToTheSizeItHadWhenOpened) {
  TempDir dir;
  writeFile(dir / "a.bin", "0123456789");
  FileReader reader;
  ASSERT_TRUE(reader.open(dir / "a.bin"));
  EXPECT_EQ(reader.size(), 10u);
  // Bytes added after the open are not delivered: the reader keeps to the size it announced.
  writeFile(dir / "a.bin", "0123456789abc");
  std::string got(4, '\0');
  EXPECT_EQ(reader.read(got.data(), 4), 4u);
  EXPECT_EQ(got, "0123");
  got.assign(8, '\0');
  EXPECT_EQ(reader.read(got.data(), 8), 6u);
  EXPECT_EQ(got.substr(0, 6), "456789");
  EXPECT_EQ(reader.read(got.data(), 8), 0u);
}

TEST(FileReader, OpensNeitherAFolderNorAFifoNorAMissingFile) {
  TempDir dir;
  FileReader reader;
  EXPECT_FALSE(reader.open(dir.path()));
  EXPECT_FALSE(reader.open(dir / "missing"));
  // A FIFO without a writer would block an ordinary open for good.
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  EXPECT_FALSE(reader.open(dir / "pipe"));
  char c = 0;
  EXPECT_EQ(reader.read(&c, 1), 0u);
}
