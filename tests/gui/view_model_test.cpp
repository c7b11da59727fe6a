// The game window's table model shows view rows as they are, and Ctrl+C copies the selection.
#include "gui/view_model.hpp"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QFont>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QVBoxLayout>

#include "gui/dialog_support.hpp"
#include "gui/list_search.hpp"
#include "gui_support.hpp"
#include "platform/files.hpp"
#include "support/csv_reader.hpp"
#include "support/temp_dir.hpp"

namespace ovrel::gui {
namespace {

// Two rows that between them cover every role the model answers: the first has only cells and id
// 7, so it has no colour, bold font or icon; the second, id 8, is blue, emphasised and carries
// goods icon 3.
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
  // The icons come from the data folder so that goodsIcon(3) resolves to a real picture; the list
  // tests below pass nullptr instead, as they check no icons.
  Icons icons(std::filesystem::path(OVREL_DATA_DIR) / "icons");
  auto* model = new ViewTableModel({"Bank", "Stand"}, &icons);
  // With Fatal reporting the tester checks the model's answers and signals after each change,
  // including the two setRows calls, and aborts the test on the first inconsistency.
  QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  model->setRows(rows());
  EXPECT_EQ(model->rowCount(), 2);
  EXPECT_EQ(model->columnCount(), 2);
  EXPECT_EQ(model->data(model->index(1, 0), Qt::DisplayRole).toString(), "Waldbank");
  EXPECT_EQ(model->data(model->index(1, 1), Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 255));
  // A row without a colour gives an invalid QVariant, so the view falls back to its own text
  // colour rather than a stored black.
  EXPECT_FALSE(model->data(model->index(0, 1), Qt::ForegroundRole).isValid());
  EXPECT_TRUE(model->data(model->index(1, 0), Qt::FontRole).value<QFont>().bold());
  EXPECT_FALSE(model->data(model->index(1, 0), Qt::DecorationRole).value<QIcon>().isNull());
  EXPECT_EQ(model->idAt(1), 8);
  // An index past the last row, such as 5 with two rows, gives id 0 instead of failing.
  EXPECT_EQ(model->idAt(5), 0);
  EXPECT_EQ(model->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Stand");
  model->setRows({});
  EXPECT_EQ(model->rowCount(), 0);
  delete model;
}

TEST(ListView, CtrlCCopiesTheSelectedRowsAsTabSeparatedText) {
  testing::app();
  // The pair gives the starting column widths in pixels; the last check below sees 140 on column
  // 0.
  ListView list(new ViewTableModel({"Bank", "Stand"}, nullptr), {140, 100});
  list.rowModel()->setRows(rows());
  list.selectRow(1);
  QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
  QApplication::sendEvent(&list, &copy);
  // Only the selected row is copied: its cells are joined by a tab, and the row ends with a
  // newline.
  EXPECT_EQ(QApplication::clipboard()->text(), "Waldbank\t-1\n");
  EXPECT_EQ(list.columnWidth(0), 140);
}

// Five banks in the game's order, ids 11 ... 15.
std::vector<views::Row> banks() {
  // Mixed case, an umlaut, a negative figure, apostrophe thousands separators and a cell with no
  // number make each sort rule below visible.
  const std::vector<std::vector<std::string>> cells = {{"Waldbank", "10'000"},
                                                       {"Ärztebank", "-9'500"},
                                                       {"Bank Nord", "---"},
                                                       {"zinsbank", "9'500"},
                                                       {"Bank Süd", "250"}};
  std::vector<views::Row> rows;
  for (size_t i = 0; i < cells.size(); ++i) {
    views::Row r;
    r.cells = cells[i];
    r.id = static_cast<int64_t>(11 + i);
    rows.push_back(std::move(r));
  }
  return rows;
}

// Reads the column through list.model(), so it sees the order and filtering the list shows, not
// the order setRows was given.
QStringList shownColumn(ListView& list, int column) {
  QStringList out;
  for (int r = 0; r < list.model()->rowCount(); ++r) out << list.model()->index(r, column).data().toString();
  return out;
}

TEST(ListView, AHeadingClickSortsAndTheSelectionStaysWithItsRow) {
  testing::app();
  ListView list(new ViewTableModel({"Bank", "Stand"}, nullptr), {140, 100});
  QAbstractItemModelTester tester(list.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  list.rowModel()->setRows(banks());
  // selectRow takes the position as shown; before any sort that is the same as the view row.
  list.selectRow(3);  // "zinsbank", row 3 of the view, id 14
  int arranged = 0;
  list.onArranged([&arranged] { ++arranged; });

  testing::clickHeading(&list, list.horizontalHeader(), 1);
  // Figures sort by value, not as text: -9'500 < 250 < 9'500 < 10'000, and "---", which holds no
  // number, goes after them.
  EXPECT_EQ(shownColumn(list, 1), (QStringList{"-9'500", "250", "9'500", "10'000", "---"}));
  // selectedRowNumbers reports the view row, 3, although the sort now shows "zinsbank" at position
  // 2.
  EXPECT_EQ(list.selectedRowNumbers(), std::vector<int>{3})
      << "the same row of the view, wherever it is shown";
  // idAt at the selection's shown position still gives 14, so the id moves with its row.
  EXPECT_EQ(list.rowModel()->idAt(list.selectionModel()->selectedRows().front().row()), 14);
  EXPECT_EQ(list.horizontalHeader()->sortIndicatorSection(), 1);
  EXPECT_EQ(list.horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);

  testing::clickHeading(&list, list.horizontalHeader(), 1);
  // Descending reverses only the figures; "---" stays last in both directions.
  EXPECT_EQ(shownColumn(list, 1), (QStringList{"10'000", "9'500", "250", "-9'500", "---"}));
  EXPECT_EQ(list.horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
  testing::clickHeading(&list, list.horizontalHeader(), 0);
  // Names sort without regard to case, and "Ä" sorts with "A", so "Ärztebank" leads and the
  // lower-case "zinsbank" comes last.
  EXPECT_EQ(shownColumn(list, 0),
            (QStringList{"Ärztebank", "Bank Nord", "Bank Süd", "Waldbank", "zinsbank"}));
  // Copying takes the rows as shown; a double click or a right click names the row of the view.
  list.selectRow(0);
  // Shown position 0 is "Ärztebank", which is view row 1.
  EXPECT_EQ(list.selectedRowNumbers(), std::vector<int>{1});
  EXPECT_EQ(list.selectionText(), "Ärztebank\t-9'500\n");
  // sourceRow maps shown position 4 ("zinsbank") back to view row 3.
  EXPECT_EQ(list.sourceRow(list.model()->index(4, 0)), 3);
  int rightClicked = -1;
  onRightClick(&list, [&rightClicked](int row) { rightClicked = row; });
  testing::rightClickRow(&list, 4);
  // The right-click callback receives the view row, not the shown position.
  EXPECT_EQ(rightClicked, 3);

  testing::clickHeading(&list, list.horizontalHeader(), 0);
  testing::clickHeading(&list, list.horizontalHeader(), 0);
  // Column 0 was ascending after the click at 259; this second click makes it descending, and the
  // third clears the sort.
  EXPECT_FALSE(list.rowModel()->sort().active()) << "the third click: the game's order";
  EXPECT_EQ(shownColumn(list, 0),
            (QStringList{"Waldbank", "Ärztebank", "Bank Nord", "zinsbank", "Bank Süd"}));
  EXPECT_FALSE(list.horizontalHeader()->isSortIndicatorShown());
  // Back in the game's order, "Ärztebank" is still selected at view row 1.
  EXPECT_EQ(list.selectedRowNumbers(), std::vector<int>{1});
  // Five heading clicks (two on column 1, three on column 0) each fire onArranged once.
  EXPECT_EQ(arranged, 5);

  // New rows keep the order the player chose.
  list.setSort({1, false});
  // With the second member false the sort is ascending (true gives descending in the tests below),
  // and setRows keeps it, so "-9'500" leads again.
  list.rowModel()->setRows(banks());
  EXPECT_EQ(shownColumn(list, 1).front(), "-9'500");
}

TEST(ListView, ASearchHidesRowsAndEscapeBringsThemBackSelected) {
  testing::app();
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* caption = new QLabel("Banken");
  auto* list = new ListView(new ViewTableModel({"Bank", "Stand"}, nullptr), {140, 100});
  layout->addWidget(caption);
  layout->addWidget(list);
  // The search field goes into the list's own layout, directly above the list, so it lands at
  // index 1 between caption and list.
  ListSearch* search = addSearchAbove(list);
  ASSERT_NE(search, nullptr);
  EXPECT_EQ(layout->indexOf(search), 1) << "between the caption and the list";
  list->rowModel()->setRows(banks());
  list->selectRow(1);  // "Ärztebank"

  // The match is a substring test without regard to case; the caption gains "(shown von total)".
  testing::typeInto(search->field(), "BANK S");
  EXPECT_EQ(shownColumn(*list, 0), (QStringList{"Bank Süd"}));
  EXPECT_EQ(caption->text(), "Banken (1 von 5)");
  EXPECT_TRUE(list->selectedRowNumbers().empty()) << "a hidden row is not shown selected";
  // "arzte" matches "Ärztebank", so the umlaut is compared as its plain letter.
  testing::typeInto(search->field(), "arzte");
  EXPECT_EQ(shownColumn(*list, 0), (QStringList{"Ärztebank"}));
  // The selection belongs to the view row; it is kept while hidden and shown again once the row
  // reappears.
  EXPECT_EQ(list->selectedRowNumbers(), std::vector<int>{1}) << "shown again, selected again";
  testing::typeInto(search->field(), "bank");
  // Even when every row matches, the count stays in the caption as long as the field holds text.
  EXPECT_EQ(caption->text(), "Banken (5 von 5)");

  // Escape clears the field, which brings back all rows and the bare caption, and the selection
  // survives.
  QTest::keyClick(search->field(), Qt::Key_Escape);
  EXPECT_TRUE(search->field()->text().isEmpty());
  EXPECT_EQ(list->model()->rowCount(), 5);
  EXPECT_EQ(caption->text(), "Banken");
  EXPECT_EQ(list->selectedRowNumbers(), std::vector<int>{1});

  // A list with no caption and no frame: the label beside the field counts.
  QWidget bare;
  // Without a caption label the count goes to the search's own label, with no brackets.
  auto* bareLayout = new QVBoxLayout(&bare);
  auto* plain = new ListView(new ViewTableModel({"Bank", "Stand"}, nullptr), {140, 100});
  bareLayout->addWidget(plain);
  ListSearch* plainSearch = addSearchAbove(plain);
  ASSERT_NE(plainSearch, nullptr);
  plain->rowModel()->setRows(banks());
  // "9'5" matches both "-9'500" and "9'500", so 2 of the 5 rows are shown.
  testing::typeInto(plainSearch->field(), "9'5");
  EXPECT_EQ(plainSearch->countLabel()->text(), "2 von 5");
  plain->rowModel()->setRows({banks().front()});
  // The filter text stays across setRows; the single row "Waldbank" does not match, so 0 of 1.
  EXPECT_EQ(plainSearch->countLabel()->text(), "0 von 1") << "new rows are counted again";
}

TEST(ListView, TheRightClickMenuCopiesAndSavesTheRowsAsShown) {
  testing::app();
  test::TempDir dir;
  ListView list(new ViewTableModel({"Bank", "Stand"}, nullptr), {140, 100});
  list.rowModel()->setRows(banks());
  // Descending by "Stand", and the search "bank" matches all five rows, so the export has every
  // row in sorted order.
  list.setSort({1, true});
  list.setSearch("bank");
  list.setExportName("Banken");
  QString suggested;
  // The stub stands in for the file dialog: it records the suggested name (the third argument) and
  // returns a path without the ".csv" suffix.
  list.setFileChooser([&](QWidget*, const QString&, const QString& name, const QString&) {
    suggested = name;
    return QString::fromStdString((dir.path() / "banken").string());
  });

  QMenu* menu = list.contextMenu();
  const auto actions = menu->actions();
  ASSERT_EQ(actions.size(), 2);
  EXPECT_EQ(actions[0]->text(), "Kopieren");
  EXPECT_FALSE(actions[0]->isEnabled()) << "nothing selected";
  EXPECT_EQ(actions[1]->text(), "Als CSV speichern ...");
  actions[1]->trigger();
  EXPECT_EQ(suggested, "Banken.csv");
  std::string bytes;
  // The list appends ".csv" to the path the chooser returned.
  ASSERT_TRUE(platform::readWholeFile(dir.path() / "banken.csv", bytes)) << "the suffix is added";
  const auto read = test::readCsv(bytes);
  ASSERT_TRUE(read.has_value()) << bytes;
  // The header row comes first, then the rows in the shown descending order with "---" last.
  const test::CsvRecords expected = {{"Bank", "Stand"},   {"Waldbank", "10'000"},  {"zinsbank", "9'500"},
                                     {"Bank Süd", "250"}, {"Ärztebank", "-9'500"}, {"Bank Nord", "---"}};
  EXPECT_EQ(*read, expected);

  // Position 1 in the descending order is "zinsbank".
  list.selectRow(1);
  QMenu* again = list.contextMenu();
  ASSERT_TRUE(again->actions()[0]->isEnabled());
  again->actions()[0]->trigger();
  EXPECT_EQ(QApplication::clipboard()->text(), "zinsbank\t9'500\n");
  // A list that selects nothing (a balance sheet) is copied whole, as shown.
  list.setSearch("sud");
  list.setSelectionMode(QAbstractItemView::NoSelection);
  // With NoSelection, selectionText copies every shown row; here only "Bank Süd" is left after the
  // search "sud".
  EXPECT_EQ(list.selectionText(), "Bank Süd\t250\n");
}

// A long list whose rows are made when drawn: 10^4 rows, of which the list makes only those it
// shows; a list built again with the same rows keeps the scroll position and the selection.
TEST(ListView, ALongListMakesOnlyTheRowsItDraws) {
  testing::app();
  constexpr uint32_t kRows = 10000;
  // `at` maps each position to its source index one to one, and each id is 1000 plus that index.
  std::vector<uint32_t> at(kRows);
  std::vector<int64_t> ids(kRows);
  for (uint32_t i = 0; i < kRows; ++i) {
    at[i] = i;
    ids[i] = 1000 + i;
  }
  // The counter is shared with the row callback, so it still counts after `build` returns.
  auto made = std::make_shared<int>(0);
  const auto alive = std::make_shared<const int>(0);
  const auto build = [&](const std::string& wage) {
    views::View v;
    v.columns = {"Name", "Lohn"};
    // The callback fills a row only when that row is read, and counts every call.
    v.rows = views::Rows::whenRead(at, ids, [made, wage](uint32_t i, views::Row& row) {
      ++*made;
      row.cells = {"Arbeiter " + std::to_string(i), wage};
    }, alive);
    return v;
  };
  ListView list(new ViewTableModel({}, nullptr), {140, 100});
  QAbstractItemModelTester tester(list.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  list.resize(400, 300);
  list.rowModel()->setView(build("1'000"));
  list.show();
  QApplication::processEvents();
  EXPECT_EQ(list.model()->rowCount(), static_cast<int>(kRows));
  // Showing a 400 by 300 list reads only the rows in sight, so well under a tenth of the 10^4 rows
  // are made.
  EXPECT_LT(*made, 1000) << "only the rows in sight, a cell at a time";
  list.scrollTo(list.model()->index(5000, 0));
  list.selectRow(5000);
  // 1000 + 5000: the id comes from `ids`, without making the row.
  EXPECT_EQ(list.rowModel()->idAt(5000), 6000);
  EXPECT_EQ(list.model()->data(list.model()->index(5000, 0), Qt::DisplayRole).toString(), "Arbeiter 5000");
  EXPECT_EQ(list.selectionText(), "Arbeiter 5000\t1'000\n");
  EXPECT_LT(*made, 2000);

  // Built again (a command changed the turn): same ids, new cells, nothing reset.
  int resets = 0;
  // A reset would scroll the view back to the top and drop the selection; counting the resets
  // shows the next setView does neither.
  QObject::connect(list.model(), &QAbstractItemModel::modelReset, [&resets] { ++resets; });
  const int top = list.verticalScrollBar()->value();
  // Same ids, new wage: the model keeps its rows and only the cells change, so no reset is
  // emitted.
  list.rowModel()->setView(build("1'200"));
  EXPECT_EQ(resets, 0);
  EXPECT_EQ(list.verticalScrollBar()->value(), top);
  EXPECT_EQ(list.selectedRowNumbers(), std::vector<int>{5000});
  EXPECT_EQ(list.model()->data(list.model()->index(5000, 1), Qt::DisplayRole).toString(), "1'200");

  // A sort reads every row.
  list.setSort({0, true});
  // A sort compares every row, so it makes all 10^4 at least once.
  EXPECT_GE(*made, static_cast<int>(kRows));
  // Descending by name puts "Arbeiter 9999" first.
  EXPECT_EQ(list.model()->data(list.model()->index(0, 0), Qt::DisplayRole).toString(), "Arbeiter 9999");
  // The selection stays on view row 5000 after the sort.
  EXPECT_EQ(list.selectedRowNumbers(), std::vector<int>{5000});
}

}  // namespace
}  // namespace ovrel::gui
