#pragma once
// How a player orders and searches a list, without any widget: the order a click on a column's
// heading gives, and the rows a search text leaves. The window keeps its rows as the views built
// them and shows them through the index vector these functions return, so that a row keeps its
// place in the view (and its id) whatever the player sees: a command always acts on the row the
// player picked.
//
// Ordering of cells, as a player reads them:
//   - numbers as numbers: amounts with the "'" thousands separator ("9'500" before "10'000"),
//     negatives first, decimals after "." ("2.50"), percentages ("12.50%"), counts, ids and rounds;
//   - dates as dates: "dd.mm.yyyy" and "yyyy.mm.dd" compare as the day they name, the time after
//     them as numbers;
//   - text by German collation: case ignored, umlauts beside their letters (ä as a, ö as o, ü as
//     u, ß as ss; other accented Latin letters likewise beside theirs);
//   - a cell mixes both: "Waldeinheit 9" comes before "Waldeinheit 10" (text and numbers are
//     compared piece by piece, a number before a text at the same place);
//   - "---" and empty cells come last in either direction.
// Rows whose cells compare equal keep the game's order between them, in either direction.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "views/view.hpp"

namespace ovrel::views {

// The order a list is shown in: by one column, ascending or descending, or (column -1) the order
// the game gives.
struct ListSort {
  int32_t column = -1;
  bool descending = false;

  [[nodiscard]] bool active() const { return column >= 0; }
  friend bool operator==(const ListSort&, const ListSort&) = default;
};

// A click on the heading of `column`: another column sorts ascending; the sorted column turns
// descending; a descending column goes back to the game's order (the third click).
ListSort nextSort(ListSort current, int32_t column);

// "---", "" and cells of blanks only: what a list shows for "nothing here". Sorted last.
bool isEmptyCell(std::string_view cell);

// The key a cell sorts by: two keys compare as their cells do (byte order, shorter first). Empty
// for an empty cell (see isEmptyCell), which the sorting functions put last.
std::string cellSortKey(std::string_view cell);

// -1, 0 or 1 as cell a comes before, beside or after cell b in ascending order (empty cells last).
int compareCells(std::string_view a, std::string_view b);

// The text folded as a search and the German collation read it: ASCII letters in lower case,
// Latin letters with umlauts or accents as their base letter ("Ä" and "ä" as "a", "ß" as "ss",
// "Æ" as "ae"), everything else as it is. Appended to `out`.
void foldText(std::string_view text, std::string& out);
std::string foldText(std::string_view text);

// The rows the search text leaves: those with a cell that contains it, letter case and umlauts
// folded alike ("muller" and "Müller" find "MÜLLER"; "Mueller" does not). An empty search leaves
// every row.
bool rowMatches(const Row& row, std::string_view foldedSearch);

// The rows shown for a sort and a search: indexes into `rows`, the matching rows in the sort's
// order (the game's order while no column is sorted). Without a sort and a search, rows made when
// read stay unmade.
std::vector<uint32_t> arrangeRows(const Rows& rows, ListSort sort, std::string_view search);

// The heading's addition while a search is active: "3 von 120".
std::string searchCountText(size_t shown, size_t total);

}  // namespace ovrel::views
