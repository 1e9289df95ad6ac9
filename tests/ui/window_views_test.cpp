// The window's views follow the project by its signals alone: opening one
// project after another leaves nothing of the first in any view; the docks
// keep the width the user gave them, and every dock and split comes back
// after a restart.
#include <gtest/gtest.h>
#include <QDockWidget>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QSplitter>
#include <QStatusBar>
#include <QTest>
#include <QTextBrowser>
#include <QThread>
#include <fstream>

#include "ui/editor/article_editor.h"
#include "ui/insight/insight_dock.h"
#include "ui/insight/preview_dock.h"
#include "ui/insight/problems_panel.h"
#include "ui/jobs/job_guard.h"
#include "ui/pages/links_page.h"
#include "ui/pages/synonyms_panel.h"
#include "ui/platform/background_job.h"
#include "ui_test_support.h"

namespace vb::ui {
namespace {

using vb::testing::DemoProjectCopy;
using vb::testing::RegistryFolder;
using vb::testing::TempDir;
using ProgramRun = vb::testing::WindowRun;

// Waits for a condition and fails the test when it never came (QTest's own
// macro only leaves the function).
#define ASSERT_SOON(condition, ms)                    \
  [&] { QTRY_VERIFY_WITH_TIMEOUT(condition, ms); }(); \
  ASSERT_TRUE(condition)

QStringList Rows(const QAbstractItemModel& model) {
  QStringList rows;
  for (int i = 0; i < model.rowCount(); ++i) rows << model.index(i, 0).data().toString();
  return rows;
}

QStringList Rows(const QListWidget& list) {
  QStringList rows;
  for (int i = 0; i < list.count(); ++i) rows << list.item(i)->text();
  return rows;
}

// A small project of its own: one synonym, one link, a template whose
// every article reads "Bee hive" or "Bee nest".
std::string WriteSmallProject(const TempDir& dir) {
  const std::string file = dir.File("small.velproj");
  std::ofstream(file, std::ios::binary)
      << "[Project.Common]\r\nArticle=Bee {hive|nest}\r\nWord wrap=False\r\n"
         "Synonymies=hive||hive||colony%0D%0A\r\nLinks=/bees.html [bee]%0D%0A\r\n";
  return file;
}

TEST(WindowViews, AnotherProjectLeavesNoTraceOfTheOneBefore) {
  RegistryFolder settings;
  TempDir dir;
  const std::string garden = DemoProjectCopy(dir);
  const std::string small = WriteSmallProject(dir);
  ProgramRun run({garden});
  MainWindow& w = *run.window;
  w.show();

  // Everything the first project can leave behind: a check, a map, a
  // preview, the lists, the caption.
  w.CheckTemplate();
  ASSERT_SOON(w.Problems().Checks() >= 1, 10000);
  ASSERT_GT(w.Problems().List().count(), 0);
  const int runs = w.InsightRuns();
  w.MakeUniquenessMap();
  ASSERT_SOON(w.InsightRuns() > runs, 30000);
  const QString emptyMap = "Run the uniqueness map to see where articles will be alike.";
  ASSERT_NE(w.MapDock().Summary().text(), emptyMap);
  w.Preview().show();
  ASSERT_SOON(w.Preview().Made() >= 1, 10000);
  ASSERT_NE(w.Preview().Shown().Text.find("garden"), std::string::npos);
  ASSERT_TRUE(Rows(*w.SynonymWords().model()).contains("tools"));
  ASSERT_TRUE(w.windowTitle().contains("garden.velproj"));

  w.OpenRecentProject(small);
  vb::testing::AwaitJobs(w);
  ASSERT_EQ(run.app->Project().LastProject(), small);
  EXPECT_TRUE(w.windowTitle().contains("small.velproj"));
  EXPECT_FALSE(w.windowTitle().contains("garden.velproj"));
  EXPECT_EQ(w.StatusPanel(3).toolTip(), QString::fromStdString(small));
  EXPECT_EQ(w.Editor().text(), "Bee {hive|nest}");
  EXPECT_EQ(w.Editor().wrapMode(), QsciScintilla::WrapNone);
  EXPECT_FALSE(w.findChild<QAction*>("btnWordWrap")->isChecked());
  EXPECT_EQ(Rows(*w.SynonymWords().model()), QStringList{"hive"});
  EXPECT_EQ(w.Synonyms().Memo().toPlainText(), "hive\ncolony");
  EXPECT_EQ(Rows(*w.LinksList().model()), QStringList{"/bees.html [bee]"});
  EXPECT_EQ(w.LinkAddress().text(), "/bees.html");
  EXPECT_EQ(Rows(w.Problems().List()), QStringList());
  EXPECT_EQ(w.MapDock().Summary().text(), emptyMap);
  EXPECT_FALSE(w.findChild<QAction*>("mClearMap")->isEnabled());
  // The shown preview is made anew from the new template, with no match
  // against an article of the project before.
  ASSERT_SOON(w.Preview().Made() >= 1, 10000);
  EXPECT_EQ(w.Preview().Shown().Text.rfind("Bee ", 0), 0u) << w.Preview().Shown().Text;
  EXPECT_FALSE(w.Preview().Figures().text().contains("match with the previous"));
  EXPECT_FALSE(run.app->Project().Modified());
  EXPECT_TRUE(run.errors.empty());
}

TEST(WindowViews, ListCommandsAndImportsReachTheViewsThroughTheProject) {
  RegistryFolder settings;
  TempDir dir;
  const std::string small = WriteSmallProject(dir);
  ProgramRun run({small});
  MainWindow& w = *run.window;
  // A change made in the core alone reaches the list and marks the project.
  ASSERT_TRUE(run.app->Project().Links().AddLinkWithAnchor("wasp", false));
  EXPECT_EQ(Rows(*w.LinksList().model()), (QStringList{"/bees.html [bee]", " [wasp]"}));
  EXPECT_TRUE(w.windowTitle().endsWith("[*]"));
  EXPECT_TRUE(w.isWindowModified());

  // Backspace in the list: gone, nothing selected, the fields emptied.
  w.LinksList().setFocus();
  QTest::keyClick(&w.LinksList(), Qt::Key_Backspace);
  EXPECT_EQ(Rows(*w.LinksList().model()), QStringList{"/bees.html [bee]"});
  EXPECT_FALSE(w.LinkAddress().isEnabled());
  EXPECT_TRUE(w.LinkAddress().text().isEmpty());

  // Typing in the memo keeps the word selected and the memo as typed.
  w.Synonyms().List().setCurrentIndex(w.Synonyms().List().model()->index(0, 0));
  w.Synonyms().Memo().setFocus();
  w.Synonyms().Memo().moveCursor(QTextCursor::End);
  QTest::keyClick(&w.Synonyms().Memo(), Qt::Key_Return);
  QTest::keyClicks(&w.Synonyms().Memo(), "swarm");
  EXPECT_EQ(w.Synonyms().Memo().toPlainText(), "hive\ncolony\nswarm");
  EXPECT_EQ(w.Synonyms().List().currentIndex().row(), 0);
  EXPECT_TRUE(w.Synonyms().Memo().isEnabled());

  // An import from another project.
  const std::string other = dir.File("other.velproj");
  std::ofstream(other, std::ios::binary)
      << "[Project.Common]\r\nSynonymies=bee||bee||drone%0D%0A\r\n";
  w.Ask().SetScript([&](const UserDialogs::Request&) -> std::optional<UserDialogs::Answer> {
    UserDialogs::Answer answer;
    answer.Files = {PathToQt(other)};
    return answer;
  });
  w.ImportSynonyms(TSynonymImport::AllSynonyms);
  EXPECT_EQ(Rows(*w.SynonymWords().model()), (QStringList{"bee", "hive"}));
  EXPECT_TRUE(run.errors.empty());
}

TEST(WindowViews, DocksKeepTheirWidthAcrossPreviewRefreshes) {
  RegistryFolder settings;
  TempDir dir;
  ProgramRun run({DemoProjectCopy(dir)});
  MainWindow& w = *run.window;
  w.resize(700, 500);
  w.show();
  PreviewDock& preview = w.Preview();
  preview.show();
  w.ArticleDocks().resizeDocks({&preview}, {220}, Qt::Horizontal);
  ASSERT_SOON(preview.Made() >= 1, 10000);
  QApplication::processEvents();
  const int width = preview.width();
  const int editor = w.Editor().width();
  for (int i = 0; i < 10; ++i) {
    const int made = preview.Made();
    preview.Refresh(true);
    ASSERT_SOON(preview.Made() > made, 10000);
    QApplication::processEvents();
    EXPECT_EQ(preview.width(), width) << "refresh " << i;
  }
  // A message longer than the dock wraps in it.
  preview.Figures().setText(QString("word ").repeated(80));
  QApplication::processEvents();
  EXPECT_EQ(preview.width(), width);
  EXPECT_EQ(w.Editor().width(), editor);
}

TEST(WindowViews, EveryDockAndTheSynonymsSplitComeBackAfterARestart) {
  RegistryFolder settings;
  TempDir dir;
  const std::string garden = DemoProjectCopy(dir);
  QList<int> split;
  {
    ProgramRun run({garden});
    MainWindow& w = *run.window;
    w.resize(700, 500);
    w.show();
    QMainWindow& docks = w.ArticleDocks();
    docks.addDockWidget(Qt::LeftDockWidgetArea, &w.Problems());
    w.Problems().show();
    docks.addDockWidget(Qt::RightDockWidgetArea, &w.Preview());
    w.Preview().show();
    w.MapDock().show();
    docks.splitDockWidget(&w.Preview(), &w.MapDock(), Qt::Vertical);
    docks.resizeDocks({&w.Problems(), &w.Preview()}, {170, 230}, Qt::Horizontal);
    auto* splitter = w.SynonymsWindow().findChild<QSplitter*>("splArt");
    ASSERT_NE(splitter, nullptr);
    splitter->setSizes({300, 500});
    QApplication::processEvents();
    split = splitter->sizes();
    ASSERT_TRUE(run.Close());
  }
  ProgramRun run;
  MainWindow& w = *run.window;
  w.show();
  QApplication::processEvents();
  QMainWindow& docks = w.ArticleDocks();
  EXPECT_EQ(docks.dockWidgetArea(&w.Problems()), Qt::LeftDockWidgetArea);
  EXPECT_EQ(docks.dockWidgetArea(&w.Preview()), Qt::RightDockWidgetArea);
  EXPECT_EQ(docks.dockWidgetArea(&w.MapDock()), Qt::RightDockWidgetArea);
  EXPECT_TRUE(w.Problems().isVisible());
  EXPECT_TRUE(w.Preview().isVisible());
  EXPECT_TRUE(w.MapDock().isVisible());
  EXPECT_NEAR(w.Problems().width(), 170, 2);
  EXPECT_NEAR(w.Preview().width(), 230, 2);
  EXPECT_EQ(w.SynonymsWindow().findChild<QSplitter*>("splArt")->sizes(), split);
  EXPECT_TRUE(run.errors.empty());
}

// Every editor's keys for a new project and "Save as" reach the window's
// commands with the editor focused.
TEST(WindowCommands, CtrlNAndCtrlShiftSRunNewAndSaveAs) {
  RegistryFolder settings;
  ProgramRun run;
  MainWindow& w = *run.window;
  w.show();
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  w.Editor().setFocus();
  std::vector<std::string> asked;
  w.Ask().SetScript([&asked](const UserDialogs::Request& r) -> std::optional<UserDialogs::Answer> {
    asked.push_back(r.Id.toStdString());
    return std::nullopt;
  });
  const struct {
    const char* key;
    const char* command;
  } cases[] = {{"Ctrl+N", "mNewPrj"}, {"Ctrl+Shift+S", "mSavePrjAs"}};
  for (const auto& c : cases) {
    auto* action = w.findChild<QAction*>(c.command);
    ASSERT_NE(action, nullptr) << c.command;
    EXPECT_EQ(action->shortcut(), QKeySequence(c.key));
    QSignalSpy triggered(action, &QAction::triggered);
    QTest::keySequence(&w.Editor(), QKeySequence(c.key));
    EXPECT_EQ(triggered.count(), 1) << c.key;
  }
  EXPECT_EQ(asked, std::vector<std::string>{"PrjSaveDialog"});
  EXPECT_TRUE(w.Editor().text().isEmpty());
}

// While long work runs (the menus disabled with the rest), Escape stops it
// and Ctrl+Q stops it and closes the window once it has ended.
TEST(WindowCommands, EscapeAndCtrlQReachALongJob) {
  RegistryFolder settings;
  ProgramRun run;
  MainWindow& w = *run.window;
  w.show();
  auto* job = new BackgroundJob(&w);
  for (const char* key : {"Escape", "Ctrl+Q"}) {
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    bool cancelled = false;
    ASSERT_TRUE(w.Jobs().Run(
        *job, JobGuard::Show{},
        [](TProgressSink& sink) {
          while (!sink.Cancelled()) QThread::msleep(5);
        },
        [&](bool stopped) { cancelled = stopped; }));
    ASSERT_FALSE(w.menuBar()->isEnabled());
    QTest::keySequence(&w, QKeySequence(key));
    vb::testing::AwaitJobs(w, 10000);
    EXPECT_TRUE(cancelled) << key;
    EXPECT_EQ(w.isVisible(), std::string(key) == "Escape") << key;
  }
}

// A note the status bar got before the window was shown (a big article
// opened from the command line) takes the panels' place once it shows,
// instead of being drawn over them.
TEST(WindowStatus, ANoteGivenBeforeShowingHidesThePanels) {
  RegistryFolder settings;
  ProgramRun run;
  MainWindow& w = *run.window;
  w.statusBar()->showMessage("Word wrap is off for this article");
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  QTest::qWait(20);
  EXPECT_EQ(w.statusBar()->currentMessage(), "Word wrap is off for this article");
  for (int i = 0; i < 3; ++i) {
    auto* panel = w.statusBar()->findChild<QLabel*>(QString("stsMainPanel%1").arg(i));
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->isVisible()) << i;
  }
}

}  // namespace
}  // namespace vb::ui
