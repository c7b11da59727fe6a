// The three forms `ovrelctl view` prints a view in.
#include "ovrelctl/view_output.hpp"

#include <gtest/gtest.h>

#include <sstream>

using namespace ovrel;

namespace {

// One plain row and one row that sets every optional field, plus a text line, so each format shows
// how it treats them; the odd row's first cell holds a comma and quotes, which only the CSV form
// must escape.
views::View sample() {
  views::View v;
  v.columns = {"Name", "Betrag"};
  views::Row plain;
  plain.cells = {"Kasse", "1'000"};
  plain.id = 3;
  views::Row odd;
  odd.cells = {"Holz, \"Süd\"", "-1"};
  odd.colour = views::kBlue;
  odd.icon = views::logoIcon(2, 2);
  odd.emphasis = true;
  v.rows = {plain, odd};
  v.texts = {"Anz. Aktien: 10"};
  return v;
}

std::string printed(const views::View& v, ovrelctl::ViewFormat format) {
  std::ostringstream out;
  ovrelctl::printView(out, v, format);
  return out.str();
}

}  // namespace

TEST(ViewOutput, PlainJsonAndCsv) {
  const auto v = sample();
  // The plain form prints no header and only the cells, joined by tabs with quotes left as they
  // are, then "--" and the texts.
  EXPECT_EQ(printed(v, ovrelctl::ViewFormat::Plain), "Kasse\t1'000\nHolz, \"Süd\"\t-1\n--\nAnz. Aktien: 10\n");
  EXPECT_EQ(printed(v, ovrelctl::ViewFormat::Csv), views::csvText(v));
  // The CSV form adds the column header, separates with semicolons, ends lines with CR LF, doubles
  // inner quotes inside a quoted cell and leaves the texts out.
  EXPECT_EQ(printed(v, ovrelctl::ViewFormat::Csv),
            "\xEF\xBB\xBFName;Betrag\r\nKasse;1'000\r\n\"Holz, \"\"Süd\"\"\";-1\r\n");

  const auto json = nlohmann::json::parse(printed(v, ovrelctl::ViewFormat::Json));
  EXPECT_EQ(json["rows"][0]["cells"], (std::vector<std::string>{"Kasse", "1'000"}));
  EXPECT_EQ(json["rows"][0]["id"], 3);
  // Unset colour and icon come out as JSON null, not as empty strings.
  EXPECT_TRUE(json["rows"][0]["colour"].is_null());
  EXPECT_TRUE(json["rows"][0]["icon"].is_null());
  EXPECT_EQ(json["rows"][0]["emphasis"], false);
  EXPECT_EQ(json["rows"][1]["colour"], "#0000ff");
  EXPECT_EQ(json["rows"][1]["icon"], "logo:bank-2");
  EXPECT_EQ(json["rows"][1]["emphasis"], true);
  EXPECT_EQ(json["texts"], (std::vector<std::string>{"Anz. Aktien: 10"}));
}

TEST(ViewOutput, PlainWithoutTextsHasNoSeparator) {
  auto v = sample();
  v.texts.clear();
  // With no texts, the "--" separator is left out as well.
  EXPECT_EQ(printed(v, ovrelctl::ViewFormat::Plain).find("--"), std::string::npos);
}
