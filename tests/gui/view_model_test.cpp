// The game window's table model shows view rows as they are, and Ctrl+C copies the selection.
#include "gui/view_model.hpp"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QFont>
#include <QKeyEvent>

#include "gui_support.hpp"

namespace ovrel::gui {
namespace {

std::vector<views::Row> rows() {
  views::Row a;
  a.cells = {"Kasse", "1'000"};
  a.id = 7;
  views::Row b;
  b.cells = {"Waldbank", "-1"};
  b.id = 8;
  b.colour = views::kBlue;
  b.emphasis = true;
  b.icon = views::goodsIcon(3);
  return {a, b};
}

TEST(ViewTableModel, CellsColoursFontsIconsAndIds) {
  testing::app();
  Icons icons(std::filesystem::path(OVREL_DATA_DIR) / "icons");
  auto* model = new ViewTableModel({"Bank", "Stand"}, &icons);
  QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  model->setRows(rows());
  EXPECT_EQ(model->rowCount(), 2);
  EXPECT_EQ(model->columnCount(), 2);
  EXPECT_EQ(model->data(model->index(1, 0), Qt::DisplayRole).toString(), "Waldbank");
  EXPECT_EQ(model->data(model->index(1, 1), Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 255));
  EXPECT_FALSE(model->data(model->index(0, 1), Qt::ForegroundRole).isValid());
  EXPECT_TRUE(model->data(model->index(1, 0), Qt::FontRole).value<QFont>().bold());
  EXPECT_FALSE(model->data(model->index(1, 0), Qt::DecorationRole).value<QIcon>().isNull());
  EXPECT_EQ(model->idAt(1), 8);
  EXPECT_EQ(model->idAt(5), 0);
  EXPECT_EQ(model->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Stand");
  model->setRows({});
  EXPECT_EQ(model->rowCount(), 0);
  delete model;
}

TEST(ListView, CtrlCCopiesTheSelectedRowsAsTabSeparatedText) {
  testing::app();
  ListView list(new ViewTableModel({"Bank", "Stand"}, nullptr), {140, 100});
  list.rowModel()->setRows(rows());
  list.selectRow(1);
  QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
  QApplication::sendEvent(&list, &copy);
  EXPECT_EQ(QApplication::clipboard()->text(), "Waldbank\t-1\n");
  EXPECT_EQ(list.columnWidth(0), 140);
}

}  // namespace
}  // namespace ovrel::gui
