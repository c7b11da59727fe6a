#pragma once
// The one table model of the program: rows of plain-text cells with an id, a text colour and an
// optional icon, as the shell's models build them. Cells are always plain text.
#include <QAbstractTableModel>
#include <QColor>
#include <QIcon>
#include <QStringList>
#include <vector>

namespace ovrel::gui {

struct Row {
  QStringList cells;
  qint64 id = 0;
  QColor colour;  // invalid = the view's own text colour
  QIcon icon;
};

class RowModel : public QAbstractTableModel {
 public:
  explicit RowModel(QStringList headers, QObject* parent = nullptr)
      : QAbstractTableModel(parent), headers_(std::move(headers)) {}

  void setRows(std::vector<Row> rows);
  [[nodiscard]] const std::vector<Row>& rows() const { return rows_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  QStringList headers_;
  std::vector<Row> rows_;
};

}  // namespace ovrel::gui
