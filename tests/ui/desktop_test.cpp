// The window as a desktop editor: the Article and Help menus, the lists'
// context menus, the About box and read-me, Qt's own texts in the interface
// language.
#include <gtest/gtest.h>

#include <Qsci/qsciglobal.h>
#include <Qsci/qsciscintilla.h>

#include <QClipboard>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QUrl>

#include "config/msg_array.h"
#include "config/msg_presenters.h"
#include "engine/markup_spans.h"
#include "engine/template_report.h"
#include "project/project.h"
#include "ui/dialogs/about_dialog.h"
#include "ui/dialogs/message_box_presenter.h"
#include "ui/editor/article_aids.h"
#include "ui/editor/article_editor.h"
#include "ui/insight/problems_panel.h"
#include "ui/pages/links_page.h"
#include "ui/pages/synonyms_panel.h"
#include "ui/platform/file_dialogs.h"
#include "ui/platform/qt_text.h"
#include "ui/platform/qt_translations.h"
#include "ui/ui_test_support.h"
#include "ui/version.h"

namespace vb::ui {
namespace {

using vb::testing::DataFolder;
using vb::testing::DemoProjectCopy;
using vb::testing::RegistryFolder;
using vb::testing::TempDir;
using vb::testing::WindowRun;

// Collects the object names of the actions, leaving out separators, so a test can compare a menu's
// commands by name and order however the separators fall between them.
QStringList Names(const QList<QAction*>& actions) {
  QStringList names;
  for (QAction* a : actions)
    if (!a->isSeparator()) names << a->objectName();
  return names;
}

TEST(DesktopMenus, TheArticleMenuListsTheMarkupAidsWithTheirKeysAndTheToolTipsNameThem) {
  RegistryFolder settings;
  WindowRun run;
  auto* menu = run.window->findChild<QMenu*>("mArticle");
  ASSERT_NE(menu, nullptr);
  // Beside Edit.
  const QList<QAction*> bar = run.window->menuBar()->actions();
  // at must be above zero for bar[at - 1] to exist; the check below then requires the Article menu
  // to come directly after the Edit menu on the menu bar.
  const auto at = bar.indexOf(menu->menuAction());
  ASSERT_GT(at, 0);
  EXPECT_EQ(bar[at - 1]->menu()->objectName(), "mEdit");
  const QStringList names = Names(menu->actions());
  for (const char* name : {"btnAddBr1", "btnAddBr2", "btnAddBr3", "btnAddBr4", "btnAddBr5",
                           "btnRepeat", "btnAddSyn", "btnAddLink"})
    EXPECT_TRUE(names.contains(name)) << name;
  // Each tooltip carries the inserted brackets and the key, for example AddAction(4) gives "Add {
  // } (F6)" and AddAction(1) gives "Add [ ] (F2)".
  EXPECT_EQ(run.window->Aids().AddAction(4).toolTip(), "Add { } (F6)");
  EXPECT_EQ(run.window->Aids().AddAction(1).toolTip(), "Add [ ] (F2)");
}

TEST(DesktopMenus, TheEditorMenuHoldsTheEditCommandsThenTheAidsWithTheirKeys) {
  RegistryFolder settings;
  WindowRun run;
  ArticleEditor& editor = run.window->Editor();
  editor.setText("spade and rake");
  editor.setSelection(0, 0, 0, 5);
  QMenu menu;
  run.window->FillEditorContextMenu(menu);
  const QStringList names = Names(menu.actions());
  // The first eleven named actions are the four edit commands followed by the aids; btnRepeat,
  // which the Article menu does list, is not among these eleven.
  EXPECT_EQ(names.mid(0, 11),
            (QStringList{"mEdCut", "mEdCopy", "mEdPaste", "mEdSelAll", "btnAddBr1", "btnAddBr2",
                         "btnAddBr3", "btnAddBr4", "btnAddBr5", "btnAddSyn", "btnAddLink"}));
  EXPECT_EQ(run.window->Aids().AddAction(4).shortcut(), QKeySequence("F6"));

  // Copy, then paste over a new selection.
  QApplication::clipboard()->clear();
  // The indices 1, 2 and 3 are taken from menu.actions() directly, separators included, so they
  // reach Copy, Paste and Select all only while no separator stands before Select all.
  menu.actions()[1]->trigger();
  EXPECT_EQ(QApplication::clipboard()->text(), "spade");
  // Columns 10 to 14 select "rake"; pasting "spade" over it gives "spade and spade".
  editor.setSelection(0, 10, 0, 14);
  menu.actions()[2]->trigger();
  EXPECT_EQ(editor.text(), "spade and spade");
  menu.actions()[3]->trigger();
  EXPECT_EQ(editor.selectedText(), "spade and spade");
}

TEST(DesktopMenus, TheLinksListMenuAddsAnEmptyLinkAndImportsLinks) {
  RegistryFolder settings;
  WindowRun run;
  QMenu menu;
  run.window->Links().FillContextMenu(menu);
  const QStringList names = Names(menu.actions());
  EXPECT_EQ(names.front(), "mLinkAdd");
  EXPECT_TRUE(names.contains("mListImportLinks"));
  EXPECT_TRUE(names.contains("mLinkDelAll"));

  // Nothing selected in the article: an empty link to fill in.
  run.window->Pages().setCurrentIndex(1);
  ASSERT_TRUE(run.window->Editor().selectedText().isEmpty());
  const size_t before = run.app->Project().Links().Count();
  // With no selected text in the article, the add action is still enabled and adds one empty link,
  // which marks the project modified.
  ASSERT_TRUE(run.window->Links().ListAddAction().isEnabled());
  run.window->Links().ListAddAction().trigger();
  EXPECT_EQ(run.app->Project().Links().Count(), before + 1);
  EXPECT_TRUE(run.window->LinkAddress().isEnabled());
  EXPECT_TRUE(run.app->Project().Modified());

  // The import asks for the other project.
  std::vector<std::string> asked;
  // Every file question is recorded by its dialog name and answered with nullopt, as if cancelled,
  // so the import stops once the project has been asked for.
  run.window->Ask().SetScript(
      vb::testing::FileAnswers([&asked](const char* dialog) -> std::optional<std::string> {
        asked.push_back(dialog);
        return std::nullopt;
      }));
  // The action is found by name in the menu that FillContextMenu built and triggered there.
  for (QAction* a : menu.actions())
    if (a->objectName() == "mListImportLinks") a->trigger();
  EXPECT_EQ(asked, std::vector<std::string>{"PrjOpenDialog"});
}

TEST(DesktopMenus, TheWordListMenuImportsSynonymsAndTheListsCarryLabels) {
  RegistryFolder settings;
  TempDir dir;
  WindowRun run;
  QMenu menu;
  run.window->Synonyms().FillContextMenu(menu);
  const QStringList names = Names(menu.actions());
  EXPECT_TRUE(names.contains("btnAddSyn"));
  EXPECT_TRUE(names.contains("mListImportSynAll"));
  EXPECT_TRUE(names.contains("mListImportSyn2"));

  // Importing all synonyms from the demo project fills the list.
  const std::string other = DemoProjectCopy(dir);
  // Every file question gets the path of the demo project copy, so the import reads the demo's
  // synonyms.
  run.window->Ask().SetScript(vb::testing::FileAnswers(
      [&other](const char*) -> std::optional<std::string> { return other; }));
  for (QAction* a : menu.actions())
    if (a->objectName() == "mListImportSynAll") a->trigger();
  // The demo's five words, in the list's order, and shown.
  QStringList shown;
  const QAbstractItemModel& model = *run.window->SynonymWords().model();
  for (int i = 0; i < model.rowCount(); ++i) shown << model.index(i, 0).data().toString();
  EXPECT_EQ(shown, (QStringList{"garden", "gardeners", "job", "staff", "tools"}));

  auto* words = run.window->findChild<QLabel*>("lblSynWords");
  auto* synonyms = run.window->findChild<QLabel*>("lblSynVars");
  ASSERT_TRUE(words && synonyms);
  EXPECT_EQ(words->text(), "Words and phrases");
  EXPECT_EQ(words->buddy(), &run.window->SynonymWords());
  EXPECT_EQ(synonyms->text(), "Synonyms");
}

TEST(SynonymsFollowTheCaret, TheSingleWordUnderTheCaretIsLookedUpInProse) {
  RegistryFolder settings;
  WindowRun run;
  TSynonymList& synonyms = run.app->Project().Synonyms();
  // Two entries are stored; Rebuild and then Refill are both called so the panel's word list shows
  // them before the caret tests run.
  synonyms.Store().SetLines({"wheelbarrow||barrow", "spade||shovel"});
  synonyms.Rebuild();
  run.window->Synonyms().Refill();
  ArticleEditor& editor = run.window->Editor();
  editor.setText("I bought a good spade yesterday and it works well, really.\r\n");
  const struct {
    int column;
    const char* expected;  // null: nothing to follow
  } cases[] = {{18, "spade"}, {16, "spade"}, {21, "spade"}, {5, nullptr}};
  for (const auto& c : cases) {
    // Clearing the selection and stopping the timer makes each case start from the same state, so
    // an earlier case cannot satisfy a later one.
    synonyms.Select(-1);
    run.window->Synonyms().Timer().stop();
    editor.setCursorPosition(0, c.column);
    run.window->Synonyms().CaretMoved();
    if (!c.expected) {
      EXPECT_FALSE(run.window->Synonyms().Timer().isActive()) << c.column;
      continue;
    }
    ASSERT_TRUE(run.window->Synonyms().Timer().isActive()) << c.column;
    // The list follows once the caret has rested.
    run.window->Synonyms().DelayedSelect();
    const int row = run.window->SynonymWords().currentIndex().row();
    ASSERT_GE(row, 0) << c.column;
    // The current row of the shown list is mapped back to the synonym item to check which word was
    // picked.
    EXPECT_EQ(synonyms.Item(static_cast<size_t>(row)).Text, c.expected) << c.column;
  }
}

// --- Dropped files ------------------------------------------------------------

bool Drop(QWidget* target, const std::string& file, QPoint at = QPoint(2, 2)) {
  // Sends a drag enter first and, only if the target accepts it, the drop; a refused enter returns
  // false without sending a drop.
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(file))});
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  if (!enter.isAccepted()) return false;
  QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
  return drop.isAccepted();
}

TEST(DroppedFiles, ATextFileGoesIntoTheArticleAProjectOpensAndFieldsTakeNoAddress) {
  RegistryFolder settings;
  TempDir dir;
  WindowRun run;
  const std::string text = dir.File("note.txt");
  vb::testing::WriteFileBytes(text, "Dropped line\nsecond\r\n");
  ArticleEditor& editor = run.window->Editor();
  editor.setText("Tail");
  ASSERT_TRUE(Drop(editor.viewport(), text, QPoint(1, 1)));
  // The bare "\n" of the file arrives as "\r\n", and the text is inserted ahead of the "Tail" that
  // was already there.
  EXPECT_EQ(editor.text(), "Dropped line\r\nsecond\r\nTail");
  EXPECT_TRUE(run.app->Project().Modified());

  // A synonym or link field never receives the file's address.
  auto* synonyms = run.window->findChild<QPlainTextEdit*>("edtSynVars");
  ASSERT_NE(synonyms, nullptr);
  EXPECT_FALSE(Drop(synonyms->viewport(), text));
  EXPECT_FALSE(Drop(&run.window->LinkAddress(), text));
  EXPECT_FALSE(synonyms->toPlainText().contains("file:"));
  EXPECT_FALSE(run.window->LinkAddress().text().contains("file:"));

  // A project opens, after the save question.
  const std::string project = DemoProjectCopy(dir);
  // The drop above modified the project, so the save question is asked before another project
  // opens; it is answered No.
  run.presenter.Answer("MsgSave", TModalResult::No);
  EXPECT_TRUE(Drop(run.window.get(), project));
  // The project opens as a window job, so the test waits for the jobs before checking LastProject.
  vb::testing::AwaitJobs(*run.window);
  EXPECT_TRUE(run.presenter.WasShown("MsgSave"));
  EXPECT_EQ(run.app->Project().LastProject(), project);
}

// --- Check template ---------------------------------------------------------

TEST(CheckTemplate, TheProblemsListShowsCountsUnpairedBracketsAndEmptyListsAndJumpsToThem) {
  RegistryFolder settings;
  WindowRun run;
  ArticleEditor& editor = run.window->Editor();
  editor.setText("{A good|A light} spade.}\r\nIt lasts {years|ages.\r\nDone [#, |0|x#]\r\n");
  auto* check = run.window->findChild<QAction*>("mCheckTemplate");
  ASSERT_NE(check, nullptr);
  EXPECT_EQ(check->shortcut(), QKeySequence("F8"));
  EXPECT_TRUE(
      Names(run.window->findChild<QMenu*>("mArticle")->actions()).contains("mCheckTemplate"));
  check->trigger();
  ProblemsPanel& problems = run.window->Problems();
  // The check finishes later, so the test polls until Checks() reaches 1, waiting at most 5000
  // milliseconds.
  QTRY_COMPARE_WITH_TIMEOUT(problems.Checks(), 1, 5000);
  EXPECT_FALSE(problems.isHidden());
  QStringList rows;
  for (int i = 0; i < problems.List().count(); ++i) rows << problems.List().item(i)->text();
  EXPECT_TRUE(rows.front().startsWith("Blocks: ")) << rows.join('|').toStdString();
  EXPECT_TRUE(rows.contains("Line 2, column 10: \"{\" pairs with nothing"))
      << rows.join('|').toStdString();
  EXPECT_TRUE(rows.contains("Line 1, column 24: \"}\" pairs with nothing"))
      << rows.join('|').toStdString();

  // Activating a problem puts the caret on its bracket; a summary row goes nowhere.
  EXPECT_FALSE(problems.JumpTo(0));
  const int row = static_cast<int>(rows.indexOf("Line 2, column 10: \"{\" pairs with nothing"));
  ASSERT_TRUE(problems.JumpTo(row));
  int line = 0, index = 0;
  editor.getCursorPosition(&line, &index);
  EXPECT_EQ(line, 1);
  EXPECT_EQ(index, 9);
  // So does an empty pick list.
  const QString empty = "Line 3, column 6: an empty pick list gives nothing";
  ASSERT_TRUE(problems.JumpTo(static_cast<int>(rows.indexOf(empty))))
      << rows.join('|').toStdString();
  editor.getCursorPosition(&line, &index);
  EXPECT_EQ(line, 2);
  EXPECT_EQ(index, 5);

  // A template without faults says so.
  editor.setText("{a|b} c\r\n");
  check->trigger();
  // The second run raises the count of finished checks to 2.
  QTRY_COMPARE_WITH_TIMEOUT(problems.Checks(), 2, 5000);
  EXPECT_FALSE(problems.List().findItems("No unmatched brackets.", Qt::MatchExactly).isEmpty());
}

// The list has the lines the command line's check prints for store words
// that hit markup.
TEST(CheckTemplate, TheProblemsListNamesStoreWordsThatHitMarkupAsTheCheckCommandDoes) {
  // The panel is built on a bare editor, with no window around it, and is given a report made
  // directly by AnalyzeTemplate.
  QsciScintilla editor;
  ProblemsPanel problems(editor);
  const std::string text = "We sell [#, |2|apples|pears#] and [b]x[/b] now";
  const TSynonymSource synonyms = TSynonymSource::FromStoreLines({"2||two", "b||bold"});
  const TTemplateReport report = AnalyzeTemplate(text, synonyms);
  // Both store words occur inside markup in this text, "2" within the pick-list brackets and "b"
  // within the tags, and exactly two hits are expected.
  ASSERT_EQ(report.MarkupHits.size(), 2u);
  problems.Show(report);
  QStringList rows;
  for (int i = 0; i < problems.List().count(); ++i) rows << problems.List().item(i)->text();
  for (const TMarkupHit& hit : report.MarkupHits)
    EXPECT_TRUE(rows.contains(ToQt("Markup hit: " + hit.Text()))) << rows.join('|').toStdString();
}

// --- Help ------------------------------------------------------------------

struct HelpRun {
  // An empty language leaves LanguageFile and InterfaceLanguage unset, so the window starts in its
  // default interface language.
  explicit HelpRun(std::string language = {}) {
    TAppOptions appOptions;
    appOptions.DataFolders = {DataFolder()};
    app = std::make_unique<TAppContext>(appOptions);
    MainWindowOptions options;
    options.ProgramDir = DataFolder();  // holds readme.txt
    options.Presenter = &presenter;
    if (!language.empty()) {
      options.LanguageFile = DataFolder() + "/velbrook.lng";
      options.InterfaceLanguage = std::move(language);
    }
    window = std::make_unique<MainWindow>(*app, options);
  }
  RegistryFolder settings;
  vb::testing::ScriptedPresenter presenter;
  // errors is a reference into the presenter, so errors the window reports through it can be read
  // here.
  std::vector<QString>& errors = presenter.errors;
  std::unique_ptr<TAppContext> app;
  std::unique_ptr<MainWindow> window;
};

TEST(HelpMenu, AboutShowsTheVersionLicenceAndLibraries) {
  HelpRun run;
  auto* help = run.window->findChild<QMenu*>("mHelp");
  ASSERT_NE(help, nullptr);
  // The whole list is compared, so the Help menu must hold exactly these three commands in this
  // order.
  EXPECT_EQ(Names(help->actions()), (QStringList{"mReadMe", "mAbout", "mAboutQt"}));

  run.window->ShowAbout();
  auto* about = run.window->findChild<AboutDialog*>();
  ASSERT_NE(about, nullptr);
  EXPECT_TRUE(about->isVisible());
  QString shown;
  for (QLabel* label : about->findChildren<QLabel*>()) shown += label->text() + "\n";
  EXPECT_TRUE(shown.contains("Velbrook"));
  // The expected line is built from the same version macros, so it stays right whenever the
  // version changes.
  EXPECT_TRUE(shown.contains(QString("Version %1.%2.%3 build %4")
                                 .arg(VELBROOK_VERSION_MAJOR)
                                 .arg(VELBROOK_VERSION_MINOR)
                                 .arg(VELBROOK_VERSION_PATCH)
                                 .arg(VELBROOK_BUILD_NUMBER)));
  EXPECT_TRUE(shown.contains("GPL-3.0-or-later"));
  EXPECT_TRUE(shown.contains(QT_VERSION_STR));
  EXPECT_TRUE(shown.contains(QSCINTILLA_VERSION_STR));
  about->close();
}

TEST(HelpMenu, ReadMeGoesToTheDesktopOpenerElseToAReadOnlyViewer) {
  HelpRun run;
  std::string handed;
  bool opens = true;
  // The opener's return value tells whether the desktop opened the file; on true the window
  // creates no viewer, on false it falls back to its own read-only viewer.
  run.window->SetExternalOpener([&](const std::string& file) {
    handed = file;
    return opens;
  });
  run.window->ShowReadMe();
  EXPECT_TRUE(QString::fromStdString(handed).endsWith("/readme.txt"));
  EXPECT_EQ(run.window->findChild<ReadMeViewer*>(), nullptr);

  opens = false;
  run.window->ShowReadMe();
  auto* viewer = run.window->findChild<ReadMeViewer*>();
  ASSERT_NE(viewer, nullptr);
  EXPECT_TRUE(viewer->isVisible());
  EXPECT_TRUE(viewer->Text().isReadOnly());
  EXPECT_TRUE(viewer->Text().toPlainText().contains("Velbrook"));
  EXPECT_TRUE(run.errors.empty());
  viewer->close();
}

TEST(HelpMenu, TheReadMeIsTheOneOfTheInterfaceLanguageWhenThereIsOne) {
  const struct {
    const char* language;
    const char* file;
  } cases[] = {{"", "/readme.txt"}, {"RU", "/readme.ru.txt"}, {"XX", "/readme.txt"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    HelpRun run(c.language);
    std::string handed;
    run.window->SetExternalOpener([&](const std::string& file) {
      handed = file;
      return true;
    });
    run.window->ShowReadMe();
    EXPECT_TRUE(QString::fromStdString(handed).endsWith(c.file)) << handed;
  }
}

// --- Qt's own texts ------------------------------------------------------------

TEST(QtTranslations, StandardButtonsFollowTheInterfaceLanguage) {
  // InstallQtTranslations returning false means Qt's Russian catalogue is not installed, and the
  // test is skipped.
  if (!InstallQtTranslations("RU")) GTEST_SKIP() << "Qt's Russian translation is not installed";
  {
    QMessageBox box(QMessageBox::Question, "Velbrook", "?",
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text().remove('&'), QString::fromUtf8("Да"));
    EXPECT_EQ(box.button(QMessageBox::No)->text().remove('&'), QString::fromUtf8("Нет"));
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text().remove('&'), QString::fromUtf8("Отмена"));
    // The catalogue's questions take the same captions.
    ResetMsgSystemCaptions();
    MessageBoxPresenter presenter(nullptr);
    QStringList captions;
    for (const std::string& c : presenter.SystemCaptions().Captions)
      captions << ToQt(c).remove('&');
    EXPECT_TRUE(captions.contains(QString::fromUtf8("Да"))) << captions.join('|').toStdString();
    EXPECT_TRUE(captions.contains(QString::fromUtf8("Нет")));
    ResetMsgSystemCaptions();
  }
  // English takes the translation away again.
  EXPECT_FALSE(InstallQtTranslations("EN"));
  QMessageBox box(QMessageBox::Question, "Velbrook", "?", QMessageBox::Yes);
  EXPECT_EQ(box.button(QMessageBox::Yes)->text().remove('&'), "Yes");
  // A folder that does not exist cannot supply a translation, so the call returns false.
  EXPECT_FALSE(InstallQtTranslations("RU", "/nonexistent"));
}

TEST(QtTranslations, FiltersAndTheStatusBarModeUseTheInterfaceDictionary) {
  RegistryFolder settings;
  TAppOptions appOptions;
  appOptions.DataFolders = {DataFolder()};
  TAppContext app(appOptions);
  TScriptedMsgPresenter presenter;
  MainWindowOptions options;
  options.Presenter = &presenter;
  options.LanguageFile = DataFolder() + "/velbrook.lng";
  options.InterfaceLanguage = "RU";
  // Once the window has been built with the Russian dictionary, the free functions TextFilter and
  // ProjectFilter return Russian text as well, not only the window's own widgets.
  MainWindow window(app, options);
  EXPECT_EQ(TextFilter(), QString::fromUtf8("Текстовые файлы (*.txt)"));
  EXPECT_EQ(ProjectFilter(), QString::fromUtf8("Проект Velbrook (*.velproj)"));
  EXPECT_EQ(window.StatusPanel(2).text(), QString::fromUtf8("Вставка"));
}

}  // namespace
}  // namespace vb::ui
