/*
 * Checks the store's guards on names and paths that come from outside. isSafeName accepts one path
 * component only, and resolveGamePath maps backslash paths below the base or gives nothing.
 */
#include "store/store_paths.hpp"

#include <gtest/gtest.h>

using ovrel::store::isSafeName;

TEST(StorePaths, NamesFromOutsideMustStayOneComponent) {
  // Dots inside or at the start of a name are accepted; only "." and ".." themselves are refused.
  for (const char* good : {"Spiel 1", "Wälder & Co", "a..b", ".versteckt", "7.ovrgam"}) {
    EXPECT_TRUE(isSafeName(good)) << good;
  }
  for (const char* bad : {"", ".", "..", "../x", "a/b", "a\\b", "/etc", "C:", "C:\\x", "a\nb", "a\tb"}) {
    EXPECT_FALSE(isSafeName(bad)) << bad;
  }
}

TEST(StorePaths, GamePathsMapBackslashesAndStayBelowTheBase) {
  const std::filesystem::path base = "/spieler";
  EXPECT_EQ(ovrel::store::resolveGamePath(base, "Spiele\\Süd\\Logos\\1-4.png"),
            std::filesystem::path("/spieler/Spiele/Süd/Logos/1-4.png"));
  // A trailing backslash is dropped rather than read as an empty component.
  EXPECT_EQ(ovrel::store::resolveGamePath(base, "Spiele\\Süd\\"), std::filesystem::path("/spieler/Spiele/Süd"));
  // Empty, "." and ".." components, doubled backslashes, forward slashes and drive letters all
  // give an empty result.
  for (const char* bad : {"", "\\", "\\x", "..\\x", "a\\..\\b", "a\\\\b", "a/b", "C:\\x", "a\\.\\b"}) {
    EXPECT_FALSE(ovrel::store::resolveGamePath(base, bad)) << bad;
  }
}
