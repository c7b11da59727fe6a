#pragma once
// The series the charts of the "Statistiken" and "Handel" tabs draw: one value per round with a
// legend text. Economy figures come from the round's economy records (the first for round 1); the
// figures of the player, the companies, the banks and the funds from the statistics snapshots the
// client keeps per game, since a state file describes only its own round.
#include <array>
#include <cstdint>
#include <string_view>
#include <string>
#include <vector>

#include "views/statistics_lists.hpp"
#include "views/view.hpp"

namespace ovrel::views {

struct SeriesPoint {
  int32_t round = 0;
  int64_t value = 0;
  friend bool operator==(const SeriesPoint&, const SeriesPoint&) = default;
};

struct Series {
  std::string legend;
  std::vector<SeriesPoint> points;  // in round order
};

// One item of the two series trees: a heading (level 0) or a series (level 1) with its code.
struct SeriesNode {
  std::string_view text;
  int code = 0;
  int level = 0;
};
// "Makroökonomie" and "Mikroökonomie", in the order the trees show them.
const std::vector<SeriesNode>& macroSeriesTree();
const std::vector<SeriesNode>& microSeriesTree();

// The series of a code. A heading's code (10, 20, ... 70, 100, 200, 300, 400) gives every series of
// its group; 500 ("Obligationen") the bonds issued. Codes 200-207 chart the selected company,
// 300-306 the selected bank (nothing selected: no series), 400-402 one series per fund. A figure
// the records do not keep for past rounds gives a series with no points and the legend ending
// " (keine Angaben)"; an unknown code gives no series.
std::vector<Series> chartSeries(const ViewContext& ctx, const Statistics& statistics, int code);

// The price history of a share (the stock's price per round from the statistics, and the price of
// the loaded round) and of a goods slot 0..9 (only the loaded round's market price is known).
Series sharePriceSeries(const ViewContext& ctx, const Statistics& statistics, int32_t stockId);
Series goodsPriceSeries(const ViewContext& ctx, int32_t goodsSlot);

// The six chart kinds of the "Grafikart" frame, in its order.
enum class ChartKind { Line, LinePoints, Points, Histogram, Bars, Pie };
inline constexpr std::array<std::string_view, 6> kChartKindCaptions = {
    "Liniendiagramm", "LinienPunkte-Diagramm", "Punktediagramm", "Histogramm", "Balkendiagramm", "Kuchendiagramm"};

// The option boxes of the "Optionen" frame as bits.
inline constexpr int kGridX = 1;    // "Hilfslinien X"
inline constexpr int kGridY = 2;    // "Hilfslinien Y"
inline constexpr int kScaleX = 4;   // "Saklierung X": the round axis spans the rounds charted only
inline constexpr int kScaleY = 8;   // "Skalierung Y": the value axis spans the values only, not 0
inline constexpr int kLegend = 16;  // "Legende"
// Checked when the tab opens: "Hilfslinien X", "Hilfslinien Y", "Saklierung X".
inline constexpr int kDefaultChartOptions = kGridX | kGridY | kScaleX;

struct AxisTick {
  double value = 0;
  std::string label;  // rounds as plain numbers, values with MoneyText
  friend bool operator==(const AxisTick&, const AxisTick&) = default;
};

// The ranges and labelled ticks of a chart's two axes. Without kScaleX the round axis starts at
// round 1; without kScaleY the value axis includes 0. Ticks fall on round steps of 1, 2 or 5 times
// a power of ten, about five to ten per axis; the range is widened to the ticks around the data,
// and beyond them so that no point lies on the plot's edge: kRoundPadding rounds on either side of
// the round axis, kValuePadding of the value range beyond a tick a value reaches.
inline constexpr double kRoundPadding = 0.5;
inline constexpr double kValuePadding = 0.04;
struct ChartFrame {
  double xMin = 0, xMax = 1, yMin = 0, yMax = 1;
  std::vector<AxisTick> xTicks, yTicks;
};
ChartFrame chartFrame(const std::vector<Series>& series, int options);

}  // namespace ovrel::views
