#include "ui/insight/run_tally_chart.h"

#include <QChart>
#include <QChartView>
#include <QLegend>
#include <QLineSeries>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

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
  x_ = new QValueAxis;
  x_->setLabelFormat("%d");
  x_->setTickCount(3);
  y_ = new QValueAxis;
  y_->setLabelFormat("%d");
  y_->setTickCount(3);
  chart->addAxis(x_, Qt::AlignBottom);
  chart->addAxis(y_, Qt::AlignLeft);
  for (QLineSeries* series : {keptSeries_, rejectedSeries_}) {
    series->attachAxis(x_);
    series->attachAxis(y_);
    series->append(0, 0);
  }
  x_->setRange(0, 1);
  y_->setRange(0, 1);
  view_ = new QChartView(chart, this);
  view_->setRenderHint(QPainter::Antialiasing);
  view_->setMinimumHeight(120);
  layout->addWidget(view_);
}

void RunTallyChart::Add(int64_t iterations, int64_t kept, bool final) {
  if (iterations == lastIterations_ && kept == kept_) return;
  if (!final && sinceDrawn_.isValid() && sinceDrawn_.elapsed() < kIntervalMs) return;
  sinceDrawn_.start();
  lastIterations_ = iterations;
  kept_ = std::max<int64_t>(kept, 0);
  rejected_ = std::max<int64_t>(iterations - kept_, 0);
  const auto at = static_cast<qreal>(std::max<int64_t>(iterations, 0));
  keptSeries_->append(at, static_cast<qreal>(kept_));
  rejectedSeries_->append(at, static_cast<qreal>(rejected_));
  x_->setRange(0, std::max<qreal>(at, 1));
  y_->setRange(0, static_cast<qreal>(std::max<int64_t>({kept_, rejected_, 1})));
}

}  // namespace vb::ui
