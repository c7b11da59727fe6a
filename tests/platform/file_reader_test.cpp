#include "platform/file_reader.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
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

// Read ahead on a thread or when asked: the chunks in order make up the file, each keeps the room
// before it, the chunk before stays readable, the end repeats; a reader dropped early never hangs.
TEST(ReadAhead, ChunksMakeUpTheFileInOrder) {
  TempDir dir;
  std::string bytes;
  for (int i = 0; i < 5000; ++i) bytes += static_cast<char>('a' + i % 23);
  writeFile(dir / "a.bin", bytes);
  for (const bool threaded : {false, true}) {
    for (const size_t chunkBytes : {size_t{1}, size_t{7}, size_t{4096}, size_t{10000}}) {
      SCOPED_TRACE(std::to_string(chunkBytes) + (threaded ? " threaded" : ""));
      FileReader reader;
      ASSERT_TRUE(reader.open(dir / "a.bin"));
      ovrel::platform::ReadAhead ahead(reader, chunkBytes, 3, threaded);
      std::string got;
      std::string before;
      for (;;) {
        const auto chunk = ahead.next();
        // The chunk before is still there, and the room before this one may be written.
        EXPECT_EQ(got.substr(got.size() - before.size()), before);
        if (chunk.size == 0) break;
        std::memset(chunk.data - 3, '#', 3);
        before.assign(chunk.data, chunk.size);
        got += before;
      }
      EXPECT_EQ(got, bytes);
      EXPECT_EQ(ahead.next().size, 0u);
      EXPECT_EQ(ahead.size(), bytes.size());
    }
  }
  for (int stopAfter = 0; stopAfter < 3; ++stopAfter) {
    FileReader reader;
    ASSERT_TRUE(reader.open(dir / "a.bin"));
    ovrel::platform::ReadAhead ahead(reader, 16, 0, true);
    for (int k = 0; k < stopAfter; ++k) EXPECT_EQ(ahead.next().size, 16u);
  }
}
