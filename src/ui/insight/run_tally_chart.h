// RunTallyChart: a small chart of a Multiply run as it goes — articles kept
// and rejected over the iterations, as two lines, each on its own round
// scale. Points arrive from the run's progress reports; at most one is
// drawn per interval, so a fast run costs the window a point now and then,
// not one per report. GUI thread only.
#pragma once

#include <QElapsedTimer>
#include <QWidget>
#include <cstdint>

class QChartView;
class QLineSeries;
class QValueAxis;

namespace vb::ui {

class RunTallyChart : public QWidget {
  Q_OBJECT
 public:
  // Least time between two drawn points.
  static constexpr int kIntervalMs = 250;

  explicit RunTallyChart(QWidget* parent = nullptr);

  // The run has performed `iterations` and kept `kept` articles; the rest
  // were rejected. Drawn when the interval has passed since the last point
  // drawn, or always with `final`.
  void Add(int64_t iterations, int64_t kept, bool final = false);

  // The figures of the last point drawn.
  int64_t Kept() const { return kept_; }
  int64_t Rejected() const { return rejected_; }
  QLineSeries* KeptSeries() const { return keptSeries_; }
  QLineSeries* RejectedSeries() const { return rejectedSeries_; }
  QChartView& View() const { return *view_; }
  QValueAxis& KeptAxis() const { return *keptAxis_; }
  QValueAxis& RejectedAxis() const { return *y_; }

 private:
  QChartView* view_;
  QLineSeries* keptSeries_;
  QLineSeries* rejectedSeries_;
  QValueAxis* x_;
  QValueAxis* y_;         // rejected, on the left
  QValueAxis* keptAxis_;  // kept, on the right
  QElapsedTimer sinceDrawn_;
  int64_t kept_ = 0;
  int64_t rejected_ = 0;
  int64_t lastIterations_ = -1;
};

}  // namespace vb::ui
