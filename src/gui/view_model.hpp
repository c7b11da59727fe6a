#pragma once
// The table model of the game window's lists: it holds a view's rows as the views built them and
// turns a cell into text, colour, font and icon only when a list draws it, so that lists of 10^5
// rows fill at once.
//
// A list shows the rows in the order and with the search the player chose (views/sorting.hpp): the
// model keeps the view's rows in the game's order and shows them through an index vector. Qt's
// row numbers are those of the rows shown; every row number that leaves the list for a model of
// the program (selectedRowNumbers, sourceRow) is a row of the view, so that a command acts on the
// row the player picked whatever the list's order.
#include <QAbstractTableModel>
#include <QStringList>
#include <QTableView>
#include <functional>
#include <string>

#include "gui/icons.hpp"
#include "gui/save_file.hpp"
#include "views/sorting.hpp"
#include "views/view.hpp"

class QMenu;

namespace ovrel::gui {

class ViewTableModel : public QAbstractTableModel {
 public:
  // Headers from the list's column captions; `icons` draws the rows' icons (may be nullptr).
  ViewTableModel(QStringList headers, Icons* icons, QObject* parent = nullptr)
      : QAbstractTableModel(parent), headers_(std::move(headers)), icons_(icons) {}

  void setRows(std::vector<views::Row> rows);
  // The view's rows, and its column captions when they differ from the headers shown. False when
  // nothing changed. Either way, and when only cells changed in rows with the same ids in the same
  // order, the list keeps its scroll position and selection.
  bool setView(const views::View& view);
  // The view's rows in the game's order, those the search hides included.
  [[nodiscard]] const views::Rows& rows() const { return rows_; }
  // Row `source` of rows(), made now when the list makes its rows when drawn (the reference
  // holds until the next call).
  [[nodiscard]] const views::Row& rowAt(int source) const;
  // The rows shown, in the order shown: indexes into rows().
  [[nodiscard]] const std::vector<uint32_t>& shown() const { return shown_; }
  // The row of rows() that list row `row` shows; -1 for a row not shown.
  [[nodiscard]] int sourceRow(int row) const;
  // The list row that shows row `source` of rows(); -1 when the search hides it.
  [[nodiscard]] int shownRow(int source) const;
  // The item value of list row `row`, or 0 for a row that does not exist.
  [[nodiscard]] int64_t idAt(int row) const;
  [[nodiscard]] const QStringList& headers() const { return headers_; }

  // The order and the search the list shows (both reset the model's rows).
  void setSort(views::ListSort sort);
  [[nodiscard]] views::ListSort sort() const { return sort_; }
  void setSearch(std::string text);
  [[nodiscard]] const std::string& search() const { return search_; }
  // The rows shown as a CSV file (views/csv.hpp), with the headers as captions.
  [[nodiscard]] std::string csvText() const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  // The rows shown for the sort and search (called between the begin and end of a reset).
  void arrange();

  QStringList headers_;
  Icons* icons_;
  views::Rows rows_;
  // The row last made of rows made when drawn: a list asks for each cell of a row in turn.
  mutable views::Row made_;
  mutable int madeAt_ = -1;
  views::ListSort sort_;
  std::string search_;
  std::vector<uint32_t> shown_;
  std::vector<int32_t> shownAt_;  // per row of rows_: its list row, -1 when hidden
};

// A list of the game window: full-row selection, no row numbers, the given column widths, Ctrl+C
// copying the selected rows as tab-separated text, a click on a column's heading sorting by it
// (again: the other way, a third time: the game's order), and a right click offering "Kopieren"
// and "Als CSV speichern ...".
class ListView : public QTableView {
 public:
  ListView(ViewTableModel* model, const std::vector<int>& widths, QWidget* parent = nullptr);
  ViewTableModel* rowModel() const { return model_; }
  // The selected rows as rows of rowModel()->rows(), in the game's order.
  [[nodiscard]] std::vector<int> selectedRowNumbers() const;
  // The row of rowModel()->rows() an index of this list shows; -1 for none.
  [[nodiscard]] int sourceRow(const QModelIndex& index) const { return model_->sourceRow(index.row()); }
  // Selects these rows of rowModel()->rows() (a row the search hides is not shown selected).
  void selectRows(const std::vector<size_t>& rows);
  // The text Ctrl+C puts on the clipboard: each selected row's cells joined by TABs, one per line,
  // in the order the list shows them (every row shown, for a list that selects nothing).
  [[nodiscard]] QString selectionText() const;

  // Order and search. The rows selected stay selected (and a row the search hides is selected
  // again when it is shown); no selection change is signalled.
  void setSort(views::ListSort sort);
  void setSearch(const QString& text);
  // Called after the order or the search changed.
  void onArranged(std::function<void()> arranged) { arranged_ = std::move(arranged); }
  // Widths to use now, or once the list has its columns (after that they are the player's).
  void setWidths(const std::vector<int>& widths);
  // The widths as the player left them; the last column, which takes the rest of the list, keeps
  // the width it was given. Empty while the list has no columns yet.
  [[nodiscard]] std::vector<int32_t> columnWidths() const;

  // The right click's menu (on the rows or the heading): "Kopieren" while there is something to
  // copy (see selectionText), "Als CSV speichern ...".
  QMenu* contextMenu();
  // "Als CSV speichern ...": asks for the file (the suggested name is exportName + ".csv") and
  // writes the rows as shown. False when cancelled or not written.
  bool saveCsv();
  void setExportName(const QString& name) { exportName_ = name; }
  void setFileChooser(SaveFileChooser choose) { chooseFile_ = std::move(choose); }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  // The given widths, once the list has its columns (the headers come with the first rows).
  void applyWidths();
  // Runs a change of order or search with the selection kept.
  void rearrange(const std::function<void()>& change);
  void showSortIndicator();
  void showContextMenu(const QPoint& globalPos);

  ViewTableModel* model_;
  // Selected rows (of rowModel()->rows()) that the search hides: selected again when shown. Any
  // selection the player makes replaces them.
  std::vector<size_t> hiddenSelected_;
  std::vector<int> widths_;
  bool sized_ = false;
  std::function<void()> arranged_;
  QString exportName_ = "Liste";
  SaveFileChooser chooseFile_ = chooseSaveFile;
};

}  // namespace ovrel::gui
