// Charts draw every kind from view series, and names pictures the rows and buttons show.
#include "gui/chart_panel.hpp"

#include <gtest/gtest.h>

#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QImage>
#include <QLegend>
#include <QLegendMarker>
#include <QMenu>
#include <QPieSeries>
#include <QPieSlice>
#include <QScatterSeries>

#include "gui/icons.hpp"
#include "gui_support.hpp"
#include "support/temp_dir.hpp"

namespace ovrel::gui {
namespace {

std::vector<views::Series> twoSeries() {
  views::Series a{"Bruttonationaleinkommen", {}};
  views::Series b{"BruttoInlandsprodukt", {}};
  for (int32_t r = 1; r <= 6; ++r) {
    a.points.push_back({r, 900000 + r * 7000});
    b.points.push_back({r, 950000 - r * 12000});
  }
  return {a, b};
}

// Pixels that differ from the chart's background: something was drawn.
int drawnPixels(ChartPanel& panel) {
  const QImage image = panel.grab().toImage();
  const QRgb background = image.pixel(2, 2);
  int count = 0;
  for (int y = 0; y < image.height(); y += 2) {
    for (int x = 0; x < image.width(); x += 2) count += image.pixel(x, y) != background;
  }
  return count;
}

TEST(ChartPanel, DrawsEveryKindWithItsSeries) {
  testing::app();
  ChartPanel panel;
  panel.resize(740, 450);
  const char* names[] = {"chart-line", "chart-linepoints", "chart-points", "chart-histogram", "chart-bars",
                         "chart-pie"};
  for (int kind = 0; kind < 6; ++kind) {
    panel.draw(twoSeries(), static_cast<views::ChartKind>(kind), views::kDefaultChartOptions | views::kLegend);
    // Lines and points: one series each; bars: one bar series; pie: one pie.
    EXPECT_EQ(panel.seriesCount(), kind < 3 ? 2 : 1) << kind;
    EXPECT_GT(drawnPixels(panel), 1000) << kind;
    // The axes of the chart drawn before are gone: two for lines and bars, none for a pie.
    EXPECT_EQ(panel.chart()->axes().size(), kind < 5 ? 2 : 0) << kind;
    testing::shot(panel, names[kind]);
  }
  panel.draw({}, views::ChartKind::Line, 0);
  EXPECT_EQ(panel.seriesCount(), 0);
}

// What "Firmen" charts for a company that was seen in rounds 4 to 6: the snapshot figures per
// round, the loans and the number of shares for the loaded round only, no CEO wage.
std::vector<views::Series> companySeries() {
  const std::string firm = "Holzbetrieb Anna: ";
  std::vector<views::Series> out = {{firm + "Bilanzsumme", {}}, {firm + "EigenKapital", {}},
                                    {firm + "Kredite", {{6, 40000}}}, {firm + "CEO-Lohn (keine Angaben)", {}},
                                    {firm + "Gewinn", {}},            {firm + "Dividende", {}},
                                    {firm + "Anzahl Aktien", {{6, 6000}}}};
  for (int32_t r = 4; r <= 6; ++r) {
    out[0].points.push_back({r, 290000 + 3000 * r});
    out[1].points.push_back({r, 240000 + 2000 * r});
    out[4].points.push_back({r, 4200 - 900 * r});
    out[5].points.push_back({r, 1});
  }
  return out;
}

// Pixels of exactly this colour in the chart: the marks of a series (lines and points are drawn
// in their series' colour; antialiasing blends only their edges).
int pixelsOf(ChartPanel& panel, QColor colour) {
  const QImage image = panel.grab().toImage();
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) count += QColor(image.pixel(x, y)) == colour;
  }
  return count;
}

// A series of one round is seen in every kind of chart: a line through one point would draw
// nothing, so it is drawn as a point.
TEST(ChartPanel, OneRoundDrawsAVisiblePointInEveryKind) {
  testing::app();
  ChartPanel panel;
  panel.resize(740, 450);
  const std::vector<views::Series> one = {{"Waldbank", {{6, 140}}}};
  const char* names[] = {"chart-one-line", "chart-one-linepoints", "chart-one-points", "chart-one-histogram",
                         "chart-one-bars", "chart-one-pie"};
  for (int kind = 0; kind < 6; ++kind) {
    SCOPED_TRACE(kind);
    // Without the legend, whose marks are drawn in the series' colours too.
    panel.draw(one, static_cast<views::ChartKind>(kind), views::kDefaultChartOptions);
    ASSERT_EQ(panel.seriesCount(), 1);
    QAbstractSeries* drawn = panel.chart()->series().front();
    QColor colour;
    if (kind < 3) {
      auto* scatter = qobject_cast<QScatterSeries*>(drawn);
      ASSERT_NE(scatter, nullptr) << "a point, not a line through one point";
      EXPECT_EQ(scatter->count(), 1);
      colour = scatter->color();
    } else if (kind < 5) {
      auto* bars = qobject_cast<QBarSeries*>(drawn);
      ASSERT_NE(bars, nullptr);
      ASSERT_EQ(bars->barSets().size(), 1);
      colour = bars->barSets().front()->color();
    } else {
      auto* pie = qobject_cast<QPieSeries*>(drawn);
      ASSERT_NE(pie, nullptr);
      ASSERT_EQ(pie->count(), 1);
      // The one slice is the whole disc (the theme paints it in shades of its colour).
      EXPECT_EQ(pie->slices().front()->angleSpan(), 360);
      EXPECT_GT(drawnPixels(panel), 10000);
    }
    if (colour.isValid()) {
      EXPECT_GT(pixelsOf(panel, colour), 20) << "the point is seen";
    }
    testing::shot(panel, names[kind]);
  }
}

// The first and the last round lie inside the plot, not on its edge: the round axis reaches half a
// round beyond them, the value axis beyond the outer ticks the values reach. The same in the
// "Kurs" frames, which draw lines with points.
TEST(ChartPanel, AxesLeaveRoomAroundTheFirstAndLastPoints) {
  testing::app();
  ChartPanel panel;
  panel.resize(740, 450);
  for (const auto kind : {views::ChartKind::Line, views::ChartKind::LinePoints, views::ChartKind::Points}) {
    panel.draw(twoSeries(), kind, views::kDefaultChartOptions);
    const auto horizontal = panel.chart()->axes(Qt::Horizontal);
    const auto vertical = panel.chart()->axes(Qt::Vertical);
    ASSERT_EQ(horizontal.size(), 1);
    ASSERT_EQ(vertical.size(), 1);
    auto* x = qobject_cast<QCategoryAxis*>(horizontal.front());
    auto* y = qobject_cast<QCategoryAxis*>(vertical.front());
    ASSERT_NE(x, nullptr);
    ASSERT_NE(y, nullptr);
    EXPECT_LT(x->min(), 1);
    EXPECT_GT(x->max(), 6);
    EXPECT_LE(y->min(), 0);
    EXPECT_GT(y->max(), 950000 - 12000);
  }
  // A share's price in the "Kurs" frame: a value on the outer tick gets room above it.
  const std::vector<views::Series> price = {{"Sägewerk Nord", {{1, 30}, {2, 31}, {3, 40}}}};
  panel.resize(360, 220);
  panel.draw(price, views::ChartKind::LinePoints, views::kDefaultChartOptions);
  auto* y = qobject_cast<QCategoryAxis*>(panel.chart()->axes(Qt::Vertical).front());
  ASSERT_NE(y, nullptr);
  EXPECT_GT(y->max(), 40);
  testing::shot(panel, "chart-kurs");
}

// The "Firmen" heading: seven series, some with one round, under a legend a player can read.
TEST(ChartPanel, CompanySeriesShowTheirPointsUnderAReadableLegend) {
  testing::app();
  ChartPanel panel;
  panel.resize(740, 450);
  for (const auto kind : {views::ChartKind::Line, views::ChartKind::LinePoints}) {
    panel.draw(companySeries(), kind, views::kDefaultChartOptions | views::kLegend);
    // The series with one round are points; the others lines.
    int points = 0;
    for (QAbstractSeries* s : panel.chart()->series()) {
      if (auto* scatter = qobject_cast<QScatterSeries*>(s)) points += scatter->count();
    }
    EXPECT_EQ(points, 2);
    QLegend* legend = panel.chart()->legend();
    EXPECT_TRUE(legend->isVisible());
    EXPECT_GE(legend->font().pointSizeF(), 9);
    // One entry per series, each with its whole text.
    const auto markers = legend->markers();
    ASSERT_EQ(markers.size(), 7);
    // The company's name once, as the title; the entries name the figures, listed at the right.
    EXPECT_EQ(panel.chart()->title(), QString::fromUtf8("Holzbetrieb Anna"));
    EXPECT_EQ(markers[2]->label(), QString::fromUtf8("Kredite"));
    EXPECT_EQ(markers[3]->label(), QString::fromUtf8("CEO-Lohn (keine Angaben)"));
    EXPECT_EQ(legend->alignment(), Qt::AlignRight);
    EXPECT_EQ(legend->markerShape(), QLegend::MarkerShapeFromSeries);
  }
  testing::shot(panel, "chart-firmen");
}

TEST(ChartPanel, TheRightClickMenuSavesThePictureAsPng) {
  testing::app();
  test::TempDir dir;
  ChartPanel panel;
  panel.resize(740, 450);
  panel.draw(twoSeries(), views::ChartKind::Line, views::kDefaultChartOptions);
  QString suggested;
  const QString file = QString::fromStdString((dir.path() / "kurs.png").string());
  panel.setFileChooser([&](QWidget*, const QString&, const QString& name, const QString&) {
    suggested = name;
    return file;
  });
  QMenu* menu = panel.contextMenu();
  ASSERT_EQ(menu->actions().size(), 1);
  EXPECT_EQ(menu->actions()[0]->text(), "Als Bild speichern ...");
  menu->actions()[0]->trigger();
  EXPECT_EQ(suggested, "Grafik.png");
  QImage saved;
  ASSERT_TRUE(saved.load(file, "PNG"));
  EXPECT_EQ(saved.size(), panel.grab().size());
  EXPECT_EQ(saved, panel.grab().toImage().convertToFormat(saved.format())) << "the chart as drawn";

  // Cancelled: nothing is written.
  panel.setFileChooser([](QWidget*, const QString&, const QString&, const QString&) { return QString(); });
  EXPECT_FALSE(panel.savePicture());
}

TEST(Icons, DrawingsAndLogosByName) {
  testing::app();
  Icons icons(std::filesystem::path(OVREL_DATA_DIR) / "icons");
  EXPECT_FALSE(icons.icon("goods-3").isNull());
  EXPECT_FALSE(icons.icon("machine-0").pixmap(16, 16).isNull());
  EXPECT_TRUE(icons.icon("").isNull());
  EXPECT_TRUE(icons.icon("goods-99").isNull());

  state::GameState s;
  state::Company c;
  c.id() = 10;
  auto logo = std::make_shared<platform::Image>();
  logo->width = 16;
  logo->height = 16;
  logo->rgba.assign(16 * 16 * 4, 0);
  for (size_t i = 0; i < logo->rgba.size(); i += 4) logo->rgba[i] = logo->rgba[i + 3] = 255;  // opaque red
  c.logo = logo;
  s.companies.push_back(c);
  icons.setState(&s);
  const QImage red = icons.icon("logo:company-10").pixmap(16, 16).toImage();
  EXPECT_EQ(QColor(red.pixel(8, 8)), QColor(255, 0, 0));
  // A participant without a logo, or one that does not exist, gets the placeholder.
  const QImage none = icons.icon("logo:company-11").pixmap(16, 16).toImage();
  EXPECT_NE(QColor(none.pixel(8, 8)), QColor(255, 0, 0));
  EXPECT_FALSE(icons.icon("logo:bank-x").isNull());
}

}  // namespace
}  // namespace ovrel::gui
