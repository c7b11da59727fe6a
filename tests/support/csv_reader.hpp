#pragma once
// A small RFC 4180 reader for the tests, as a spreadsheet program reads the files the client
// writes: an optional UTF-8 byte order mark, ";" between fields, CR LF between records, fields in
// '"' with '"' doubled inside (such a field may hold ";", CR and LF). Nothing when the text breaks
// the rules (a bare LF or CR, a '"' inside an unquoted field, text after a closing '"', an open
// quote at the end), so that a test sees a file a strict reader would refuse.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ovrel::test {

using CsvRecords = std::vector<std::vector<std::string>>;

inline std::optional<CsvRecords> readCsv(std::string_view text, char separator = ';') {
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  if (text.substr(0, kBom.size()) == kBom) text.remove_prefix(kBom.size());
  CsvRecords records;
  std::vector<std::string> record;
  std::string field;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '"') {
      ++i;
      for (;;) {
        if (i >= text.size()) return std::nullopt;  // no closing quote
        if (text[i] == '"') {
          if (i + 1 < text.size() && text[i + 1] == '"') {
            field += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        field += text[i++];
      }
      if (i < text.size() && text[i] != separator && text[i] != '\r') return std::nullopt;
    } else {
      while (i < text.size() && text[i] != separator && text[i] != '\r') {
        if (text[i] == '"' || text[i] == '\n') return std::nullopt;
        field += text[i++];
      }
    }
    if (i >= text.size()) return std::nullopt;  // every record ends with CR LF
    if (text[i] == separator) {
      record.push_back(std::move(field));
      field.clear();
      ++i;
      continue;
    }
    if (i + 1 >= text.size() || text[i + 1] != '\n') return std::nullopt;  // CR without LF
    record.push_back(std::move(field));
    field.clear();
    records.push_back(std::move(record));
    record.clear();
    i += 2;
  }
  return records;
}

}  // namespace ovrel::test
