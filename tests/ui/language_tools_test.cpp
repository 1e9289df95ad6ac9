// The writer's language tools on the real window: the spelling underline,
// its context menu, "Spin with" and the unknown words in the Problems list,
// with small dictionaries of the tests' own.
#include <Qsci/qsciscintilla.h>

#include <gtest/gtest.h>
#include <QMenu>
#include <QTest>

#include "language/thesaurus.h"
#include "support/language_fixtures.h"
#include "ui/editor/article_editor.h"
#include "ui/editor/spelling_decorator.h"
#include "ui/editor/thesaurus_menu.h"
#include "ui/insight/insight_map.h"
#include "ui/insight/problems_panel.h"
#include "ui/insight/suggest_variants_dialog.h"
#include "ui/main_window.h"
#include "ui/ui_test_support.h"

namespace vb::ui {
namespace {

using vb::testing::RegistryFolder;
using vb::testing::ScopedEnv;
using vb::testing::TempDir;

// The fixture dictionaries, found before the system's.
struct LanguageFolders {
  // Runs after every member is built, so the temporary folder exists and both variables already
  // name its subfolders when the fixture files are written into them.
  LanguageFolders() {
    vb::testing::WriteEnglishDictionary(dir.Path() / "dicts");
    vb::testing::WriteEnglishThesaurus(dir.Path() / "thes");
  }
  TempDir dir;
  // Declared after dir, so the folder exists before DICPATH and the thesaurus variable are pointed
  // at its subfolders.
  ScopedEnv dicts{"DICPATH", dir.File("dicts")};
  ScopedEnv thesauri{"VELBROOK_THESAURUS_PATH", dir.File("thes")};
  RegistryFolder settings;
};

// LanguageFolders is the first base, so the fixture files and both variables are in place before
// WindowRun builds the window.
struct LanguageRun : LanguageFolders, vb::testing::WindowRun {
  LanguageRun() {
    // qWaitFor processes events until both the checker and the thesaurus exist; a timeout is
    // recorded as a failure and the run goes on.
    EXPECT_TRUE(QTest::qWaitFor(
        [this] { return window->Spelling().Checker() && window->Thesaurus().Thesaurus(); }));
  }
  ArticleEditor& Editor() { return window->Editor(); }
  SpellingDecorator& Spelling() { return window->Spelling(); }
  // Sets the text and waits for the underline.
  void Type(const QString& text) {
    Editor().setText(text);
    Recheck();
  }
  // The count is read before CheckShown, so the wait ends only on a result that came after this
  // request; an earlier result cannot satisfy it.
  void Recheck() {
    const int before = Spelling().Results();
    Spelling().CheckShown();
    EXPECT_TRUE(QTest::qWaitFor([&] { return Spelling().Results() > before; }));
  }
  // Asks whether the position lies inside an underlined unknown word; the word's bounds are
  // written to start and end and then dropped.
  bool Underlined(long position) {
    long start = 0, end = 0;
    return Spelling().UnknownWordAt(position, start, end);
  }
  // Depth-first search through the menu and its submenus for an action with exactly this text;
  // nullptr when none matches.
  QAction* Find(QMenu& menu, const QString& text) {
    for (QAction* a : menu.actions()) {
      if (a->text() == text) return a;
      if (a->menu())
        if (QAction* inner = Find(*a->menu(), text)) return inner;
    }
    return nullptr;
  }
};

TEST(LanguageTools, UnknownWordIsUnderlinedAndReplacedInOneUndoStep) {
  LanguageRun run;
  run.Type("I {recieve|receive} it");
  EXPECT_TRUE(run.Underlined(3));    // recieve
  EXPECT_FALSE(run.Underlined(11));  // receive
  EXPECT_TRUE(run.Underlined(0));    // the fixture dictionary lacks "I"

  QMenu menu;
  menu.addAction("Cut");
  // Position 5 lies inside "recieve" (positions 3 to 9); "Cut" is already in the menu, so finding
  // the suggestion at the front shows it goes before existing items.
  ASSERT_TRUE(run.Spelling().FillMenu(menu, 5));
  EXPECT_EQ(menu.actions().front()->text(), "receive");  // suggestions come first
  menu.actions().front()->trigger();
  EXPECT_EQ(run.Editor().text(), "I {receive|receive} it");
  // One undo after the replacement restores the misspelling, so the replacement was a single undo
  // step.
  run.Editor().undo();
  EXPECT_EQ(run.Editor().text(), "I {recieve|receive} it");
  // The undo changed the text, so a fresh check is awaited before the second menu is filled from
  // the underline.
  run.Recheck();

  // "Ignore" and switching checking off both take the underline away.
  QMenu again;
  ASSERT_TRUE(run.Spelling().FillMenu(again, 5));
  // Counted before Ignore so the wait below sees the recheck that ignoring starts.
  const int before = run.Spelling().Results();
  run.Find(again, "Ignore")->trigger();
  ASSERT_TRUE(QTest::qWaitFor([&] { return run.Spelling().Results() > before; }));
  EXPECT_FALSE(run.Underlined(3));
  run.Type("grean");
  EXPECT_TRUE(run.Underlined(1));
  // Turning checking off removes the underline at once: no wait precedes the check below.
  run.window->findChild<QAction*>("mSpelling")->trigger();
  EXPECT_FALSE(run.Underlined(1));
  EXPECT_FALSE(run.app->WindowSettings().CheckSpelling);  // remembered with the settings
}

TEST(LanguageTools, SpinWithKeepsLetterCaseAsOneUndoStepOrAddsAStoreLine) {
  LanguageRun run;
  run.Editor().setText("The Garden grows");
  QMenu menu;
  // Position 6 lies inside "Garden" (positions 4 to 9); the synonym offered as "Plot" carries the
  // word's capital, and spinning puts the original first inside the braces.
  ASSERT_TRUE(run.window->Thesaurus().FillMenu(menu, 6));
  QAction* spin = run.Find(menu, "Spin with \"Plot\"");
  ASSERT_NE(spin, nullptr);
  spin->trigger();
  EXPECT_EQ(run.Editor().text(), "The {Garden|Plot} grows");
  run.Editor().undo();
  EXPECT_EQ(run.Editor().text(), "The Garden grows");

  // With mSpinToStore checked, spinning leaves the text alone and adds a line to the project's
  // synonym store, the lowercase word first and the entries separated by "||".
  run.window->findChild<QAction*>("mSpinToStore")->trigger();
  QMenu store;
  ASSERT_TRUE(run.window->Thesaurus().FillMenu(store, 6));
  run.Find(store, "Spin with all synonyms")->trigger();
  EXPECT_EQ(run.Editor().text(), "The Garden grows");
  const auto lines = run.app->Project().Synonyms().Store().Lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "garden||garden||plot||cultivate"), lines.end());
  EXPECT_TRUE(run.app->Project().Modified());
}

TEST(LanguageTools, ProblemsListNamesUnknownWordsAndJumpsToThem) {
  LanguageRun run;
  run.Editor().setText("the garden\r\nis {recieve|receive}");
  ProblemsPanel& problems = run.window->Problems();
  const int before = problems.Checks();
  run.window->CheckTemplate();
  ASSERT_TRUE(QTest::qWaitFor([&] { return problems.Checks() > before; }));
  const auto found =
      problems.List().findItems("Line 2, column 5: unknown word \"recieve\"", Qt::MatchExactly);
  ASSERT_EQ(found.size(), 1);
  ASSERT_TRUE(problems.JumpTo(problems.List().row(found[0])));
  int line = 0, index = 0;
  run.Editor().getCursorPosition(&line, &index);
  EXPECT_EQ(line, 1);
  EXPECT_EQ(index, 4);
}

TEST(LanguageTools, SuggestVariantsSpinsAHotPlainPassageAndTheMapRunsAgain) {
  LanguageRun run;
  run.Editor().setText(
      "{Roses|Tulips|Lilies} grow {fast|well|slowly}.\n"
      "Every green garden needs water on every day of the long dry summer season here.\n");
  int before = run.window->InsightRuns();
  run.window->MakeUniquenessMap();
  ASSERT_TRUE(QTest::qWaitFor([&] { return run.window->InsightRuns() > before; }, 30000));
  const QByteArray utf8 = run.Editor().text().toUtf8();
  int hot = -1, block = -1;
  const auto& marks = run.window->Map().Marks();
  for (size_t i = 0; i < marks.size(); ++i) {
    // Marks hold byte offsets into the UTF-8 text, so passages are cut from the UTF-8 bytes rather
    // than from the QString.
    const QByteArray passage = utf8.mid(marks[i].From, marks[i].To - marks[i].From);
    if (hot < 0 && passage.contains("garden") && !passage.contains("{")) hot = static_cast<int>(i);
    if (block < 0 && passage.contains("{")) block = static_cast<int>(i);
  }
  ASSERT_GE(hot, 0);
  std::vector<std::string> offered;
  run.window->Ask().SetScript(
      vb::testing::DialogAnswer<SuggestVariantsDialog>([&](SuggestVariantsDialog& d) {
        for (const auto& w : d.Chosen()) offered.push_back(w.Word);
        return true;
      }));
  if (block >= 0) {
    // A passage that already holds braces is refused without showing the dialog, which is why
    // offered stays empty.
    EXPECT_FALSE(run.window->SuggestVariants(block));
  }
  EXPECT_TRUE(offered.empty());

  before = run.window->InsightRuns();
  ASSERT_TRUE(run.window->SuggestVariants(hot));
  EXPECT_EQ(offered, (std::vector<std::string>{"green", "garden"}));
  EXPECT_TRUE(run.Editor().text().contains("{green|verdant|leafy} {garden|plot|cultivate}"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return run.window->InsightRuns() > before; }, 30000));
  run.Editor().undo();
  EXPECT_TRUE(run.Editor().text().contains("Every green garden needs"));
}

}  // namespace
}  // namespace vb::ui
