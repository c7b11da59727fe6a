#include "views/chart_series.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "devkit/state_writer.hpp"
#include "state/formatting.hpp"
#include "views/politics_views.hpp"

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
  // Half a round of room on either side, so that the first and last points are drawn whole.
  EXPECT_EQ(frame.xMin, 2.5);
  EXPECT_EQ(frame.xMax, 7.5);
  EXPECT_EQ(frame.xTicks.front().label, "3");
  EXPECT_EQ(frame.xTicks.back().label, "7");
  EXPECT_EQ(frame.yMin, 1000);
  EXPECT_EQ(frame.yMax, 6000);
  EXPECT_EQ(frame.yTicks.front(), (views::AxisTick{1000, "1'000"}));
  EXPECT_EQ(frame.yTicks.back(), (views::AxisTick{6000, "6'000"}));

  // Without scaling the rounds start at 1 and the values at 0.
  frame = views::chartFrame({s}, 0);
  EXPECT_EQ(frame.xTicks.front().label, "1");
  EXPECT_EQ(frame.xMin, 0.5);
  EXPECT_EQ(frame.yMin, 0);
  EXPECT_EQ(frame.yTicks.front().label, "0");

  // Values on the outer ticks get room beyond them; the ticks stay where they were.
  frame = views::chartFrame({views::Series{"z", points({{1, 0}, {4, 1000}})}}, views::kDefaultChartOptions);
  EXPECT_EQ(frame.yTicks.front().value, 0);
  EXPECT_EQ(frame.yTicks.back().value, 1000);
  EXPECT_LT(frame.yMin, 0);
  EXPECT_GT(frame.yMax, 1000);
  EXPECT_GT(frame.yMin, -100);  // a little room, not another tick's worth
  EXPECT_LT(frame.xMin, 1);
  EXPECT_GT(frame.xMax, 4);

  // Negative values, a single point and no points at all still give a usable frame.
  frame = views::chartFrame({views::Series{"y", points({{2, -250}})}}, views::kScaleX | views::kScaleY);
  EXPECT_LT(frame.yMin, -250);
  EXPECT_GT(frame.yMax, -250);
  EXPECT_LT(frame.xMin, frame.xMax);
  frame = views::chartFrame({}, views::kDefaultChartOptions);
  EXPECT_FALSE(frame.xTicks.empty());
  EXPECT_FALSE(frame.yTicks.empty());
}

// Every series of "Makroökonomie" against the figure its name says, for each round: a record whose
// every value differs, so a series that reads a neighbouring value shows. The table names the
// figure each series takes; a series of the trees without a row here fails.
TEST(ChartSeries, EveryMacroSeriesChartsTheFigureItsNameSays) {
  devkit::WorldBuilder b(2, "Anna");
  b.addPlayer("Anna", 4);
  for (int32_t r = 1; r <= 2; ++r) {
    auto& e = b.world().economy.emplace_back();
    int32_t next = 1000 * r;
    const auto fill = [&next](auto& values) {
      for (auto& v : values) v = ++next;
    };
    fill(e.head), fill(e.taxes), fill(e.marketsA), fill(e.marketsB), fill(e.totals), fill(e.block11);
    fill(e.block9a), fill(e.block9b), fill(e.ageClassesA), fill(e.ageClassesB), fill(e.block10);
  }
  b.world().laws.setting(19) = 35;
  const state::GameState s = b.take();
  turn::StateIndex index(s);
  views::ViewContext ctx(index);
  const views::Statistics none;
  const auto sum = [](const auto& values) {
    int64_t total = 0;
    for (auto v : values) total += v;
    return total;
  };
  using E = state::EconomyRecord;
  struct Case {
    int code;
    std::function<int64_t(const E&)> figure;
  };
  const std::vector<Case> cases = {
      {11, [](const E& e) { return e.block11[0]; }},     {12, [](const E& e) { return e.block11[1]; }},
      {13, [](const E& e) { return e.block11[2]; }},     {14, [](const E& e) { return e.block11[3]; }},
      {21, [](const E& e) { return e.taxes[0]; }},       {22, [](const E& e) { return e.taxes[1]; }},
      {23, [](const E& e) { return e.taxes[2]; }},       {24, [](const E& e) { return e.taxes[3]; }},
      {25, [](const E& e) { return e.taxes[4]; }},       {31, [](const E& e) { return e.marketsA[3]; }},
      {32, [](const E& e) { return e.marketsB[3]; }},    {41, [](const E& e) { return e.totals[0]; }},
      {42, [](const E& e) { return e.totals[1]; }},      {51, [&](const E& e) { return sum(e.block9a); }},
      {52, [&](const E& e) { return sum(e.block9b); }},  {61, [](const E& e) { return -int64_t{e.totals[2]}; }},
      {62, [](const E& e) { return e.totals[6]; }},      {63, [](const E& e) { return e.totals[7]; }},
      {64, [](const E& e) { return e.totals[8]; }},      {71, [&](const E& e) { return sum(e.ageClassesA); }},
      {72, [&](const E& e) { return sum(e.ageClassesB); }}, {73, [](const E& e) { return e.marketsA[0]; }},
      {74, [](const E& e) { return e.marketsB[0]; }},    {500, [](const E& e) { return e.totals[3]; }},
  };
  std::set<int> tested;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    tested.insert(c.code);
    const auto series = views::chartSeries(ctx, none, c.code);
    ASSERT_EQ(series.size(), 1u);
    std::vector<SeriesPoint> expected;
    for (int32_t r = 1; r <= 2; ++r) expected.push_back({r, c.figure(s.economy[static_cast<size_t>(r) - 1])});
    EXPECT_EQ(series[0].points, expected);
  }
  // The Leitzins: no record keeps it; the rate in force, as "Politik" shows it, for the loaded round.
  const auto rate = views::chartSeries(ctx, none, 43);
  ASSERT_EQ(rate.size(), 1u);
  EXPECT_EQ(rate[0].points, points({{2, 35}}));
  bool shown = false;
  for (const auto& row : views::lawList(ctx).rows) {
    shown |= row.id == 19 && row.cells[row.cells.size() - 1].find(state::HundredthsText(rate[0].points[0].value * 10) + "%") !=
                                 std::string::npos;
  }
  EXPECT_TRUE(shown) << "law 19 shows the rate charted";
  tested.insert(43);
  for (const auto& node : views::macroSeriesTree()) {
    if (node.level == 1) {
      EXPECT_TRUE(tested.count(node.code)) << node.text << " has no row in the table";
    }
  }
}
