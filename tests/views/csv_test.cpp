// The CSV of a list reads back, with a strict RFC 4180 reader, as the columns the list shows.
#include "views/csv.hpp"

#include <gtest/gtest.h>

#include "support/csv_reader.hpp"

namespace ovrel::views {
namespace {

// Only the cells are set; every other field of the row keeps its default value.
Row row(std::vector<std::string> cells) {
  Row r;
  r.cells = cells;
  return r;
}

TEST(Csv, ReadsBackAsTheListsColumns) {
  const std::vector<std::string> columns = {"Name", "Betrag", "Zins"};
  // The fields hold a separator, quotes, a CRLF inside a field and leading signs, so one round
  // trip checks quoting and that number-like fields pass through unchanged.
  const std::vector<Row> rows = {
      row({"Holz; Süd", "1'000", "2.50%"}),
      row({"Firma \"Eiche\"", "-1'200", "0.00%"}),
      row({"zwei\r\nZeilen", "", "---"}),
      row({"Bank Öst", "+3", "-2.50"}),
  };
  const std::string text = csvText(columns, rows);
  // The text begins with the byte order mark, so the reader is handed the whole text including it.
  ASSERT_TRUE(text.starts_with(kCsvByteOrderMark));
  EXPECT_TRUE(text.ends_with("\r\n"));
  const auto read = test::readCsv(text);
  ASSERT_TRUE(read.has_value()) << text;
  const test::CsvRecords expected = {
      {"Name", "Betrag", "Zins"},    {"Holz; Süd", "1'000", "2.50%"}, {"Firma \"Eiche\"", "-1'200", "0.00%"},
      {"zwei\r\nZeilen", "", "---"}, {"Bank Öst", "+3", "-2.50"},
  };
  EXPECT_EQ(*read, expected);
  // Fields without a separator, quote or line break are written bare.
  EXPECT_NE(text.find("\r\nBank Öst;+3;-2.50\r\n"), std::string::npos) << text;
}

TEST(Csv, RowsInTheOrderGivenAndNoHeadingWithoutCaptions) {
  const std::vector<Row> rows = {row({"a"}), row({"b"}), row({"c"})};
  const std::vector<uint32_t> order = {2, 0, 9};
  // Each index in order picks one row, so 2 then 0 gives "c" then "a", and 9, past the end of the
  // rows, adds no line. With no captions there is no heading line, and with no rows the text is
  // the byte order mark alone.
  EXPECT_EQ(csvText({}, rows, &order), std::string(kCsvByteOrderMark) + "c\r\na\r\n");
  EXPECT_EQ(csvText({}, {}), std::string(kCsvByteOrderMark));
}

TEST(Csv, AFormulaFromAPlayersNameIsWrittenAsText) {
  struct Case {
    const char* field;
    const char* written;
  };
  // A leading =, @, +, - or tab gets an apostrophe, unless the field reads as a number, percentage
  // or dashes only. The first field also has quotes, so it is quoted whole with its quotes doubled
  // after the apostrophe.
  const Case cases[] = {
      {"=HYPERLINK(\"http://x\")", "\"'=HYPERLINK(\"\"http://x\"\")\""},
      {"@SUMME(A1)", "'@SUMME(A1)"},
      {"+A1*2", "'+A1*2"},
      {"-A1", "'-A1"},
      {"\tTab", "'\tTab"},
      {"-1'200", "-1'200"},
      {"+3", "+3"},
      {"-12.50%", "-12.50%"},
      {"---", "---"},
      {"-- x", "'-- x"},
      {"Holz-Süd", "Holz-Süd"},
  };
  for (const auto& c : cases) EXPECT_EQ(csvField(c.field), c.written) << c.field;
}

}  // namespace
}  // namespace ovrel::views
