/*
 * Turns a template insight report into what the Article page shows: PassagePlaces derives each
 * passage's editor place and heat, and InsightDock lists the same passages in report order under a
 * summary. A row's Qt::UserRole holds its passage's report index, which also indexes the places
 * and the map's marks, so list, colours and edited flags line up only when all three come from one
 * report. The dock only emits signals; acting on them is left to the receiver.
 */
#include "ui/insight/insight_dock.h"

#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "ui/insight/heat_colors.h"
#include "ui/platform/qt_text.h"
#include "ui/platform/ui_translator.h"

namespace vb::ui {

std::vector<InsightMap::Place> PassagePlaces(const TInsightReport& report,
                                             std::string_view templateText) {
  // The largest contribution, starting from 0: when no contribution is positive, top stays 0 and
  // every heat below is 0.
  double top = 0;
  for (const TPassageInsight& p : report.Passages) top = std::max(top, p.Contribution);
  std::vector<InsightMap::Place> places;
  places.reserve(report.Passages.size());
  for (const TPassageInsight& p : report.Passages) {
    InsightMap::Place place;
    place.Line = p.Passage.Line;
    place.Column = p.Passage.Column;
    place.EndLine = place.Line;
    place.EndColumn = place.Column + static_cast<int>(p.Passage.Length);
    // substr would throw for a Start past the end, so such a passage keeps the one-line end;
    // substr itself trims a Length that runs past the end.
    if (p.Passage.Start <= templateText.size()) {
      const std::string_view text = templateText.substr(p.Passage.Start, p.Passage.Length);
      const size_t lastBreak = text.rfind('\n');
      if (lastBreak != std::string_view::npos) {
        place.EndLine += static_cast<int>(std::count(text.begin(), text.end(), '\n'));
        place.EndColumn = 1 + static_cast<int>(text.size() - lastBreak - 1);
      }
    }
    // The square root lifts the lower shares: 25 against a top of 100 gives heat 0.5 rather than
    // 0.25; negative contributions count as 0.
    place.Heat = top > 0 ? std::sqrt(std::max(p.Contribution, 0.0) / top) : 0;
    places.push_back(place);
  }
  return places;
}

InsightDock::InsightDock(QWidget* parent) : QDockWidget("Uniqueness map", parent) {
  setObjectName("dockInsight");
  setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable |
              QDockWidget::DockWidgetClosable);
  auto* body = new QWidget(this);
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins(4, 4, 4, 4);
  auto* top = new QHBoxLayout;
  summary_ = new QLabel(body);
  summary_->setObjectName("lblInsightSummary");
  summary_->setWordWrap(true);
  summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  summary_->setText("Run the uniqueness map to see where articles will be alike.");
  top->addWidget(summary_, 1);
  clear_ = new QToolButton(body);
  clear_->setObjectName("btnClearMap");
  clear_->setText("Clear map");
  clear_->setEnabled(false);
  top->addWidget(clear_, 0, Qt::AlignTop);
  layout->addLayout(top);
  list_ = new QTreeWidget(body);
  list_->setObjectName("lvInsightPassages");
  list_->setRootIsDecorated(false);
  list_->setUniformRowHeights(true);
  list_->setHeaderLabels({"Share", "Line", "Kind", "Passage"});
  list_->header()->setStretchLastSection(true);
  layout->addWidget(list_, 1);
  setWidget(body);
  // A passage's own menu: variants from the thesaurus for its words.
  list_->setContextMenuPolicy(Qt::CustomContextMenu);
  // The menu runs modally and is destroyed when the lambda returns, taking its action and that
  // action's connection with it; a click on empty space shows nothing.
  connect(list_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QTreeWidgetItem* item = list_->itemAt(at);
    if (!item) return;
    QMenu menu(list_);
    QAction* suggest = menu.addAction(TranslatedText("Suggest variants"));
    suggest->setObjectName("mSuggestVariants");
    // The passage's index in the report, stored on the row by ShowResult; the signals pass this
    // index on, not a row pointer.
    const int index = item->data(0, Qt::UserRole).toInt();
    connect(suggest, &QAction::triggered, this, [this, index] { Q_EMIT suggestRequested(index); });
    menu.exec(list_->viewport()->mapToGlobal(at));
  });
  connect(list_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item, int) {
    Q_EMIT passageActivated(item->data(0, Qt::UserRole).toInt());
  });
  // This only forwards the click: the dock does not clear itself, so the receiver must call Clear
  // for the button to have any effect.
  connect(clear_, &QToolButton::clicked, this, &InsightDock::clearRequested);
}

namespace {

QString Count(const TArticleCount& c) {
  return c.MoreThanLimit ? TranslatedText("more than 10^18") : QString::number(c.Value);
}

QString KindText(TPassageKind kind) {
  switch (kind) {
    case TPassageKind::Fixed:
      return TranslatedText("fixed");
    case TPassageKind::Variant:
      return TranslatedText("variant");
    case TPassageKind::Synonym:
      return TranslatedText("synonym");
    case TPassageKind::Protected:
      return TranslatedText("protected");
    case TPassageKind::Separator:
      return TranslatedText("separator");
  }
  return {};
}

}  // namespace

void InsightDock::ShowResult(const TInsightResult& result, int maxMatch,
                             const std::vector<InsightMap::Place>& places) {
  const TInsightReport& r = result.Report;
  QStringList lines;
  // Capacity is optional; without it the capacity lines are left out and the tooltip from an
  // earlier result is cleared.
  if (result.Capacity) {
    const TCapacityEstimate& c = *result.Capacity;
    QString keeps = TranslatedText("Articles a random run keeps: %1").arg(c.Estimate);
    if (c.Capped) keeps += " " + TranslatedText("or more");
    if (c.Low != c.High) keeps += " " + TranslatedText("(%1 to %2)").arg(c.Low).arg(c.High);
    keeps += ", " + TranslatedText("confidence: %1").arg(TranslatedText(c.Confidence.c_str()));
    // The summary is joined with <br> and shows as rich text, so translated lines are escaped
    // before markup is added around them.
    lines << "<b>" + keeps.toHtmlEscaped() + "</b>";
    // The trial figures apply only to an extrapolated estimate; seconds are shown with one
    // decimal.
    if (c.Method == TCapacityMethod::Extrapolated)
      lines << TranslatedText("From a trial of %1 iterations in %2 s (%3 kept), carried on to %4.")
                   .arg(c.TrialIterations)
                   .arg(c.TrialSeconds, 0, 'f', 1)
                   .arg(c.TrialKept)
                   .arg(c.IterationLimit)
                   .toHtmlEscaped();
    summary_->setToolTip(ToQt(c.Explanation));
  } else {
    summary_->setToolTip(QString());
  }
  lines << TranslatedText(
               "Pairwise match of %1 sampled articles: median %2 %, 95th percentile "
               "%3 %, maximum %4 %; %5 of %6 pairs above the maximum match (%7 %).")
               .arg(r.Sample)
               .arg(r.Matches.Median)
               .arg(r.Matches.P95)
               .arg(r.Matches.Max)
               .arg(r.Matches.AboveMaxMatch)
               .arg(r.Matches.Pairs)
               .arg(maxMatch)
               .toHtmlEscaped();
  lines << TranslatedText("Distinct combinations: random %1, sequential %2, parallel %3.")
               .arg(Count(r.Random), Count(r.Sequential), Count(r.Parallel))
               .toHtmlEscaped();
  if (result.Cancelled)
    lines << TranslatedText("Stopped early: the figures rest on what was measured.");
  summary_->setText(lines.join("<br>"));

  // The list is rebuilt on every result; at most kListed passages are listed, while places may
  // cover all of them.
  list_->clear();
  const int n = std::min<int>(kListed, static_cast<int>(r.Passages.size()));
  QList<QTreeWidgetItem*> items;
  for (int i = 0; i < n; ++i) {
    const TPassageInsight& p = r.Passages[static_cast<size_t>(i)];
    auto* item = new QTreeWidgetItem;
    item->setText(0, QString::number(p.Contribution, 'f', 1) + " %");
    item->setText(1, QString("%1:%2").arg(p.Passage.Line).arg(p.Passage.Column));
    item->setText(2, KindText(p.Passage.Kind));
    item->setText(3, ToQt(p.Excerpt));
    item->setData(0, Qt::UserRole, i);
    // The fill is made for the list's base colour, not the editor's; a row without a matching
    // place gets no fill.
    if (static_cast<size_t>(i) < places.size())
      item->setBackground(
          0, HeatFill(places[static_cast<size_t>(i)].Heat, list_->palette().color(QPalette::Base)));
    item->setToolTip(3, TranslatedText("Double-click to go to the passage"));
    items << item;
  }
  list_->addTopLevelItems(items);
  for (int c = 0; c < 3; ++c) list_->resizeColumnToContents(c);
  clear_->setEnabled(true);
}

// Rows find their marks through the stored index: a mark that exists and is unpainted makes the
// Passage cell italic and drops the Share fill; an unedited row keeps its fill.
void InsightDock::ShowEdited(const std::vector<InsightMap::Mark>& marks) {
  for (int i = 0; i < list_->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = list_->topLevelItem(i);
    const auto index = static_cast<size_t>(item->data(0, Qt::UserRole).toInt());
    const bool edited = index < marks.size() && !marks[index].Painted;
    QFont font = item->font(3);
    font.setItalic(edited);
    item->setFont(3, font);
    if (edited) item->setBackground(0, QBrush());
  }
}

void InsightDock::Clear() {
  list_->clear();
  summary_->setText(TranslatedText("Run the uniqueness map to see where articles will be alike."));
  clear_->setEnabled(false);
}

}  // namespace vb::ui
