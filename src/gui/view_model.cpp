#include "gui/view_model.hpp"

#include "gui/qt_text.hpp"

#include <QApplication>
#include <QClipboard>
#include <QFont>
#include <QHeaderView>
#include <QKeyEvent>
#include <algorithm>

namespace ovrel::gui {

namespace {

}  // namespace

void ViewTableModel::setRows(std::vector<views::Row> rows) {
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

bool ViewTableModel::setView(const views::View& view) {
  QStringList headers;
  for (const auto& c : view.columns) headers << qtext(c);
  const bool sameHeaders = headers.isEmpty() || headers == headers_;
  if (sameHeaders && view.rows == rows_) return false;
  beginResetModel();
  if (!sameHeaders) headers_ = headers;
  rows_ = view.rows;
  endResetModel();
  return true;
}

int64_t ViewTableModel::idAt(int row) const {
  return row >= 0 && row < static_cast<int>(rows_.size()) ? rows_[static_cast<size_t>(row)].id : 0;
}

int ViewTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ViewTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : std::max(1, static_cast<int>(headers_.size()));
}

QVariant ViewTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= static_cast<int>(rows_.size())) return {};
  const views::Row& row = rows_[static_cast<size_t>(index.row())];
  switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
      return qtext(row.cells[static_cast<size_t>(index.column())]);
    case Qt::ForegroundRole:
      if (!row.colour) return {};
      return QColor(row.colour->red, row.colour->green, row.colour->blue);
    case Qt::FontRole:
      if (!row.emphasis) return {};
      {
        QFont bold;
        bold.setBold(true);
        return bold;
      }
    case Qt::DecorationRole:
      if (index.column() != 0 || row.icon.empty() || icons_ == nullptr) return {};
      return icons_->icon(row.icon.name());
    case Qt::UserRole:
      return static_cast<qlonglong>(row.id);
    default:
      return {};
  }
}

QVariant ViewTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < headers_.size()) return headers_[section];
  return {};
}

ListView::ListView(ViewTableModel* model, const std::vector<int>& widths, QWidget* parent)
    : QTableView(parent), model_(model) {
  model_->setParent(this);
  setModel(model_);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setShowGrid(false);
  setWordWrap(false);
  setAlternatingRowColors(true);
  verticalHeader()->hide();
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setStretchLastSection(true);
  horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  setIconSize(QSize(16, 16));
  widths_ = widths;
  applyWidths();
  connect(model_, &QAbstractItemModel::modelReset, this, [this] { applyWidths(); });
}

void ListView::applyWidths() {
  // A reset that brings the headers sets every column to the default width; the widths are set
  // again until the columns are there, and after that the user's own widths stay.
  if (sized_ || model_->columnCount() < static_cast<int>(widths_.size())) return;
  for (size_t i = 0; i < widths_.size(); ++i) setColumnWidth(static_cast<int>(i), widths_[i]);
  sized_ = model_->columnCount() > 1 || widths_.size() <= 1;
}

std::vector<int> ListView::selectedRowNumbers() const {
  std::vector<int> rows;
  if (selectionModel() == nullptr) return rows;
  for (const QModelIndex& index : selectionModel()->selectedRows()) rows.push_back(index.row());
  std::sort(rows.begin(), rows.end());
  return rows;
}

QString ListView::selectionText() const {
  QString text;
  for (int r : selectedRowNumbers()) {
    const views::Row& row = model_->rows()[static_cast<size_t>(r)];
    for (size_t c = 0; c < row.cells.size(); ++c) {
      if (c > 0) text += '\t';
      text += qtext(row.cells[c]);
    }
    text += '\n';
  }
  return text;
}

void ListView::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    QApplication::clipboard()->setText(selectionText());
    event->accept();
    return;
  }
  QTableView::keyPressEvent(event);
}

}  // namespace ovrel::gui
