// The "Clone/Multiply articles" and "Clone results" pages on the real window.
#include <Qsci/qsciscintilla.h>
#include <gtest/gtest.h>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QLineSeries>
#include <QSpinBox>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "app/run_summary.h"
#include "ui/dialogs/progress_window.h"
#include "ui/insight/match_histogram.h"
#include "ui/main_window.h"
#include "ui/pages/generation_page.h"
#include "ui/pages/results_page.h"
#include "ui/ui_test_support.h"
#include "ui/widgets/checked_combo_box.h"

namespace vb::ui {
namespace {

using vb::testing::DataFolder;
using vb::testing::DemoProjectCopy;
using vb::testing::RegistryFolder;
using vb::testing::ScriptedPresenter;
using vb::testing::TempDir;

struct WorkRun : vb::testing::WindowRun {
  explicit WorkRun(std::vector<std::string> args = {}) : WindowRun(std::move(args)) {
    page().SetRunOptions(TMultiplyRunOptions{.WorkerCount = 1, .Seed = 7});
  }
  GenerationPage& page() { return window->GenPage(); }
  template <class W>
  W* control(const char* name) {
    return qobject_cast<W*>(page().Control(name));
  }
  // A run of at most `count` articles; `maxMatch` 100 accepts every article.
  void Configure(int count, int maxIterations, int outputType, int maxMatch = 100) {
    control<QSpinBox>("spGenMaxMatch")->setValue(maxMatch);
    control<QSpinBox>("spGenCnt")->setValue(count);
    control<QSpinBox>("spGenMax")->setValue(maxIterations);
    control<QComboBox>("comboGenOut")->setCurrentIndex(outputType);
  }
};

// Each control carries its component name and shows its default at first;
// a spin control refuses a value outside its range, and a value inside it
// is kept through the settings for the next run.
TEST(GenerationPage, ControlsKeepToTheirRangesAndTheirValuesAcrossRuns) {
  // The settings folder is declared outside the inner scope, so it outlives the first window and
  // the second window reads what the first one stored.
  RegistryFolder settings;
  // Maps each spin control's name to the in-range value it was given, to be checked again after
  // the restart.
  std::map<std::string, int> chosen;
  {
    WorkRun run;
    for (const TGenControl& c : GenerationControls()) {
      SCOPED_TRACE(std::string(c.Name));
      QWidget* w = run.page().Control(std::string(c.Name));
      ASSERT_NE(w, nullptr);
      EXPECT_EQ(w->objectName().toStdString(), c.Name);
      // The index is compared with Default only for controls whose kind is ComboBox. A widget that
      // casts to QComboBox but has another kind is not compared here.
      if (auto* combo = qobject_cast<QComboBox*>(w); combo && c.Kind == TGenControlKind::ComboBox) {
        EXPECT_EQ(combo->currentIndex(), c.Default);
      }
      auto* spin = qobject_cast<QSpinBox*>(w);
      if (!spin) continue;
      EXPECT_EQ(spin->value(), c.Default);
      // QSpinBox clamps an out-of-range setValue to its bounds, so Max + 1 reads back as Max and
      // Min - 1 reads back as Min.
      spin->setValue(c.Max + 1);
      EXPECT_EQ(spin->value(), c.Max);
      spin->setValue(c.Min - 1);
      EXPECT_EQ(spin->value(), c.Min);
      // Picks a value a third of the way into the range. For example, Min 0 and Max 255 give 85.
      // If that equals the default, it is moved up by one (to 86), so that the restart proves the
      // value was stored rather than defaulted.
      int inside = c.Min + (c.Max - c.Min) / 3;
      if (inside == c.Default && inside < c.Max) ++inside;
      spin->setValue(inside);
      chosen[std::string(c.Name)] = inside;
    }
    // Close must succeed inside the scope, so the chosen values reach the settings before the
    // second WorkRun is built.
    ASSERT_TRUE(run.Close());
  }
  // Without this, a page with no spin controls would pass the loop below without checking
  // anything.
  ASSERT_FALSE(chosen.empty());
  WorkRun again;
  for (const auto& [name, value] : chosen)
    EXPECT_EQ(again.control<QSpinBox>(name.c_str())->value(), value) << name;
}

// Each row sets four inputs (the similarity checkbox, the size checkbox, links per article and the
// output type) and lists which controls must then be enabled or shown.
TEST(GenerationPage, EnablingRules) {
  struct Case {
    bool compare, checkSize;
    int links, out;
    bool optEnabled, sizeEnabled, linksEnabled, dirShown, fileShown, fileEnabled;
  };
  // Single file shows the file field enabled. Files shows the folder and extension fields instead.
  // The program window shows the file field, but disabled. Links 0 disables the links option list.
  const Case cases[] = {
      {true, false, 0, ToStored(TOutputType::SingleFile), true, false, false, false, true, true},
      {false, true, 1, ToStored(TOutputType::Files), false, true, true, true, false, false},
      {true, true, 255, ToStored(TOutputType::ProgramWindow), true, true, true, false, true, false},
  };
  RegistryFolder settings;
  WorkRun run;
  for (const Case& c : cases) {
    run.control<QCheckBox>("chkGenCompare")->setChecked(c.compare);
    run.control<QCheckBox>("chkGenCheckSize")->setChecked(c.checkSize);
    run.control<QSpinBox>("spGenLinks")->setValue(c.links);
    run.control<QComboBox>("comboGenOut")->setCurrentIndex(c.out);
    // The group box is found by object name and is dereferenced unchecked, so renaming it would
    // crash rather than fail.
    const auto* gb = run.page().findChild<QWidget*>("gbGenOpt");
    EXPECT_EQ(gb->isEnabled(), c.optEnabled);
    EXPECT_EQ(run.page().Control("spGenMinSize")->isEnabled(), c.sizeEnabled);
    EXPECT_EQ(run.page().Control("chkGenIncCR")->isEnabled(), c.sizeEnabled);
    EXPECT_EQ(run.page().Control("comboGenLinksOpt")->isEnabled(), c.linksEnabled);
    EXPECT_EQ(!run.page().Control("edtGenTargetDir")->isHidden(), c.dirShown);
    EXPECT_EQ(!run.page().Control("edtGenExt")->isHidden(), c.dirShown);
    EXPECT_EQ(run.page().Control("edtGenTargetDir")->isEnabled(), c.dirShown);
    EXPECT_EQ(!run.page().Control("edtGenTargetFile")->isHidden(), c.fileShown);
    EXPECT_EQ(run.page().Control("edtGenTargetFile")->isEnabled(), c.fileEnabled);
    // The model follows the controls.
    EXPECT_EQ(run.app->Generation().LinksPerArticle, c.links);
    EXPECT_EQ(run.app->Generation().OutputType, c.out);
  }
}

TEST(GenerationPage, CheckedListsComeFromAndGoToTheirStoredText) {
  RegistryFolder settings;
  {
    WorkRun run;
    auto* out = run.control<CheckedComboBox>("comboGenOutOpt");
    out->SetItemChecked(0, true);
    out->SetItemChecked(3, true);
    // The hint lists each checked item as "[index]" in ascending order, and the display text joins
    // the checked items' captions.
    EXPECT_EQ(out->Hint(), "[0][3]");
    EXPECT_EQ(out->DisplayText(), "One article per row, HTML encode");
    // Writes the link list's hint straight into the model rather than through its combo, to show
    // that a model value with no matching item loads as nothing checked.
    run.app->Generation().LinkOptions.SetHint("[10]");
    // Items are toggled out of order (0 off, 5 on, 1 on), yet the hint still comes out ascending
    // as "[1][3][5]".
    out->SetItemChecked(0, false);
    out->SetItemChecked(5, true);
    out->SetItemChecked(1, true);
    EXPECT_EQ(out->Hint(), "[1][3][5]");
    ASSERT_TRUE(run.Close());
  }
  WorkRun run;
  auto* out = run.control<CheckedComboBox>("comboGenOutOpt");
  auto* links = run.control<CheckedComboBox>("comboGenLinksOpt");
  // Both lists are assumed to have six items. Only items 1, 3 and 5 of the output list come back
  // checked after the restart.
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(out->ItemChecked(i), i == 1 || i == 3 || i == 5) << i;
    EXPECT_FALSE(links->ItemChecked(i)) << i;  // "[10]" names no item of six
  }
}

TEST(GenerationPage, TheTargetButtonAsksForAFileOrAFolder) {
  RegistryFolder settings;
  WorkRun run;
  std::vector<bool> asked;
  // The scripted dialog records whether each request asked for a folder and answers with a fixed
  // path chosen by that kind.
  run.window->Ask().SetScript(
      [&](const UserDialogs::Request& r) -> std::optional<UserDialogs::Answer> {
        const bool folder = r.What == UserDialogs::Kind::Folder;
        asked.push_back(folder);
        UserDialogs::Answer chosen;
        chosen.Files = {folder ? "/tmp/articles" : "/tmp/all.txt"};
        return chosen;
      });
  run.control<QComboBox>("comboGenOut")->setCurrentIndex(ToStored(TOutputType::SingleFile));
  run.page().ChooseTarget();
  run.control<QComboBox>("comboGenOut")->setCurrentIndex(ToStored(TOutputType::Files));
  run.page().ChooseTarget();
  // Single file asks for a file and Files asks for a folder, in that order. Each answer lands in
  // the matching model field.
  EXPECT_EQ(asked, (std::vector<bool>{false, true}));
  EXPECT_EQ(run.app->Generation().TargetFile, "/tmp/all.txt");
  EXPECT_EQ(run.app->Generation().TargetDir, "/tmp/articles");
}

TEST(GenerationPage, MultiplyToTheProgramWindowFillsTheResultsPage) {
  RegistryFolder settings;
  TempDir dir;
  // The copied demo project's path is given as the program argument, so the window opens it.
  WorkRun run({DemoProjectCopy(dir)});
  run.Configure(5, 2000, ToStored(TOutputType::ProgramWindow));
  // Multiply only starts a job; AwaitJobs pumps the window's events until that job has ended.
  run.page().Multiply();
  vb::testing::AwaitJobs(*run.window);
  EXPECT_TRUE(run.errors.empty());
  ASSERT_TRUE(run.app->LastRun());
  EXPECT_EQ(run.app->LastRun()->Articles, 5);
  ResultsPage& res = run.window->ResPage();
  EXPECT_EQ(run.window->Pages().currentWidget(), &res);
  EXPECT_EQ(res.Articles()->count(), 5);
  EXPECT_EQ(res.Articles()->currentText(), "Article: 1");
  EXPECT_TRUE(res.Editor()->isEnabled());
  // The editor shows article 0 exactly as ResultArticleView renders it, and status field 0 holds
  // that article's character count.
  EXPECT_EQ(res.Editor()->text(), ToQt(ResultArticleView(run.app->GeneratedArticles(), 0).Text));
  EXPECT_EQ(
      res.StatusValue(0).toLongLong(),
      run.app->LastRun() ? ResultArticleView(run.app->GeneratedArticles(), 0).Characters : -1);
  EXPECT_EQ(run.page().StatisticsList()->count(),
            static_cast<int>(run.app->LastRun()->StatisticsLines.size()));
  // One list row per statistics line of the run, with the time first.
  EXPECT_TRUE(run.page().StatisticsList()->item(0)->text().startsWith("Time: "));
  EXPECT_TRUE(run.page().MultiplyButton()->isEnabled());

  // Choosing another article in the combo reloads the editor. Ticking HTML highlighting installs a
  // lexer, and clearing it removes the lexer again.
  res.Articles()->setCurrentIndex(4);
  EXPECT_EQ(res.Editor()->text(), ToQt(ResultArticleView(run.app->GeneratedArticles(), 4).Text));
  res.HtmlHighlighting()->setChecked(true);
  EXPECT_NE(res.Editor()->lexer(), nullptr);
  res.HtmlHighlighting()->setChecked(false);
  EXPECT_EQ(res.Editor()->lexer(), nullptr);
}

TEST(ResultsPage, HistogramHoldsEveryKeptArticleAndTheProgressChartTheRunsFigures) {
  RegistryFolder settings;
  TempDir dir;
  WorkRun run({DemoProjectCopy(dir)});
  ResultsPage& res = run.window->ResPage();
  run.control<QCheckBox>("chkGenCompare")->setChecked(true);
  // With the similarity test on and at most 15 % match, some iterations are rejected, which the
  // later iterations-versus-articles checks rely on.
  run.Configure(60, 3000, ToStored(TOutputType::ProgramWindow), 15);
  run.page().Multiply();
  vb::testing::AwaitJobs(*run.window);
  ASSERT_TRUE(run.app->LastRun());
  const TMultiplyResult& last = *run.app->LastRun();
  ASSERT_GT(last.Articles, 1);
  EXPECT_TRUE(res.Histogram()->isVisibleTo(&res));
  int sum = 0;
  // Each kept article falls into exactly one bin, so the bins sum to the article count.
  for (int n : res.Histogram()->Shown()) sum += n;
  EXPECT_EQ(sum, last.Articles);
  // Every article lies at or below the setting, and the line stands on it.
  EXPECT_LE(*std::max_element(last.MaxMatches.begin(), last.MaxMatches.end()), 15);
  const std::vector<int>& bins = res.Histogram()->Shown();
  // Integer division gives the first bin that starts at or past 15; that bin and every bin after
  // it must be empty.
  for (size_t b = 15 / MatchHistogram::kBinWidth; b < bins.size(); ++b)
    EXPECT_EQ(bins[b], 0) << "bin " << b << " lies right of the setting";
  // The last line series on the chart is taken as the setting's marker. Two points, both at x =
  // 15, make it a vertical line.
  QLineSeries* line = nullptr;
  for (QAbstractSeries* series : res.Histogram()->View().chart()->series())
    if (auto* l = qobject_cast<QLineSeries*>(series)) line = l;
  ASSERT_NE(line, nullptr);
  ASSERT_EQ(line->count(), 2);
  EXPECT_EQ(line->at(0).x(), 15);
  EXPECT_EQ(line->at(1).x(), 15);

  // What the figures measure, and how the run ended, as the command line says.
  EXPECT_TRUE(res.MatchNote()->isVisibleTo(&res));
  EXPECT_TRUE(res.MatchNote()->text().contains("before its links"))
      << res.MatchNote()->text().toStdString();
  EXPECT_TRUE(res.EndedLine()->isVisibleTo(&res));
  // The ended line is the same text RunEndedLine builds from the messages and the last run.
  EXPECT_EQ(res.EndedLine()->text(), ToQt(RunEndedLine(run.app->Messages(), last)));
  EXPECT_TRUE(res.EndedLine()->text().startsWith("Ended: "));
  EXPECT_TRUE(run.page().StatisticsList()->item(2)->toolTip().contains("kept just before it"));

  // The progress window's chart ended on the run's own figures.
  EXPECT_GT(last.Iterations, last.Articles);
  // The tally pairs kept articles with rejected ones, where rejected equals iterations minus
  // articles.
  EXPECT_EQ(run.page().LastTally(),
            (std::pair<int64_t, int64_t>{last.Articles, last.Iterations - last.Articles}));

  // A run without the similarity test has nothing to show.
  run.control<QCheckBox>("chkGenCompare")->setChecked(false);
  // A second, short run with the similarity test off, to check that the histogram is then hidden.
  run.Configure(3, 100, ToStored(TOutputType::ProgramWindow));
  run.page().Multiply();
  vb::testing::AwaitJobs(*run.window);
  ASSERT_TRUE(run.app->LastRun());
  EXPECT_FALSE(res.Histogram()->isVisibleTo(&res));
}

TEST(ResultsPage, ArticlesAreChosenByNumberAndSavedToAFileOrAFolder) {
  RegistryFolder settings;
  TempDir dir;
  WorkRun run({DemoProjectCopy(dir)});
  run.Configure(5, 2000, ToStored(TOutputType::ProgramWindow));
  run.page().Multiply();
  vb::testing::AwaitJobs(*run.window);
  ASSERT_TRUE(run.app->LastRun());
  ResultsPage& res = run.window->ResPage();
  // The number box is 1-based over the article count, while the combo is 0-based: number 4 selects
  // index 3, and index 1 shows number 2.
  EXPECT_EQ(res.Number()->minimum(), 1);
  EXPECT_EQ(res.Number()->maximum(), 5);
  EXPECT_EQ(res.Number()->value(), 1);
  res.Number()->setValue(4);
  EXPECT_EQ(res.Articles()->currentIndex(), 3);
  const std::string fourth = ResultArticleView(run.app->GeneratedArticles(), 3).Text;
  // Only the first 20 characters are compared against the rendered article text.
  EXPECT_EQ(res.Editor()->text().toStdString().substr(0, 20), fourth.substr(0, 20));
  res.Articles()->setCurrentIndex(1);
  EXPECT_EQ(res.Number()->value(), 2);

  std::string target;
  QStringList errors, infos;
  run.window->Ask().SetScript(
      vb::testing::FileAnswers([&](const char*) -> std::optional<std::string> { return target; }));
  QObject::connect(&res, &ResultsPage::saveFailed, [&](const QString& text) { errors << text; });
  QObject::connect(&res, &ResultsPage::saved, [&](const QString& text) { infos << text; });

  // Every article into a folder, named as a run to files names them.
  const std::filesystem::path folder = dir.Path() / "out";
  std::filesystem::create_directory(folder);
  target = folder.string();
  // With both flags true and a folder target, every article is written as articleN.txt, with N
  // counting from 1.
  res.SaveResults(true, true);
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(vb::testing::ReadFileBytes(
                  (folder / ("article" + std::to_string(i + 1) + ".txt")).string()),
              ResultArticleView(run.app->GeneratedArticles(), i).Text)
        << i;
  // The article shown into one file, which it replaces.
  target = dir.File("one.txt");
  vb::testing::WriteFileBytes(target, "old contents");
  // With both flags false, only the shown article (index 1, chosen above) is written, followed by
  // "\r\n", replacing the file's old contents.
  res.SaveResults(false, false);
  EXPECT_EQ(vb::testing::ReadFileBytes(target),
            ResultArticleView(run.app->GeneratedArticles(), 1).Text + "\r\n");
  EXPECT_TRUE(errors.isEmpty());
  // Each successful save emits saved once, giving two messages for the two saves.
  EXPECT_EQ(infos.size(), 2);

  // A folder that is not there: the file and the reason are shown.
  target = dir.File("no/such/folder");
  // A missing folder emits saveFailed once, and its text names the path.
  res.SaveResults(true, true);
  ASSERT_EQ(errors.size(), 1);
  EXPECT_TRUE(errors.front().contains("no/such/folder")) << errors.front().toStdString();
}

TEST(GenerationPage, MultiplyToFilesWritesThemIntoTheFolder) {
  RegistryFolder settings;
  TempDir dir;
  WorkRun run({DemoProjectCopy(dir)});
  run.Configure(3, 2000, ToStored(TOutputType::Files));
  run.control<QLineEdit>("edtGenTargetDir")->setText(QString::fromStdString(dir.Path().string()));
  run.page().Multiply();
  vb::testing::AwaitJobs(*run.window);
  EXPECT_TRUE(run.errors.empty());
  int written = 0;
  // Only .txt entries are counted, so any other files in the temporary folder are ignored.
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
    written += entry.path().extension() == ".txt";
  EXPECT_EQ(written, 3);
}

// A target that cannot take the articles is refused before the run starts,
// through the window's error report, and nothing is written or run: the
// open project as the single file, a folder under a file, no target.
TEST(GenerationPage, ATargetThatCannotTakeTheArticlesIsRefusedBeforeTheRun) {
  RegistryFolder settings;
  TempDir dir;
  const std::string project = DemoProjectCopy(dir);
  // The project's bytes are read before any case runs, so the end of the test can prove that no
  // case wrote to the file.
  std::ifstream in(project, std::ios::binary);
  const std::string before{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // Three targets: the open project itself as the single file, a folder under that file, and an
  // empty folder name. Each has a fragment its error must contain.
  const struct {
    int32_t out;
    const char* control;
    std::string target, says;
  } cases[] = {
      {ToStored(TOutputType::SingleFile), "edtGenTargetFile", project,
       "is one of the run's inputs"},
      {ToStored(TOutputType::Files), "edtGenTargetDir", project + "/sub",
       project + ": it is not a folder"},
      {ToStored(TOutputType::Files), "edtGenTargetDir", "", "No target folder is set"},
  };
  for (const auto& c : cases) {
    // A fresh window per case, so the error list and LastRun start empty each time.
    WorkRun run({project});
    run.Configure(2, 500, c.out);
    run.control<QLineEdit>(c.control)->setText(QString::fromStdString(c.target));
    run.page().Multiply();
    vb::testing::AwaitJobs(*run.window);
    ASSERT_EQ(run.errors.size(), 1u) << c.says;
    EXPECT_TRUE(run.errors.front().contains(QString::fromStdString(c.says)))
        << run.errors.front().toStdString();
    EXPECT_FALSE(run.app->LastRun()) << "the run never started: " << c.says;
    // A refused run leaves the project unmodified and the Multiply button enabled.
    EXPECT_FALSE(run.app->Project().Modified());
    EXPECT_TRUE(run.page().MultiplyButton()->isEnabled());
  }
  std::ifstream after(project, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(after), std::istreambuf_iterator<char>()),
            before);
}

TEST(GenerationPage, CancelStopsTheRunKeepingTheArticlesAndEnablesTheWindow) {
  RegistryFolder settings;
  TempDir dir;
  WorkRun run({DemoProjectCopy(dir)});
  // At most 20 % match: the run goes on for long.
  run.Configure(65535, 500000, ToStored(TOutputType::ProgramWindow), 20);
  bool disabledDuringRun = false;
  // The timer fires while AwaitJobs pumps events. It records whether the central widget was
  // disabled, then presses Cancel in the progress window.
  QTimer::singleShot(300, [&] {
    disabledDuringRun = !run.window->centralWidget()->isEnabled();
    auto* progress = run.window->findChild<ProgressWindow*>();
    ASSERT_NE(progress, nullptr);
    progress->CancelButton()->click();
  });
  run.page().Multiply();
  vb::testing::AwaitJobs(*run.window);
  // A cancelled run still counts as a last run. Its kept articles (more than zero, fewer than
  // asked) fill the results page, and the progress window is gone.
  EXPECT_TRUE(disabledDuringRun);
  ASSERT_TRUE(run.app->LastRun());
  EXPECT_EQ(run.app->LastRun()->Outcome, TRunOutcome::Cancelled);
  EXPECT_GT(run.app->LastRun()->Articles, 0);
  EXPECT_LT(run.app->LastRun()->Articles, 65535);
  EXPECT_EQ(run.window->ResPage().Articles()->count(), run.app->LastRun()->Articles);
  EXPECT_TRUE(run.window->centralWidget()->isEnabled());
  EXPECT_TRUE(run.page().MultiplyButton()->isEnabled());
  EXPECT_EQ(run.window->findChild<ProgressWindow*>(), nullptr);
}

// Closing the window while Multiply runs stops the run; the window closes
// once the run has ended, leaving no progress window or message behind.
TEST(GenerationPage, ClosingTheWindowDuringARunStopsItAndCloses) {
  RegistryFolder settings;
  TempDir dir;
  WorkRun run({DemoProjectCopy(dir)});
  run.window->show();
  // The huge counts keep the run alive until the close arrives.
  run.Configure(100000, 100000000, ToStored(TOutputType::ProgramWindow));
  bool closeSent = false;
  QTimer closer;
  closer.setSingleShot(true);
  QObject::connect(&closer, &QTimer::timeout, [&] {
    closeSent = true;
    run.window->close();
  });
  closer.start(300);
  run.page().Multiply();
  vb::testing::AwaitJobs(*run.window);
  EXPECT_TRUE(closeSent);
  ASSERT_TRUE(run.app->LastRun());
  EXPECT_EQ(run.app->LastRun()->Outcome, TRunOutcome::Cancelled);
  EXPECT_FALSE(run.page().Running());
  // After the run ends, the close completes: no top-level widget stays visible, and neither an
  // error nor a presenter message was shown.
  EXPECT_FALSE(run.window->isVisible());
  for (QWidget* w : QApplication::topLevelWidgets())
    EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
  EXPECT_TRUE(run.errors.empty());
  EXPECT_TRUE(run.presenter.shown.empty());
}

}  // namespace
}  // namespace vb::ui
