#include "gui/chart_panel.hpp"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QLineSeries>
#include <QPieSeries>
#include <QScatterSeries>
#include <QLegend>
#include <QLegendMarker>
#include <algorithm>
#include <map>
#include <set>

#include "gui/qt_text.hpp"
#include "state/formatting.hpp"

namespace ovrel::gui {

namespace {

// Marks large enough to see beside the lines; the legend's text at least as large as the window's.
constexpr qreal kPointSize = 9;
constexpr qreal kLinePointSize = 6;
constexpr int kLegendPointSize = 9;
// Up to this many series the legend fits below the chart; more are listed at its right.
constexpr size_t kLegendBelowAtMost = 3;
// The mark of the shown round: a dashed line in a grey that no series gets; its bars darker.
constexpr QRgb kMarkColour = 0x707070;
constexpr int kMarkDarker = 170;


QCategoryAxis* labelledAxis(const std::vector<views::AxisTick>& ticks, double low, double high, bool grid) {
  auto* axis = new QCategoryAxis;
  axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  for (const auto& t : ticks) axis->append(qtext(t.label), t.value);
  axis->setRange(low, high);
  axis->setGridLineVisible(grid);
  return axis;
}

// The part before ": " that every legend shares ("Holzbetrieb Anna: " for the series of one
// company), or "" when they share none. Only with two series or more: one legend says it all.
std::string sharedOwner(const std::vector<views::Series>& series) {
  if (series.size() < 2) return {};
  const std::string& first = series.front().legend;
  const size_t end = first.find(": ");
  if (end == std::string::npos) return {};
  const std::string prefix = first.substr(0, end + 2);
  for (const auto& s : series) {
    if (s.legend.compare(0, prefix.size(), prefix) != 0) return {};
  }
  return prefix;
}

void drawPie(QChart* chart, const std::vector<views::Series>& series, bool legend) {
  auto* pie = new QPieSeries;
  // Several series: one slice each, its latest value; one series: one slice per round.
  if (series.size() == 1) {
    for (const auto& p : series.front().points) {
      if (p.value > 0) {
        pie->append("Runde " + QString::number(p.round) + ": " + qtext(state::MoneyText(p.value)),
                    static_cast<qreal>(p.value));
      }
    }
  } else {
    for (const auto& s : series) {
      if (!s.points.empty() && s.points.back().value > 0) {
        pie->append(qtext(s.legend) + ": " + qtext(state::MoneyText(s.points.back().value)),
                    static_cast<qreal>(s.points.back().value));
      }
    }
  }
  // The legend names the slices when it is shown; otherwise the slices carry their labels.
  pie->setLabelsVisible(!legend && pie->count() <= 12);
  chart->addSeries(pie);
  if (pie->count() == 0) chart->setTitle("keine positiven Werte");
}

// The mark of a round: not a series of the data, so not counted, coloured or in the legend.
constexpr const char* kMarkName = "marked-round";
bool isMark(const QAbstractSeries* s) { return s->objectName() == kMarkName; }

// Returns whether the round is among the bars (and so marked).
bool drawBars(QChart* chart, const std::vector<views::Series>& series, const views::ChartFrame& frame, bool histogram,
              int options, std::optional<int32_t> marked) {
  std::set<int32_t> rounds;
  for (const auto& s : series) {
    for (const auto& p : s.points) rounds.insert(p.round);
  }
  auto* bars = new QBarSeries;
  bars->setBarWidth(histogram ? 1.0 : 0.6);
  for (const auto& s : series) {
    std::map<int32_t, int64_t> byRound;
    for (const auto& p : s.points) byRound[p.round] = p.value;
    auto* set = new QBarSet(qtext(s.legend));
    for (int32_t r : rounds) set->append(static_cast<qreal>(byRound.count(r) ? byRound[r] : 0));
    bars->append(set);
  }
  const bool markShown = marked && rounds.count(*marked) != 0;
  if (markShown) {
    const auto at = static_cast<int>(std::distance(rounds.begin(), rounds.find(*marked)));
    for (QBarSet* set : bars->barSets()) {
      set->setSelectedColor(set->color().darker(kMarkDarker));
      set->selectBar(at);
    }
  }
  chart->addSeries(bars);
  auto* x = new QBarCategoryAxis;
  for (int32_t r : rounds) x->append(QString::number(r));
  x->setGridLineVisible((options & views::kGridX) != 0);
  x->setTitleText("Runde");
  chart->addAxis(x, Qt::AlignBottom);
  bars->attachAxis(x);
  auto* y = labelledAxis(frame.yTicks, frame.yMin, frame.yMax, (options & views::kGridY) != 0);
  chart->addAxis(y, Qt::AlignLeft);
  bars->attachAxis(y);
  return markShown;
}

}  // namespace

ChartPanel::ChartPanel(QWidget* parent) : QChartView(parent) {
  setRenderHint(QPainter::Antialiasing);
}

int ChartPanel::seriesCount() const {
  const auto all = chart()->series();
  return static_cast<int>(std::count_if(all.begin(), all.end(), [](const QAbstractSeries* s) { return !isMark(s); }));
}

std::vector<QColor> ChartPanel::seriesColours() const {
  std::vector<QColor> colours;
  for (QAbstractSeries* s : chart()->series()) {
    if (isMark(s)) continue;
    if (auto* xy = qobject_cast<QXYSeries*>(s)) colours.push_back(xy->color());
    if (auto* bars = qobject_cast<QBarSeries*>(s)) {
      for (QBarSet* set : bars->barSets()) colours.push_back(set->color());
    }
  }
  return colours;
}

void ChartPanel::draw(const std::vector<views::Series>& given, views::ChartKind kind, int options,
                      std::optional<int32_t> marked) {
  marked_.reset();
  // Series of one company, bank or fund carry its name once, as the chart's title, so that the
  // legend's entries are short enough to read.
  std::vector<views::Series> series = given;
  const std::string owner = sharedOwner(series);
  for (auto& s : series) s.legend.erase(0, owner.size());
  // A fresh chart each time: a chart that had its series and axes removed keeps drawing the old
  // axis labels until its scene is rebuilt.
  QChart* old = chart();
  auto* c = new QChart;
  c->setMargins(QMargins(4, 4, 4, 4));
  setChart(c);
  delete old;
  QLegend* legend = c->legend();
  legend->setVisible((options & views::kLegend) != 0);
  legend->setAlignment(series.size() <= kLegendBelowAtMost ? Qt::AlignBottom : Qt::AlignRight);
  legend->setMarkerShape(QLegend::MarkerShapeFromSeries);
  QFont legendFont = font();
  legendFont.setPointSize(std::max(legendFont.pointSize(), kLegendPointSize));
  legend->setFont(legendFont);
  if (!owner.empty()) c->setTitle(qtext(owner.substr(0, owner.size() - 2)));
  const views::ChartFrame frame = views::chartFrame(series, options);

  if (kind == views::ChartKind::Pie) {
    drawPie(c, series, (options & views::kLegend) != 0);
    return;
  }
  if (kind == views::ChartKind::Histogram || kind == views::ChartKind::Bars) {
    if (drawBars(c, series, frame, kind == views::ChartKind::Histogram, options, marked)) marked_ = marked;
    return;
  }
  auto* x = labelledAxis(frame.xTicks, frame.xMin, frame.xMax, (options & views::kGridX) != 0);
  x->setTitleText("Runde");
  auto* y = labelledAxis(frame.yTicks, frame.yMin, frame.yMax, (options & views::kGridY) != 0);
  c->addAxis(x, Qt::AlignBottom);
  c->addAxis(y, Qt::AlignLeft);
  for (const auto& s : series) {
    QXYSeries* xy = nullptr;
    // A line through one round draws nothing: a series of one point is drawn as a point whatever
    // the kind.
    if (kind == views::ChartKind::Points || s.points.size() == 1) {
      auto* scatter = new QScatterSeries;
      scatter->setMarkerSize(kPointSize);
      xy = scatter;
    } else {
      xy = new QLineSeries;
      xy->setPointsVisible(kind == views::ChartKind::LinePoints);
      xy->setMarkerSize(kLinePointSize);
    }
    xy->setName(qtext(s.legend));
    for (const auto& p : s.points) xy->append(p.round, static_cast<qreal>(p.value));
    c->addSeries(xy);
    xy->attachAxis(x);
    xy->attachAxis(y);
  }
  if (marked && *marked >= frame.xMin && *marked <= frame.xMax) {
    auto* mark = new QLineSeries;
    mark->setObjectName(kMarkName);
    QPen pen{QColor(kMarkColour)};
    pen.setStyle(Qt::DashLine);
    pen.setWidth(2);
    mark->setPen(pen);
    mark->append(*marked, frame.yMin);
    mark->append(*marked, frame.yMax);
    c->addSeries(mark);
    mark->attachAxis(x);
    mark->attachAxis(y);
    for (QLegendMarker* m : legend->markers(mark)) m->setVisible(false);
    marked_ = marked;
  }
}

}  // namespace ovrel::gui
