#pragma once
// Texts cross into Qt in one way: every std::string of the program is UTF-8.
#include <QString>
#include <string_view>

namespace ovrel::gui {

inline QString qtext(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace ovrel::gui
