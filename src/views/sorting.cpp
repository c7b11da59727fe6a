#include "views/sorting.hpp"

#include <algorithm>
#include <array>
#include <numeric>
#include <optional>

#include "state/formatting.hpp"

namespace ovrel::views {

namespace {

// The folded forms of U+00C0 ... U+00FF (UTF-8 C3 80 ... C3 BF); nullptr: kept as it is (× and ÷).
constexpr std::array<const char*, 64> kLatin1Letters = {
    "a", "a", "a", "a", "a", "a", "ae", "c",     "e", "e", "e", "e", "i", "i", "i",  "i",   // À ... Ï
    "d", "n", "o", "o", "o", "o", "o",  nullptr, "o", "u", "u", "u", "u", "y", "th", "ss",  // Ð ... ß
    "a", "a", "a", "a", "a", "a", "ae", "c",     "e", "e", "e", "e", "i", "i", "i",  "i",   // à ... ï
    "d", "n", "o", "o", "o", "o", "o",  nullptr, "o", "u", "u", "u", "u", "y", "th", "y",   // ð ... ÿ
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Folds the character at s[i] into out; returns the index after it. A control character reads as
// a blank, so that a key's text never holds the bytes that mark its pieces.
size_t foldCharacter(std::string_view s, size_t i, std::string& out) {
  const auto c = static_cast<unsigned char>(s[i]);
  if (c < 0x80) {
    if (c >= 'A' && c <= 'Z') {
      out += static_cast<char>(c - 'A' + 'a');
    } else {
      out += c < 0x20 ? ' ' : static_cast<char>(c);
    }
    return i + 1;
  }
  if (i + 1 < s.size()) {
    const auto next = static_cast<unsigned char>(s[i + 1]);
    if (c == 0xC3 && next >= 0x80 && next <= 0xBF) {
      if (const char* folded = kLatin1Letters[next - 0x80]) {
        out += folded;
        return i + 2;
      }
    } else if (c == 0xC5) {
      // The letters Windows-1252 adds to Latin-1: Œ œ Š š Ÿ Ž ž.
      const char* folded = next == 0x92 || next == 0x93   ? "oe"
                           : next == 0xA0 || next == 0xA1 ? "s"
                           : next == 0xB8                 ? "y"
                           : next == 0xBD || next == 0xBE ? "z"
                                                          : nullptr;
      if (folded != nullptr) {
        out += folded;
        return i + 2;
      }
    } else if (c == 0xC2 && next == 0xA0) {
      out += ' ';  // a no-break space is a blank
      return i + 2;
    }
  }
  out += static_cast<char>(c);
  return i + 1;
}

// Numbers are compared as fixed-point values with six decimals, in 128 bits; an integer part
// beyond 10^24 is held there (no amount of the game comes near).
using Fixed = __int128;
constexpr Fixed kScale = 1'000'000;
constexpr Fixed kMaxWhole = static_cast<Fixed>(1'000'000'000'000) * 1'000'000'000'000;

// Reads `count` digits at s[i]; -1 when they are not all there.
int64_t digitsAt(std::string_view s, size_t i, size_t count) {
  if (i + count > s.size()) return -1;
  int64_t v = 0;
  for (size_t k = 0; k < count; ++k) {
    if (!isDigit(s[i + k])) return -1;
    v = v * 10 + (s[i + k] - '0');
  }
  return v;
}

// The day a date at s[i] names as yyyymmdd, with `end` after it: "d.m.yyyy" with one or two digits
// for day and month, or "yyyy.mm.dd". Nothing when no valid date stands there.
std::optional<int64_t> dateAt(std::string_view s, size_t i, size_t& end) {
  const auto valid = [](int64_t y, int64_t m, int64_t d) {
    return y >= 0 && m >= 1 && m <= 12 && d >= 1 && d <= 31;
  };
  const auto followedByDigit = [&](size_t at) { return at < s.size() && isDigit(s[at]); };
  // yyyy.mm.dd
  if (const int64_t y = digitsAt(s, i, 4); y >= 0 && i + 4 < s.size() && s[i + 4] == '.') {
    const int64_t m = digitsAt(s, i + 5, 2);
    const int64_t d = i + 7 < s.size() && s[i + 7] == '.' ? digitsAt(s, i + 8, 2) : -1;
    if (valid(y, m, d) && !followedByDigit(i + 10)) {
      end = i + 10;
      return y * 10000 + m * 100 + d;
    }
    return std::nullopt;
  }
  // d.m.yyyy
  for (size_t dayDigits = 1; dayDigits <= 2; ++dayDigits) {
    const int64_t d = digitsAt(s, i, dayDigits);
    if (d < 0 || i + dayDigits >= s.size() || s[i + dayDigits] != '.') continue;
    for (size_t monthDigits = 1; monthDigits <= 2; ++monthDigits) {
      const size_t at = i + dayDigits + 1;
      const int64_t m = digitsAt(s, at, monthDigits);
      if (m < 0 || at + monthDigits >= s.size() || s[at + monthDigits] != '.') continue;
      const int64_t y = digitsAt(s, at + monthDigits + 1, 4);
      if (valid(y, m, d) && !followedByDigit(at + monthDigits + 5)) {
        end = at + monthDigits + 5;
        return y * 10000 + m * 100 + d;
      }
    }
  }
  return std::nullopt;
}

// A number at s[i]: an optional sign (at the start of the cell or after a blank or "("), digits
// with "'" between groups of three, and decimals after ".". A date counts as one number. Nothing
// when no number starts there; `end` is set after it.
std::optional<Fixed> numberAt(std::string_view s, size_t i, size_t& end) {
  bool negative = false;
  size_t j = i;
  if ((s[j] == '-' || s[j] == '+') && j + 1 < s.size() && isDigit(s[j + 1]) &&
      (j == 0 || isBlank(s[j - 1]) || s[j - 1] == '(')) {
    negative = s[j] == '-';
    ++j;
  }
  if (!isDigit(s[j])) return std::nullopt;
  if (!negative) {
    if (const auto day = dateAt(s, j, end)) return static_cast<Fixed>(*day) * kScale;
  }
  Fixed whole = 0;
  const auto addDigit = [&whole](char c) { whole = std::min<Fixed>(whole * 10 + (c - '0'), kMaxWhole); };
  while (j < s.size() && isDigit(s[j])) addDigit(s[j++]);
  // "'" groups: exactly three digits after each.
  while (j < s.size() && s[j] == '\'' && digitsAt(s, j + 1, 3) >= 0 &&
         !(j + 4 < s.size() && isDigit(s[j + 4]))) {
    for (size_t k = 1; k <= 3; ++k) addDigit(s[j + k]);
    j += 4;
  }
  Fixed fraction = 0;
  if (j + 1 < s.size() && s[j] == '.' && isDigit(s[j + 1])) {
    ++j;
    Fixed unit = kScale / 10;
    while (j < s.size() && isDigit(s[j])) {
      fraction += unit * (s[j] - '0');
      unit /= 10;
      ++j;
    }
  }
  end = j;
  const Fixed value = whole * kScale + fraction;
  return negative ? -value : value;
}

// Key pieces: a number is kNumberMark and 16 bytes that compare as the value does; a text is
// kTextMark and its folded bytes (never below 0x20). A number sorts before a text at the same place,
// and a key that ends sorts before a longer one.
constexpr char kNumberMark = '\x01';
constexpr char kTextMark = '\x02';

void appendNumber(Fixed value, std::string& key) {
  // The sign bit flipped: negative values come first in unsigned byte order.
  const auto bits = static_cast<unsigned __int128>(value) ^ (static_cast<unsigned __int128>(1) << 127);
  key += kNumberMark;
  for (int b = 15; b >= 0; --b) key += static_cast<char>(static_cast<uint8_t>(bits >> (b * 8)));
}

void appendKey(std::string_view cell, std::string& key) {
  const std::string_view s = trimmed(cell);
  bool inText = false;
  size_t i = 0;
  while (i < s.size()) {
    size_t end = i;
    if (const auto number = numberAt(s, i, end)) {
      appendNumber(*number, key);
      inText = false;
      i = end;
      continue;
    }
    if (!inText) {
      key += kTextMark;
      inText = true;
    }
    i = foldCharacter(s, i, key);
  }
}

}  // namespace

ListSort nextSort(ListSort current, int32_t column) {
  if (column < 0) return {};
  if (current.column != column) return {column, false};
  if (!current.descending) return {column, true};
  return {};
}

bool isEmptyCell(std::string_view cell) {
  const std::string_view s = trimmed(cell);
  return s.empty() || s == "---";
}

std::string cellSortKey(std::string_view cell) {
  std::string key;
  if (!isEmptyCell(cell)) appendKey(cell, key);
  return key;
}

int compareCells(std::string_view a, std::string_view b) {
  const std::string ka = cellSortKey(a);
  const std::string kb = cellSortKey(b);
  if (ka.empty() || kb.empty()) return ka.empty() == kb.empty() ? 0 : ka.empty() ? 1 : -1;
  const int c = ka.compare(kb);
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

void foldText(std::string_view text, std::string& out) {
  size_t i = 0;
  while (i < text.size()) i = foldCharacter(text, i, out);
}

std::string foldText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  foldText(text, out);
  return out;
}

bool rowMatches(const Row& row, std::string_view foldedSearch) {
  if (foldedSearch.empty()) return true;
  // One buffer per thread: a search over 10^5 rows folds every cell without allocating.
  thread_local std::string folded;
  for (size_t c = 0; c < row.cells.size(); ++c) {
    folded.clear();
    foldText(row.cells[c], folded);
    if (folded.find(foldedSearch) != std::string::npos) return true;
  }
  return false;
}

std::vector<uint32_t> arrangeRows(const Rows& list, ListSort sort, std::string_view search) {
  std::vector<uint32_t> shown;
  if (!sort.active() && search.empty()) {
    shown.resize(list.size());
    std::iota(shown.begin(), shown.end(), uint32_t{0});
    return shown;
  }
  const std::vector<Row>& rows = list.all();
  const std::string folded = foldText(search);
  shown.reserve(rows.size());
  for (size_t r = 0; r < rows.size(); ++r) {
    if (rowMatches(rows[r], folded)) shown.push_back(static_cast<uint32_t>(r));
  }
  if (!sort.active()) return shown;

  // Every key is built once, into one block; the sort moves small entries that point into it.
  const auto column = static_cast<size_t>(sort.column);
  std::string keys;
  std::vector<std::pair<size_t, size_t>> spans(shown.size());
  for (size_t k = 0; k < shown.size(); ++k) {
    const std::string_view cell = rows[shown[k]].cells[column];
    const size_t start = keys.size();
    if (!isEmptyCell(cell)) appendKey(cell, keys);
    spans[k] = {start, keys.size() - start};
  }
  struct Entry {
    std::string_view key;
    uint32_t row;
  };
  std::vector<Entry> present;
  std::vector<uint32_t> empty;
  present.reserve(shown.size());
  for (size_t k = 0; k < shown.size(); ++k) {
    if (spans[k].second == 0) {
      empty.push_back(shown[k]);
    } else {
      present.push_back({std::string_view(keys).substr(spans[k].first, spans[k].second), shown[k]});
    }
  }
  if (sort.descending) {
    std::stable_sort(present.begin(), present.end(),
                     [](const Entry& a, const Entry& b) { return b.key < a.key; });
  } else {
    std::stable_sort(present.begin(), present.end(),
                     [](const Entry& a, const Entry& b) { return a.key < b.key; });
  }
  shown.clear();
  for (const Entry& e : present) shown.push_back(e.row);
  shown.insert(shown.end(), empty.begin(), empty.end());
  return shown;
}

std::string searchCountText(size_t shown, size_t total) {
  return state::MoneyText(static_cast<int64_t>(shown)) + " von " +
         state::MoneyText(static_cast<int64_t>(total));
}

}  // namespace ovrel::views
