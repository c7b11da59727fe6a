#pragma once
// A list as a CSV file that a spreadsheet program set to German opens as columns: UTF-8 with a byte
// order mark (EF BB BF), ";" between fields, CR LF after every line, RFC 4180 quoting (a field
// holding ";", '"', CR or LF is enclosed in '"', and a '"' inside is doubled). The first line holds
// the column captions (left out when the list has none), then one line per row.
//
// Names come from other players: a field that a spreadsheet would take for a formula (starting
// with "=", "+", "-", "@", a TAB or a CR) gets a "'" in front, unless the whole field is a number
// as the lists write them ("-1'200", "+3", "-2.50", "-12.50%") or dashes only ("---"), which stay
// as they are.
//
// The same bytes are written by `ovrelctl view --csv` and by "Als CSV speichern ..." in the window
// (which writes the rows as the list shows them: sorted and searched).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "views/view.hpp"

namespace ovrel::views {

inline constexpr std::string_view kCsvByteOrderMark = "\xEF\xBB\xBF";
inline constexpr char kCsvSeparator = ';';

// One field as it stands in a line (quoted and guarded as above).
std::string csvField(std::string_view text);

// The whole file: captions, then rows[order[0]], rows[order[1]], ...; every row in view order when
// `order` is null. An index outside `rows` is skipped.
std::string csvText(const std::vector<std::string>& columns, const std::vector<Row>& rows,
                    const std::vector<uint32_t>* order = nullptr);
inline std::string csvText(const View& view) { return csvText(view.columns, view.rows); }

}  // namespace ovrel::views
