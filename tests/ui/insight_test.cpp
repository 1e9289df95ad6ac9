// The uniqueness map and its dock on the real window: the insight runs on
// its worker, the passages are painted where they stand in the editor (also
// after non-Latin text), the list jumps to them, and edits and "Clear map"
// take the marks away.
#include <Qsci/qsciscintilla.h>
#include <gtest/gtest.h>

#include <QChart>
#include <QChartView>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineSeries>
#include <QLocale>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QValueAxis>
#include <cmath>
#include <fstream>

#include "app/insight_preparation.h"
#include "ui/editor/article_editor.h"
#include "ui/editor/template_lexer.h"
#include "ui/insight/heat_colors.h"
#include "ui/insight/insight_dock.h"
#include "ui/insight/insight_map.h"
#include "ui/insight/match_histogram.h"
#include "ui/insight/preview_dock.h"
#include "ui/insight/run_tally_chart.h"
#include "ui/main_window.h"
#include "ui/platform/background_job.h"
#include "ui_test_support.h"

namespace vb::ui {
namespace {

using vb::testing::RegistryFolder;

struct PrivateSettings {
  RegistryFolder settings;
};

// A template whose long fixed sentence is in every article, after text in
// Cyrillic (two bytes a character in the editor, one in the core).
const char* kTemplate =
    "Сад у дома {весной|летом|осенью}.\n"
    "{Roses|Tulips|Lilies|Asters} grow {fast|slowly|well|badly} in the {north|south|east|west}.\n"
    "Every garden needs water on every day of the long dry summer season here.\n";

constexpr int kMapIndicator = 12;

struct MapRun : PrivateSettings, vb::testing::WindowRun {
  ArticleEditor& Editor() { return window->Editor(); }
  void MakeMap() {
    const int before = window->InsightRuns();
    window->MakeUniquenessMap();
    QTRY_VERIFY_WITH_TIMEOUT(window->InsightRuns() > before, 30000);
  }
  long IndicatorAt(long pos) {
    return Editor().SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT, kMapIndicator, pos);
  }
  QString TextOf(long from, long to) {
    QString all = Editor().text();
    const QByteArray utf8 = all.toUtf8();
    return QString::fromUtf8(utf8.mid(from, to - from));
  }
};

TEST(UniquenessMap, PaintsPassagesWhereTheyStandAndTheListJumpsToThem) {
  MapRun run;
  run.Editor().setText(QString::fromUtf8(kTemplate));
  run.MakeMap();
  const auto& marks = run.window->Map().Marks();
  ASSERT_GT(marks.size(), 3u);
  // The fixed sentence is in every article: the hottest passage.
  const QString hottest = run.TextOf(marks[0].From, marks[0].To);
  EXPECT_TRUE(hottest.contains("Every garden needs water")) << hottest.toStdString();
  EXPECT_DOUBLE_EQ(marks[0].Heat, 1.0);
  for (const auto& m : marks) {
    if (m.To <= m.From) continue;
    EXPECT_NE(run.IndicatorAt(m.From), 0) << m.From;
    EXPECT_NE(run.IndicatorAt(m.To - 1), 0) << m.To;
  }
  // Every listed passage is one of the map's; its text is what the editor
  // holds there (a variant's text is one of its words).
  QTreeWidget& list = run.window->MapDock().Passages();
  ASSERT_EQ(list.topLevelItemCount(), static_cast<int>(std::min<size_t>(marks.size(), 100)));
  EXPECT_TRUE(run.window->MapDock().isVisible() || !run.window->isVisible());
  EXPECT_FALSE(run.window->MapDock().Summary().text().isEmpty());
  for (int row : {0, list.topLevelItemCount() - 1}) {
    QTreeWidgetItem* item = list.topLevelItem(row);
    Q_EMIT list.itemActivated(item, 0);
    const auto& m = marks[static_cast<size_t>(item->data(0, Qt::UserRole).toInt())];
    EXPECT_EQ(run.Editor().SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART), m.From);
    EXPECT_EQ(run.Editor().SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND), m.To);
    QString excerpt = item->text(3);  // shortened with "..."
    if (excerpt.endsWith("...")) excerpt.chop(3);
    const QString selected = run.Editor().selectedText().simplified();
    EXPECT_TRUE(selected.startsWith(excerpt)) << selected.toStdString() << " / " << row;
  }
}

// The window's capacity estimate is the command line's: the same trial for
// the same settings (the demo at 400,000 iterations), the same words.
TEST(UniquenessMap, EstimatesCapacityAsTheCommandLineDoes) {
  struct DemoRun : PrivateSettings, vb::testing::WindowRun {
    DemoRun() : WindowRun({vb::testing::DataFolder() + "/demo/garden.velproj"}) {}
  } run;
  run.app->Generation().MaxIterations = 400000;
  const int before = run.window->InsightRuns();
  run.window->MakeUniquenessMap();
  QTRY_VERIFY_WITH_TIMEOUT(run.window->InsightRuns() > before, 60000);

  TAppContext& app = *run.app;
  const auto prepared =
      PrepareInsight(app.Project(), app.Generation(), app.WordLists(), false, TInsightSettings{});
  const TInsightResult expected = RunInsight(*prepared, app.Messages());
  ASSERT_TRUE(expected.Capacity);
  const TCapacityEstimate& c = *expected.Capacity;
  ASSERT_EQ(c.Method, TCapacityMethod::Extrapolated);
  const QString shown = run.window->MapDock().Summary().text();
  EXPECT_TRUE(shown.contains(QString("keeps: %1 (%2 to %3)")
                                 .arg(QLocale().toString(static_cast<qlonglong>(c.Estimate)),
                                      QLocale().toString(static_cast<qlonglong>(c.Low)),
                                      QLocale().toString(static_cast<qlonglong>(c.High)))))
      << shown.toStdString() << " / expected " << c.Estimate << " (" << c.Low << " to " << c.High
      << ")";
}

TEST(UniquenessMap, AnEditTakesAwayThatPassagesMarksAndClearMapTheRest) {
  MapRun run;
  run.Editor().setText(QString::fromUtf8(kTemplate));
  run.MakeMap();
  const auto marks = run.window->Map().Marks();
  // The first mark in the text and the last.
  size_t first = 0, last = 0;
  for (size_t i = 0; i < marks.size(); ++i) {
    if (marks[i].From < marks[first].From) first = i;
    if (marks[i].From > marks[last].From) last = i;
  }
  ASSERT_NE(first, last);
  // Typing inside the first passage.
  run.Editor().SendScintilla(QsciScintillaBase::SCI_GOTOPOS, marks[first].From + 1);
  QTest::keyClicks(&run.Editor(), "xy");
  const auto& after = run.window->Map().Marks();
  EXPECT_FALSE(after[first].Painted);
  EXPECT_EQ(run.IndicatorAt(after[first].From + 1), 0);
  // The last passage moved with the text and keeps its colour.
  EXPECT_TRUE(after[last].Painted);
  EXPECT_EQ(after[last].From, marks[last].From + 2);
  EXPECT_NE(run.IndicatorAt(after[last].From), 0);
  EXPECT_EQ(run.window->Map().PaintedCount(), static_cast<int>(marks.size()) - 1);
  // Its list entry shows it was edited.
  QTreeWidget& list = run.window->MapDock().Passages();
  for (int i = 0; i < list.topLevelItemCount(); ++i) {
    const int index = list.topLevelItem(i)->data(0, Qt::UserRole).toInt();
    EXPECT_EQ(list.topLevelItem(i)->font(3).italic(), index == static_cast<int>(first)) << i;
  }

  run.window->MapDock().ClearButton().click();
  EXPECT_TRUE(run.window->Map().Marks().empty());
  EXPECT_EQ(run.IndicatorAt(after[last].From), 0);
  EXPECT_EQ(list.topLevelItemCount(), 0);
}

// Synonym words keep the scheme's contrast on every fill of the map, and
// get their own colour back when the map goes.
TEST(UniquenessMap, SynonymsStayReadableOnTheMapsFills) {
  MapRun run;
  run.Editor().setText(QString::fromUtf8(kTemplate));
  TemplateLexer& lexer = run.Editor().Lexer();
  const QColor own = lexer.color(TemplateLexer::Synonyms);
  run.MakeMap();
  ASSERT_TRUE(lexer.UnderMap());
  const QColor background = run.window->Map().Background();
  for (int style : {TemplateLexer::Synonyms, TemplateLexer::SelectedSynonym}) {
    EXPECT_TRUE(lexer.font(style).underline()) << style;
    for (double heat = 0; heat <= 1.0; heat += 0.125)
      EXPECT_GE(ContrastRatio(lexer.color(style), HeatFill(heat, background)), 4.5)
          << style << " at heat " << heat;
  }
  run.window->MapDock().ClearButton().click();
  EXPECT_FALSE(lexer.UnderMap());
  EXPECT_EQ(lexer.color(TemplateLexer::Synonyms), own);
}

TEST(UniquenessMap, CancelEndsTheRunAndGivesTheWindowBack) {
  MapRun run;
  QString text;
  for (int i = 0; i < 400; ++i)
    text += QString("Line %1 {one|two|three} of a {long|large} template {here|there}.\n").arg(i);
  run.Editor().setText(text);
  const int before = run.window->InsightRuns();
  run.window->MakeUniquenessMap();
  EXPECT_TRUE(run.window->InsightJob().Running());
  EXPECT_FALSE(run.window->Pages().isEnabled());
  run.window->InsightJob().Cancel();
  QTRY_VERIFY_WITH_TIMEOUT(run.window->InsightRuns() > before, 10000);
  EXPECT_TRUE(run.window->Pages().isEnabled());
  EXPECT_TRUE(run.window->MapDock().Summary().text().contains("Stopped early"));
}

TEST(ArticlePreview, FollowsEditsAndF9DrawsAnotherWithChosenWordsUnderlined) {
  MapRun run;
  run.Editor().setText("Fixed start {alpha|beta|gamma|delta|epsilon|zeta} and fixed end.");
  run.window->show();
  PreviewDock& preview = run.window->Preview();
  preview.show();
  QTRY_VERIFY_WITH_TIMEOUT(preview.Made() >= 1, 10000);
  auto chosenWord = [&] {
    for (const TPreviewSpan& s : preview.Shown().Spans)
      if (s.Chosen) return QString::fromStdString(preview.Shown().Text.substr(s.Start, s.Length));
    return QString();
  };
  const QString first = chosenWord();
  EXPECT_TRUE(QStringList({"alpha", "beta", "gamma", "delta", "epsilon", "zeta"}).contains(first))
      << first.toStdString();
  EXPECT_TRUE(preview.Article().toHtml().contains("text-decoration: underline"));
  EXPECT_TRUE(preview.Figures().text().contains(
      QString::number(static_cast<int>(preview.Shown().Text.size()))));

  // Typing: re-made from the edited template once the timer has run.
  run.Editor().setFocus();
  run.Editor().SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
  int made = preview.Made();
  QTest::keyClicks(&run.Editor(), " Tail");
  EXPECT_TRUE(preview.Timer().isActive());
  QTRY_VERIFY_WITH_TIMEOUT(preview.Made() > made, 10000);
  EXPECT_NE(preview.Shown().Text.find("Tail"), std::string::npos) << preview.Shown().Text;
  EXPECT_EQ(chosenWord(), first);  // the same draw, with the edit
  EXPECT_TRUE(preview.Figures().text().contains("match with the previous"));

  // F9 draws new articles: within a few draws another word comes up.
  bool changed = false;
  for (int i = 0; i < 8 && !changed; ++i) {
    made = preview.Made();
    QTest::keyClick(&run.Editor(), Qt::Key_F9);
    QTRY_VERIFY_WITH_TIMEOUT(preview.Made() > made, 10000);
    changed = chosenWord() != first;
  }
  EXPECT_TRUE(changed);
}

TEST(WindowAnswers, A50MegabyteTemplateIsPreviewedAndMappedInTurns) {
  // Opened as a project, as a user opens it (word wrap on in the file).
  PrivateSettings settings;
  vb::testing::TempDir dir;
  const std::string file = dir.File("big.velproj");
  {
    std::ofstream out(file, std::ios::binary);
    out << "[Project.Common]\r\nWord wrap=True\r\nArticle=";
    size_t bytes = 0;
    for (int i = 0; bytes < (size_t{50} << 20); ++i) {
      const std::string line = "Line " + std::to_string(i) +
                               " of a {long|large|big} template that goes on {here|there} for "
                               "ever.%0D%0A";
      out << line;
      bytes += line.size() - 4;
    }
    out << "\r\n";
  }
  vb::testing::WindowRun run({file});
  ASSERT_GT(run.window->Editor().length(), 50 << 20);
  run.window->show();
  PreviewDock& preview = run.window->Preview();
  // The window's clock: the longest wait between two ticks while the
  // preview is made (on the worker) and shown.
  QElapsedTimer clock;
  qint64 last = 0, longest = 0;
  QTimer tick;
  tick.setInterval(10);
  QObject::connect(&tick, &QTimer::timeout, [&] {
    const qint64 now = clock.elapsed();
    longest = std::max(longest, now - last);
    last = now;
  });
  clock.start();
  tick.start();
  preview.show();
  QTRY_VERIFY_WITH_TIMEOUT(preview.Made() >= 1, 300000);
  tick.stop();
  // The article is made on a worker, the editor's 50 MB are copied a few
  // megabytes per turn, and only the first part is laid out (it used to
  // lay out the whole article, for many seconds).
  EXPECT_LT(longest, 100) << "the window did not answer for " << longest << " ms";
  std::fprintf(stderr, "longest wait while the preview was made: %lld ms\n",
               static_cast<long long>(longest));
  EXPECT_LE(preview.Shown().Text.size(), PreviewDock::kShownBytes);
  EXPECT_TRUE(preview.Figures().text().contains("showing the first 16 KB"))
      << preview.Figures().text().toStdString();
  // "Characters: 41,943,040, without spaces: ..." in the locale's digits.
  const QString characters =
      preview.Figures().text().section(": ", 1, 1).section(", without", 0, 0);
  EXPECT_GT(QLocale().toLongLong(characters), 30ll << 20) << characters.toStdString();

  // F9 twice in a row: the first request's article is dropped, not made
  // and shown before the second.
  preview.Refresh(true);
  preview.Refresh(true);
  QTRY_VERIFY_WITH_TIMEOUT(preview.Made() >= 2, 300000);
  QTest::qWait(300);
  EXPECT_EQ(preview.Made(), 2);

  // The uniqueness map takes its copy the same way: the window answers
  // while the job gets the text, and a cancel ends the job.
  last = clock.elapsed();
  longest = 0;
  tick.start();
  run.window->MakeUniquenessMap();
  ASSERT_TRUE(run.window->Jobs().Busy());
  QTest::qWait(1500);
  tick.stop();
  EXPECT_LT(longest, 100) << "the window did not answer for " << longest << " ms";
  run.window->InsightJob().Cancel();
  vb::testing::AwaitJobs(*run.window);
  EXPECT_FALSE(run.window->Jobs().Busy());
}

TEST(MatchHistogramChart, BinsHoldEveryArticleAndTheSettingIsALine) {
  struct Case {
    std::vector<int> values;
    std::vector<std::pair<int, int>> bins;  // bin, count
  } cases[] = {
      {{}, {}},
      // Upper edges belong to their bin: 20 % lies left of a line at 20.
      {{0, 4, 5, 6, 99, 100}, {{0, 3}, {1, 1}, {19, 2}}},
      {{-3, 120, 50, 51, 55, 56}, {{0, 1}, {9, 1}, {10, 2}, {11, 1}, {19, 1}}},
  };
  for (const Case& c : cases) {
    const std::vector<int> bins = MatchHistogram::Bins(c.values);
    ASSERT_EQ(bins.size(), static_cast<size_t>(MatchHistogram::kBins));
    std::vector<int> expected(bins.size(), 0);
    for (auto [bin, count] : c.bins) expected[static_cast<size_t>(bin)] = count;
    EXPECT_EQ(bins, expected);
  }
  MatchHistogram chart;
  std::vector<int> many;
  for (int i = 0; i < 437; ++i) many.push_back((i * 37) % 101);
  chart.SetMatches(many, 20);
  int sum = 0;
  for (int n : chart.Shown()) sum += n;
  EXPECT_EQ(sum, 437);
  EXPECT_EQ(chart.View().chart()->series().size(), 2);  // bars and the setting
  chart.SetMatches(many, -1);
  EXPECT_EQ(chart.View().chart()->series().size(), 1);

  // The axes carry their numbers: the strip under the plot, between it and
  // the axis title, holds the labels 0 to 100 and nothing else.
  chart.resize(500, 300);
  chart.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&chart));
  const QImage shot = chart.View().grab().toImage();
  const QRectF plot = chart.View().chart()->plotArea();
  const int below = static_cast<int>(plot.bottom()) + 3;
  int ink = 0;
  for (int y = below; y < below + chart.fontMetrics().height() && y < shot.height(); ++y)
    for (int x = static_cast<int>(plot.left()); x < static_cast<int>(plot.right()); ++x)
      if (qGray(shot.pixel(x, y)) < 128) ++ink;
  EXPECT_GT(ink, 20) << "the percent axis draws no numbers";
}

TEST(RunTallyChart, DrawsAPointPerIntervalAndAlwaysTheLast) {
  RunTallyChart chart;
  const int before = chart.KeptSeries()->count();
  chart.Add(50, 40, true);
  for (int64_t i = 100; i <= 5000; i += 50) chart.Add(i, i / 2);
  // Within one interval only the forced point is drawn.
  EXPECT_EQ(chart.KeptSeries()->count(), before + 1);
  chart.Add(5000, 2400, true);
  ASSERT_EQ(chart.KeptSeries()->count(), before + 2);
  EXPECT_EQ(chart.Kept(), 2400);
  EXPECT_EQ(chart.Rejected(), 2600);
  EXPECT_EQ(chart.RejectedSeries()->at(chart.RejectedSeries()->count() - 1), QPointF(5000, 2600));
  QTest::qWait(RunTallyChart::kIntervalMs + 20);
  chart.Add(5050, 2401);
  EXPECT_EQ(chart.KeptSeries()->count(), before + 3);
}

// A run that rejects far more than it keeps still shows its kept line:
// each line has its own scale, labelled at round steps.
TEST(RunTallyChart, KeptAndRejectedEachHaveTheirOwnRoundScale) {
  RunTallyChart chart;
  chart.Add(131875, 846, true);
  EXPECT_EQ(chart.KeptAxis().max(), 1000);
  EXPECT_EQ(chart.KeptAxis().tickInterval(), 500);
  EXPECT_EQ(chart.RejectedAxis().max(), 150000);
  EXPECT_EQ(chart.RejectedAxis().tickInterval(), 50000);
  EXPECT_TRUE(chart.View().chart()->localizeNumbers());
  // The kept line reaches most of the chart's height, not its floor.
  const QPointF last = chart.KeptSeries()->at(chart.KeptSeries()->count() - 1);
  EXPECT_GT(last.y() / chart.KeptAxis().max(), 0.8);
}

TEST(UniquenessMap, MarksStandApartFromTheBackgroundOnLightAndDarkSchemes) {
  struct Scheme {
    const char* name;
    QColor background, text;
  } schemes[] = {
      {"light", QColor(255, 255, 255), QColor(0, 0, 0)},
      {"dark", QColor(30, 30, 30), QColor(220, 220, 220)},
      {"grey", QColor(200, 200, 200), QColor(0, 0, 0)},
  };
  for (const Scheme& s : schemes) {
    QsciScintilla editor;
    editor.setPaper(s.background);
    editor.setText("cool passage, warm passage, hot passage\n");
    InsightMap map(editor);
    EXPECT_EQ(map.Background(), s.background) << s.name;
    map.Show({{1, 1, 1, 13, 0.0}, {1, 15, 1, 27, 0.5}, {1, 29, 1, 40, 1.0}});
    // The fill is drawn as given, not blended.
    EXPECT_EQ(editor.SendScintilla(QsciScintillaBase::SCI_INDICGETALPHA, kMapIndicator), 255);
    for (const InsightMap::Mark& m : map.Marks()) {
      const long value =
          editor.SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT, kMapIndicator, m.From);
      const QColor fill(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                        static_cast<int>((value >> 16) & 0xFF));
      const std::string what = std::string(s.name) + " heat " + std::to_string(m.Heat);
      EXPECT_GE(std::abs(PerceivedLightness(fill) - PerceivedLightness(s.background)), 15) << what;
      EXPECT_GE(ContrastRatio(fill, s.text), 4.5) << what;
    }
    // Every heat, not only those painted here.
    for (int step = 0; step <= 20; ++step) {
      const QColor fill = HeatFill(step / 20.0, s.background);
      EXPECT_GE(std::abs(PerceivedLightness(fill) - PerceivedLightness(s.background)), 15)
          << s.name << " " << step;
      EXPECT_GE(ContrastRatio(fill, s.text), 4.5) << s.name << " " << step;
    }
  }
}

}  // namespace
}  // namespace vb::ui
