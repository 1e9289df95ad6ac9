#include "ui/insight/round_axis.h"

#include <QChart>
#include <QLocale>
#include <QValueAxis>
#include <algorithm>

namespace vb::ui {

int64_t RoundStep(int64_t top) {
  top = std::max<int64_t>(top, 1);
  for (int64_t scale = 1;; scale *= 10)
    for (int64_t m : {1, 2, 5})
      if (m * scale * 4 >= top) return m * scale;
}

void SetRoundRange(QValueAxis& axis, int64_t top) {
  const int64_t step = RoundStep(top);
  const int64_t end = (std::max<int64_t>(top, 1) + step - 1) / step * step;
  axis.setTickType(QValueAxis::TicksDynamic);
  axis.setTickAnchor(0);
  SetWholeNumberLabels(axis);
  // Between the two calls the axis has the new range with the old step or
  // the other way round: the order that never asks for thousands of ticks.
  if (static_cast<qreal>(step) > axis.tickInterval()) {
    axis.setTickInterval(static_cast<qreal>(step));
    axis.setRange(0, static_cast<qreal>(end));
  } else {
    axis.setRange(0, static_cast<qreal>(end));
    axis.setTickInterval(static_cast<qreal>(step));
  }
}

void SetWholeNumberLabels(QValueAxis& axis) {
  // Not "%d": a chart that localizes its numbers draws no label at all for
  // it (Qt 6.4), while "%.0f" gives the same whole numbers in the locale's
  // digits.
  axis.setLabelFormat("%.0f");
}

void LocalizeLabels(QChart& chart) {
  chart.setLocale(QLocale());
  chart.setLocalizeNumbers(true);
}

}  // namespace vb::ui
