#include "ui/insight/match_histogram.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

#include "ui/insight/round_axis.h"
#include "ui/platform/ui_translator.h"

namespace vb::ui {

MatchHistogram::MatchHistogram(QWidget* parent) : QWidget(parent) {
  setObjectName("chMatchHistogram");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  view_ = new QChartView(this);
  view_->setRenderHint(QPainter::Antialiasing);
  view_->setMinimumHeight(160);
  layout->addWidget(view_);
  SetMatches({}, -1);
}

std::vector<int> MatchHistogram::Bins(const std::vector<int>& percents) {
  std::vector<int> bins(kBins, 0);
  // A bin holds the values above its lower edge up to its upper edge: an
  // article at the maximum match stands left of the setting's line.
  for (int p : percents)
    ++bins[static_cast<size_t>(std::clamp(p <= 0 ? 0 : (p - 1) / kBinWidth, 0, kBins - 1))];
  return bins;
}

void MatchHistogram::SetMatches(const std::vector<int>& percents, int maxMatch) {
  bins_ = Bins(percents);
  auto* chart = new QChart;
  chart->legend()->hide();
  chart->setBackgroundVisible(false);
  chart->setMargins(QMargins(2, 2, 2, 2));
  LocalizeLabels(*chart);
  auto* set = new QBarSet(TranslatedText("Articles"));
  int top = 1;
  QStringList categories;
  for (int i = 0; i < kBins; ++i) {
    *set << bins_[static_cast<size_t>(i)];
    top = std::max(top, bins_[static_cast<size_t>(i)]);
    categories << QString::number(i * kBinWidth);
  }
  auto* bars = new QBarSeries;
  bars->setBarWidth(0.95);
  bars->append(set);
  chart->addSeries(bars);
  // The bars stand on a hidden category axis; a 0..100 axis under them
  // carries the labels and the setting's line.
  auto* x = new QBarCategoryAxis;
  x->append(categories);
  x->setVisible(false);
  auto* percent = new QValueAxis;
  percent->setRange(0, kBins * kBinWidth);
  percent->setTickCount(6);
  SetWholeNumberLabels(*percent);
  percent->setTitleText(TranslatedText("Maximum match, %"));
  auto* y = new QValueAxis;
  SetRoundRange(*y, top);
  y->setTitleText(TranslatedText("Articles"));
  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(percent, Qt::AlignBottom);
  chart->addAxis(y, Qt::AlignLeft);
  bars->attachAxis(x);
  bars->attachAxis(y);
  if (maxMatch >= 0) {
    // The setting on a hidden 0..100 axis over the bars.
    auto* line = new QLineSeries;
    line->append(maxMatch, 0);
    line->append(maxMatch, top);
    QPen pen(QColor(220, 40, 40));
    pen.setWidth(2);
    line->setPen(pen);
    chart->addSeries(line);
    line->attachAxis(percent);
    line->attachAxis(y);
  }
  QChart* old = view_->chart();
  view_->setChart(chart);
  if (old && old != chart) delete old;
}

}  // namespace vb::ui
