// The article editor on the real window: the keys of the window's commands
// while the editor has the focus, redo, "Load article", the caption's
// unsaved-changes mark, the search dialogs' histories and the results
// editor's font, the line ends of text copied out and pasted or dropped in.
#include <Qsci/qscicommandset.h>
#include <Qsci/qscilexer.h>

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QClipboard>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <fstream>
#include <map>
#include <set>

#include "ui/editor/article_aids.h"
#include "ui/editor/article_editor.h"
#include "ui/editor/editor_setup.h"
#include "ui/editor/lf_clipboard_editor.h"
#include "ui/editor/search_dialog.h"
#include "ui/editor/template_lexer.h"
#include "ui/main_window.h"
#include "ui/pages/results_page.h"
#include "ui/ui_test_support.h"

namespace vb::ui {
namespace {

using vb::testing::DemoProjectCopy;
using vb::testing::ReadFileBytes;
using vb::testing::RegistryFolder;
using vb::testing::TempDir;

struct EditorRun : vb::testing::WindowRun {
  using WindowRun::WindowRun;
  ArticleEditor& Editor() { return window->Editor(); }
  // Shown and active, as a user sees it: the window's shortcuts need that.
  void ShowActive() {
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    Editor().setFocus();
  }
  QAction* Action(const char* name) { return window->findChild<QAction*>(name); }
};

TEST(EditorKeys, EveryAdvertisedShortcutRunsItsCommandWithTheEditorFocused) {
  RegistryFolder settings;
  EditorRun run;
  run.ShowActive();
  // The search dialogs are answered with Cancel.
  int dialogs = 0;
  run.window->Ask().SetScript(vb::testing::DialogAnswer<SearchDialog>([&dialogs](SearchDialog&) {
    ++dialogs;
    return false;
  }));
  struct Case {
    QKeySequence key;
    const char* action;
    bool changesText;  // the command itself inserts markup
  };
  const Case cases[] = {
      {QKeySequence("Ctrl+L"), "btnAddLink", false},
      {QKeySequence("Ctrl+K"), "btnAddSyn", false},
      {QKeySequence("F2"), "btnAddBr1", true},
      {QKeySequence("F4"), "btnAddBr2", true},
      {QKeySequence("F5"), "btnAddBr3", true},
      {QKeySequence("F6"), "btnAddBr4", true},
      {QKeySequence("F7"), "btnAddBr5", true},
      {QKeySequence("Ctrl+H"), "actReplace", false},
      {QKeySequence("F3"), "mSearchNext", false},
      {QKeySequence("Shift+F3"), "mSearchPrev", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key.toString().toStdString());
    run.window->Pages().setCurrentIndex(0);
    run.Editor().setText("alpha beta gamma");
    run.Editor().setFocus();
    // "beta" selected: every Add command has its word.
    run.Editor().setSelection(0, 6, 0, 10);
    QAction* action = run.Action(c.action);
    ASSERT_NE(action, nullptr);
    QSignalSpy triggered(action, &QAction::triggered);
    QTest::keySequence(&run.Editor(), c.key);
    EXPECT_EQ(triggered.count(), 1);
    if (c.changesText) {
      EXPECT_TRUE(run.Editor().text().contains("beta"));
    } else {
      EXPECT_EQ(run.Editor().text(), "alpha beta gamma");
    }
  }
  EXPECT_EQ(dialogs, 3);  // Replace, and Find next and previous with nothing to find yet
  // The link was added from the selection, not cut from the template.
  ASSERT_FALSE(run.app->Project().Links().Entries().empty());

  // The links list's move keys are not the editor's either: they neither
  // scroll nor change the text.
  for (const char* key : {"Ctrl+Up", "Ctrl+Down"}) {
    const int combined = QKeySequence(key)[0].toCombined();
    EXPECT_EQ(run.Editor().standardCommands()->boundTo(combined), nullptr) << key;
  }
  // Typing, Delete and the editor's own Ctrl keys still work.
  run.window->Pages().setCurrentIndex(0);
  run.Editor().setText("abc");
  run.Editor().setFocus();
  run.Editor().setCursorPosition(0, 3);
  QTest::keyClicks(&run.Editor(), "d");
  QTest::keyClick(&run.Editor(), Qt::Key_Home);
  QTest::keyClick(&run.Editor(), Qt::Key_Delete);
  EXPECT_EQ(run.Editor().text(), "bcd");
}

TEST(EditorKeys, RedoAnswersCtrlRCtrlShiftZAndCtrlY) {
  RegistryFolder settings;
  EditorRun run;
  run.ShowActive();
  for (const char* key : {"Ctrl+R", "Ctrl+Shift+Z", "Ctrl+Y"}) {
    SCOPED_TRACE(key);
    run.Editor().SetLines({"one"});
    run.Editor().setFocus();
    run.Editor().setCursorPosition(0, 3);
    QTest::keyClicks(&run.Editor(), " two");
    QTest::keySequence(&run.Editor(), QKeySequence("Ctrl+Z"));
    EXPECT_EQ(run.Editor().text(), "one");
    QTest::keySequence(&run.Editor(), QKeySequence(key));
    EXPECT_EQ(run.Editor().text(), "one two");
  }
  // The Edit menu offers Redo by its own key; once the menu is closed the
  // keys work again even when it showed Redo disabled.
  EXPECT_EQ(run.Action("actRedo")->shortcut(), QKeySequence("Ctrl+R"));
  QMenu* edit = run.window->findChild<QMenu*>("mEdit");
  ASSERT_NE(edit, nullptr);
  run.Editor().SetLines({"x"});
  Q_EMIT edit->aboutToShow();
  EXPECT_FALSE(run.Action("actRedo")->isEnabled());
  Q_EMIT edit->aboutToHide();
  run.Editor().setFocus();
  run.Editor().setCursorPosition(0, 1);
  QTest::keyClicks(&run.Editor(), "y");
  QTest::keySequence(&run.Editor(), QKeySequence("Ctrl+Z"));
  QTest::keySequence(&run.Editor(), QKeySequence("Ctrl+R"));
  EXPECT_EQ(run.Editor().text(), "xy");
}

TEST(LoadArticle, IsOneUndoableStepAndAsksBeforeReplacingAnEditedTemplate) {
  RegistryFolder settings;
  TempDir dir;
  const std::string article = dir.File("article.txt");
  std::ofstream(article, std::ios::binary) << "Loaded first line\nsecond line\n";
  EditorRun run({DemoProjectCopy(dir)});
  run.window->Ask().SetScript(vb::testing::FileAnswers(
      [&article](const char*) { return std::optional<std::string>(article); }));
  const QString original = run.Editor().text();

  // Not edited since it was opened: no question; the load is one step.
  run.window->LoadArticle();
  EXPECT_FALSE(run.presenter.WasShown("LoadArticleReplace"));
  EXPECT_EQ(run.Editor().text(), "Loaded first line\r\nsecond line");
  EXPECT_TRUE(run.app->Project().Modified());
  run.Editor().undo();
  EXPECT_EQ(run.Editor().text(), original);
  run.Editor().redo();
  EXPECT_EQ(run.Editor().text(), "Loaded first line\r\nsecond line");

  // Edited: the question comes first; No keeps the edits.
  run.Editor().append(" edited");
  run.presenter.Answer("LoadArticleReplace", TModalResult::No);
  run.window->LoadArticle();
  EXPECT_TRUE(run.presenter.WasShown("LoadArticleReplace"));
  EXPECT_TRUE(run.Editor().text().endsWith(" edited"));
  run.presenter.Answer("LoadArticleReplace", TModalResult::Yes);
  run.window->LoadArticle();
  EXPECT_EQ(run.Editor().text(), "Loaded first line\r\nsecond line");

  // Saved: the edits are safe on disk, no question.
  run.window->SaveProject();
  run.presenter.shown.clear();
  run.window->LoadArticle();
  EXPECT_FALSE(run.presenter.WasShown("LoadArticleReplace"));
}

TEST(LoadArticle, ARefreshForSynonymsKeepsTheEditorsTextAndUndoHistory) {
  RegistryFolder settings;
  TempDir dir;
  EditorRun run;
  run.Editor().SetLines({"A cat sleeps."});
  run.Editor().setFocus();
  run.Editor().setCursorPosition(0, 13);
  QTest::keyClicks(&run.Editor(), " Purr");
  const std::string dict = dir.File("dict.txt");
  std::ofstream(dict, std::ios::binary) << "cat\tfeline\r\n";
  run.window->Ask().SetScript(
      vb::testing::FileAnswers([&dict](const char*) { return std::optional<std::string>(dict); }));
  run.window->Synonymize(TDictionarySearchKind::Synonymize);
  vb::testing::AwaitJobs(*run.window);
  ASSERT_EQ(run.app->Project().Synonyms().Count(), 1u);
  EXPECT_EQ(run.Editor().text(), "A cat sleeps. Purr");
  run.Editor().undo();
  EXPECT_EQ(run.Editor().text(), "A cat sleeps.");
}

TEST(Caption, MarksUnsavedChangesAndSavingClearsTheMark) {
  RegistryFolder settings;
  TempDir dir;
  const std::string file = DemoProjectCopy(dir);
  EditorRun run({file});
  EXPECT_TRUE(run.window->windowTitle().endsWith("garden.velproj][*]"));
  EXPECT_FALSE(run.window->isWindowModified());
  run.Editor().setFocus();
  QTest::keyClicks(&run.Editor(), "x");
  EXPECT_TRUE(run.window->isWindowModified());
  run.window->SaveProject();
  EXPECT_FALSE(run.window->isWindowModified());
  // Any change of the project marks it, not only typing.
  run.app->Project().ToggleOption(TProjectOption::CapitalizeSentences);
  EXPECT_TRUE(run.window->isWindowModified());
  run.presenter.Answer("MsgSave", TModalResult::No);
  run.window->NewProject();  // the changes are dropped
  EXPECT_FALSE(run.window->isWindowModified());
  EXPECT_TRUE(run.window->windowTitle().endsWith(" [][*]"));
}

TEST(SearchDialogs, TheHistoryIsADropDownOnlyAndTheReplaceDialogsAltKeysDiffer) {
  for (bool replace : {false, true}) {
    SCOPED_TRACE(replace ? "replace" : "search");
    SearchDialog dialog(replace);
    dialog.SearchText().addItem("cat");
    dialog.show();
    dialog.SearchText().setFocus();
    dialog.SearchText().setCurrentText("");
    // Typing a prefix of a remembered entry searches for what was typed.
    QTest::keyClicks(dialog.SearchText().lineEdit(), "ca");
    EXPECT_EQ(dialog.SearchText().currentText(), "ca");
    EXPECT_EQ(dialog.SearchText().completer(), nullptr);

    std::map<QChar, QString> keys;
    auto take = [&keys](const QString& caption) {
      const qsizetype at = caption.indexOf('&');
      if (at < 0 || at + 1 >= caption.size()) return;
      const QChar key = caption[at + 1].toLower();
      EXPECT_EQ(keys.count(key), 0u) << caption.toStdString() << " and " << keys[key].toStdString();
      keys[key] = caption;
    };
    for (QLabel* label : dialog.findChildren<QLabel*>()) take(label->text());
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) take(button->text());
  }
}

TEST(ResultsPage, TheResultsEditorUsesTheEditorFont) {
  RegistryFolder settings;
  EditorRun run;
  const QFont expected = EditorFont(run.window->Preferences());
  QsciScintilla* editor = run.window->ResPage().Editor();
  EXPECT_EQ(
      editor->SendScintilla(QsciScintillaBase::SCI_STYLEGETSIZE, QsciScintillaBase::STYLE_DEFAULT),
      expected.pointSize());
  // With HTML highlighting the highlighter's styles take it as well.
  run.window->ResPage().HtmlHighlighting()->click();
  ASSERT_NE(editor->lexer(), nullptr);
  EXPECT_EQ(editor->lexer()->font(0).family(), expected.family());
  EXPECT_EQ(editor->lexer()->font(0).pointSize(), expected.pointSize());
}

TEST(Clipboard, LineEndsBecomeLfForOtherPrograms) {
  const std::pair<const char*, const char*> cases[] = {
      {"a\r\nb", "a\nb"},   {"a\rb", "a\nb"},   {"a\nb", "a\nb"}, {"a\r\r\nb", "a\n\nb"},
      {"\r\n\r\n", "\n\n"}, {"end\r", "end\n"}, {"none", "none"}};
  for (const auto& [in, out] : cases) EXPECT_EQ(WithLfLineEnds(in), QByteArray(out)) << in;
}

TEST(Clipboard, CopyAndCutGiveLfAndPasteTakesTheEditorsLineEndsInOneStep) {
  RegistryFolder settings;
  EditorRun run;
  ArticleEditor& editor = run.Editor();
  QClipboard* clipboard = QGuiApplication::clipboard();
  editor.SetLines({"one", "two", "three"});
  editor.setSelection(0, 0, 1, 3);
  editor.copy();
  EXPECT_EQ(clipboard->text(), "one\ntwo");
  clipboard->clear();
  editor.cut();
  EXPECT_EQ(clipboard->text(), "one\ntwo");
  editor.undo();

  const QString pasted = "a\r\nb\nc\rd";
  for (const auto& [mode, eol] :
       {std::pair{QsciScintilla::EolWindows, "\r\n"}, std::pair{QsciScintilla::EolUnix, "\n"}}) {
    SCOPED_TRACE(eol[0] == '\r' ? "CR LF" : "LF");
    editor.SetLines({"one", "two"});
    editor.setEolMode(mode);
    const QByteArray before = editor.text().toUtf8();
    editor.setCursorPosition(0, 3);
    clipboard->setText(pasted);
    editor.paste();
    const QByteArray expected = QByteArray("onea") + eol + "b" + eol + "c" + eol + "d\r\ntwo";
    EXPECT_EQ(editor.text().toUtf8(), expected);
    editor.undo();
    EXPECT_EQ(editor.text().toUtf8(), before);
  }
  editor.setEolMode(QsciScintilla::EolWindows);

  // Text dropped from another program is converted the same way.
  editor.SetLines({"one"});
  editor.SetDraggingEnabled(true);
  run.ShowActive();
  QMimeData mime;
  mime.setText("x\ny");
  const QPoint at = editor.viewport()->rect().center();
  QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(editor.viewport(), &enter);
  QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(editor.viewport(), &move);
  QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(editor.viewport(), &drop);
  EXPECT_TRUE(editor.text().toUtf8().contains("x\r\ny")) << editor.text().toStdString();

  // The results viewer hands its text out with LF as well.
  QsciScintilla* results = run.window->ResPage().Editor();
  results->setText("first\r\nsecond");
  results->selectAll();
  results->copy();
  EXPECT_EQ(clipboard->text(), "first\nsecond");
}

TEST(BigTemplate, SettingLinesKeepsEveryLineAcrossPiecesAndIsNoEdit) {
  RegistryFolder settings;
  EditorRun run;
  ArticleEditor& editor = run.Editor();
  editor.setText("typed");
  // Over 2 MB: the text goes into the editor in several pieces.
  std::vector<std::string> lines;
  for (int i = 0; i < 60000; ++i)
    lines.push_back(i % 3 ? "A {good|fine} line " + std::to_string(i)
                          : std::string("\xd1\xe0\xe4 ") + std::to_string(i));  // "Сад"
  lines.push_back("");
  QSignalSpy edited(&editor, &ArticleEditor::textEdited);
  editor.SetLines(lines);
  // Every line in place; the empty last line is the text's closing CR LF.
  EXPECT_EQ(editor.lines(), 60001);
  lines.pop_back();
  const std::vector<std::string> got = editor.Lines();
  ASSERT_EQ(got.size(), lines.size());
  for (size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], lines[i]) << i;
  EXPECT_EQ(edited.count(), 0);
  EXPECT_FALSE(editor.isModified());
  EXPECT_FALSE(editor.isUndoAvailable());
  EXPECT_EQ(editor.CaretText(), "1:1");
}

TEST(BigTemplate, OpeningStylesOnlyWhatIsShownAndTheCountStaysRight) {
  RegistryFolder settings;
  TempDir dir;
  // 20,000 lines with spin syntax and a synonym word on each.
  const std::string line = "A {good|fine} garden [is|stays] green.";
  std::string article;
  for (int i = 0; i < 20000; ++i) article += (i ? "%0D%0A" : "") + line;
  const std::string file = dir.File("big.velproj");
  std::ofstream(file, std::ios::binary) << "[Project.Common]\r\nArticle=" << article
                                        << "\r\nSynonymies=garden||garden||yard%0D%0A\r\n";
  EditorRun run({file});
  run.window->show();
  run.window->repaint();
  QApplication::processEvents();
  const long length = run.Editor().SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
  ASSERT_GT(length, 700000);
  EXPECT_LT(run.Editor().SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED), length / 10);
  EXPECT_EQ(run.Editor().CharacterCount(), 20000 * static_cast<qint64>(line.size()) + 19999 * 2);
  // Scrolled to the end, the end is styled.
  run.Editor().SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
  run.Editor().viewport()->repaint();
  EXPECT_NE(run.Editor().SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, length - 24),
            TemplateLexer::Text);
}

}  // namespace
TEST(SaveArticle, CharactersAProjectCannotStoreAreNamedBeforeTheSave) {
  RegistryFolder settings;
  TempDir dir;
  const std::string file = DemoProjectCopy(dir);
  EditorRun run({file});
  const std::string before = ReadFileBytes(file);
  // An emoji and a Chinese character pasted in on the second line.
  QApplication::clipboard()->setText(QString::fromUtf8("ok \xF0\x9F\x98\x80 \xE4\xB8\xAD"));
  run.Editor().SetLines({"First line", "Second "});
  run.Editor().setCursorPosition(1, 7);
  run.Editor().paste();
  QTRY_VERIFY_WITH_TIMEOUT(
      run.window->statusBar()->currentMessage().contains("U+1F600 (line 2, column 11)"), 5000);

  // Go back: nothing is written and the edit stays unsaved.
  run.presenter.Answer("UnstorableCharacters", TModalResult::No);
  run.window->SaveProject();
  ASSERT_TRUE(run.presenter.WasShown("UnstorableCharacters"));
  EXPECT_EQ(ReadFileBytes(file), before);
  EXPECT_TRUE(run.window->isWindowModified());
  EXPECT_TRUE(run.Editor().text().contains(QString::fromUtf8("\xE4\xB8\xAD")));

  // Replace: the editor shows what the file holds.
  run.presenter.Answer("UnstorableCharacters", TModalResult::Yes);
  run.window->SaveProject();
  EXPECT_FALSE(run.window->isWindowModified());
  EXPECT_EQ(run.Editor().text(), "First line\r\nSecond ok ? ?");
  EXPECT_NE(ReadFileBytes(file).find("Second ok ? ?"), std::string::npos);
}

}  // namespace vb::ui
