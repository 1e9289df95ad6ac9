// The article editor's aids, bracket marks, preferences, synonyms panel and
// links page on the real window.
#include <Qsci/qsciscintilla.h>

#include <gtest/gtest.h>
#include <QCloseEvent>
#include <QLineEdit>
#include <QTest>

#include "config/editor_preferences.h"
#include "engine/bracket_match.h"
#include "project/project_form.h"
#include "ui/dialogs/preferences_dialog.h"
#include "ui/editor/article_aids.h"
#include "ui/editor/article_editor.h"
#include "ui/editor/bracket_worker.h"
#include "ui/editor/search_dialog.h"
#include "ui/editor/template_lexer.h"
#include "ui/main_window.h"
#include "ui/pages/links_page.h"
#include "ui/pages/synonyms_panel.h"
#include "ui/platform/chunked_copy.h"
#include "ui/platform/qt_text.h"
#include "ui/ui_test_support.h"

namespace vb::ui {
namespace {

using vb::testing::DataFolder;
using vb::testing::RegistryFolder;
using vb::testing::ScriptedPresenter;

// Private settings for the window, made before it.
struct PrivateSettings {
  RegistryFolder settings;
};

struct EditorRun : PrivateSettings, vb::testing::WindowRun {
  ArticleEditor& Editor() { return window->Editor(); }
  ArticleAids& Aids() { return window->Aids(); }
  // Text with '^' at the caret and, optionally, '[' ... ']' around the
  // selection is not used: selections are given as columns.
  void SetText(const QString& text) { Editor().setText(text); }
  void Caret(int line, int column) { Editor().setCursorPosition(line, column); }
};

// Caret column (characters) on its line.
int CaretColumn(ArticleEditor& e) {
  int line = 0, index = 0;
  e.getCursorPosition(&line, &index);
  return index;
}

TEST(EditorAids, MarkupAroundTheSelectionOrTheWordAtTheCaret) {
  EditorRun run;
  struct Case {
    const char* line;
    int caret;
    int selFrom, selTo;  // -1: no selection
    int kind;
    const char* text;
    int caretAfter;
  };
  const Case cases[] = {
      {"dog", 1, -1, -1, 3, "<h1>dog</h1>", 12},
      {"dog", 1, -1, -1, 1, "d<br>og", 5},
      {"big red dog", 5, -1, -1, 6, "<b>big red dog</b>", 18},
      {"my dear, friend", 7, -1, -1, 6, "<b>my dear</b>, friend", 14},
      {"my dear, friend", 8, -1, -1, 6, "my dear,<b> friend</b>", 22},
      {"big red dog", 0, 4, 7, 10, "big [red|] dog", 9},
      {"big red dog", 0, 4, 7, 11, "big {red|} dog", 9},
      {"big red dog", 0, 4, 7, 12, "big red| dog", 8},
      {"word", 2, -1, -1, 12, "word|", 5},
      {"", 0, -1, -1, 12, "|", 1},
      {"a", 1, -1, -1, 9, "(((a)))", 7},
      {"a", 1, -1, -1, 8, "<<<a>>>", 7},
      {"a", 1, -1, -1, 2, "<a href=\"\">a</a>", 16},
      {"a", 1, -1, -1, 13, "a", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.line) + " kind " + std::to_string(c.kind));
    run.SetText(c.line);
    if (c.selFrom >= 0)
      run.Editor().setSelection(0, c.selFrom, 0, c.selTo);
    else
      run.Caret(0, c.caret);
    run.Aids().InsertMarkup(c.kind);
    EXPECT_EQ(run.Editor().text(), c.text);
    EXPECT_EQ(CaretColumn(run.Editor()), c.caretAfter);
  }
}

TEST(EditorAids, AddItemsNeedAWordAndRepeatRemembersTheChoice) {
  EditorRun run;
  run.SetText("");
  EXPECT_FALSE(run.Aids().AddAction(1).isEnabled());
  EXPECT_TRUE(run.Aids().AddAction(5).isEnabled());
  run.SetText("red apple");
  run.Caret(0, 2);
  EXPECT_TRUE(run.Aids().AddAction(1).isEnabled());
  EXPECT_EQ(run.Aids().AddAction(1).shortcut(), QKeySequence("F2"));

  run.Aids().Repeat();  // before a choice: only selects the word
  EXPECT_EQ(run.Editor().selectedText(), "red apple");
  EXPECT_EQ(run.Editor().text(), "red apple");
  run.Aids().ComboAddChanged(6);
  EXPECT_EQ(run.Aids().ComboAdd().currentIndex(), 0);
  EXPECT_EQ(run.Editor().text(), "<b>red apple</b>");
  run.SetText("pie");
  run.Editor().setSelection(0, 0, 0, 3);
  run.Aids().Repeat();
  EXPECT_EQ(run.Editor().text(), "<b>pie</b>");
  EXPECT_TRUE(run.app->Project().Modified());
}

TEST(EditorAids, MarkingCommandsFencePassages) {
  EditorRun run;
  struct Case {
    int tag;
    const char* text;
    const char* marked;
  };
  const Case cases[] = {
      {0, "Try \"Red Apple Pie\" today", "Try (((\"Red Apple Pie\"))) today"},
      {0, "A \"b (c)\" only", "A \"b (c)\" only"},
      {1, "Say 'hi' or 'it\"s'", "Say ((('hi'))) or 'it\"s'"},
      {2, "We ate Red Apple Pie.", "We ate (((Red Apple Pie)))."},
      {2, "only Apple here", "only Apple here"},
      {2, "Big\r\nTown ok", "(((Big\r\nTown )))ok"},
      // A passage inside a fence is unchangeable already: never fenced twice.
      {2, "Try (((\"Red Apple Pie\"))) today", "Try (((\"Red Apple Pie\"))) today"},
      {2, "(((Red Apple))) and Blue Sky", "(((Red Apple))) and (((Blue Sky)))"},
      {0, "(((say \"Hi There\" now", "(((say \"Hi There\" now"},
      // Quotes pair in order: a fenced passage still closes its pair.
      {0, "Buy \"(((Red Apple Pie)))\" or \"Blue Sky\" today.",
       "Buy \"(((Red Apple Pie)))\" or (((\"Blue Sky\"))) today."},
      {1, "Don't say 'yes'", "Don't say ((('yes')))"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    run.SetText(c.text);
    run.Aids().MarkUnchangeable(c.tag);
    EXPECT_EQ(run.Editor().text(), c.marked);
  }
  // Cyrillic capitals count too (Windows-1251 ranges).
  run.SetText(ToQt("\xcc\xee\xf1\xea\xe2\xe0 \xcf\xf0\xe8\xe2\xe5\xf2"));
  run.Aids().MarkUnchangeable(2);
  EXPECT_EQ(FromQt(run.Editor().text()), "(((\xcc\xee\xf1\xea\xe2\xe0 \xcf\xf0\xe8\xe2\xe5\xf2)))");
}

TEST(EditorAids, FindAndReplaceWithOptionsAndNotFound) {
  EditorRun run;
  TSearchState& s = run.Aids().Search();
  run.SetText("Cat cat\r\nconcat cat");
  s.FindText = "cat";
  s.ContinueFromCaret = true;
  run.Caret(0, 1);
  ASSERT_TRUE(run.Aids().RunSearch(false, false));
  EXPECT_EQ(run.Editor().selectedText(), "cat");
  EXPECT_EQ(CaretColumn(run.Editor()), 7);
  s.FindWholeWords = true;
  ASSERT_TRUE(run.Aids().RunSearch(false, false));
  int l1, i1, l2, i2;
  run.Editor().getSelection(&l1, &i1, &l2, &i2);
  EXPECT_EQ(l1, 1);
  EXPECT_EQ(i1, 7);
  ASSERT_TRUE(run.Aids().RunSearch(false, true));  // backward from the match's start
  run.Editor().getSelection(&l1, &i1, &l2, &i2);
  EXPECT_EQ(l1, 0);
  EXPECT_EQ(i1, 4);
  EXPECT_FALSE(run.presenter.WasShown("MsgNoText"));

  s.FindText = "dog";
  EXPECT_FALSE(run.Aids().RunSearch(false, false));
  EXPECT_TRUE(run.presenter.WasShown("MsgNoText"));
  EXPECT_FALSE(run.Editor().hasSelectedText());

  s.FindText = "c(a)t";
  s.FindRegex = true;
  s.FindWholeWords = false;
  s.ReplaceWith = "[$1]";
  s.ContinueFromCaret = false;
  ASSERT_TRUE(run.Aids().RunSearch(true, false));
  EXPECT_EQ(run.Editor().text(), "[a] [a]\r\ncon[a] [a]");
  s.FindText = "(";
  EXPECT_FALSE(run.Aids().RunSearch(false, false));
  EXPECT_EQ(run.errors.size(), 1u);
}

TEST(EditorAids, FindSelectsTheLastSearchAndGoesOnRoundTheEnds) {
  EditorRun run;
  run.SetText("cat dog cat");
  TSearchState& s = run.Aids().Search();
  s.FindText = "cat";
  QString selectedOnOpen;
  run.window->Ask().SetScript(vb::testing::DialogAnswer<SearchDialog>([&](SearchDialog& d) {
    selectedOnOpen = d.SearchText().lineEdit()->selectedText();
    return false;
  }));
  run.Aids().OpenSearchDialog(false);
  EXPECT_EQ(selectedOnOpen, "cat");  // typing replaces it

  QStringList notes;
  QObject::connect(&run.Aids(), &ArticleAids::note, [&](const QString& t) { notes << t; });
  s.ContinueFromCaret = true;
  struct Step {
    bool backward;
    int selectedFrom;
    bool wrapped;
  };
  // From the caret at 5: forward to the second cat, round the end to the
  // first; backward from there round the start to the second again.
  run.Caret(0, 5);
  const Step steps[] = {{false, 8, false}, {false, 0, true}, {true, 8, true}, {true, 0, false}};
  for (const Step& step : steps) {
    const int before = static_cast<int>(notes.size());
    if (step.backward)
      run.Aids().FindPrevious();
    else
      run.Aids().FindNext();
    int l1, i1, l2, i2;
    run.Editor().getSelection(&l1, &i1, &l2, &i2);
    EXPECT_EQ(i1, step.selectedFrom);
    EXPECT_EQ(notes.size() > before, step.wrapped);
  }
  EXPECT_TRUE(notes.front().contains("went on from the start")) << notes.front().toStdString();
  EXPECT_FALSE(run.presenter.WasShown("MsgNoText"));
  // The keys work with no dialog open.
  EXPECT_EQ(run.window->findChild<QAction*>("mSearchPrev")->shortcut(), QKeySequence("Shift+F3"));
}

TEST(EditorAids, DialogsKeepTenHistoryEntriesAndFindNextGoesForward) {
  EditorRun run;
  run.SetText("one two one two");
  TSearchState& s = run.Aids().Search();
  s.FindHistory = "a\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng\r\nh\r\ni\r\nj";
  s.FindBackward = true;
  run.window->Ask().SetScript(vb::testing::DialogAnswer<SearchDialog>([](SearchDialog& d) {
    EXPECT_TRUE(d.Backward());
    EXPECT_FALSE(d.RegularExpression().isChecked());
    d.SearchText().setCurrentText("two");
    d.SetBackward(false);
    return true;
  }));
  run.Caret(0, 0);
  run.Aids().OpenSearchDialog(false);
  EXPECT_EQ(s.FindText, "two");
  EXPECT_EQ(s.FindHistory, "two\r\na\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng\r\nh\r\ni");
  EXPECT_TRUE(s.ContinueFromCaret);
  EXPECT_EQ(run.Editor().selectedText(), "two");
  s.FindBackward = true;
  run.Aids().FindNext();  // always forward
  int l1, i1, l2, i2;
  run.Editor().getSelection(&l1, &i1, &l2, &i2);
  EXPECT_EQ(i1, 12);
  // Cancel changes nothing.
  run.window->Ask().SetScript(vb::testing::DialogAnswer<SearchDialog>([](SearchDialog& d) {
    d.SearchText().setCurrentText("zzz");
    return false;
  }));
  run.Aids().OpenSearchDialog(true);
  EXPECT_EQ(s.FindText, "two");
}

// Waits for the worker's answer to the job just queued.
void WaitForMarks(BracketWorker& b, int before) {
  [&] { QTRY_VERIFY_WITH_TIMEOUT(b.Results() > before, 5000); }();
  ASSERT_GT(b.Results(), before) << "no marks came back from the worker";
}

TEST(BracketMarks, RunAfterTheDelayOnASnapshotAndPaintIndicators) {
  EditorRun run;
  BracketWorker& b = run.window->Brackets();
  // The editor reports caret moves when it updates its view.
  run.window->show();
  run.SetText("x {a|[b|c]|d} y");
  run.Caret(0, 4);
  QTRY_VERIFY_WITH_TIMEOUT(b.Timer().isActive(), 2000);
  EXPECT_EQ(b.Timer().interval(), 300);
  int before = b.Results();
  b.QueueJob();
  // The editor changes at once; the job works on the snapshot taken above.
  run.SetText("nothing here");
  b.Timer().stop();
  WaitForMarks(b, before);
  EXPECT_EQ(b.Marks().open.Token(), "{");
  EXPECT_EQ(b.Marks().close.Token(), "}");
  EXPECT_EQ(b.Marks().close.colorIndex, 0);

  run.SetText("{a|b]");
  run.Caret(0, 2);
  before = b.Results();
  b.QueueJob();
  WaitForMarks(b, before);
  EXPECT_EQ(b.Marks().open.colorIndex, 1);
  EXPECT_EQ(b.Marks().close.colorIndex, 1);
  // Invalid marks are painted with the invalid indicators (background 9).
  EXPECT_EQ(run.Editor().SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT, 9, 0L), 1);
  EXPECT_EQ(run.Editor().SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT, 9, 4L), 1);
  EXPECT_EQ(run.Editor().SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT, 9, 2L), 0);

  b.SetEnabled(false);  // the marks go at once, caret moves queue nothing
  EXPECT_EQ(run.Editor().SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT, 9, 0L), 0);
  run.Caret(0, 1);
  QTest::qWait(20);
  EXPECT_FALSE(b.Timer().isActive());

  b.Stop();  // as at close: later jobs are dropped
  b.QueueJob();
  QTest::qWait(50);
}

// A big template is copied over several turns of the event loop; an edit
// meanwhile drops that copy, so no marks of a mixed text ever come back.
TEST(BracketMarks, ABigTextIsCopiedInTurnsAndAnEditDropsTheCopy) {
  EditorRun run;
  BracketWorker& b = run.window->Brackets();
  QString big;
  const QString line = QString(78, 'w') + "\r\n";
  while (static_cast<size_t>(big.size()) <= ChunkedCopy::kChunkBytes * 2) big += line;
  const int lastLine = static_cast<int>(big.size() / line.size());
  big += "x {a|b} y";
  run.SetText(big);
  run.Caret(lastLine, 4);
  b.Timer().stop();

  int before = b.Results();
  b.QueueJob();
  run.SetText("{a|b]");
  b.SetEnabled(false);  // the edit's own caret move queues nothing meanwhile
  QTest::qWait(200);
  EXPECT_EQ(b.Results(), before) << "marks of a text copied across an edit came back";
  b.SetEnabled(true);

  run.SetText(big);
  run.Caret(lastLine, 4);
  b.Timer().stop();
  before = b.Results();
  b.QueueJob();
  EXPECT_EQ(b.Results(), before);
  WaitForMarks(b, before);
  EXPECT_EQ(b.Marks().open.Token(), "{");
  EXPECT_EQ(b.Marks().close.colorIndex, 0);
}

TEST(Preferences, OkStoresEveryValueAndTheTypedSizeCancelStoresNothing) {
  EditorRun run;
  // Cancel after edits: nothing stored, nothing applied.
  run.window->Ask().SetScript(
      vb::testing::DialogAnswer<PreferencesDialog>([](PreferencesDialog& d) {
        d.SchemeItems().setCurrentRow(0);
        d.Background().SetValue(0x00FFFF);
        return false;
      }));
  EXPECT_FALSE(run.window->EditPreferences());
  EXPECT_TRUE(LoadEditorPreferences(kApplicationRegistryPath).ColorScheme.empty());

  run.window->Ask().SetScript(
      vb::testing::DialogAnswer<PreferencesDialog>([](PreferencesDialog& d) {
        EXPECT_EQ(d.Pages().count(), 5);
        d.findChild<QCheckBox*>("chkShowLineNum")->setChecked(true);
        d.findChild<QCheckBox*>("chkConvLC")->setChecked(false);
        d.findChild<QSpinBox*>("edtTabStops")->setValue(4);
        // A size typed in, not chosen from the list: only digits get into the
        // box, and Backspace is ignored as well.
        d.FontSize().setEditText("");
        QTest::keyClicks(d.FontSize().lineEdit(), "1x5");
        QTest::keyClick(d.FontSize().lineEdit(), Qt::Key_Backspace);
        EXPECT_EQ(d.FontSize().currentText(), "15");
        d.SchemeItems().setCurrentRow(0);
        d.Background().SetValue(0x00FFFF);
        Q_EMIT d.Background().valueChanged();
        EXPECT_EQ(d.Attributes().item(3)->checkState(), Qt::Unchecked);
        d.SchemeItems().setCurrentRow(2);
        d.Foreground().SetValue(clWindowText);
        Q_EMIT d.Foreground().valueChanged();
        return true;
      }));
  ASSERT_TRUE(run.window->EditPreferences());
  const TEditorPreferences stored = LoadEditorPreferences(kApplicationRegistryPath);
  EXPECT_TRUE(stored.ShowLineNumbers);
  EXPECT_FALSE(stored.ConvertToLowercase);
  EXPECT_EQ(stored.TabStops, 4);
  EXPECT_EQ(stored.FontSize(), 15);
  EXPECT_EQ(stored.FontSizeIndex, -1);
  ASSERT_GE(stored.ColorScheme.size(), 3u);
  EXPECT_EQ(stored.ColorScheme[0], "-16777208|65535|0");
  EXPECT_EQ(stored.ColorScheme[2], "-16777208|-16777211|8");
  EXPECT_EQ(run.window->Preferences().FontSize(), 15);
  EXPECT_EQ(run.Editor().tabWidth(), 4);
  // A damaged line reads as the item's defaults.
  EXPECT_EQ(ReadSchemeItem({"", "", "x|y|z"}, 2, clWindow).Foreground, clRed);
}

TEST(SynonymsPanel, AddDeleteNearMatchAndTheEditorFollowsTheSelection) {
  EditorRun run;
  SynonymsPanel& panel = run.window->Synonyms();
  // With a selection: the selection, in lower case.
  run.SetText("The Garden gate");
  run.Editor().setSelection(0, 4, 0, 10);
  panel.AddSynonym();
  ASSERT_EQ(run.app->Project().Synonyms().Count(), 1u);
  EXPECT_EQ(run.app->Project().Synonyms().Item(0).Text, "garden");  // lower-case option on
  EXPECT_TRUE(run.app->Project().Modified());
  EXPECT_EQ(run.window->SynonymWords().model()->rowCount(), 1);

  // Without a selection the word at the caret is taken.
  run.SetText("red apple, pie");
  run.Caret(0, 2);
  panel.AddSynonym();
  EXPECT_EQ(run.app->Project().Synonyms().Count(), 2u);
  EXPECT_GE(run.app->Project().Synonyms().IndexOfText("red apple"), 0);

  // The word list follows the caret after the delay; the editor shows the
  // selected word in its style.
  run.SetText("x,garden,y");
  run.app->Project().Synonyms().Select(-1);
  run.Caret(0, 4);
  panel.CaretMoved();
  EXPECT_TRUE(panel.Timer().isActive());
  panel.DelayedSelect();
  const int row = run.app->Project().Synonyms().Selected();
  ASSERT_GE(row, 0);
  EXPECT_EQ(run.app->Project().Synonyms().Item(static_cast<size_t>(row)).Text, "garden");
  run.Editor().SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0L, -1L);
  EXPECT_EQ(run.Editor().SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, 3L),
            TemplateLexer::SelectedSynonym);

  // Near-match entries are drawn marked.
  run.app->Project().Synonyms().Store().SetNearMatch(0, true);
  run.app->Project().Synonyms().Rebuild();
  panel.Refill();
  bool any = false;
  for (int i = 0; i < 2; ++i) any = any || panel.Delegate().IsNearMatch(i);
  EXPECT_TRUE(any);

  // Delete takes the selected entry; Delete all asks first.
  run.window->SynonymWords().setCurrentIndex(run.window->SynonymWords().model()->index(0, 0));
  const size_t count = run.app->Project().Synonyms().Count();
  panel.Delete();
  EXPECT_EQ(run.app->Project().Synonyms().Count(), count - 1);
  run.presenter.Answer("MsgSure", TModalResult::No);
  panel.DeleteAll();
  EXPECT_EQ(run.app->Project().Synonyms().Count(), count - 1);
  run.presenter.Answer("MsgSure", TModalResult::Yes);
  panel.DeleteAll();
  EXPECT_EQ(run.app->Project().Synonyms().Count(), 0u);
  EXPECT_EQ(run.window->SynonymWords().model()->rowCount(), 0);
}

TEST(LinksPage, EveryCommandAndEveryEditSetsModified) {
  EditorRun run;
  LinksPage& page = run.window->Links();
  TProject& project = run.app->Project();
  run.SetText("Buy Garden Tools now");
  run.Editor().setSelection(0, 4, 0, 16);
  page.AddLinkWithAnchor();
  ASSERT_EQ(project.Links().Count(), 1u);
  EXPECT_EQ(project.Links().Entry(0), " [garden tools]");
  EXPECT_EQ(run.window->Pages().currentIndex(), 1);

  struct Step {
    const char* what;
    std::function<void()> act;
  };
  const Step steps[] = {
      {"address", [&] { QTest::keyClicks(&run.window->LinkAddress(), "http://a.example"); }},
      {"anchors", [&] { run.window->LinkAnchors().appendPlainText("tools"); }},
      {"add", [&] { page.AddLinkWithAnchor(); }},
      {"up", [&] { page.MoveUp(); }},
      {"down", [&] { page.MoveDown(); }},
      {"delete", [&] { page.Delete(); }},
      {"backspace", [&] { QTest::keyClick(&run.window->LinksList(), Qt::Key_Backspace); }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    project.SetModified(false);
    step.act();
    EXPECT_TRUE(project.Modified());
  }
  EXPECT_EQ(project.Links().Count(), 0u);
  EXPECT_EQ(run.window->LinksList().model()->rowCount(), 0);
}

// The colour chooser stays the last entry when its caption is translated: an
// unnamed colour goes in before it, and choosing it still asks for a colour.
TEST(Preferences, ColorBoxCustomEntryWorksUnderAnyCaption) {
  ColorBox box(0x000000);
  box.setItemText(box.count() - 1, QString::fromUtf8("\u0414\u0440\u0443\u0433\u043e\u0439..."));
  const int chooser = box.count() - 1;
  box.SetValue(0x123456);
  EXPECT_EQ(box.count(), chooser + 2);
  EXPECT_EQ(box.currentIndex(), chooser);
  EXPECT_EQ(box.Value(), 0x123456);
  EXPECT_FALSE(box.itemData(box.count() - 1).isValid());

  UserDialogs ask(nullptr);
  ask.SetScript([](const UserDialogs::Request& r) -> std::optional<UserDialogs::Answer> {
    EXPECT_EQ(r.What, UserDialogs::Kind::Color);
    UserDialogs::Answer chosen;
    chosen.Color = QColor(0x10, 0x20, 0x30);
    return chosen;
  });
  box.SetAsk(&ask);
  box.setCurrentIndex(box.count() - 1);
  Q_EMIT box.activated(box.count() - 1);
  EXPECT_EQ(box.Value(), 0x302010);
  EXPECT_FALSE(box.itemData(box.count() - 1).isValid());
}

}  // namespace
}  // namespace vb::ui
