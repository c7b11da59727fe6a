#include "platform/program_data.hpp"

#include <gtest/gtest.h>

#include "platform/files.hpp"
#include "support/temp_dir.hpp"

using ovrel::platform::makeDirectories;
using ovrel::platform::programDataFolder;
using ovrel::test::TempDir;

// The two layouts the program runs from: a build folder (data/ beside the program) and an
// installed prefix (bin/ovrel with share/ovrel/).
TEST(ProgramData, BuildFolderAndInstalledPrefix) {
  TempDir build;
  ASSERT_TRUE(makeDirectories(build / "src/app/data"));
  EXPECT_EQ(programDataFolder(build / "src/app"), build / "src/app/data");

  TempDir prefix;
  ASSERT_TRUE(makeDirectories(prefix / "bin"));
  ASSERT_TRUE(makeDirectories(prefix / "share/ovrel"));
  EXPECT_EQ(programDataFolder(prefix / "bin"), prefix / "share/ovrel");

  // A data/ beside the program wins over an install it might lie in.
  ASSERT_TRUE(makeDirectories(prefix / "bin/data"));
  EXPECT_EQ(programDataFolder(prefix / "bin"), prefix / "bin/data");
}

TEST(ProgramData, NeitherFolderNamesTheOneBesideTheProgram) {
  TempDir prefix;
  ASSERT_TRUE(makeDirectories(prefix / "bin"));
  ovrel::test::writeFile(prefix / "share/ovrel", "a file, not a folder");
  EXPECT_EQ(programDataFolder(prefix / "bin"), prefix / "bin/data");
}
