// A histogram of the articles' maximum match (one value in percent per
// article) in 5-point bins, with the run's maximum-match setting drawn as a
// vertical line. Only shows. GUI thread only.
#pragma once

#include <QWidget>
#include <vector>

class QChartView;

namespace vb::ui {

class MatchHistogram : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kBinWidth = 5;
  static constexpr int kBins = 20;  // (0..5], (5..10], ... (95..100]; 0 in the first

  explicit MatchHistogram(QWidget* parent = nullptr);

  // Shows the values; `maxMatch` < 0: no line.
  void SetMatches(const std::vector<int>& percents, int maxMatch);
  // Articles per bin (values outside 0..100 go to the nearest end).
  static std::vector<int> Bins(const std::vector<int>& percents);
  const std::vector<int>& Shown() const { return bins_; }
  QChartView& View() const { return *view_; }

 private:
  QChartView* view_;
  std::vector<int> bins_;
};

}  // namespace vb::ui
