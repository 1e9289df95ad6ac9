// Value axes of the window's charts: whole numbers from 0 at a round step
// (1, 2 or 5 times a power of ten), at most five labels, written in the
// locale's format by the chart. GUI thread only.
#pragma once

#include <cstdint>

class QChart;
class QValueAxis;

namespace vb::ui {

// The step for values up to `top` (at least 1).
int64_t RoundStep(int64_t top);
// Sets `axis` to 0 .. `top` rounded up to a whole step, ticks at each step.
void SetRoundRange(QValueAxis& axis, int64_t top);
// Labels in the locale's digits and grouping.
void LocalizeLabels(QChart& chart);
// Whole-number labels on `axis`, drawn under LocalizeLabels too.
void SetWholeNumberLabels(QValueAxis& axis);

}  // namespace vb::ui
