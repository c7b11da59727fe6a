#include "views/chart_series.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <optional>

#include "state/formatting.hpp"
#include "state/lookups.hpp"
#include "state/names.hpp"

namespace ovrel::views {

namespace {

using Figure = std::function<int64_t(const state::EconomyRecord&)>;

template <size_t N>
int64_t sum(const std::array<int32_t, N>& values) {
  return std::accumulate(values.begin(), values.end(), int64_t{0});
}

// The economy figure behind each macro series. The records name only some of their values; the
// others are read as the game lays them out: blocks of 9 per machine kind (production costs, then
// depreciation), the two blocks of 12 per age class (trees felled, then their wood), block A of
// the markets for private persons and block B for companies and banks, and the first values of
// the block of 11 for the labour market.
//
//   code series                           figure of the round's EconomyRecord
//   11   Arbeitslosigkeit                 block11[0]
//   12   Verdienst                        block11[1]
//   13   Arbeitslosengeld                 block11[2]
//   14   Sparquote                        block11[3]
//   21   Privat-Vermögen .. 25 Tobintax   taxes[0] .. taxes[4], the taxes by source
//   31   Strafen: Privatpersonen          marketsA[3], the penalties of block A
//   32   Strafen: Firmen/Banken           marketsB[3], the penalties of block B
//   41   Kreditvolumen                    totals[0], the total credit volume
//   42   Zinszahlungen                    totals[1], the interest paid
//   43   LeitZins                         (no record: law 19 in force, loaded round only)
//   51   Produktionskosten                sum of block9a, over the machine kinds
//   52   Abschreibungen                   sum of block9b, over the machine kinds
//   61   Staatsverschuldung               -totals[2]: the record keeps the state's wealth, and its
//                                         debt is that wealth below zero (a state with money in
//                                         hand has a negative debt)
//   62   Bruttonationaleinkommen          totals[6]
//   63   BruttoInlandsprodukt             totals[7]
//   64   Nettoinlandsprodukt              totals[8]
//   71   Geschlagene Baeume               sum of ageClassesA, over the age classes
//   72   Geschlagene Holzmenge            sum of ageClassesB, over the age classes
//   73   Verbrauchte Waren - Konsum       marketsA[0], the goods of block A
//   74   Verbrauchte Waren - Produktion   marketsB[0], the goods of block B
//   500  Obligationen                     totals[3], the bonds issued
const std::vector<std::pair<int, Figure>>& economyFigures() {
  static const std::vector<std::pair<int, Figure>> figures = {
      {11, [](const auto& e) { return int64_t{e.block11[0]}; }},
      {12, [](const auto& e) { return int64_t{e.block11[1]}; }},
      {13, [](const auto& e) { return int64_t{e.block11[2]}; }},
      {14, [](const auto& e) { return int64_t{e.block11[3]}; }},
      {21, [](const auto& e) { return int64_t{e.taxes[0]}; }},
      {22, [](const auto& e) { return int64_t{e.taxes[1]}; }},
      {23, [](const auto& e) { return int64_t{e.taxes[2]}; }},
      {24, [](const auto& e) { return int64_t{e.taxes[3]}; }},
      {25, [](const auto& e) { return int64_t{e.taxes[4]}; }},
      {31, [](const auto& e) { return int64_t{e.marketsA[3]}; }},
      {32, [](const auto& e) { return int64_t{e.marketsB[3]}; }},
      {41, [](const auto& e) { return int64_t{e.totals[0]}; }},
      {42, [](const auto& e) { return int64_t{e.totals[1]}; }},
      {51, [](const auto& e) { return sum(e.block9a); }},
      {52, [](const auto& e) { return sum(e.block9b); }},
      {61, [](const auto& e) { return -int64_t{e.totals[2]}; }},
      {62, [](const auto& e) { return int64_t{e.totals[6]}; }},
      {63, [](const auto& e) { return int64_t{e.totals[7]}; }},
      {64, [](const auto& e) { return int64_t{e.totals[8]}; }},
      {71, [](const auto& e) { return sum(e.ageClassesA); }},
      {72, [](const auto& e) { return sum(e.ageClassesB); }},
      {73, [](const auto& e) { return int64_t{e.marketsA[0]}; }},
      {74, [](const auto& e) { return int64_t{e.marketsB[0]}; }},
      {500, [](const auto& e) { return int64_t{e.totals[3]}; }},
  };
  return figures;
}

const Figure* economyFigure(int code) {
  for (const auto& [c, f] : economyFigures()) {
    if (c == code) return &f;
  }
  return nullptr;
}

std::string_view nodeText(int code) {
  for (const auto* tree : {&macroSeriesTree(), &microSeriesTree()}) {
    for (const auto& node : *tree) {
      if (node.code == code) return node.text;
    }
  }
  return {};
}

// The value a snapshot entry gives, or nothing where the value does not apply (-1).
using SnapshotValue = std::function<std::optional<int64_t>(const StatEntry&)>;

SnapshotValue stored(size_t valueNumber) {
  return [valueNumber](const StatEntry& e) -> std::optional<int64_t> {
    const int32_t v = e.values[valueNumber - 1];
    if (v == -1) return std::nullopt;
    return v;
  };
}

void addSnapshotPoints(Series& series, const std::vector<RoundSnapshot>& snapshots, const std::string& key,
                       const SnapshotValue& value) {
  for (const auto& snapshot : snapshots) {
    const StatEntry* e = snapshot.find(key);
    if (e == nullptr) continue;
    if (auto v = value(*e)) series.points.push_back({snapshot.round, *v});
  }
}

Series finish(Series series) {
  if (series.points.empty()) series.legend += " (keine Angaben)";
  return series;
}

// The figure behind each micro series, as the game window shows it for the round:
//   101 Privat: Bilanzsumme   value 5 of the player's snapshot, "Bilanzsumme" of "Privat"
//   102 Privat: Gewinn        value 6, "Gewinn" of "Privat" (a "Verlust" below 0)
//   103 Privat: Kredite       "Kredite ges." of the loaded round (no snapshot keeps it)
//   201 Firmen: Bilanzsumme   value 5 of the stock's snapshot, "Bilanzsumme" of the "Finanz-Info"
//   202 Firmen: EigenKapital  value 4, "Eigenkapital"
//   203 Firmen: Kredite       "Kredite" of the loaded round
//   204 Firmen: CEO-Lohn      none: no record keeps a CEO's wage
//   205 Firmen: Gewinn        value 6, "Gewinn" (a "Verlust" below 0)
//   206 Firmen: Dividende     value 7, "Dividende / Aktie: "
//   207 Firmen: Anzahl Aktien value 3 (rounds seen in this run) and the loaded round's stock,
//                             "Anz. Aktien: "
//   301 Banken: Bilanzsumme   value 5, the sum of the asset rows of the bank's "Finanz-Info"
//   302 Banken: EigenKapital  value 4, "Eigenkapital"
//   303 Banken: Kredite       "Kredite" of the loaded round: what the bank has borrowed
//   304, 305, 306             none: no record keeps a bank's depreciation, CEO wage or profit
//   401 Fonds: Bilanzsumme    value 5 of the fund's snapshot, the "Wert" of all its holdings
//   402 Fonds: Anzahl         value 5 / value 2, the units ("Anz") of all its holdings
void microSeries(const ViewContext& ctx, const Statistics& statistics, int code, std::vector<Series>& out) {
  const auto& s = ctx.state();
  const int32_t round = s.round;
  const std::string text(nodeText(code));
  if (code >= 101 && code <= 103) {
    if (ctx.player == nullptr) return;
    Series series{text, {}};
    const std::string key = std::to_string(ctx.player->id());
    if (code == 101) addSnapshotPoints(series, statistics.players, key, stored(5));
    // The profit the private balance sheet shows, not the change of equity.
    if (code == 102) addSnapshotPoints(series, statistics.players, key, stored(6));
    if (code == 103) series.points.push_back({round, state::loanSum(s, ctx.player->id(), 0)});
    out.push_back(finish(std::move(series)));
    return;
  }
  if (code >= 201 && code <= 207) {
    const state::Company* c = ctx.index.company(ctx.selectedCompany);
    if (c == nullptr) return;
    Series series{c->name + ": " + text, {}};
    const std::string key = std::to_string(c->stockId());
    switch (code) {
      case 201: addSnapshotPoints(series, statistics.shares, key, stored(5)); break;
      case 202: addSnapshotPoints(series, statistics.shares, key, stored(4)); break;
      case 203: series.points.push_back({round, state::loanSum(s, c->id(), 1)}); break;
      case 205: addSnapshotPoints(series, statistics.shares, key, stored(6)); break;
      case 206: addSnapshotPoints(series, statistics.shares, key, stored(7)); break;
      case 207:
        // The number of shares is not stored in the file; it is known for rounds seen in this run.
        addSnapshotPoints(series, statistics.shares, key, [](const StatEntry& e) -> std::optional<int64_t> {
          if (e.values[2] <= 0) return std::nullopt;
          return e.values[2];
        });
        if (const state::Stock* stock = ctx.index.stock(c->stockId());
            stock != nullptr && (series.points.empty() || series.points.back().round != round)) {
          series.points.push_back({round, stock->totalShares()});
        }
        break;
      default: break;  // the CEO wage is not kept in any record
    }
    out.push_back(finish(std::move(series)));
    return;
  }
  if (code >= 301 && code <= 306) {
    const state::Bank* b = ctx.index.bank(ctx.selectedBank);
    if (b == nullptr) return;
    Series series{b->name + ": " + text, {}};
    const std::string key = std::to_string(b->stockId());
    switch (code) {
      case 301: addSnapshotPoints(series, statistics.shares, key, stored(5)); break;
      case 302: addSnapshotPoints(series, statistics.shares, key, stored(4)); break;
      // What the bank owes, as its "Finanz-Info" shows under "Kredite" (not what it lends).
      case 303: series.points.push_back({round, state::loanSum(s, b->id(), 2)}); break;
      default: break;  // depreciation, CEO wage and profit of a bank are not kept in any record
    }
    out.push_back(finish(std::move(series)));
    return;
  }
  if (code == 401 || code == 402) {
    for (const auto& fund : s.funds) {
      Series series{fund.name + ": " + text, {}};
      const std::string key = std::to_string(fund.id());
      if (code == 401) {
        addSnapshotPoints(series, statistics.funds, key, stored(5));
      } else {
        addSnapshotPoints(series, statistics.funds, key, [](const StatEntry& e) -> std::optional<int64_t> {
          if (e.values[1] <= 0 || e.values[4] < 0) return std::nullopt;
          return e.values[4] / e.values[1];
        });
      }
      out.push_back(finish(std::move(series)));
    }
  }
}

}  // namespace

const std::vector<SeriesNode>& macroSeriesTree() {
  static const std::vector<SeriesNode> tree = {
      {"Arbeitnehmer", 10, 0},           {"Arbeitslosigkeit", 11, 1},
      {"Verdienst", 12, 1},              {"Arbeitslosengeld", 13, 1},
      {"Sparquote", 14, 1},              {"gezahlte Steuern", 20, 0},
      {"Privat-Vermögen", 21, 1},        {"Privat-Ertrag", 22, 1},
      {"Firmen-Vermögen", 23, 1},        {"Firmen-Ertrag", 24, 1},
      {"Tobintax", 25, 1},               {"Strafen", 30, 0},
      {"Privatpersonen", 31, 1},         {"Firmen/Banken", 32, 1},
      {"Kredite", 40, 0},                {"Kreditvolumen", 41, 1},
      {"Zinszahlungen", 42, 1},          {"LeitZins", 43, 1},
      {"Produktion", 50, 0},             {"Produktionskosten", 51, 1},
      {"Abschreibungen", 52, 1},         {"Staat", 60, 0},
      {"Staatsverschuldung", 61, 1},     {"Bruttonationaleinkommen", 62, 1},
      {"BruttoInlandsprodukt", 63, 1},   {"Nettoinlandsprodukt", 64, 1},
      {"Rohstoffe", 70, 0},              {"Geschlagene Baeume", 71, 1},
      {"Geschlagene Holzmenge", 72, 1},  {"Verbrauchte Waren - Konsum", 73, 1},
      {"Verbrauchte Waren - Produktion", 74, 1},
  };
  return tree;
}

const std::vector<SeriesNode>& microSeriesTree() {
  static const std::vector<SeriesNode> tree = {
      {"Privat", 100, 0},      {"Bilanzsumme", 101, 1},   {"Gewinn", 102, 1},         {"Kredite", 103, 1},
      {"Firmen", 200, 0},      {"Bilanzsumme", 201, 1},   {"EigenKapital", 202, 1},   {"Kredite", 203, 1},
      {"CEO-Lohn", 204, 1},    {"Gewinn", 205, 1},        {"Dividende", 206, 1},      {"Anzahl Aktien", 207, 1},
      {"Banken", 300, 0},      {"Bilanzsumme", 301, 1},   {"EigenKapital", 302, 1},   {"Kredite", 303, 1},
      {"Abschreibungen", 304, 1}, {"CEO-Lohn", 305, 1},   {"Gewinn", 306, 1},         {"Fonds", 400, 0},
      {"Bilanzsumme", 401, 1}, {"Anzahl", 402, 1},        {"Obligationen", 500, 0},
  };
  return tree;
}

std::vector<Series> chartSeries(const ViewContext& ctx, const Statistics& statistics, int code) {
  std::vector<Series> out;
  // A heading charts every series of its group.
  const bool heading = (code % 10 == 0 && code >= 10 && code <= 70) || code == 100 || code == 200 || code == 300 ||
                       code == 400;
  if (heading) {
    const int last = code < 100 ? code + 9 : code + 99;
    for (int c = code + 1; c <= last; ++c) {
      if (nodeText(c).empty()) continue;
      auto part = chartSeries(ctx, statistics, c);
      for (auto& s : part) out.push_back(std::move(s));
    }
    return out;
  }
  if (const Figure* figure = economyFigure(code)) {
    Series series{std::string(nodeText(code)), {}};
    const auto& economy = ctx.state().economy;
    for (size_t i = 0; i < economy.size(); ++i) {
      series.points.push_back({static_cast<int32_t>(i + 1), (*figure)(economy[i])});
    }
    out.push_back(finish(std::move(series)));
    return out;
  }
  if (code == 43) {
    // The state keeps only the rate in force; it is charted in tenths of a percent.
    Series series{"LeitZins (‰)", {{ctx.state().round, ctx.state().laws.setting(19)}}};
    out.push_back(std::move(series));
    return out;
  }
  microSeries(ctx, statistics, code, out);
  return out;
}

Series sharePriceSeries(const ViewContext& ctx, const Statistics& statistics, int32_t stockId) {
  const state::Stock* stock = ctx.index.stock(stockId);
  Series series{stock ? stock->name : std::string(), {}};
  addSnapshotPoints(series, statistics.shares, std::to_string(stockId), stored(2));
  if (stock != nullptr && (series.points.empty() || series.points.back().round != ctx.state().round)) {
    series.points.push_back({ctx.state().round, stock->price()});
  }
  return finish(std::move(series));
}

Series goodsPriceSeries(const ViewContext& ctx, int32_t goodsSlot) {
  const auto& s = ctx.state();
  Series series{std::string(goodsSlot >= 0 && goodsSlot <= 9 ? state::GoodsNames[static_cast<size_t>(goodsSlot) + 2]
                                                             : std::string_view{}),
                {}};
  if (goodsSlot >= 0 && goodsSlot <= 9 && !s.goodsMarket.empty()) {
    series.points.push_back({s.round, s.goodsMarket.front().slotPrice(static_cast<size_t>(goodsSlot))});
  }
  return finish(std::move(series));
}

namespace {

// A step of 1, 2 or 5 times a power of ten that cuts `span` into at most about `parts` pieces.
double niceStep(double span, int parts) {
  if (span <= 0) return 1;
  const double raw = span / parts;
  double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double factor : {1.0, 2.0, 5.0, 10.0}) {
    if (factor * power >= raw) return factor * power;
  }
  return 10 * power;
}

std::vector<AxisTick> ticks(double& low, double& high, double minimumStep, bool money) {
  if (high <= low) {
    low -= minimumStep;
    high += minimumStep;
  }
  const double step = std::max(niceStep(high - low, 6), minimumStep);
  low = std::floor(low / step) * step;
  high = std::ceil(high / step) * step;
  std::vector<AxisTick> out;
  for (double v = low; v <= high + step / 2; v += step) {
    const auto whole = static_cast<int64_t>(std::llround(v));
    out.push_back({static_cast<double>(whole), money ? state::MoneyText(whole) : std::to_string(whole)});
  }
  return out;
}

}  // namespace

ChartFrame chartFrame(const std::vector<Series>& series, int options) {
  ChartFrame frame;
  bool any = false;
  double xLow = 0, xHigh = 0, yLow = 0, yHigh = 0;
  for (const auto& s : series) {
    for (const auto& p : s.points) {
      const double x = p.round;
      const double y = static_cast<double>(p.value);
      if (!any) {
        xLow = xHigh = x;
        yLow = yHigh = y;
        any = true;
      }
      xLow = std::min(xLow, x);
      xHigh = std::max(xHigh, x);
      yLow = std::min(yLow, y);
      yHigh = std::max(yHigh, y);
    }
  }
  // The values themselves, before the axis takes in 0 and the ticks around them.
  const double dataLow = yLow, dataHigh = yHigh;
  if (!any) {
    xLow = 1;
    xHigh = 1;
  }
  if ((options & kScaleX) == 0) xLow = std::min(xLow, 1.0);
  if ((options & kScaleY) == 0) {
    yLow = std::min(yLow, 0.0);
    yHigh = std::max(yHigh, 0.0);
  }
  frame.xTicks = ticks(xLow, xHigh, 1, false);
  frame.yTicks = ticks(yLow, yHigh, 1, true);
  // A point on the plot's edge is drawn half or not at all: the rounds get half a round of room on
  // either side, and the values a little room beyond a tick they reach.
  frame.xMin = xLow - kRoundPadding;
  frame.xMax = xHigh + kRoundPadding;
  const double room = (yHigh - yLow) * kValuePadding;
  frame.yMin = any && dataLow <= yLow ? yLow - room : yLow;
  frame.yMax = any && dataHigh >= yHigh ? yHigh + room : yHigh;
  return frame;
}

}  // namespace ovrel::views
