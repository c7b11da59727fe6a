#pragma once
// The table model of the game window's lists: it holds a view's rows as the views built them and
// turns a cell into text, colour, font and icon only when a list draws it, so that lists of 10^5
// rows fill at once.
#include <QAbstractTableModel>
#include <QStringList>
#include <QTableView>

#include "gui/icons.hpp"
#include "views/view.hpp"

namespace ovrel::gui {

class ViewTableModel : public QAbstractTableModel {
 public:
  // Headers from the list's column captions; `icons` draws the rows' icons (may be nullptr).
  ViewTableModel(QStringList headers, Icons* icons, QObject* parent = nullptr)
      : QAbstractTableModel(parent), headers_(std::move(headers)), icons_(icons) {}

  void setRows(std::vector<views::Row> rows);
  // The view's rows, and its column captions when they differ from the headers shown. False when
  // nothing changed (the list keeps its scroll position and selection).
  bool setView(const views::View& view);
  [[nodiscard]] const std::vector<views::Row>& rows() const { return rows_; }
  // The row's item value, or 0 for a row that does not exist.
  [[nodiscard]] int64_t idAt(int row) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  QStringList headers_;
  Icons* icons_;
  std::vector<views::Row> rows_;
};

// A list of the game window: full-row selection, no row numbers, the given column widths, and
// Ctrl+C copying the selected rows as tab-separated text.
class ListView : public QTableView {
 public:
  ListView(ViewTableModel* model, const std::vector<int>& widths, QWidget* parent = nullptr);
  ViewTableModel* rowModel() const { return model_; }
  // The selected rows in list order.
  [[nodiscard]] std::vector<int> selectedRowNumbers() const;
  // The text Ctrl+C puts on the clipboard: each selected row's cells joined by TABs, one per line.
  [[nodiscard]] QString selectionText() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // The given widths, once the list has its columns (the headers come with the first rows).
  void applyWidths();

  ViewTableModel* model_;
  std::vector<int> widths_;
  bool sized_ = false;
};

}  // namespace ovrel::gui
