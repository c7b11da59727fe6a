#include "platform/mapped_file.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "support/temp_dir.hpp"

namespace ovrel::platform {
namespace {

using test::TempDir;
using test::writeFile;

std::string pattern(size_t n) {
  std::string bytes;
  for (size_t i = 0; i < n; ++i) bytes += static_cast<char>('a' + i % 23);
  return bytes;
}

// The bytes are the file's as it was opened; given-back pages read the same again; an empty file
// maps to nothing; neither a folder, a FIFO nor a missing file is mapped.
TEST(MappedFile, HoldsTheFilesBytesAlsoAfterGivingPagesBack) {
  TempDir dir;
  const size_t page = MappedFile::pageBytes();
  const std::string bytes = pattern(5 * page + 17);
  writeFile(dir / "a.bin", bytes);
  MappedFile map;
  ASSERT_TRUE(map.open(dir / "a.bin"));
  ASSERT_EQ(map.bytes(), bytes);
  map.release(0, page / 2);          // no whole page: nothing
  map.release(page / 2, 4 * page + 1);
  map.release(3 * page, 99 * page);  // past the end: up to it
  map.releaseAround(page + 1, page + 2);
  map.release(7 * page, 2 * page);  // an empty range
  EXPECT_EQ(map.bytes(), bytes);
  EXPECT_FALSE(map.cut());

  writeFile(dir / "empty.bin", "");
  ASSERT_TRUE(map.open(dir / "empty.bin"));
  EXPECT_TRUE(map.bytes().empty());

  EXPECT_FALSE(map.open(dir.path()));
  EXPECT_FALSE(map.open(dir / "missing"));
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  EXPECT_FALSE(map.open(dir / "pipe"));
  EXPECT_TRUE(map.bytes().empty());
}

// Another program shortens the file while it is mapped: what lies past the new end reads as zeros
// and the mapping says it was cut, instead of the process ending. Other mappings are not affected.
TEST(MappedFile, AFileCutWhileMappedReadsZerosAndSaysSo) {
  TempDir dir;
  const size_t page = MappedFile::pageBytes();
  const std::string bytes = pattern(4 * page);
  writeFile(dir / "a.bin", bytes);
  writeFile(dir / "b.bin", bytes);
  std::optional<MappedFile> a(std::in_place);
  MappedFile b;
  ASSERT_TRUE(a->open(dir / "a.bin"));
  ASSERT_TRUE(b.open(dir / "b.bin"));
  ASSERT_EQ(::truncate((dir / "a.bin").c_str(), static_cast<off_t>(page + 10)), 0);
  const std::string_view got = a->bytes();
  EXPECT_EQ(got.substr(0, page + 10), bytes.substr(0, page + 10));
  EXPECT_EQ(got.substr(2 * page), std::string(2 * page, '\0'));
  EXPECT_TRUE(a->cut());
  EXPECT_EQ(b.bytes(), bytes);
  EXPECT_FALSE(b.cut());
  // A new mapping of the same slot starts uncut.
  a.reset();
  MappedFile c;
  ASSERT_TRUE(c.open(dir / "b.bin"));
  EXPECT_FALSE(c.cut());
}

}  // namespace
}  // namespace ovrel::platform
