// The window's project handling, lists, checked lists, progress window,
// compare results and layout, as a user meets them.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QDockWidget>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSpinBox>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include "config/program_messages.h"
#include "text/cp1251.h"
#include "ui/dialogs/compare_results_window.h"
#include "ui/dialogs/progress_window.h"
#include "ui/editor/article_editor.h"
#include "ui/pages/compare_page.h"
#include "ui/pages/generation_page.h"
#include "ui/platform/qt_text.h"
#include "ui/ui_test_support.h"
#include "ui/widgets/checked_combo_box.h"

namespace vb::ui {
namespace {

using vb::testing::DataFolder;
using vb::testing::DemoProjectCopy;
using vb::testing::PairTable;
using vb::testing::ReadFileBytes;
using vb::testing::RegistryFolder;
using vb::testing::TempDir;
using vb::testing::WindowRun;
using vb::testing::WriteFileBytes;

// Looks through every top-level widget for a visible ProgressWindow; the presenter and error hooks
// below call it to learn whether a message or error arrived while a progress window was still on
// screen.
bool AnyProgressWindowShown() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<ProgressWindow*>(w) && w->isVisible()) return true;
  return false;
}

// --- Project files ------------------------------------------------------------

TEST(ProjectFiles, AMissingRecentProjectIsReportedAndTheProjectStaysAsItWas) {
  // Declared before the window run, so it is destroyed after it, since locals are destroyed in
  // reverse order.
  RegistryFolder settings;
  TempDir dir;
  const std::string file = DemoProjectCopy(dir);
  WindowRun run({file});
  const std::string gone = dir.File("gone.velproj");
  // Only the path is added to the recent list; no file is created under it.
  run.app->Project().RecentProjects().Add(gone);
  // Typing leaves unsaved edits, so after the failed open the test can check that the text, the
  // title and the Modified flag were all kept.
  QTest::keyClicks(&run.window->Editor(), "xyz");
  const QString title = run.window->windowTitle();

  run.window->OpenRecentProject(gone);
  // The checks read results only after every job of the window has finished.
  vb::testing::AwaitJobs(*run.window);
  EXPECT_TRUE(run.presenter.WasShown("MsgUnableRead"));
  EXPECT_EQ(run.window->windowTitle(), title);
  EXPECT_EQ(run.app->Project().LastProject(), file);
  EXPECT_TRUE(run.app->Project().Modified());
  EXPECT_TRUE(run.window->Editor().text().contains("xyz"));
  // The unreadable entry is expected to have been dropped from the recent list.
  for (const std::string& item : run.app->Project().RecentProjects().Items()) EXPECT_NE(item, gone);

  // The unsaved edits are still guarded.
  run.presenter.Answer("MsgSave", TModalResult::Cancel);
  EXPECT_FALSE(run.Close());
  EXPECT_TRUE(run.presenter.WasShown("MsgSave"));
  run.presenter.Answer("MsgSave", TModalResult::No);
  EXPECT_TRUE(run.Close());
}

TEST(ProjectFiles, ALoadStartsFromAnEmptyProjectSoNothingLeaksIntoTheNextSave) {
  RegistryFolder settings;
  TempDir dir;
  WindowRun run({DemoProjectCopy(dir)});
  // Preconditions: the demo project has synonyms and links, otherwise the zero counts after the
  // load would prove nothing.
  ASSERT_GT(run.app->Project().Synonyms().Count(), 0u);
  ASSERT_GT(run.app->Project().Links().Count(), 0u);
  const std::string cut = dir.File("cut.velproj");
  // A project file holding only an article key, so nothing else in it can refill the synonyms or
  // links.
  WriteFileBytes(cut, "[Project.Common]\r\nArticle=Only the article\r\n");

  run.window->OpenRecentProject(cut);
  vb::testing::AwaitJobs(*run.window);
  EXPECT_EQ(run.window->Editor().text(), "Only the article");
  EXPECT_EQ(run.app->Project().Synonyms().Count(), 0u);
  EXPECT_EQ(run.app->Project().Links().Count(), 0u);
  EXPECT_EQ(run.window->SynonymWords().model()->rowCount(), 0);
  EXPECT_EQ(run.window->LinksList().model()->rowCount(), 0);

  run.app->Project().SetModified(true);
  run.window->SaveProject();
  const std::string saved = ReadFileBytes(cut);
  // Both keys are expected with empty values and CRLF line ends, not the demo's old entries.
  EXPECT_NE(saved.find("Synonymies=\r\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("Links=\r\n"), std::string::npos) << saved;
}

TEST(MainWindow, AClosedWindowLeavesTheProjectsOwnModifiedHandlers) {
  RegistryFolder settings;
  TempDir dir;
  WindowRun run({DemoProjectCopy(dir)});
  // The window is destroyed first; deleting a synonym afterwards must still set Modified through
  // the project's own handlers.
  run.window.reset();
  TProject& project = run.app->Project();
  project.SetModified(false);
  project.Synonyms().Select(0);
  ASSERT_TRUE(project.Synonyms().DeleteSelected());
  EXPECT_TRUE(project.Modified());
}

// --- Lists --------------------------------------------------------------------

TEST(Lists, DeleteKeyDeletesAndBackspaceLeavesNoLinkFieldsToEdit) {
  RegistryFolder settings;
  TempDir dir;
  WindowRun run({DemoProjectCopy(dir)});
  TProject& project = run.app->Project();
  run.window->show();

  QListView& words = run.window->SynonymWords();
  const size_t synonyms = project.Synonyms().Count();
  words.setFocus();
  // Row 1 is made current before Delete, and the count is expected to drop by exactly one.
  words.setCurrentIndex(words.model()->index(1, 0));
  project.SetModified(false);
  QTest::keyClick(&words, Qt::Key_Delete);
  EXPECT_EQ(project.Synonyms().Count(), synonyms - 1);
  EXPECT_TRUE(project.Modified());

  // Page index 1 holds the links list.
  run.window->Pages().setCurrentIndex(1);
  QListView& links = run.window->LinksList();
  links.setFocus();
  links.setCurrentIndex(links.model()->index(0, 0));
  project.SetModified(false);
  QTest::keyClick(&links, Qt::Key_Delete);
  // Delete on the first link is expected to leave two, so the demo project starts with three.
  EXPECT_EQ(project.Links().Count(), 2u);
  EXPECT_TRUE(project.Modified());

  links.setCurrentIndex(links.model()->index(0, 0));
  ASSERT_FALSE(run.window->LinkAddress().text().isEmpty());
  // Backspace deletes too; once the current link is gone, the address and anchor fields are
  // expected to be cleared and disabled, so no stale link can be edited.
  QTest::keyClick(&links, Qt::Key_Backspace);
  EXPECT_EQ(project.Links().Count(), 1u);
  EXPECT_TRUE(run.window->LinkAddress().text().isEmpty());
  EXPECT_FALSE(run.window->LinkAddress().isEnabled());
  EXPECT_TRUE(run.window->LinkAnchors().toPlainText().isEmpty());
  EXPECT_FALSE(run.window->LinkAnchors().isEnabled());
  // The remaining entry is written as the address followed by its anchors in brackets, separated
  // by commas.
  EXPECT_EQ(project.Links().Entries().front(),
            "https://blueriver.example/ [garden tools,hand tools]");
}

TEST(CheckedList, TheClickThatOpensTheListTogglesNothing) {
  RegistryFolder settings;
  WindowRun run;
  run.window->show();
  run.window->Pages().setCurrentIndex(2);
  auto* box = static_cast<CheckedComboBox*>(run.window->GenPage().Control("comboGenOutOpt"));
  ASSERT_NE(box, nullptr);
  QAbstractItemView* view = box->view();
  // Opened twice, to show that the release following each showPopup is ignored, not only the first
  // one.
  for (int opening = 0; opening < 2; ++opening) {
    box->showPopup();
    const QRect first = view->visualRect(view->model()->index(0, 0));
    // The release of the press that opened the list lands on the list.
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, first.center());
    EXPECT_FALSE(box->ItemChecked(0));
    box->hidePopup();
  }
  // Nothing was checked, so the hint stays empty.
  EXPECT_TRUE(box->Hint().isEmpty());

  box->showPopup();
  const QRect first = view->visualRect(view->model()->index(0, 0));
  // A full press and release after the list is open does toggle item 0; the hint then lists
  // checked indices in brackets.
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, first.center());
  EXPECT_TRUE(box->ItemChecked(0));
  EXPECT_EQ(box->Hint(), "[0]");
  box->hidePopup();
}

// --- Progress window ------------------------------------------------------------

TEST(ProgressWindow, NoMessageOrErrorAppearsUnderIt) {
  RegistryFolder settings;
  TempDir dir;
  const std::string a = dir.File("a.txt"), b = dir.File("b.txt");
  WriteFileBytes(a, "one two three four five six seven eight nine ten eleven twelve");
  WriteFileBytes(b, "one two three four five six seven eight nine ten eleven other");
  WindowRun run;
  run.window->show();
  std::vector<std::string> covered;
  // Records each message that appears while a progress window is visible; the list must end empty.
  run.presenter.onPresent = [&](const TMsgDialog& d) {
    if (AnyProgressWindowShown()) covered.push_back(d.Identifier);
  };
  ComparePage& page = run.window->CompPage();
  // Every file request is answered with the two prepared files.
  run.window->Ask().SetScript([&](const UserDialogs::Request&) {
    UserDialogs::Answer chosen;
    chosen.Files = {PathToQt(a), PathToQt(b)};
    return std::optional(chosen);
  });
  // Cuts the window's handler for finished comparisons, so only the page's own messages are
  // checked.
  QObject::disconnect(&page, &ComparePage::resultsReady, run.window.get(), nullptr);

  struct Case {
    const char* name;
    int type;
    std::function<void()> prepare;
    const char* expected;
  };
  // Each case picks a compare type by combo index, prepares its input and names the message it
  // must end with.
  const Case cases[] = {
      {"two texts", 0,
       [&] {
         page.findChild<QPlainTextEdit*>("edtCompText1")->setPlainText("alpha beta gamma delta");
         page.findChild<QPlainTextEdit*>("edtCompText2")->setPlainText("alpha beta gamma other");
       },
       "MsgCompRes"},
      {"group of files", 1, [&] { page.AddFiles(); }, "MsgShowDet"},
      {"missing rows file", 3,
       [&] { page.findChild<QLineEdit*>("edtCompFile")->setText(PathToQt(dir.File("no.txt"))); },
       "MsgUnableRead"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared so each WasShown call sees only this case's messages.
    run.presenter.shown.clear();
    page.CompareType()->setCurrentIndex(c.type);
    c.prepare();
    page.Compare();
    vb::testing::AwaitJobs(*run.window);
    EXPECT_TRUE(run.presenter.WasShown(c.expected));
  }
  // The streamed message is evaluated only when the check fails, so front() is called only on a
  // non-empty list.
  EXPECT_TRUE(covered.empty()) << covered.front();

  // An error of a long job (a dictionary that cannot be read) as well.
  bool errorCovered = false;
  // Notes whether a progress window was visible at the moment the error arrived.
  run.onError = [&](const QString&) { errorCovered = AnyProgressWindowShown(); };
  // Each file request gets a path that does not exist, so reading the dictionary fails.
  run.window->Ask().SetScript(vb::testing::FileAnswers(
      [&](const char*) -> std::optional<std::string> { return dir.File("missing.txt"); }));
  run.window->Synonymize(TDictionarySearchKind::Synonymize);
  vb::testing::AwaitJobs(*run.window);
  ASSERT_FALSE(run.errors.empty());
  EXPECT_FALSE(errorCovered);
}

// --- Compare results --------------------------------------------------------------

TEST(CompareResults, ColumnsSortAsNumbersAndSaveSaysHowManyAndWhere) {
  RegistryFolder settings;
  TempDir dir;
  // Four texts, six pairs. Each text's highest match: text 0 has 9, 40 and 70, so 70; text 1 has
  // 9, 100 and 5, so 100; text 2 has 40, 100 and 15, so 100; text 3 has 15, 5 and 70, so 70.
  std::vector<TCompareStat> stats(4);
  PairTable table;
  table.Add(0, 1, 9, stats);
  table.Add(0, 2, 40, stats);
  table.Add(1, 2, 100, stats);
  table.Add(2, 3, 15, stats);
  table.Add(1, 3, 5, stats);
  table.Add(0, 3, 70, stats);
  for (size_t i = 0; i < stats.size(); ++i) stats[i].Text = "text " + std::to_string(i);
  TMsgArray messages;
  LoadProgramMessages(messages);
  QString info;
  UserDialogs ask(nullptr);
  ask.SetScript([&](const UserDialogs::Request& r) -> std::optional<UserDialogs::Answer> {
    UserDialogs::Answer given;
    // The folder request gets the temp directory; the condition dialog gets {0, 0, 100}, under
    // which all four texts are expected to be saved.
    if (r.What == UserDialogs::Kind::Folder) given.Files = {PathToQt(dir.Path().string())};
    if (auto* condition = dynamic_cast<SaveConditionDialog*>(r.Dialog))
      condition->SetCondition(TSaveCondition{0, 0, 100});
    return given;
  });
  CompareWindowPlace place;
  CompareResultsWindow::Setup setup;
  setup.Ask = &ask;
  CompareResultsWindow window(stats, table, messages, place, setup, nullptr);
  QObject::connect(&window, &CompareResultsWindow::saved,
                   [&](const QString& text) { info = text; });
  window.show();

  // Max matches 70, 100, 100, 70: a click on "Max match" sorts by number.
  QTreeView* upper = window.Upper();
  QHeaderView* header = upper->header();
  // The x position of the middle of column 1's header section, where the click lands.
  const int x = header->sectionViewportPosition(1) + header->sectionSize(1) / 2;
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
  const auto cell = [&](int row, int column) {
    return upper->model()->index(row, column).data().toString();
  };
  // Sorted as text, "100%" would come before "70%"; sorted as numbers, the first row holds 70% and
  // the last 100%.
  EXPECT_EQ(cell(0, 1).toStdString() + cell(3, 1).toStdString(), "70%100%");
  // Selecting a sorted row shows that text's own matches.
  upper->setCurrentIndex(upper->model()->index(3, 0));
  // A row label's second word is a number counting from 1, while Selected counts from 0; the row
  // must map to its own text even after sorting.
  EXPECT_EQ(window.Results().Selected(),
            static_cast<size_t>(cell(3, 0).section(' ', 1, 1).toInt() - 1));

  window.SaveByCondition();
  EXPECT_EQ(window.LastSave().Saved.size(), 4u);
  // The message must give the count and the folder's name.
  EXPECT_TRUE(info.contains("4")) << info.toStdString();
  EXPECT_TRUE(info.contains(QString::fromStdString(dir.Path().filename().string())))
      << info.toStdString();
}

TEST(CompareResults, TheConditionDialogIsWideEnoughForItsTitle) {
  RegistryFolder settings;
  SaveConditionValues stored;
  SaveConditionDialog dialog(stored, nullptr);
  // The title bar font; the extra 120 pixels leave room for the title bar's buttons.
  const QFontMetrics title(QApplication::font("QWorkspaceTitleBar"));
  // Room for the title and the title bar's buttons.
  EXPECT_GE(dialog.width(), title.horizontalAdvance(dialog.windowTitle()) + 120);
}

// --- Multiply ---------------------------------------------------------------------

TEST(Generation, SkippedAnchorsAreShownWithTheRunsStatistics) {
  RegistryFolder settings;
  WindowRun run;
  TProject& project = run.app->Project();
  run.window->Editor().setText("Buy {good|fine|nice} tools( here and {fine|great} spades there.");
  GenerationPage& page = run.window->GenPage();
  // One worker and a fixed seed keep the run repeatable.
  page.SetRunOptions(TMultiplyRunOptions{.WorkerCount = 1, .Seed = 1});
  TGenerationSettings& g = run.app->Generation();
  g.ArticleCount = 1;
  g.LinksPerArticle = 2;
  g.OutputType = ToStored(TOutputType::ProgramWindow);
  page.ShowSettings();

  // Only the "tools(" anchor is expected to be reported as skipped; "spades" is not.
  project.Links().SetEntries({"/t.html [tools(]", "/s.html [spades]"});
  page.Multiply();
  vb::testing::AwaitJobs(*run.window);
  QLabel* skipped = page.SkippedAnchors();
  EXPECT_FALSE(skipped->isHidden());
  EXPECT_TRUE(skipped->text().contains("tools(")) << skipped->text().toStdString();
  EXPECT_FALSE(skipped->text().contains("spades"));
  ASSERT_TRUE(run.app->LastRun());
  ASSERT_EQ(run.app->LastRun()->Problems.SkippedAnchors.size(), 1u);

  // The next run reports only its own.
  project.Links().SetEntries({"/s.html [spades]"});
  page.Multiply();
  vb::testing::AwaitJobs(*run.window);
  EXPECT_TRUE(skipped->isHidden());
  EXPECT_TRUE(run.app->LastRun()->Problems.SkippedAnchors.empty());
}

// --- Layout -----------------------------------------------------------------------

TEST(Layout, TheSynonymsWindowComesBackFromTheViewMenuAndFloatsAgainAfterARestart) {
  RegistryFolder settings;
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  // Offset from the available area's top-left, so the place lies on screen.
  const QPoint place = area.topLeft() + QPoint(40, 30);
  {
    WindowRun run;
    run.window->show();
    QDockWidget& syn = run.window->SynonymsWindow();
    auto* viewSyn = run.window->findChild<QAction*>("mViewSyn");
    auto* viewBar = run.window->findChild<QAction*>("mViewArtButtons");
    ASSERT_NE(viewSyn, nullptr);
    ASSERT_NE(viewBar, nullptr);
    // close() acts like the dock's close box, and the View action must uncheck with it.
    syn.close();  // its close box
    EXPECT_FALSE(viewSyn->isChecked());
    viewSyn->trigger();
    EXPECT_TRUE(syn.isVisible());
    // Two triggers hide and then show the article toolbar.
    viewBar->trigger();
    EXPECT_TRUE(run.window->ArticleToolbar().isHidden());
    viewBar->trigger();
    EXPECT_FALSE(run.window->ArticleToolbar().isHidden());

    syn.setFloating(true);
    syn.resize(420, 160);
    syn.move(place);
    // The close must succeed so the layout is stored for the next run in the same settings folder.
    ASSERT_TRUE(run.Close());
  }
  // A new run under the same RegistryFolder, which must restore the floating dock's place and
  // size.
  WindowRun run;
  run.window->show();
  QDockWidget& syn = run.window->SynonymsWindow();
  EXPECT_TRUE(syn.isFloating());
  EXPECT_TRUE(syn.isVisible());
  EXPECT_EQ(syn.pos(), place);
  EXPECT_EQ(syn.size(), QSize(420, 160));
}

TEST(Layout, AStoredSizeOrPlaceBeyondTheScreenIsBroughtInside) {
  RegistryFolder settings;
  {
    WindowRun run;
    run.window->show();
    // An oversized geometry far off screen; after the restart the window must fit inside the
    // available area.
    run.window->resize(100000, 100000);
    run.window->move(-50000, 70000);
    ASSERT_TRUE(run.Close());
  }
  WindowRun run;
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_TRUE(area.contains(run.window->geometry()))
      << run.window->width() << "x" << run.window->height();
}

// Every label and number box of a page shows in full at the window's
// minimum size.
void ExpectNothingCutOff(QWidget& page, const char* what) {
  // Only visible labels and spin boxes are checked: each must be at least as wide as its minimum
  // size hint and lie wholly inside the page.
  for (QWidget* w : page.findChildren<QWidget*>()) {
    if (!w->isVisibleTo(&page) || (!qobject_cast<QLabel*>(w) && !qobject_cast<QSpinBox*>(w)))
      continue;
    SCOPED_TRACE(std::string(what) + ": " + w->objectName().toStdString() + " " +
                 (qobject_cast<QLabel*>(w) ? static_cast<QLabel*>(w)->text().toStdString() : ""));
    EXPECT_GE(w->width(), w->minimumSizeHint().width());
    // mapTo gives the position relative to the page, since the widget may be nested several levels
    // deep.
    const QRect inPage(w->mapTo(&page, QPoint(0, 0)), w->size());
    EXPECT_TRUE(page.rect().contains(inPage));
  }
}

TEST(Layout, TheClonePageFitsTheMinimumSizeAndKeepsItsBoxesNarrow) {
  RegistryFolder settings;
  WindowRun run;
  run.window->show();
  run.window->Pages().setCurrentIndex(2);
  run.window->resize(run.window->minimumSize());
  // Lets the layout apply the new size before anything is measured.
  QApplication::processEvents();
  QWidget* page = run.window->Pages().currentWidget();
  ExpectNothingCutOff(*page, "minimum");

  run.window->resize(1600, 700);
  QApplication::processEvents();
  // At a wide window the number box must not stretch with it.
  EXPECT_LT(run.window->GenPage().Control("spGenMax")->width(), 300);
}

// The window is built by hand here, since WindowRun takes no language options.
TEST(Layout, RussianPageTabsAndResultColumnsShowInFull) {
  RegistryFolder settings;
  TAppOptions appOptions;
  appOptions.DataFolders = {DataFolder()};
  TAppContext app(appOptions);
  vb::testing::ScriptedPresenter presenter;
  MainWindowOptions options;
  options.Presenter = &presenter;
  options.LanguageFile = DataFolder() + "/velbrook.lng";
  options.InterfaceLanguage = "RU";
  MainWindow window(app, options);
  window.resize(610, 435);
  window.show();
  QApplication::processEvents();
  QTabBar* tabs = window.Pages().tabBar();
  ASSERT_EQ(tabs->count(), 5);
  // The caption of tab 4 is no longer English, which shows the language file was applied.
  EXPECT_NE(tabs->tabText(4), "Compare");
  EXPECT_TRUE(tabs->rect().contains(tabs->tabRect(4))) << tabs->tabRect(4).right();
  // The tab bar's scroll arrows appear only when tabs do not fit, so none may be visible.
  for (QToolButton* arrow : tabs->findChildren<QToolButton*>()) EXPECT_FALSE(arrow->isVisible());

  std::vector<TCompareStat> stats(3);
  PairTable table;
  table.Add(0, 1, 10, stats);
  table.Add(0, 2, 20, stats);
  table.Add(1, 2, 30, stats);
  CompareWindowPlace place;
  CompareResultsWindow results(stats, table, app.Messages(), place, {}, &window);
  for (QTreeView* view : {results.Upper(), results.Lower()}) {
    QHeaderView* header = view->header();
    for (int c = 1; c < view->model()->columnCount(); ++c) {
      const QString caption = view->model()->headerData(c, Qt::Horizontal).toString();
      SCOPED_TRACE(caption.toStdString());
      EXPECT_NE(caption.left(3), "Max");
      // Each caption needs its text width plus 16 pixels.
      EXPECT_GE(header->sectionSize(c), header->fontMetrics().horizontalAdvance(caption) + 16);
    }
  }
  app.Project().SetModified(false);
}

}  // namespace
}  // namespace vb::ui
