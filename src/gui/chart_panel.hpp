#pragma once
// Draws chart series (views/chart_series.hpp) with Qt Charts: the six chart kinds of the "Grafikart"
// frame and the option bits of the "Optionen" frame; the round axis and the money axis are labelled
// from views::chartFrame. Used by the "Statistiken" tab and the "Kurs" frames of "Handel".
#include <QChartView>
#include <optional>
#include <vector>

#include "views/chart_series.hpp"

namespace ovrel::gui {

class ChartPanel : public QChartView {
 public:
  explicit ChartPanel(QWidget* parent = nullptr);
  // Replaces what the chart shows. Series without points draw nothing but keep their legend entry.
  // A name that every legend starts with ("Holzbetrieb Anna: ") is the chart's title instead.
  // `marked`: a round to mark (the round a window looking back shows): a dashed line across a
  // line or point chart, the bars of that round in a colour of their own.
  void draw(const std::vector<views::Series>& series, views::ChartKind kind, int options,
            std::optional<int32_t> marked = std::nullopt);
  // The round draw() marked, when the chart shows it (for tests).
  [[nodiscard]] std::optional<int32_t> markedRound() const { return marked_; }
  // How many series the chart holds now, the mark not counted (for tests).
  [[nodiscard]] int seriesCount() const;
  // The colour each drawn series got, in the order of the series passed to draw() (lines and
  // points, bars); empty for a pie.
  [[nodiscard]] std::vector<QColor> seriesColours() const;

 private:
  std::optional<int32_t> marked_;
};

}  // namespace ovrel::gui
