/*
 * Checks the help topic tree, the mapping from a tree entry to a help page and from a page to a
 * file, and how a file becomes a file address. flat() walks the two-level tree into one list of
 * (number, path) pairs, with a child written as "parent/child". The first test uses that list to
 * find an entry's number, turns the number into a page with helpPageOfTopic and the page into a
 * file with helpPageFile. Page numbers outside the known range fall back to the general page,
 * while some pages inside it have no file at all.
 */
#include "shell/help_topics.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace ovrel::shell {
namespace {

// The tree flattened in order, with its numbers.
std::vector<std::pair<int, std::string>> flat() {
  // Only topics and their direct children are visited; children of children would not appear in
  // the list.
  std::vector<std::pair<int, std::string>> out;
  for (const HelpTopic& t : helpTopics()) {
    out.emplace_back(t.number, t.text);
    for (const HelpTopic& c : t.children) out.emplace_back(c.number, t.text + "/" + c.text);
  }
  return out;
}

TEST(HelpTopics, TreeIsNumberedInOrderAndEachEntryShowsItsOwnPage) {
  const auto entries = flat();
  // The 39 entries carry the numbers 0 to 38 in walk order, so an entry's number is also its index
  // in the list; the last one, 38, is "Aktionen/Bedienung".
  ASSERT_EQ(entries.size(), 39u);
  for (size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(entries[i].first, static_cast<int>(i));
  EXPECT_EQ(entries[38].second, "Aktionen/Bedienung");

  // An entry whose page is std::nullopt has a page number but no file behind it; "Forschung" and
  // "Forschung/Im Spiel" lead to the same file.
  struct Case {
    std::string entry;
    std::optional<std::string> page;
  } cases[] = {
      {"Überblick", "Hilfe/Allgemein.html"},
      {"Privat", "Hilfe/Privat Allgemein.html"},
      {"Privat/Im Spiel", "Hilfe/Privat ImSpiel.html"},
      {"Privat/Bedienung", std::nullopt},
      {"Firmen", "Hilfe/Firmen.html"},
      {"Firmen/Im Spiel", "Hilfe/Firmen ImSpiel.html"},
      {"Bank", std::nullopt},
      {"Wald", "Hilfe/Wald.html"},
      {"Wald/Im Spiel", "Hilfe/Wald ImSpiel.html"},
      {"Arbeiter/Im Spiel", "Hilfe/Arbeiter ImSpiel.html"},
      {"Produktion", "Hilfe/Produktion.html"},
      {"Forschung", "Hilfe/Forschung ImSpiel.html"},
      {"Forschung/Im Spiel", "Hilfe/Forschung ImSpiel.html"},
      {"Aktionen/Bedienung", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto it = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.second == c.entry; });
    ASSERT_NE(it, entries.end()) << c.entry;
    EXPECT_EQ(helpPageFile(helpPageOfTopic(it->first)), c.page) << c.entry;
  }
}

TEST(HelpTopics, PageNumbersOutsideTheRangeShowTheGeneralPage) {
  // Pages -1, -2, 50 and 1000 fall back to the general page, but 49 gives no file, so the range
  // that is looked up runs from 0 to 49.
  for (int page : {-1, -2, 50, 1000}) EXPECT_EQ(helpPageFile(page), "Hilfe/Allgemein.html") << page;
  EXPECT_EQ(helpPageFile(49), std::nullopt);
  EXPECT_EQ(helpPageFile(0), "Hilfe/Privat Allgemein.html");  // from the tab "Spiele"
  EXPECT_EQ(helpPageFile(1), "Hilfe/Privat ImSpiel.html");    // from the tab "Msgs"
}

TEST(HelpTopics, PageAddress) {
  EXPECT_EQ(helpPageAddress("/opt/ovrel", "Hilfe/Wald ImSpiel.html"), "file:///opt/ovrel/Hilfe/Wald ImSpiel.html");
  EXPECT_EQ(helpPageAddress("/opt/ovrel/", "Hilfe\\Wald.html"), "file:///opt/ovrel/Hilfe/Wald.html");
}

}  // namespace
}  // namespace ovrel::shell
