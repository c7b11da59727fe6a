// Every icon name a view can hand out has its drawing in data/icons.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "views/turn_check_view.hpp"
#include "views/view.hpp"

using namespace ovrel;

namespace {

// Reads the whole file as bytes; a missing file leaves an empty string, so both checks below fail
// and report that name.
std::string iconFile(const std::string& name) {
  std::ifstream in(std::filesystem::path(OVREL_DATA_DIR) / "icons" / (name + ".svg"), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

// Names come from goods 1 to 10, machine kinds 0 to 8, item kinds 1 to 7, both severities and five
// fixed names.
TEST(Icons, EveryGoodsMachineAndItemKindHasADrawingOfSixteenPixels) {
  std::vector<std::string> names;
  for (int goods = 1; goods <= 10; ++goods) names.push_back(views::goodsIcon(goods).name());
  for (int kind = 0; kind <= 8; ++kind) names.push_back(views::machineIcon(kind).name());
  for (int kind = 1; kind <= 7; ++kind) names.push_back(views::itemKindIcon(kind).name());
  for (auto severity : {turn::Severity::Fehler, turn::Severity::Hinweis}) {
    names.push_back(views::severityIcon(severity).name());
  }
  for (const char* name : {"summary", "profit-loss", "changes", "check-turn", "logo-none"}) names.emplace_back(name);
  for (const auto& name : names) {
    const std::string svg = iconFile(name);
    // A plain substring search, so each drawing must declare exactly this 16 by 16 viewBox.
    EXPECT_NE(svg.find("viewBox=\"0 0 16 16\""), std::string::npos) << name;
    EXPECT_NE(svg.find("</svg>"), std::string::npos) << name;
  }
}
