#pragma once
// How `ovrelctl view` prints a view: plain (one line per row, cells joined by a TAB, then "--" and
// one line per text when the view has texts), JSON ({"rows": [{"cells", "id", "colour" "#rrggbb" or
// null, "icon" or null, "emphasis"}], "texts": [...]}) or CSV (views/csv.hpp: the file the window's
// "Als CSV speichern ..." writes).
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "views/csv.hpp"
#include "views/view.hpp"

namespace ovrelctl {

namespace vw = ovrel::views;

enum class ViewFormat { Plain, Json, Csv };

inline std::string colourText(const vw::Rgb& c) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text = "#";
  for (uint8_t v : {c.red, c.green, c.blue}) {
    text += kHex[v >> 4];
    text += kHex[v & 15];
  }
  return text;
}

inline void printView(std::ostream& out, const vw::View& view, ViewFormat format) {
  if (format == ViewFormat::Json) {
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (const auto& r : view.rows) {
      rows.push_back(
          {{"cells", r.cells.toVector()},
           {"id", r.id},
           {"colour",
            r.colour ? nlohmann::ordered_json(colourText(*r.colour)) : nlohmann::ordered_json(nullptr)},
           {"icon", r.icon.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(r.icon.name())},
           {"emphasis", r.emphasis}});
    }
    out << nlohmann::ordered_json{{"rows", rows}, {"texts", view.texts}}.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
        << "\n";
    return;
  }
  if (format == ViewFormat::Csv) {
    out << vw::csvText(view);
    return;
  }
  for (const auto& r : view.rows) {
    for (size_t i = 0; i < r.cells.size(); ++i) out << (i > 0 ? "\t" : "") << r.cells[i];
    out << "\n";
  }
  if (!view.texts.empty()) {
    out << "--\n";
    for (const auto& t : view.texts) out << t << "\n";
  }
}

}  // namespace ovrelctl
