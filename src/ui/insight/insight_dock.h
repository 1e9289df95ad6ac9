// The "Uniqueness map" dock of the Article page: what the last template
// insight found (how many articles a random run keeps, the pairwise match
// of the sample, the distinct combinations) and the passages that make the
// articles most alike, hottest first, each in its map colour. Double-click
// (or Enter) on a passage asks for a jump to it. Only shows. GUI thread only.
#pragma once

#include <QDockWidget>
#include <string_view>
#include <vector>

#include "app/insight_preparation.h"
#include "ui/insight/insight_map.h"

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class QToolButton;

namespace vb::ui {

// The editor places of the report's passages (in its order) and their heat:
// the square root of each contribution against the largest, so that the
// middle of the scale stays readable. `templateText` is the text the report
// was made from. Any thread.
std::vector<InsightMap::Place> PassagePlaces(const TInsightReport& report,
                                             std::string_view templateText);

class InsightDock : public QDockWidget {
  Q_OBJECT
 public:
  explicit InsightDock(QWidget* parent = nullptr);

  // Shows a result; `places` gives each listed passage's colour.
  void ShowResult(const TInsightResult& result, int maxMatch,
                  const std::vector<InsightMap::Place>& places);
  // Marks the passages the writer has edited since (by index) as such.
  void ShowEdited(const std::vector<InsightMap::Mark>& marks);
  void Clear();

  QTreeWidget& Passages() const { return *list_; }
  QLabel& Summary() const { return *summary_; }
  QToolButton& ClearButton() const { return *clear_; }

  // The most passages the list shows.
  static constexpr int kListed = 100;

 Q_SIGNALS:
  void passageActivated(int index);
  // "Suggest variants" was chosen on passage `index`.
  void suggestRequested(int index);
  void clearRequested();

 private:
  QLabel* summary_;
  QTreeWidget* list_;
  QToolButton* clear_;
};

}  // namespace vb::ui
