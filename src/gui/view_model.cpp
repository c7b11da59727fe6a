/*
 * Implements the model and list widget used by the game window's lists. ViewTableModel keeps the
 * view's rows in game order, plus an index vector shown_ and its inverse shownAt_. arrange
 * rebuilds both from the sort and search, so Qt sees only shown rows while callers get game-order
 * row numbers. ListView sends header clicks and searches to the model through rearrange, which
 * carries the selection across the model reset, including rows the search hid. Copying, CSV export
 * and column widths all read back from the same model.
 */
#include "gui/view_model.hpp"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFont>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QSignalBlocker>
#include <algorithm>

#include "gui/qt_text.hpp"
#include "views/csv.hpp"

namespace ovrel::gui {

// Replaces all rows with a full reset. madeAt_ is cleared because the cached made_ row belongs to
// the old rows.
void ViewTableModel::setRows(std::vector<views::Row> rows) {
  beginResetModel();
  rows_ = std::move(rows);
  madeAt_ = -1;
  arrange();
  endResetModel();
}

bool ViewTableModel::setView(const views::View& view) {
  QStringList headers;
  for (const auto& c : view.columns) headers << qtext(c);
  // A view without column captions keeps the headers already shown.
  const bool sameHeaders = headers.isEmpty() || headers == headers_;
  // With unchanged rows under unchanged headers nothing is signalled, so the list stays exactly as
  // it was.
  if (sameHeaders && view.rows.sameAs(rows_)) return false;
  // Any change from here on invalidates the cached made_ row, including the in-place branch below.
  madeAt_ = -1;
  // shown_ is kept as it is. That holds only because the rows have the same ids in the same order
  // and no sort or search could move or hide one of them. Otherwise changed cells could reorder or
  // hide rows, so the full reset below rebuilds shown_.
  if (sameHeaders && !sort_.active() && search_.empty() && view.rows.sameIds(rows_)) {
    // The same rows in the same order with some cells changed (or a long list built again, whose
    // rows are not compared cell by cell): drawn anew, the scroll position and selection kept.
    rows_ = view.rows;
    // A single signal covers every shown cell. An empty list is skipped, since rowCount() - 1
    // would give row -1.
    if (!rows_.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    return true;
  }
  beginResetModel();
  if (!sameHeaders) headers_ = headers;
  rows_ = view.rows;
  arrange();
  endResetModel();
  return true;
}

// Rows stored whole are returned directly. For rows made on read, the one made last stays in
// made_. A list asks for each cell of a row in turn, so with five columns the row is made once
// rather than five times.
const views::Row& ViewTableModel::rowAt(int source) const {
  if (!rows_.madeWhenRead()) return rows_[static_cast<size_t>(source)];
  if (madeAt_ != source) {
    madeAt_ = source;
    return rows_.row(static_cast<size_t>(source), made_);
  }
  return made_;
}

void ViewTableModel::arrange() {
  shown_ = views::arrangeRows(rows_, sort_, search_);
  // shownAt_ is the inverse of shown_. For example, four rows with shown_ = {2, 0} give shownAt_ =
  // {1, -1, 0, -1}.
  shownAt_.assign(rows_.size(), -1);
  for (size_t i = 0; i < shown_.size(); ++i) shownAt_[shown_[i]] = static_cast<int32_t>(i);
}

void ViewTableModel::setSort(views::ListSort sort) {
  // An unchanged sort returns early, so it causes no reset, which would drop the list's selection.
  if (sort == sort_) return;
  beginResetModel();
  sort_ = sort;
  arrange();
  endResetModel();
}

void ViewTableModel::setSearch(std::string text) {
  if (text == search_) return;
  beginResetModel();
  search_ = std::move(text);
  arrange();
  endResetModel();
}

int ViewTableModel::sourceRow(int row) const {
  return row >= 0 && row < static_cast<int>(shown_.size())
             ? static_cast<int>(shown_[static_cast<size_t>(row)])
             : -1;
}

int ViewTableModel::shownRow(int source) const {
  return source >= 0 && source < static_cast<int>(shownAt_.size()) ? shownAt_[static_cast<size_t>(source)]
                                                                   : -1;
}

int64_t ViewTableModel::idAt(int row) const {
  // Goes through sourceRow, so the id belongs to the row shown at that list row whatever the
  // order.
  const int source = sourceRow(row);
  return source >= 0 ? rows_.id(static_cast<size_t>(source)) : 0;
}

std::string ViewTableModel::csvText() const {
  std::vector<std::string> columns;
  for (const QString& h : headers_) columns.push_back(h.toStdString());
  // Passing shown_ writes only the rows shown, in the order shown, so the file matches what the
  // player sees.
  return views::csvText(columns, rows_, &shown_);
}

int ViewTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

int ViewTableModel::columnCount(const QModelIndex& parent) const {
  // Reports at least one column even before headers arrive, so ListView::applyWidths can tell from
  // this count when the real columns exist.
  return parent.isValid() ? 0 : std::max(1, static_cast<int>(headers_.size()));
}

QVariant ViewTableModel::data(const QModelIndex& index, int role) const {
  const int source = index.isValid() ? sourceRow(index.row()) : -1;
  if (source < 0) return {};
  const views::Row& row = rowAt(source);
  switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
      // Display and tool tip both give the cell's full text, so a cell cut off by its column width
      // can be read by hovering.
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
      // Only the first column carries the row's icon, and only when an icon source was given.
      if (index.column() != 0 || row.icon.empty() || icons_ == nullptr) return {};
      return icons_->icon(row.icon.name());
    case Qt::UserRole:
      return static_cast<qlonglong>(row.id);
    default:
      return {};
  }
}

QVariant ViewTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // The placeholder column of an empty header list gets no caption.
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < headers_.size()) return headers_[section];
  return {};
}

ListView::ListView(ViewTableModel* model, const std::vector<int>& widths, QWidget* parent)
    : QTableView(parent), model_(model) {
  // The view becomes the model's parent, so the model is deleted with the list.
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
  horizontalHeader()->setSectionsClickable(true);
  setIconSize(QSize(16, 16));
  widths_ = widths;
  applyWidths();
  // Widths are tried again on each reset because the headers come with the first rows. Once sized_
  // is set, applyWidths does nothing.
  connect(model_, &QAbstractItemModel::modelReset, this, [this] {
    applyWidths();
    // New rows: a selection the search hid belonged to the old ones (a change of order or search
    // keeps its own, see rearrange).
    hiddenSelected_.clear();
  });
  // Goes through ListView::setSort rather than the model's own, so the selection survives the
  // reset.
  connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
          [this](int column) { setSort(views::nextSort(model_->sort(), column)); });
  // The heading offers the list's menu too (a scroll area passes no mouse menu on from it).
  horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(horizontalHeader(), &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { showContextMenu(horizontalHeader()->mapToGlobal(at)); });
  // A selection the player makes replaces one the search hid.
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { hiddenSelected_.clear(); });
  showSortIndicator();
}

void ListView::setWidths(const std::vector<int>& widths) {
  widths_ = widths;
  sized_ = false;
  applyWidths();
}

void ListView::applyWidths() {
  // A reset that brings the headers sets every column to the default width; the widths are set
  // again until the columns are there, and after that the user's own widths stay.
  if (sized_ || model_->columnCount() < static_cast<int>(widths_.size())) return;
  for (size_t i = 0; i < widths_.size(); ++i) setColumnWidth(static_cast<int>(i), widths_[i]);
  sized_ = model_->columnCount() > 1 || widths_.size() <= 1;
}

std::vector<int32_t> ListView::columnWidths() const {
  std::vector<int32_t> widths;
  // Before the widths were applied, the columns have Qt's default widths, so nothing is reported
  // rather than those.
  if (!sized_ || widths_.empty()) return widths;
  for (size_t i = 0; i < widths_.size(); ++i) {
    const bool last = i + 1 == widths_.size();
    // The last column stretches to fill the list, so its width on screen depends on the window.
    // The width it was given is saved instead.
    widths.push_back(last ? widths_[i] : columnWidth(static_cast<int>(i)));
  }
  return widths;
}

std::vector<int> ListView::selectedRowNumbers() const {
  std::vector<int> rows;
  if (selectionModel() == nullptr) return rows;
  for (const QModelIndex& index : selectionModel()->selectedRows()) {
    // Each selected list row is mapped back to its game-order row, and the result is sorted. For
    // example, a descending sort showing rows 7 and 3 gives {3, 7}.
    const int source = sourceRow(index);
    if (source >= 0) rows.push_back(source);
  }
  std::sort(rows.begin(), rows.end());
  return rows;
}

void ListView::selectRows(const std::vector<size_t>& rows) {
  QItemSelection selection;
  std::vector<size_t> hidden;
  for (size_t r : rows) {
    const int shown = model_->shownRow(static_cast<int>(r));
    // Qt cannot select a row the search hides. It is kept in hiddenSelected_ so that rearrange
    // selects it again once a search shows it.
    if (shown < 0) {
      hidden.push_back(r);
      continue;
    }
    const QModelIndex index = model_->index(shown, 0);
    selection.select(index, index);
  }
  {
    // Showing a selection is no change the player made.
    const QSignalBlocker quiet(selectionModel());
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }
  viewport()->update();
  // Replaces the hidden list rather than adding to it: only rows passed here that are still hidden
  // remain.
  hiddenSelected_ = std::move(hidden);
}

void ListView::rearrange(const std::function<void()>& change) {
  // Collected before change() runs, because the reset clears Qt's selection and, through
  // modelReset, hiddenSelected_. Both hold game-order row numbers, so they stay valid under the
  // new order.
  std::vector<size_t> selected = hiddenSelected_;
  for (int r : selectedRowNumbers()) selected.push_back(static_cast<size_t>(r));
  change();
  selectRows(selected);
  // The selected row stays in sight wherever the new order puts it.
  const QModelIndexList shown = selectionModel()->selectedRows();
  if (!shown.isEmpty()) scrollTo(shown.front());
  showSortIndicator();
  if (arranged_) arranged_();
}

void ListView::setSort(views::ListSort sort) {
  // Also checked here so that an unchanged sort neither selects rows again nor calls arranged_.
  if (sort == model_->sort()) return;
  rearrange([&] { model_->setSort(sort); });
}

void ListView::setSearch(const QString& text) {
  const std::string search = text.toStdString();
  // Like the sort, an unchanged search causes no rearrange and no call to arranged_.
  if (search == model_->search()) return;
  rearrange([&] { model_->setSearch(search); });
}

void ListView::showSortIndicator() {
  const views::ListSort sort = model_->sort();
  horizontalHeader()->setSortIndicatorShown(sort.active());
  horizontalHeader()->setSortIndicator(sort.active() ? sort.column : -1,
                                       sort.descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

QString ListView::selectionText() const {
  std::vector<int> shown;
  if (selectionMode() == QAbstractItemView::NoSelection) {
    // A list that selects nothing (a balance sheet) is copied whole.
    for (int r = 0; r < model_->rowCount(); ++r) shown.push_back(r);
  } else if (selectionModel() != nullptr) {
    // Rows are taken as list rows and sorted, so the copy follows the order shown.
    // selectedRowNumbers instead follows the game's order.
    for (const QModelIndex& index : selectionModel()->selectedRows()) shown.push_back(index.row());
  }
  std::sort(shown.begin(), shown.end());
  QString text;
  for (int r : shown) {
    const int source = model_->sourceRow(r);
    if (source < 0) continue;
    // rowAt may rebuild the row into made_, so each row is read in full before the next call.
    const views::Row& row = model_->rowAt(source);
    for (size_t c = 0; c < row.cells.size(); ++c) {
      if (c > 0) text += '\t';
      text += qtext(row.cells[c]);
    }
    text += '\n';
  }
  return text;
}

QMenu* ListView::contextMenu() {
  auto* menu = new QMenu(this);
  QAction* copy = menu->addAction("Kopieren");
  copy->setShortcut(QKeySequence::Copy);
  // Disabled when no row is selected and the list selects rows, since the copied text would then
  // be empty.
  copy->setEnabled(!selectionText().isEmpty());
  connect(copy, &QAction::triggered, this, [this] { QApplication::clipboard()->setText(selectionText()); });
  QAction* csv = menu->addAction("Als CSV speichern ...");
  connect(csv, &QAction::triggered, this, [this] { saveCsv(); });
  return menu;
}

bool ListView::saveCsv() {
  const QString file =
      withSuffix(chooseFile_(this, "Als CSV speichern", exportName_ + ".csv", "CSV-Dateien (*.csv)"), "csv");
  // An empty name means the chooser was cancelled, and nothing is written.
  if (file.isEmpty()) return false;
  return saveBytes(this, file, model_->csvText());
}

void ListView::showContextMenu(const QPoint& globalPos) {
  // Built anew for each request, so "Kopieren" matches the current selection. deleteLater frees
  // the menu after exec returns.
  QMenu* menu = contextMenu();
  menu->exec(globalPos);
  menu->deleteLater();
}

void ListView::contextMenuEvent(QContextMenuEvent* event) {
  showContextMenu(event->globalPos());
  event->accept();
}

void ListView::keyPressEvent(QKeyEvent* event) {
  // Ctrl+C is handled here so that it copies whole rows as tab-separated text instead of being
  // passed on to QTableView.
  if (event->matches(QKeySequence::Copy)) {
    QApplication::clipboard()->setText(selectionText());
    event->accept();
    return;
  }
  QTableView::keyPressEvent(event);
}

}  // namespace ovrel::gui
