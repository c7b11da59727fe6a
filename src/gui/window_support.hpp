#pragma once
// Small pieces the main window's dialogs share: plain-text labels, read-only text fields, the row
// selected last in a list, and the rows of the joined games.
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableView>
#include <optional>
#include <vector>

#include "gui/qt_text.hpp"
#include "gui/row_model.hpp"
#include "shell/sign_in_models.hpp"

namespace ovrel::gui {

inline QLabel* label(QWidget* parent, const QString& text) {
  auto* l = new QLabel(text, parent);
  l->setTextFormat(Qt::PlainText);
  return l;
}

inline QPlainTextEdit* readOnlyText(QWidget* parent) {
  auto* t = new QPlainTextEdit(parent);
  t->setReadOnly(true);
  return t;
}

inline std::optional<size_t> lastSelected(const QTableView* list) {
  const auto rows = selectedRows(list);
  if (rows.empty()) return std::nullopt;
  return rows.back();
}

inline std::vector<Row> joinedRows(const std::vector<shell::JoinedGameRow>& joined) {
  std::vector<Row> rows;
  for (size_t i = 0; i < joined.size(); ++i)
    rows.push_back(Row{{qtext(joined[i].game), qtext(joined[i].info)}, static_cast<qint64>(i), {}, {}});
  return rows;
}

}  // namespace ovrel::gui
