/*
 * Draws kept and rejected articles against iterations as two line series: rejected on the left
 * axis, kept on the right, with a shared bottom axis. Add skips unchanged figures and any
 * non-final point within kIntervalMs of the last one drawn. It then appends the point to both
 * series and rescales all three axes through SetRoundRange.
 */
#include "ui/insight/run_tally_chart.h"

#include <QChart>
#include <QChartView>
#include <QLegend>
#include <QLineSeries>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

#include "ui/insight/round_axis.h"
#include "ui/platform/ui_translator.h"

namespace vb::ui {

RunTallyChart::RunTallyChart(QWidget* parent) : QWidget(parent) {
  setObjectName("chRunTally");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* chart = new QChart;
  chart->setBackgroundVisible(false);
  chart->setMargins(QMargins(0, 0, 0, 0));
  chart->legend()->setAlignment(Qt::AlignTop);
  keptSeries_ = new QLineSeries;
  keptSeries_->setName(TranslatedText("Kept"));
  rejectedSeries_ = new QLineSeries;
  rejectedSeries_->setName(TranslatedText("Rejected"));
  QPen kept(QColor(40, 150, 60));
  kept.setWidth(2);
  keptSeries_->setPen(kept);
  QPen rejected(QColor(210, 60, 40));
  rejected.setWidth(2);
  rejectedSeries_->setPen(rejected);
  chart->addSeries(keptSeries_);
  chart->addSeries(rejectedSeries_);
  // Kept and rejected each have their own scale (kept on the right): a run
  // that rejects a hundred times what it keeps still shows its kept line.
  x_ = new QValueAxis;
  y_ = new QValueAxis;
  keptAxis_ = new QValueAxis;
  y_->setLabelsColor(rejected.color());
  keptAxis_->setLabelsColor(kept.color());
  chart->addAxis(x_, Qt::AlignBottom);
  chart->addAxis(y_, Qt::AlignLeft);
  chart->addAxis(keptAxis_, Qt::AlignRight);
  for (QLineSeries* series : {keptSeries_, rejectedSeries_}) {
    series->attachAxis(x_);
    series->attachAxis(series == keptSeries_ ? keptAxis_ : y_);
    // Both lines start at the origin, so the first point drawn already forms a line.
    series->append(0, 0);
  }
  LocalizeLabels(*chart);
  // Each axis starts at 0 .. 1, since RoundStep(1) is 1.
  for (QValueAxis* axis : {x_, y_, keptAxis_}) SetRoundRange(*axis, 1);
  view_ = new QChartView(chart, this);
  view_->setRenderHint(QPainter::Antialiasing);
  view_->setMinimumHeight(120);
  layout->addWidget(view_);
}

void RunTallyChart::Add(int64_t iterations, int64_t kept, bool final) {
  // Unchanged figures draw nothing, even when final.
  if (iterations == lastIterations_ && kept == kept_) return;
  // sinceDrawn_ is invalid until the first point, so that point is always drawn.
  if (!final && sinceDrawn_.isValid() && sinceDrawn_.elapsed() < kIntervalMs) return;
  sinceDrawn_.start();
  lastIterations_ = iterations;
  kept_ = std::max<int64_t>(kept, 0);
  // With 1000 iterations and 30 kept, rejected is 970. The left axis then gets step 500 and runs 0
  // .. 1000; the right axis gets step 10 and runs 0 .. 30.
  rejected_ = std::max<int64_t>(iterations - kept_, 0);
  const auto at = static_cast<qreal>(std::max<int64_t>(iterations, 0));
  keptSeries_->append(at, static_cast<qreal>(kept_));
  rejectedSeries_->append(at, static_cast<qreal>(rejected_));
  SetRoundRange(*x_, std::max<int64_t>(iterations, 1));
  SetRoundRange(*y_, rejected_);
  SetRoundRange(*keptAxis_, kept_);
}

}  // namespace vb::ui
