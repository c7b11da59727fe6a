// The order a click on a heading gives and the rows a search leaves, as a player reads the cells.
#include "views/sorting.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ovrel::views {
namespace {

// Pairs in ascending order: `before` comes first, or (same) they are equal.
struct OrderCase {
  // Printed with a failing case to tell which rule broke.
  const char* what;
  std::string before;
  std::string after;
  // When set, the pair must compare as 0 in both directions instead of in order.
  bool same = false;
};

TEST(Sorting, CellsCompareAsAPlayerReadsThem) {
  const std::vector<OrderCase> cases = {
      {"amounts as numbers", "9'500", "10'000"},
      {"grouped and plain", "999", "1'000"},
      {"millions", "999'999", "1'000'000"},
      {"negatives first", "-10'000", "-9'500"},
      {"negative before zero", "-1", "0"},
      {"a sign in front of a difference", "-300", "+1'200"},
      {"decimals", "2.50", "10.00"},
      {"negative decimals", "-2.50", "-0.05"},
      {"decimals by their value", "1.25", "1.5"},
      {"trailing zeros", "1.50", "1.5", true},
      {"grouped or not", "12'345", "12345", true},
      {"percentages", "9.50%", "12.00%"},
      {"a rate with its overdraft rate", "1.20 (2.40)", "1.20 (10.00)"},
      {"counts and ids", "9", "10"},
      {"dates by the day", "31.12.2023", "01.01.2024"},
      {"dates without leading zeros", "2.3.2024", "10.3.2024"},
      {"dates written year first", "2023.12.31", "2024.01.01"},
      {"a date and its time", "01.01.2024 - 09:30", "01.01.2024 - 10:00"},
      {"rounds in a text", "Runde 9", "Runde 10"},
      {"numbers inside names", "Waldeinheit 9", "Waldeinheit 10"},
      {"a number before a text", "10'000", "unbegrenzt"},
      {"case ignored", "apfel", "Birne"},
      {"umlaut beside its letter", "Äpfel", "Birne"},
      {"umlaut after the letters before it", "Ast", "Äxte"},
      {"ö beside o", "Ofen", "Öl"},
      {"ü before v", "Übung", "Vogel"},
      {"ß as ss", "Strasse", "Straßf"},
      {"accents beside their letters", "Éclair", "Fisch"},
      {"same letters in any case", "Müller", "MÜLLER", true},
      {"umlaut equals its letter", "Muller", "Müller", true},
      {"blanks around a cell", "  Anna", "Bert "},
      {"a shorter name first", "Holz", "Holzbetrieb"},
      {"text before empty", "Zebra", ""},
      {"number before dashes", "-5", "---"},
      {"empty beside dashes", "", "---", true},
      {"blanks count as empty", "   ", "", true},
  };
  // compareCells gives a negative, zero or positive result. Each pair is checked both ways, so an
  // order that holds in only one direction fails.
  for (const auto& c : cases) {
    const int forward = compareCells(c.before, c.after);
    const int backward = compareCells(c.after, c.before);
    if (c.same) {
      EXPECT_EQ(forward, 0) << c.what << ": " << c.before << " / " << c.after;
      EXPECT_EQ(backward, 0) << c.what;
    } else {
      EXPECT_LT(forward, 0) << c.what << ": " << c.before << " before " << c.after;
      EXPECT_GT(backward, 0) << c.what << ": " << c.after << " after " << c.before;
    }
  }
}

// Ids start at 100 so they differ from positions; arrangeRows returns positions into this vector,
// not ids.
std::vector<Row> rowsOf(const std::vector<std::vector<std::string>>& cells) {
  std::vector<Row> rows;
  int64_t id = 100;
  for (const auto& c : cells) {
    Row row;
    row.cells = c;
    row.id = id++;
    rows.push_back(std::move(row));
  }
  return rows;
}

// Reads cell c of each row in the given order, so a whole arranged column can be compared at once.
std::vector<std::string> column(const std::vector<Row>& rows, const std::vector<uint32_t>& order, size_t c) {
  std::vector<std::string> out;
  for (uint32_t r : order) out.emplace_back(rows[r].cells[c]);
  return out;
}

TEST(Sorting, EmptyCellsStayLastAndTiesKeepTheGameOrderInBothDirections) {
  const auto rows = rowsOf({{"Bert", "10'000"},
                            {"anna", "---"},
                            {"Ärger", "-9'500"},
                            {"Zoe", ""},
                            {"Anna", "9'500"},
                            {"Emil", "10'000"}});
  // {1, false} sorts column 1 ascending: -9'500, then 9'500, then the two 10'000 rows in game
  // order (Bert before Emil). "---" and the empty cell come after every number.
  const auto up = arrangeRows(rows, {1, false}, "");
  EXPECT_EQ(column(rows, up, 1),
            (std::vector<std::string>{"-9'500", "9'500", "10'000", "10'000", "---", ""}));
  EXPECT_EQ(column(rows, up, 0), (std::vector<std::string>{"Ärger", "Anna", "Bert", "Emil", "anna", "Zoe"}));
  // Descending reverses only the distinct values. Bert still precedes Emil on their tie, and anna
  // ("---") and Zoe ("") stay last.
  const auto down = arrangeRows(rows, {1, true}, "");
  EXPECT_EQ(column(rows, down, 0),
            (std::vector<std::string>{"Bert", "Emil", "Anna", "Ärger", "anna", "Zoe"}));

  // Names: "anna" and "Anna" are equal and keep their order; "Ärger" stands among the a's.
  const auto names = arrangeRows(rows, {0, false}, "");
  EXPECT_EQ(column(rows, names, 0),
            (std::vector<std::string>{"anna", "Anna", "Ärger", "Bert", "Emil", "Zoe"}));
  // anna and Anna compare equal, so they keep their game order even when descending.
  const auto namesDown = arrangeRows(rows, {0, true}, "");
  EXPECT_EQ(column(rows, namesDown, 0),
            (std::vector<std::string>{"Zoe", "Emil", "Bert", "Ärger", "anna", "Anna"}));

  // Unsorted: the game's order. A column the rows do not have leaves it too.
  EXPECT_EQ(arrangeRows(rows, {}, ""), (std::vector<uint32_t>{0, 1, 2, 3, 4, 5}));
  // Column 7 lies beyond the two cells of each row, so no sort applies.
  EXPECT_EQ(arrangeRows(rows, {7, false}, ""), (std::vector<uint32_t>{0, 1, 2, 3, 4, 5}));
}

TEST(Sorting, AClickSortsAscendingThenDescendingThenBackToTheGameOrder) {
  // A fresh ListSort is inactive. Each click on the same column steps from ascending to descending
  // to off.
  ListSort sort;
  sort = nextSort(sort, 2);
  EXPECT_EQ(sort, (ListSort{2, false}));
  sort = nextSort(sort, 2);
  EXPECT_EQ(sort, (ListSort{2, true}));
  sort = nextSort(sort, 2);
  EXPECT_FALSE(sort.active());
  // Another column starts ascending, whatever the first one was.
  EXPECT_EQ(nextSort({2, true}, 0), (ListSort{0, false}));
}

TEST(Sorting, SearchFoldsCaseAndUmlautsAndLooksInEveryCell) {
  const auto rows = rowsOf({{"Holzbetrieb Müller", "1'000"},
                            {"MÜLLEREI", "2'000"},
                            {"Mueller AG", "3'000"},
                            {"Bank Süd", "12'500"},
                            {"Straßenbau", "-5"}});
  // With no sort, the matches keep the game order.
  const auto found = [&rows](std::string_view search) { return arrangeRows(rows, {}, search); };
  EXPECT_EQ(found("müller"), (std::vector<uint32_t>{0, 1}));
  EXPECT_EQ(found("MULLER"), (std::vector<uint32_t>{0, 1}));
  EXPECT_EQ(found("mueller"), (std::vector<uint32_t>{2}));  // ü folds to u, not to ue
  EXPECT_EQ(found("sud"), (std::vector<uint32_t>{3}));
  EXPECT_EQ(found("strasse"), (std::vector<uint32_t>{4}));
  // ß and ss fold together from either side: "strasse" found "Straßenbau" above, and here the ß is
  // in the search.
  EXPECT_EQ(found("STRAß"), (std::vector<uint32_t>{4}));
  EXPECT_EQ(found("2'5"), (std::vector<uint32_t>{3}));  // the amounts as shown
  EXPECT_EQ(found("nichts"), (std::vector<uint32_t>{}));
  EXPECT_EQ(found(""), (std::vector<uint32_t>{0, 1, 2, 3, 4}));

  // A search and a sort together: the matching rows in the sort's order.
  EXPECT_EQ(arrangeRows(rows, {1, true}, "ll"), (std::vector<uint32_t>{2, 1, 0}));
  // The text shows the number of matches and the total, with the total grouped by an apostrophe.
  EXPECT_EQ(searchCountText(3, 12500), "3 von 12'500");
}

}  // namespace
}  // namespace ovrel::views
