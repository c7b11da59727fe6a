#include "store/store_paths.hpp"

#include <gtest/gtest.h>

using ovrel::store::isSafeName;

TEST(StorePaths, NamesFromOutsideMustStayOneComponent) {
  for (const char* good : {"Spiel 1", "Wälder & Co", "a..b", ".versteckt", "7.ovrgam"}) {
    EXPECT_TRUE(isSafeName(good)) << good;
  }
  for (const char* bad : {"", ".", "..", "../x", "a/b", "a\\b", "/etc", "C:", "C:\\x", "a\nb", "a\tb"}) {
    EXPECT_FALSE(isSafeName(bad)) << bad;
  }
}
