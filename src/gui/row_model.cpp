/*
 * Presents a vector of Row values to Qt views as a flat table whose column count is the header
 * list's length. setRows replaces all rows inside a model reset, and data maps each display role
 * onto one field of a row.
 */
#include "gui/row_model.hpp"

namespace ovrel::gui {

void RowModel::setRows(std::vector<Row> rows) {
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

int RowModel::rowCount(const QModelIndex& parent) const {
  // Only the invisible root has children; a valid parent is a cell, and cells have no rows beneath
  // them.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int RowModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : static_cast<int>(headers_.size()); }

QVariant RowModel::data(const QModelIndex& index, int role) const {
  // An index past the last row yields an empty QVariant instead of reading outside rows_.
  if (!index.isValid() || index.row() >= static_cast<int>(rows_.size())) return {};
  const Row& row = rows_[static_cast<size_t>(index.row())];
  switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
      // A row shorter than the headers shows empty text in the missing columns. For example, two
      // cells under four headers leave columns 2 and 3 blank.
      return index.column() < row.cells.size() ? row.cells[index.column()] : QString();
    case Qt::ForegroundRole:
      return row.colour.isValid() ? QVariant(row.colour) : QVariant();
    case Qt::DecorationRole:
      return index.column() == 0 && !row.icon.isNull() ? QVariant(row.icon) : QVariant();
    case Qt::UserRole:
      // The id comes back for any column of the row.
      return row.id;
    default:
      return {};
  }
}

QVariant RowModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < headers_.size()) return headers_[section];
  return {};
}

}  // namespace ovrel::gui
