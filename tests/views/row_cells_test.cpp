// The cells of a row, packed with their lengths into one string.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "views/turn_check_view.hpp"
#include "views/view.hpp"

using namespace ovrel;

TEST(RowCells, KeepEveryCellWhateverItHolds) {
  const std::string longCell(300, 'x');  // a length that takes two bytes
  const std::string control = std::string("a\x1f") + '\0' + "b\n";
  const std::vector<std::vector<std::string>> cases = {
      {},
      {""},
      {"", "", ""},
      {"Kasse", "1'000"},
      {longCell, "", control},
      {std::string(127, 'a'), std::string(128, 'b'), std::string(16384, 'c')},
  };
  for (const auto& cells : cases) {
    const views::RowCells packed(cells);
    ASSERT_EQ(packed.size(), cells.size());
    for (size_t i = 0; i < cells.size(); ++i) EXPECT_EQ(packed[i], cells[i]) << i;
    EXPECT_EQ(packed[cells.size()], "");  // past the end
    EXPECT_EQ(packed.toVector(), cells);

    views::RowCells grown;
    for (const auto& c : cells) grown.push_back(c);
    EXPECT_EQ(grown, packed);
  }
}

TEST(RowCells, CopiedMovedAndLeftEmptyWhenMovedFrom) {
  views::RowCells cells{"Holz", std::string(200, 'y')};
  views::RowCells copy = cells;
  EXPECT_EQ(copy, cells);
  views::RowCells moved = std::move(cells);
  EXPECT_EQ(moved, copy);
  EXPECT_TRUE(cells.empty());  // NOLINT(bugprone-use-after-move): what a moved-from row reads
  EXPECT_EQ(cells[0], "");     // NOLINT(bugprone-use-after-move)
  cells = copy;
  EXPECT_EQ(cells, copy);
  copy = std::move(moved);
  EXPECT_TRUE(moved.empty());  // NOLINT(bugprone-use-after-move)
  EXPECT_EQ(copy[1], std::string(200, 'y'));
}

TEST(RowCells, AHugeTextIsCutToWhatACellKeeps) {
  const std::string huge(views::RowCells::kMaxCellBytes + 10, 'n');
  views::RowCells cells{"a", huge};
  cells.push_back(huge);
  ASSERT_EQ(cells.size(), 3u);
  EXPECT_EQ(cells[0], "a");
  EXPECT_EQ(cells[1], std::string_view(huge).substr(0, views::RowCells::kMaxCellBytes));
  EXPECT_EQ(cells[2], cells[1]);
}

TEST(RowCells, AssignedFromItsOwnCells) {
  views::RowCells cells{"Holz", std::string(200, 'y'), "Papier"};
  // The views point into the row's own bytes while it is packed anew.
  cells = {cells[2], cells[0], cells[1], "neu"};
  EXPECT_EQ(cells, (std::vector<std::string>{"Papier", "Holz", std::string(200, 'y'), "neu"}));
}

TEST(RowIcon, NamesAndTheNamesReadBack) {
  const std::vector<std::pair<views::RowIcon, std::string>> icons = {
      {views::RowIcon{}, ""},
      {views::goodsIcon(3), "goods-3"},
      {views::machineIcon(0), "machine-0"},
      {views::itemKindIcon(7), "itemkind-7"},
      {views::severityIcon(turn::Severity::Hinweis), "severity-1"},
      {views::logoIcon(0, 4), "logo:player-4"},
      {views::logoIcon(1, 2147483647), "logo:company-2147483647"},
      {views::logoIcon(2, -1), "logo:bank--1"},
  };
  for (const auto& [icon, name] : icons) {
    EXPECT_EQ(icon.name(), name);
    EXPECT_EQ(views::RowIcon::fromName(name), icon) << name;
  }
  EXPECT_TRUE(views::logoIcon(3, 1).empty());
  for (const char* odd :
       {"goods-", "goods-03", "goods-3x", "goods-99999999999", "Goods-3", "logo:firm-2", "x"})
    EXPECT_TRUE(views::RowIcon::fromName(odd).empty()) << odd;
}

// The rows of a long list share large blocks; whatever is done with them, each reads what it was
// given, and the blocks go back once the last row in them is gone.
TEST(RowCells, RowsOfALongListInSharedBlocks) {
  const size_t before = views::RowCells::InBlocks::blocksInUse();
  constexpr size_t kRows = 60000;  // more than one block's worth
  const auto cellsOf = [](size_t i) {
    return std::vector<std::string>{"Arbeiter " + std::to_string(i), std::to_string(i * 7), std::string(i % 40, 'z')};
  };
  std::vector<views::RowCells> rows(kRows);
  views::RowCells beyondABlock;
  {
    const views::RowCells::InBlocks blocks(kRows);
    for (size_t i = 0; i < kRows; ++i) {
      const auto c = cellsOf(i);
      rows[i] = {c[0], c[1], c[2]};
    }
    beyondABlock = {std::string(3 << 20, 'b'), "x"};  // larger than a block: an allocation of its own
    rows[5] = {rows[5][2], rows[5][0], rows[5][1]};   // packed anew from its own cells
  }
  EXPECT_GT(views::RowCells::InBlocks::blocksInUse(), before + 1);
  EXPECT_EQ(beyondABlock[1], "x");
  EXPECT_EQ(rows[5], (std::vector<std::string>{"zzzzz", "Arbeiter 5", "35"}));

  // Copies outlive the rows they were copied from; rows are moved, grown and let go on another thread.
  std::vector<views::RowCells> copies(rows.begin(), rows.begin() + 1000);
  views::RowCells grown = rows[7];
  grown.push_back("mehr");
  views::RowCells moved = std::move(rows[9]);
  std::thread([&rows] { rows.clear(); }).join();
  for (size_t i = 0; i < copies.size(); ++i) {
    if (i != 5) {
      EXPECT_EQ(copies[i], cellsOf(i)) << i;
    }
  }
  EXPECT_EQ(moved, cellsOf(9));
  auto grownCells = cellsOf(7);
  grownCells.push_back("mehr");
  EXPECT_EQ(grown, grownCells);
  EXPECT_GT(views::RowCells::InBlocks::blocksInUse(), before);
  copies.clear();
  moved = {};
  EXPECT_EQ(views::RowCells::InBlocks::blocksInUse(), before);
}

TEST(RowCells, AScopeForAShortListTakesNoBlock) {
  const size_t before = views::RowCells::InBlocks::blocksInUse();
  const views::RowCells::InBlocks blocks(views::RowCells::InBlocks::kFromRows - 1);
  const views::RowCells row{"kurz", "1"};
  EXPECT_EQ(views::RowCells::InBlocks::blocksInUse(), before);
  EXPECT_EQ(row, (std::vector<std::string>{"kurz", "1"}));
}
