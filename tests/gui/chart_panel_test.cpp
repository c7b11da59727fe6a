// Charts draw every kind from view series, and names pictures the rows and buttons show.
#include "gui/chart_panel.hpp"

#include <gtest/gtest.h>

#include <QImage>

#include "gui/icons.hpp"
#include "gui_support.hpp"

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
