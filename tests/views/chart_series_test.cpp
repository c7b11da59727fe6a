#include "views/chart_series.hpp"

#include <gtest/gtest.h>

#include "devkit/state_writer.hpp"

using namespace ovrel;
using views::SeriesPoint;

namespace {

struct ChartWorld {
  state::GameState s;
  views::Statistics stats;
  ChartWorld() {
    devkit::WorldBuilder b(3, "Anna");
    b.addPlayer("Anna", 4);
    b.addCompany("Holzwerk", 7, {4, 0});
    b.addStock("Holzwerk Aktie", 70, 12, {7, 1}).totalShares() = 500;
    b.addLoan("Kredit", 1, {7, 1}, 2, 9000);
    b.addFund("Waldfonds", 9, 20);
    for (int32_t r = 1; r <= 2; ++r) {
      auto& e = b.world().economy.emplace_back();
      e.taxes = {100 * r, 2, 3, 4, 5};
      e.block9a = {r, r, r, 0, 0, 0, 0, 0, 0};
      e.totals[3] = 7 * r;
    }
    s = b.take();
    // Rounds 1 and 2 from the file (value 3 of a share is not stored: 0), round 3 seen now.
    for (int32_t r = 1; r <= 3; ++r) {
      stats.players.push_back({r, {{"4", {4, -1, -1, -1, 1000 * r, r == 1 ? -1 : 30 * r, 500 + 10 * r * r}}}});
      stats.shares.push_back({r, {{"70", {70, 10 + r, r == 3 ? 500 : 0, 300, -1, 40 * r, 1}}}});
      stats.funds.push_back({r, {{"9", {9, 20, -1, -1, 200 * r, -1, -1}}}});
    }
  }
};

std::vector<SeriesPoint> points(std::vector<std::pair<int32_t, int64_t>> list) {
  std::vector<SeriesPoint> out;
  for (auto [r, v] : list) out.push_back({r, v});
  return out;
}

}  // namespace

TEST(ChartSeries, EconomyFiguresPerRoundAndHeadingsChartTheirGroup) {
  ChartWorld w;
  turn::StateIndex index(w.s);
  views::ViewContext ctx(index);
  auto taxes = views::chartSeries(ctx, w.stats, 21);
  ASSERT_EQ(taxes.size(), 1u);
  EXPECT_EQ(taxes[0].legend, "Privat-Vermögen");
  EXPECT_EQ(taxes[0].points, points({{1, 100}, {2, 200}}));
  EXPECT_EQ(views::chartSeries(ctx, w.stats, 51)[0].points, points({{1, 3}, {2, 6}}));
  EXPECT_EQ(views::chartSeries(ctx, w.stats, 500)[0].points, points({{1, 7}, {2, 14}}));

  const auto group = views::chartSeries(ctx, w.stats, 20);
  ASSERT_EQ(group.size(), 5u);
  EXPECT_EQ(group[4].legend, "Tobintax");
  EXPECT_EQ(views::chartSeries(ctx, w.stats, 70).size(), 4u);
  EXPECT_TRUE(views::chartSeries(ctx, w.stats, 15).empty());
  EXPECT_TRUE(views::chartSeries(ctx, w.stats, 999).empty());
}

TEST(ChartSeries, PlayerCompanyAndFundFiguresFromTheSnapshots) {
  ChartWorld w;
  turn::StateIndex index(w.s);
  views::ViewContext ctx(index);
  ctx.player = &w.s.players[0];
  EXPECT_EQ(views::chartSeries(ctx, w.stats, 101)[0].points, points({{1, 1000}, {2, 2000}, {3, 3000}}));
  // Profit: as the balance sheet of each round showed it (none kept for round 1).
  EXPECT_EQ(views::chartSeries(ctx, w.stats, 102)[0].points, points({{2, 60}, {3, 90}}));

  // Nothing selected: no company series.
  EXPECT_TRUE(views::chartSeries(ctx, w.stats, 201).empty());
  ctx.selectedCompany = 7;
  const auto equity = views::chartSeries(ctx, w.stats, 202);
  EXPECT_EQ(equity[0].legend, "Holzwerk: EigenKapital");
  EXPECT_EQ(equity[0].points, points({{1, 300}, {2, 300}, {3, 300}}));
  // A value that does not apply (-1) gives no point.
  EXPECT_EQ(views::chartSeries(ctx, w.stats, 201)[0].legend, "Holzwerk: Bilanzsumme (keine Angaben)");
  EXPECT_EQ(views::chartSeries(ctx, w.stats, 203)[0].points, points({{3, 9000}}));
  EXPECT_EQ(views::chartSeries(ctx, w.stats, 204)[0].legend, "Holzwerk: CEO-Lohn (keine Angaben)");
  EXPECT_EQ(views::chartSeries(ctx, w.stats, 207)[0].points, points({{3, 500}}));
  EXPECT_EQ(views::chartSeries(ctx, w.stats, 200).size(), 7u);

  EXPECT_EQ(views::chartSeries(ctx, w.stats, 402)[0].points, points({{1, 10}, {2, 20}, {3, 30}}));
  EXPECT_EQ(views::chartSeries(ctx, w.stats, 401)[0].legend, "Waldfonds: Bilanzsumme");
}

TEST(ChartSeries, PriceHistories) {
  ChartWorld w;
  w.s.goodsMarket.emplace_back().values[1] = 25;
  turn::StateIndex index(w.s);
  views::ViewContext ctx(index);
  const auto share = views::sharePriceSeries(ctx, w.stats, 70);
  EXPECT_EQ(share.legend, "Holzwerk Aktie");
  EXPECT_EQ(share.points, points({{1, 11}, {2, 12}, {3, 13}}));
  const auto goods = views::goodsPriceSeries(ctx, 1);
  EXPECT_EQ(goods.legend, "Rohholz");
  EXPECT_EQ(goods.points, points({{3, 25}}));
  EXPECT_EQ(views::goodsPriceSeries(ctx, 10).legend, " (keine Angaben)");
}

TEST(ChartFrame, RoundStepsAndMoneyLabels) {
  views::Series s{"x", points({{3, 1200}, {4, 5300}, {7, 2500}})};
  auto frame = views::chartFrame({s}, views::kScaleX | views::kScaleY);
  EXPECT_EQ(frame.xMin, 3);
  EXPECT_EQ(frame.xMax, 7);
  EXPECT_EQ(frame.xTicks.front().label, "3");
  EXPECT_EQ(frame.yMin, 1000);
  EXPECT_EQ(frame.yMax, 6000);
  EXPECT_EQ(frame.yTicks.front(), (views::AxisTick{1000, "1'000"}));
  EXPECT_EQ(frame.yTicks.back(), (views::AxisTick{6000, "6'000"}));

  // Without scaling the rounds start at 1 and the values at 0.
  frame = views::chartFrame({s}, 0);
  EXPECT_EQ(frame.xMin, 1);
  EXPECT_EQ(frame.yMin, 0);
  EXPECT_EQ(frame.yTicks.front().label, "0");

  // Negative values, a single point and no points at all still give a usable frame.
  frame = views::chartFrame({views::Series{"y", points({{2, -250}})}}, views::kScaleX | views::kScaleY);
  EXPECT_LT(frame.yMin, -250);
  EXPECT_GT(frame.yMax, -250);
  EXPECT_LT(frame.xMin, frame.xMax);
  frame = views::chartFrame({}, views::kDefaultChartOptions);
  EXPECT_FALSE(frame.xTicks.empty());
  EXPECT_FALSE(frame.yTicks.empty());
}
