// "Synonymize" and the imports of "Tools" on the real window.
#include <gtest/gtest.h>
#include <QListView>
#include <QTabWidget>
#include <fstream>

#include "ui/editor/article_editor.h"
#include "ui/main_window.h"
#include "ui/ui_test_support.h"

namespace vb::ui {
namespace {

using vb::testing::DataFolder;
using vb::testing::DemoProjectCopy;
using vb::testing::RegistryFolder;
using vb::testing::ScriptedPresenter;
using vb::testing::TempDir;

// A window run with two helpers. One scripts every file dialog to give one path. The other counts
// the rows of the synonym word list, which is found by its object name.
struct ToolsRun : vb::testing::WindowRun {
  using WindowRun::WindowRun;
  // Every file dialog answers `file`.
  void Answer(const std::string& file) {
    // SetScript replaces the whole script, so each Answer call drops the path given before.
    // FileAnswers cancels every question that is not a file or folder dialog.
    window->Ask().SetScript(
        vb::testing::FileAnswers([file](const char*) { return std::optional<std::string>(file); }));
  }
  // Counts the rows of the model behind the view, so it reflects what the view received from the
  // project's signals.
  int WordRows() { return window->findChild<QListView*>("lbSynWords")->model()->rowCount(); }
};

TEST(SynonymizeMenu, ADictionaryAddsEntriesAndTheListShowsThem) {
  RegistryFolder settings;
  TempDir dir;
  // The demo project is opened from the command line, so the list starts with its synonyms;
  // `before` is measured instead of assumed.
  ToolsRun run({DemoProjectCopy(dir)});
  const int before = run.WordRows();
  const std::string dict = dir.File("dict.txt");
  // Three CRLF lines of "word||synonym". The expected count rises by two, so the "unrelated" line
  // adds no entry.
  std::ofstream(dict, std::ios::binary)
      << "spade||shovel\r\nwheelbarrow||barrow\r\nunrelated||nothing\r\n";
  run.Answer(dict);
  run.window->Synonymize(TDictionarySearchKind::Synonymize);
  // Synonymize runs as a background job. Without AwaitJobs the rows would be counted before the
  // result arrived.
  vb::testing::AwaitJobs(*run.window);
  EXPECT_TRUE(run.errors.empty());
  EXPECT_EQ(run.WordRows(), before + 2);
  EXPECT_EQ(run.WordRows(), static_cast<int>(run.app->Project().Synonyms().Count()));
  // The central widget is enabled again once the job has ended.
  EXPECT_TRUE(run.window->centralWidget()->isEnabled());

  // A dictionary that cannot be read is reported with its name.
  run.Answer(dir.File("missing.txt"));
  // WithoutSynonyms also asks for a dictionary file; the missing file gives exactly one error box.
  run.window->Synonymize(TDictionarySearchKind::WithoutSynonyms);
  vb::testing::AwaitJobs(*run.window);
  ASSERT_EQ(run.errors.size(), 1u);
  EXPECT_TRUE(run.errors.front().contains("missing.txt"));
}

TEST(SynonymizeMenu, MarkupIsNeverTakenForAWord) {
  RegistryFolder settings;
  TempDir dir;
  ToolsRun run;
  const QString article =
      "We sell [#, |2|apples|pears|plums#] and (((2 kinds))) of [b]fruit[/b] <<<daily>>>.";
  run.window->Editor().setText(article);
  const std::string dict = dir.File("dict.txt");
  std::ofstream(dict, std::ios::binary)
      << "2||two||ii\r\nkinds||sorts\r\nb||bold\r\napples||fruit\r\n";
  run.Answer(dict);
  run.window->Synonymize(TDictionarySearchKind::Synonymize);
  vb::testing::AwaitJobs(*run.window);
  EXPECT_TRUE(run.errors.empty());
  // Only the article's own word: the count, the protected passage and the
  // tag gave nothing.
  ASSERT_EQ(run.app->Project().Synonyms().Count(), 1u);
  EXPECT_EQ(run.app->Project().Synonyms().Items().front().Text, "apples");
  // Only the synonym list changes; the article text stays as typed.
  EXPECT_EQ(run.window->Editor().text(), article);
}

TEST(ToolsMenu, TheThreeImports) {
  RegistryFolder settings;
  TempDir dir;
  // A second copy of the demo project is the source of all three imports.
  const std::string other = DemoProjectCopy(dir, "other.velproj");
  ToolsRun run;
  run.window->Editor().setText("A good job needs a good plan.");
  run.Answer(other);

  // ExistingWords takes only the synonyms whose word appears in the editor text. Of the demo's
  // five entries, only "job" is in the sentence.
  run.window->ImportSynonyms(TSynonymImport::ExistingWords);
  EXPECT_EQ(run.app->Project().Synonyms().Count(), 1u);  // "job" only
  EXPECT_EQ(run.WordRows(), 1);
  // A synonym import stays on page 0; a link import switches to page 1.
  EXPECT_EQ(run.window->Pages().currentIndex(), 0);

  run.window->ImportSynonyms(TSynonymImport::AllSynonyms);
  EXPECT_EQ(run.app->Project().Synonyms().Count(), 5u);
  EXPECT_EQ(run.WordRows(), 5);

  run.window->ImportLinks();
  EXPECT_EQ(run.app->Project().Links().Entries().size(), 3u);
  EXPECT_EQ(run.window->findChild<QListView*>("lbLinks")->model()->rowCount(), 3);
  EXPECT_EQ(run.window->Pages().currentIndex(), 1);
  EXPECT_TRUE(run.errors.empty());
}

}  // namespace
}  // namespace vb::ui
