/*
 * Runs the real main window through WindowRun to check startup arguments, the save question on
 * closing, new and save-as, docking, settings kept across restarts, the status bar and fitting
 * onto the screen. Each test creates its RegistryFolder before any run, so what one run's Close
 * writes there is what the next run in the same test starts from. Message boxes are answered
 * through the presenter's Answer and file dialogs through the window's Ask().SetScript, always set
 * before the action that shows them. ArticleOf loads a project through a TAppContext with no
 * window, giving an expected article that does not come from the window under test.
 */
#include "ui/main_window.h"

#include <gtest/gtest.h>
#include <QCloseEvent>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTest>

#include "ui/editor/article_editor.h"
#include "ui/platform/qt_text.h"
#include "ui/ui_test_support.h"

namespace vb::ui {
namespace {

using vb::testing::DataFolder;
using vb::testing::DemoProjectCopy;
using vb::testing::ReadFileBytes;
using vb::testing::RegistryFolder;
using vb::testing::ScriptedPresenter;
using vb::testing::TempDir;

using ProgramRun = vb::testing::WindowRun;

// The article of a project file, as a context without a window reads it.
std::string ArticleOf(const std::string& file) {
  // A failed load is flagged with the file's name.
  TAppContext context;
  EXPECT_TRUE(context.Commands().LoadProjectFile(file)) << file;
  return context.Project().ArticleText();
}

TEST(MainWindow, StartsWithAnEmptyProjectWithoutArguments) {
  RegistryFolder settings;
  ProgramRun run;
  // The title is the caption, the project's path in brackets, then "[*]", Qt's placeholder for the
  // modified marker; a new project has no path, hence "[]".
  EXPECT_EQ(run.window->windowTitle(), run.window->VersionedCaption() + " [][*]");
  EXPECT_TRUE(run.window->VersionedCaption().startsWith("Velbrook "));
  EXPECT_TRUE(run.window->VersionedCaption().contains(" build "));
  // Panel 3 holds the project path (its tooltip is the path), panel 1 the character count and
  // panel 2 the typing mode, here for an empty article in insert mode.
  EXPECT_TRUE(run.window->StatusPanel(3).text().isEmpty());
  EXPECT_EQ(run.window->StatusPanel(1).text(), "0");
  EXPECT_EQ(run.window->StatusPanel(2).text(), "Insert");
  EXPECT_FALSE(run.app->Project().Modified());
  EXPECT_EQ(run.window->Pages().currentWidget()->objectName(), "tsArticle");
  // Language files are found in this run, so the warning tested below with an empty folder stays
  // away.
  EXPECT_FALSE(run.presenter.WasShown("MsgNoLang"));
}

TEST(MainWindow, TheFirstArgumentNamingAFileIsOpenedAndWinsOverTheLastProject) {
  RegistryFolder settings;
  TempDir dir;
  const std::string first = DemoProjectCopy(dir, "first.velproj");
  const std::string second = DemoProjectCopy(dir, "second.velproj");
  {
    ProgramRun run({first});
    // Checking mLoadLast makes later runs without arguments open the last project, here first.
    run.window->findChild<QAction*>("mLoadLast")->setChecked(true);
    // Close returning true means the window really closed; the next run starts from what it left
    // in the settings.
    ASSERT_TRUE(run.Close());
  }
  // The missing file and the folder are passed over, and second opens although first was the last
  // project.
  ProgramRun run({dir.File("missing.velproj"), dir.Path().string(), second});
  EXPECT_EQ(run.app->Project().LastProject(), second);
  EXPECT_EQ(run.window->windowTitle(),
            run.window->VersionedCaption() + " [" + PathToQt(second) + "][*]");
  EXPECT_EQ(run.window->StatusPanel(3).toolTip(), PathToQt(second));
  EXPECT_FALSE(run.app->Project().Modified());
  // The editor holds exactly the article a windowless context reads from the same file.
  EXPECT_EQ(run.window->Editor().text(), ToQt(ArticleOf(second)));
  ASSERT_TRUE(run.Close());

  // Without arguments the last project (now the second) opens again.
  ProgramRun again;
  EXPECT_EQ(again.app->Project().LastProject(), second);
}

TEST(MainWindow, APercentSignInThePathIsShownAsItIs) {
  RegistryFolder settings;
  TempDir dir;
  // The name holds "%d"; the title must show it unchanged, not as a format placeholder.
  const std::string file = DemoProjectCopy(dir, "100%d.velproj");
  ProgramRun run({file});
  EXPECT_TRUE(run.window->windowTitle().endsWith("[" + PathToQt(file) + "][*]"));
}

TEST(MainWindow, WithoutLanguageFilesTheWarningIsShownOnce) {
  RegistryFolder settings;
  TempDir empty;
  // An empty folder takes the place of the language files; the warning comes exactly once and the
  // language menu has no items.
  ProgramRun run({}, {empty.Path().string()});
  EXPECT_EQ(std::count(run.presenter.shown.begin(), run.presenter.shown.end(), "MsgNoLang"), 1);
  EXPECT_TRUE(run.window->findChild<QMenu*>("mmLang")->actions().isEmpty());
}

TEST(MainWindow, AStoredLanguageThatIsGoneFallsBackToTheFirst) {
  RegistryFolder settings;
  {
    ProgramRun run;
    // A language with no files is stored and written on close, so the next run must fall back.
    run.app->WindowSettings().LanguageHint = "Klingon";
    ASSERT_TRUE(run.Close());
  }
  ProgramRun run;
  const QList<QAction*> items = run.window->findChild<QMenu*>("mmLang")->actions();
  ASSERT_FALSE(items.isEmpty());
  // The first language in the menu is the one chosen.
  EXPECT_TRUE(items.front()->isChecked());
}

TEST(MainWindow, TypingSetsModifiedAndTheSaveQuestionGuardsClosing) {
  RegistryFolder settings;
  TempDir dir;
  const std::string file = DemoProjectCopy(dir);
  const std::string before = ReadFileBytes(file);
  ProgramRun run({file});
  run.window->Editor().setFocus();
  QTest::keyClicks(&run.window->Editor(), "xyz");
  EXPECT_TRUE(run.app->Project().Modified());

  // Set before Close so the save question raised while closing returns Cancel.
  run.presenter.Answer("MsgSave", TModalResult::Cancel);
  EXPECT_FALSE(run.Close());  // Cancel keeps the window and the edits
  EXPECT_TRUE(run.window->Editor().text().contains("xyz"));

  run.presenter.Answer("MsgSave", TModalResult::No);
  EXPECT_TRUE(run.Close());  // No closes without writing the project
  // No leaves the project file byte for byte as it was before typing.
  EXPECT_EQ(ReadFileBytes(file), before);
  // ... but the application settings are saved.
  EXPECT_NE(ReadFileBytes(settings.MachineFile()).find("Last project"), std::string::npos);
}

// No command copies the editor's text first: whatever reads the project
// sees what was typed, and so does the context once the window is gone.
TEST(MainWindow, EveryReadOfTheArticleSeesWhatWasTyped) {
  RegistryFolder settings;
  ProgramRun run;
  run.window->Editor().setFocus();
  QTest::keyClicks(&run.window->Editor(), "one");
  EXPECT_EQ(run.app->Project().ArticleText(), "one");
  QTest::keyClick(&run.window->Editor(), Qt::Key_Return);
  QTest::keyClicks(&run.window->Editor(), "two");
  EXPECT_EQ(run.app->Project().ArticleLines(), (std::vector<std::string>{"one", "two"}));
  QTest::keyClicks(&run.window->Editor(), "!");
  run.window.reset();
  // After the window is destroyed the context still holds the text, the typed line break stored as
  // "\r\n".
  EXPECT_EQ(run.app->Project().ArticleText(), "one\r\ntwo!");
  EXPECT_TRUE(run.app->Project().Modified());
}

TEST(MainWindow, YesSavesTheEditsBeforeClosing) {
  RegistryFolder settings;
  TempDir dir;
  const std::string file = DemoProjectCopy(dir);
  ProgramRun run({file});
  run.window->Editor().setFocus();
  // Ctrl+End puts the caret at the end of the article, so the words are appended after the
  // existing text.
  QTest::keyClick(&run.window->Editor(), Qt::Key_End, Qt::ControlModifier);
  QTest::keyClicks(&run.window->Editor(), " Closing words.");
  run.presenter.Answer("MsgSave", TModalResult::Yes);
  EXPECT_TRUE(run.Close());
  EXPECT_NE(ReadFileBytes(file).find("Closing words."), std::string::npos);
}

TEST(MainWindow, ACancelledOrFailedSaveAfterYesKeepsTheWindowOpen) {
  RegistryFolder settings;
  {
    // A new project has no file: Yes opens the save dialog, which is cancelled.
    ProgramRun run;
    // Every file dialog answers std::nullopt, which stands for a cancelled dialog.
    run.window->Ask().SetScript(vb::testing::FileAnswers([](const char*) { return std::nullopt; }));
    QTest::keyClicks(&run.window->Editor(), "unsaved");
    run.presenter.Answer("MsgSave", TModalResult::Yes);
    // The save was cancelled, so closing is refused and the edits stay.
    EXPECT_FALSE(run.Close());
    EXPECT_TRUE(run.app->Project().Modified());
    run.presenter.Answer("MsgSave", TModalResult::No);
    EXPECT_TRUE(run.Close());
  }
  {
    // The project's folder is gone: the save fails, says why, nothing is lost.
    TempDir dir;
    std::filesystem::create_directory(dir.Path() / "sub");
    const std::string file = dir.File("sub/p.velproj");
    std::filesystem::copy_file(DataFolder() + "/demo/garden.velproj", file);
    ProgramRun run({file});
    QTest::keyClicks(&run.window->Editor(), "kept");
    // The folder is removed after loading, so the save chosen with Yes cannot write the file.
    std::filesystem::remove_all(dir.Path() / "sub");
    run.presenter.Answer("MsgSave", TModalResult::Yes);
    EXPECT_FALSE(run.Close());
    // Exactly one error is reported, and it names the file.
    ASSERT_EQ(run.errors.size(), 1u);
    EXPECT_TRUE(run.errors.front().contains("p.velproj")) << run.errors.front().toStdString();
    EXPECT_TRUE(run.app->Project().Modified());
    EXPECT_TRUE(run.window->Editor().text().contains("kept"));
    run.presenter.Answer("MsgSave", TModalResult::No);
    EXPECT_TRUE(run.Close());
  }
}

TEST(MainWindow, NewProjectAsksFirstAndClearsEverything) {
  RegistryFolder settings;
  TempDir dir;
  ProgramRun run({DemoProjectCopy(dir)});
  QTest::keyClicks(&run.window->Editor(), "x");
  const QString before = run.window->Editor().text();
  run.presenter.Answer("MsgSave", TModalResult::Cancel);
  // Cancel on the save question stops the new project, leaving the text and the modified flag as
  // they were.
  run.window->NewProject();
  EXPECT_EQ(run.window->Editor().text(), before);  // cancelled: unchanged
  EXPECT_TRUE(run.app->Project().Modified());
  run.presenter.Answer("MsgSave", TModalResult::No);
  // No discards the edits: the article empties and the title loses the path.
  run.window->NewProject();
  EXPECT_TRUE(run.window->Editor().text().isEmpty());
  EXPECT_EQ(run.window->windowTitle(), run.window->VersionedCaption() + " [][*]");
}

TEST(MainWindow, SaveAsWritesTheProjectAndTheRecentList) {
  RegistryFolder settings;
  TempDir dir;
  ProgramRun run({DemoProjectCopy(dir)});
  const std::string target = dir.File("copy.velproj");
  run.window->Ask().SetScript(
      vb::testing::FileAnswers([&](const char* dialog) -> std::optional<std::string> {
        // Only the project save dialog may be asked; it returns the target path.
        EXPECT_STREQ(dialog, "PrjSaveDialog");
        return target;
      }));
  run.window->SaveProjectAs();
  EXPECT_TRUE(std::filesystem::exists(target));
  EXPECT_EQ(run.app->Project().LastProject(), target);
  // The saved path becomes the last project and heads the recent list.
  EXPECT_EQ(run.app->Project().RecentProjects().Items().front(), target);
  EXPECT_TRUE(run.window->windowTitle().contains("copy.velproj"));
}

TEST(MainWindow, DockingRulesAndTheSynonymsWindowTurning) {
  RegistryFolder settings;
  ProgramRun run;
  MainWindow& w = *run.window;
  // Both may be moved to any dock or toolbar area.
  EXPECT_EQ(w.SynonymsWindow().allowedAreas(), Qt::AllDockWidgetAreas);
  EXPECT_EQ(w.ArticleToolbar().allowedAreas(), Qt::AllToolBarAreas);
  // Both live in the docks around the editor, never in the window's own.
  EXPECT_EQ(w.SynonymsWindow().parentWidget(), &w.ArticleDocks());
  EXPECT_EQ(w.ArticleToolbar().parentWidget(), &w.ArticleDocks());
  EXPECT_EQ(w.menuBar()->objectName(), "tbMenu");
  // splArt inside the synonyms window starts horizontal; docked at the left it turns vertical, and
  // at the bottom horizontal again.
  auto* split = w.SynonymsWindow().findChild<QSplitter*>("splArt");
  ASSERT_NE(split, nullptr);
  EXPECT_EQ(split->orientation(), Qt::Horizontal);
  w.ArticleDocks().addDockWidget(Qt::LeftDockWidgetArea, &w.SynonymsWindow());
  EXPECT_EQ(split->orientation(), Qt::Vertical);
  w.ArticleDocks().addDockWidget(Qt::BottomDockWidgetArea, &w.SynonymsWindow());
  EXPECT_EQ(split->orientation(), Qt::Horizontal);
}

TEST(MainWindow, LayoutAndSettingsSurviveARestart) {
  RegistryFolder settings;
  TempDir dir;
  const std::string file = DemoProjectCopy(dir);
  {
    ProgramRun run({file});
    run.window->show();
    run.window->resize(700, 500);  // inside the test screen
    // Page 2 is the one named tsGen, which the next run must show.
    run.window->Pages().setCurrentIndex(2);
    run.window->ArticleDocks().addDockWidget(Qt::RightDockWidgetArea,
                                             &run.window->SynonymsWindow());
    run.window->ArticleDocks().addToolBar(Qt::BottomToolBarArea, &run.window->ArticleToolbar());
    run.window->findChild<QAction*>("mLoadLast")->setChecked(true);
    ASSERT_TRUE(run.Close());
  }
  // Started without arguments; mLoadLast makes this run open file again.
  ProgramRun run;
  run.window->show();
  EXPECT_EQ(run.window->Pages().currentWidget()->objectName(), "tsGen");
  EXPECT_EQ(run.window->ArticleDocks().dockWidgetArea(&run.window->SynonymsWindow()),
            Qt::RightDockWidgetArea);
  EXPECT_EQ(run.window->ArticleDocks().toolBarArea(&run.window->ArticleToolbar()),
            Qt::BottomToolBarArea);
  // The size set before closing comes back exactly.
  EXPECT_EQ(run.window->size(), QSize(700, 500));
  EXPECT_EQ(run.app->Project().LastProject(), file);
  EXPECT_EQ(run.app->Project().RecentProjects().Items().front(), file);
  EXPECT_TRUE(run.window->findChild<QAction*>("mLoadLast")->isChecked());
}

TEST(MainWindow, ProjectOptionsAreCheckItemsThatMarkTheProjectModified) {
  RegistryFolder settings;
  TempDir dir;
  ProgramRun run({DemoProjectCopy(dir)});
  QAction* capitals = run.window->findChild<QAction*>("mCapSent");
  ASSERT_NE(capitals, nullptr);
  // Capitalising sentences is on for the demo project; one trigger turns it off in the project and
  // marks the project modified.
  EXPECT_TRUE(capitals->isChecked());
  capitals->trigger();
  EXPECT_FALSE(capitals->isChecked());
  EXPECT_FALSE(run.app->Project().Option(TProjectOption::CapitalizeSentences));
  EXPECT_TRUE(run.app->Project().Modified());
}

TEST(MainWindow, StatusBarFollowsTheCaretAndCountsLineBreaksAsTwo) {
  RegistryFolder settings;
  ProgramRun run;
  ArticleEditor& editor = run.window->Editor();
  editor.setFocus();
  QTest::keyClicks(&editor, "ab");
  QTest::keyClick(&editor, Qt::Key_Return);
  QTest::keyClicks(&editor, "c");
  // Events are processed so the status panels catch up with the typed keys.
  QApplication::processEvents();
  EXPECT_EQ(run.window->StatusPanel(0).text(), "2:2");
  // Five characters: a, b, the line break counted as two, and c.
  EXPECT_EQ(run.window->StatusPanel(1).text(), "5");
  // Insert switches typing to overwrite, shown as "Modify".
  QTest::keyClick(&editor, Qt::Key_Insert);
  QApplication::processEvents();
  EXPECT_EQ(run.window->StatusPanel(2).text(), "Modify");
}

// On a screen smaller than the window wants (a scale factor of 2 halves a
// 1280 x 900 screen), the window is shrunk and moved until all of it,
// the status bar included, is on the screen.
TEST(MainWindow, FitsTheAvailableScreenWhateverItsLeastSize) {
  RegistryFolder settings;
  ProgramRun run;
  MainWindow& w = *run.window;
  // availableGeometry is the part of the screen left free by task bars and docks, in global
  // coordinates.
  const QRect area = w.screen()->availableGeometry();
  const struct {
    QSize least;
    QRect geometry;
  } cases[] = {
      {QSize(600, 435), QRect(area.right() - 300, area.bottom() - 200, 610, 435)},
      {area.size() + QSize(300, 200), QRect(area.topLeft(), area.size() + QSize(300, 200))},
  };
  // The first case puts a 610 x 435 window 300 px from the right and 200 px from the bottom,
  // hanging off both edges; in the second the least size itself is 300 x 200 larger than the area,
  // so the check can pass only if the window ends smaller than the minimum set here.
  for (const auto& c : cases) {
    w.setMinimumSize(c.least);
    w.setGeometry(c.geometry);
    w.show();
    QApplication::processEvents();
    // The window is shown and events processed first, so FitIntoScreen works on a frame the window
    // system has placed.
    w.FitIntoScreen();
    QApplication::processEvents();
    EXPECT_TRUE(area.contains(w.frameGeometry()))
        << w.frameGeometry().width() << "x" << w.frameGeometry().height();
    // The status bar's rectangle is mapped to global coordinates to compare it with the screen
    // area.
    const QRect bar(w.statusBar()->mapToGlobal(QPoint(0, 0)), w.statusBar()->size());
    EXPECT_TRUE(area.contains(bar));
  }
}

}  // namespace
}  // namespace vb::ui
