/*
 * Writes a list as CSV text. csvText puts the byte order mark first, then one line for the
 * captions and one for each row through appendLine, which joins the fields with the separator and
 * ends each line with CR LF. appendField quotes a field where needed and puts a guard in front of
 * text that looks like a formula, using isPlainNumber to let numbers through.
 */
#include "views/csv.hpp"

namespace ovrel::views {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A number as the lists write it: an optional sign, digits with "'" between groups, decimals after
// ".", an optional "%".
bool isPlainNumber(std::string_view s) {
  size_t i = 0;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  if (i >= s.size() || !isDigit(s[i])) return false;
  bool point = false;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (isDigit(c)) continue;
    // A group mark or a decimal point counts only between digits, and no group mark may follow the
    // point: "1'200.5" passes, while "1'2.3'4" and "12." do not.
    if (c == '\'' && !point && i + 1 < s.size() && isDigit(s[i + 1])) continue;
    if (c == '.' && !point && i + 1 < s.size() && isDigit(s[i + 1])) {
      point = true;
      continue;
    }
    // Any other character ends the number, and only a "%" as the very last character is allowed,
    // so "5%" passes and "5%x" fails.
    return c == '%' && i + 1 == s.size();
  }
  return true;
}

// What a spreadsheet would read as the start of a formula.
bool looksLikeFormula(std::string_view s) {
  if (s.empty()) return false;
  switch (s.front()) {
    case '=':
    case '@':
    case '\t':
    case '\r':
      return true;
    case '+':
    case '-':
      // A number, and the lists' "---" for nothing, are no formula.
      return !isPlainNumber(s) && s.find_first_not_of('-') != std::string_view::npos;
    default:
      return false;
  }
}

void appendField(std::string_view text, std::string& out) {
  const bool guard = looksLikeFormula(text);
  if (text.find_first_of(";\"\r\n") == std::string_view::npos) {
    if (guard) out += '\'';
    out += text;
    return;
  }
  out += '"';
  // The guard goes inside the quotes so that it is still the field's first character once the
  // spreadsheet strips them.
  if (guard) out += '\'';
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

template <typename Cells>
void appendLine(const Cells& cells, size_t count, std::string& out) {
  for (size_t i = 0; i < count; ++i) {
    if (i > 0) out += kCsvSeparator;
    appendField(cells[i], out);
  }
  out += "\r\n";
}

}  // namespace

std::string csvField(std::string_view text) {
  std::string out;
  appendField(text, out);
  return out;
}

std::string csvText(const std::vector<std::string>& columns, const std::vector<Row>& rows,
                    const std::vector<uint32_t>* order) {
  std::string out(kCsvByteOrderMark);
  if (!columns.empty()) appendLine(columns, columns.size(), out);
  const auto addRow = [&](const Row& row) { appendLine(row.cells, row.cells.size(), out); };
  if (order == nullptr) {
    for (const Row& row : rows) addRow(row);
  } else {
    // An index is written as often as it appears in order.
    for (uint32_t r : *order) {
      if (r < rows.size()) addRow(rows[r]);
    }
  }
  return out;
}

}  // namespace ovrel::views
