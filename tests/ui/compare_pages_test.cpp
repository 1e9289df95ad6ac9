// The "Compare" page and the compare results window on the real window.
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStandardItemModel>
#include <QTimer>
#include <QTreeView>
#include <filesystem>
#include <fstream>

#include "config/program_messages.h"
#include "ui/dialogs/compare_results_window.h"
#include "ui/editor/article_editor.h"
#include "ui/main_window.h"
#include "ui/pages/compare_page.h"
#include "ui/ui_test_support.h"

namespace vb::ui {
namespace {

namespace fs = std::filesystem;
using vb::testing::DataFolder;
using vb::testing::ReadFileBytes;
using vb::testing::RegistryFolder;
using vb::testing::ScriptedPresenter;
using vb::testing::TempDir;

struct CompareRun : vb::testing::WindowRun {
  CompareRun() {
    // The results are caught here in place of the window's modal dialog.
    QObject::disconnect(&page(), &ComparePage::resultsReady, window.get(), nullptr);
    QObject::connect(&page(), &ComparePage::resultsReady, [this] {
      shownStats = page().LastOutcome().Stats;
      buttonDisabledWhileRunning = !page().CompareButton()->isEnabled();
    });
  }
  ComparePage& page() { return window->CompPage(); }
  template <class W>
  W* child(const char* name) {
    return page().findChild<W*>(name);
  }
  std::optional<std::vector<TCompareStat>> shownStats;
  bool buttonDisabledWhileRunning = false;
};

// Four texts of a few hundred words: the first and the third close
// relatives, the second and the fourth unlike them and each other.
std::vector<std::string> RelatedTexts(const TempDir& dir) {
  auto words = [](uint32_t seed) {
    std::vector<std::string> made;
    for (int i = 0; i < 400; ++i) {
      seed = seed * 1103515245u + 12345u;
      std::string word;
      for (uint32_t n = (seed >> 8) % 20000 + 700; n > 0; n /= 26)
        word += static_cast<char>('a' + n % 26);
      made.push_back(word);
    }
    return made;
  };
  std::vector<std::string> relative = words(1);
  for (size_t i = 0; i < relative.size(); i += 60) relative[i] = "changed";
  const std::vector<std::vector<std::string>> texts = {words(1), words(2), relative, words(3)};
  std::vector<std::string> files;
  for (size_t t = 0; t < texts.size(); ++t) {
    std::string text;
    for (const std::string& w : texts[t]) text += w + " ";
    files.push_back(dir.File("text" + std::to_string(t) + ".txt"));
    vb::testing::WriteFileBytes(files.back(), text);
  }
  return files;
}

TEST(ComparePage, TwoTextsShowTheirMatch) {
  RegistryFolder settings;
  CompareRun run;
  run.page().CompareType()->setCurrentIndex(ToStored(TCompareType::TwoTexts));
  EXPECT_EQ(run.child<QWidget>("nbComp")->property("currentIndex").toInt(),
            ToStored(TCompareType::TwoTexts));
  const QString text =
      "the quick brown fox jumps over the lazy dog and runs far away into the green wood";
  run.child<QPlainTextEdit>("edtCompText1")->setPlainText(text);
  run.child<QPlainTextEdit>("edtCompText2")->setPlainText(text);
  // While the comparison runs on its worker, nothing that may not run
  // beside it can start: the texts it reads, the button, the window's
  // other commands and its menus are disabled. The result is told once the
  // window is usable again.
  std::optional<bool> enabledAtResult;
  run.presenter.onPresent = [&](const TMsgDialog& d) {
    if (d.Identifier == "MsgCompRes") enabledAtResult = run.page().CompareButton()->isEnabled();
  };
  run.page().Compare();
  EXPECT_TRUE(run.window->Jobs().Busy());
  EXPECT_FALSE(run.page().CompareButton()->isEnabled());
  EXPECT_FALSE(run.page().CompareType()->isEnabled());
  EXPECT_FALSE(run.child<QPlainTextEdit>("edtCompText1")->isEnabled());
  EXPECT_FALSE(run.window->Editor().isEnabled());
  EXPECT_FALSE(run.window->menuBar()->isEnabled());
  vb::testing::AwaitJobs(*run.window);
  EXPECT_TRUE(run.presenter.WasShown("MsgCompRes"));
  EXPECT_EQ(run.page().LastOutcome().Match, 100);
  EXPECT_EQ(enabledAtResult, true);
  EXPECT_TRUE(run.page().CompareButton()->isEnabled());
  EXPECT_TRUE(run.window->menuBar()->isEnabled());
}

// Two texts that differ only in their markup: counted as words they differ
// and the page points to "Visible text"; read as a reader sees them they are
// the same. The check box is stored with the page's other settings.
TEST(ComparePage, VisibleTextReadsTheTextsAsAReaderSeesThem) {
  RegistryFolder settings;
  CompareRun run;
  run.page().CompareType()->setCurrentIndex(ToStored(TCompareType::TwoTexts));
  const QString words =
      "the quick brown fox jumps over the lazy dog and runs far away into the green wood";
  run.child<QPlainTextEdit>("edtCompText1")
      ->setPlainText("<p class=\"one two three four five six\">" + words + "</p>");
  run.child<QPlainTextEdit>("edtCompText2")
      ->setPlainText("<div id=\"seven eight nine ten eleven\">" + words + "</div>");
  EXPECT_FALSE(run.page().VisibleText()->isChecked());
  run.page().Compare();
  vb::testing::AwaitJobs(*run.window);
  EXPECT_LT(run.page().LastOutcome().Match, 100);
  EXPECT_TRUE(run.page().MarkupHint()->isVisibleTo(&run.page()));

  run.page().VisibleText()->setChecked(true);
  EXPECT_TRUE(run.app->WindowSettings().Compare.VisibleText);
  EXPECT_FALSE(run.page().MarkupHint()->isVisibleTo(&run.page()));
  run.page().Compare();
  vb::testing::AwaitJobs(*run.window);
  EXPECT_EQ(run.page().LastOutcome().Match, 100);
  EXPECT_FALSE(run.page().MarkupHint()->isVisibleTo(&run.page()));
}

TEST(ComparePage, AGroupOfFilesFillsTheListAndOpensDetailsOnYes) {
  RegistryFolder settings;
  TempDir dir;
  const std::vector<std::string> files = RelatedTexts(dir);
  CompareRun run;
  run.page().CompareType()->setCurrentIndex(ToStored(TCompareType::FileGroup));
  run.window->Ask().SetScript([&](const UserDialogs::Request& r) {
    EXPECT_EQ(r.What, UserDialogs::Kind::OpenFiles);
    UserDialogs::Answer chosen;
    for (const std::string& f : files) chosen.Files << PathToQt(f);
    return std::optional(chosen);
  });
  run.page().AddFiles();
  ASSERT_EQ(run.page().Files()->rowCount(), 4);
  run.presenter.Answer("MsgShowDet", TModalResult::Yes);
  run.page().Compare();
  vb::testing::AwaitJobs(*run.window);
  for (int r = 0; r < 4; ++r)
    EXPECT_TRUE(run.page().Files()->item(r, 1)->text().endsWith("%")) << r;
  ASSERT_TRUE(run.shownStats);
  EXPECT_EQ(run.shownStats->size(), 4u);
  EXPECT_TRUE(run.buttonDisabledWhileRunning == false);  // enabled again before the window opens

  // The first and the third share much text; the fourth little.
  const auto& stats = *run.shownStats;
  EXPECT_GT(stats[0].Stat().Max, stats[3].Stat().Max);

  run.presenter.Answer("MsgSure", TModalResult::Yes);
  run.page().ClearList();
  EXPECT_EQ(run.page().Files()->rowCount(), 0);
}

// Closing the window while a comparison runs stops it; its results are
// not opened and the window closes once it has ended.
TEST(ComparePage, ClosingTheWindowDuringAComparisonStopsItAndCloses) {
  RegistryFolder settings;
  vb::testing::WindowRun run;
  run.window->show();
  ComparePage& page = run.window->CompPage();
  page.CompareType()->setCurrentIndex(ToStored(TCompareType::Rows));
  QString rows;
  for (int r = 0; r < 20000; ++r) {
    for (int w = 0; w < 12; ++w) rows += QString("w%1x%2 ").arg(r % 97).arg((r * 7 + w) % 89);
    rows += '\n';
  }
  page.findChild<QPlainTextEdit*>("edtCompArticles")->setPlainText(rows);
  // The close arrives while the comparison is under way (it has just
  // started, with thousands of rows before it), whatever the machine's
  // speed; a dialog asked for is recorded, never opened.
  std::vector<QString> asked;
  run.window->Ask().SetScript([&](const UserDialogs::Request& r) {
    asked.push_back(r.Id);
    return std::optional<UserDialogs::Answer>{};
  });
  page.Compare();
  ASSERT_TRUE(run.window->Jobs().Busy());
  const bool closeDeferred = !run.window->close();  // refused for now: the job must end first
  vb::testing::AwaitJobs(*run.window);
  EXPECT_TRUE(closeDeferred);
  EXPECT_TRUE(asked.empty()) << asked.front().toStdString();
  EXPECT_TRUE(page.LastOutcome().Cancelled);
  EXPECT_FALSE(page.Running());
  EXPECT_FALSE(run.window->isVisible());
  for (QWidget* w : QApplication::topLevelWidgets())
    EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
  EXPECT_TRUE(run.presenter.shown.empty());
}

TEST(ComparePage, RowsOfTheEditorOpenTheResultsWindow) {
  RegistryFolder settings;
  CompareRun run;
  run.page().CompareType()->setCurrentIndex(ToStored(TCompareType::Rows));
  run.child<QPlainTextEdit>("edtCompArticles")
      ->setPlainText(
          "one two three four five six seven eight nine ten eleven twelve\n"
          "one two three four five six seven eight nine ten eleven thirteen\n"
          "completely different words that share nothing with the others here");
  run.page().Compare();
  vb::testing::AwaitJobs(*run.window);
  ASSERT_TRUE(run.shownStats);
  EXPECT_EQ(run.shownStats->size(), 3u);
}

// The results window's place reaches the settings file when it closes, not
// only when the program does.
TEST(ComparePage, TheResultsWindowsPlaceIsKeptWhenItCloses) {
  RegistryFolder settings;
  vb::testing::WindowRun run;
  ComparePage& page = run.window->CompPage();
  page.CompareType()->setCurrentIndex(ToStored(TCompareType::Rows));
  page.findChild<QPlainTextEdit*>("edtCompArticles")
      ->setPlainText(
          "one two three four five six seven\none two three four five six eight\n"
          "nothing here is shared with the rows above at all\n");
  // The results window opens over the main window, as its modal child.
  bool overMain = false;
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (auto* results = qobject_cast<CompareResultsWindow*>(w); results && results->isVisible()) {
        overMain = results->parentWidget() == run.window.get() &&
                   QApplication::activeModalWidget() == results;
        results->move(70, 90);
        results->accept();
        closer.stop();
      }
    }
  });
  closer.start(20);
  page.Compare();
  vb::testing::AwaitJobs(*run.window);
  EXPECT_FALSE(closer.isActive()) << "the results window never opened";
  EXPECT_TRUE(overMain);
  std::ifstream in(settings.UserFile(), std::ios::binary);
  const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(written.find("Compare window"), std::string::npos) << written;
  EXPECT_NE(written.find("\"Left\"=dword:00000046"), std::string::npos) << written;
  EXPECT_TRUE(run.errors.empty());
}

// Results of three texts, two of them from files in `dir`.
struct ThreeResults {
  explicit ThreeResults(const TempDir& dir) {
    stats = {TCompareStat(TTextItem{"alpha text", dir.File("a.txt")}),
             TCompareStat(TTextItem{"beta text", ""}),
             TCompareStat(TTextItem{"gamma text", dir.File("c.txt")})};
    table.Add(0, 1, 40, stats);
    table.Add(0, 2, 10, stats);
    LoadProgramMessages(messages);
  }
  std::vector<TCompareStat> stats;
  vb::testing::PairTable table;
  TMsgArray messages;
  CompareWindowPlace place;
};

TEST(CompareResultsWindow, RowsAndTheLowerListOnlyForMoreThanTwoTexts) {
  RegistryFolder settings;
  TempDir dir;
  ThreeResults three(dir);
  CompareResultsWindow window(three.stats, three.table, three.messages, three.place, {}, nullptr);
  ASSERT_EQ(window.Upper()->model()->rowCount(), 3);
  EXPECT_EQ(window.Upper()->model()->index(0, 1).data().toString(), "40%");
  EXPECT_FALSE(window.Lower()->isHidden());
  EXPECT_EQ(window.Lower()->model()->rowCount(), 2);
  window.SelectRow(1);
  EXPECT_EQ(window.Lower()->model()->rowCount(), 1);
  EXPECT_EQ(window.Lower()->model()->index(0, 1).data().toString(), "40%");
  EXPECT_TRUE(window.SaveSelectedButton()->isEnabled());

  std::vector<TCompareStat> two(three.stats.begin(), three.stats.begin() + 2);
  CompareResultsWindow pair(two, three.table, three.messages, three.place, {}, nullptr);
  EXPECT_EQ(pair.Upper()->model()->rowCount(), 1);
  EXPECT_TRUE(pair.Lower()->isHidden());
}

TEST(CompareResultsWindow, OpensWideEnoughForFileNamesAndShortensTheirFolders) {
  RegistryFolder settings;
  TempDir dir;
  const std::string folder = dir.File("reports/spring/garden-centre-drafts");
  std::vector<TCompareStat> stats;
  for (const char* name : {"first-article.txt", "second-article.txt", "third.txt"})
    stats.emplace_back(TTextItem{"text", folder + "/" + name});
  vb::testing::PairTable table;
  table.Add(0, 1, 40, stats);
  table.Add(0, 2, 10, stats);
  TMsgArray messages;
  LoadProgramMessages(messages);
  CompareWindowPlace place;
  CompareResultsWindow window(stats, table, messages, place, {}, nullptr);
  window.show();
  QCoreApplication::processEvents();
  QTreeView* upper = window.Upper();
  EXPECT_EQ(upper->textElideMode(), Qt::ElideMiddle);  // the folder goes, not the name
  const QModelIndex first = upper->model()->index(0, 0);
  const QString caption = first.data().toString();
  EXPECT_TRUE(caption.endsWith("/first-article.txt)")) << caption.toStdString();
  EXPECT_EQ(first.data(Qt::ToolTipRole).toString(), caption);  // the whole path
  // Opened wide enough for the longest name, unless that takes most of the screen.
  const int wanted = QFontMetrics(upper->font()).horizontalAdvance(caption);
  const int screenWide = window.screen()->availableGeometry().width() * 9 / 10;
  EXPECT_TRUE(upper->header()->sectionSize(0) >= wanted || window.width() >= screenWide)
      << upper->header()->sectionSize(0) << " < " << wanted;
  EXPECT_GT(window.width(), 560);
}

TEST(CompareResultsWindow, SaveSelectedWritesOrShowsTheFailure) {
  RegistryFolder settings;
  TempDir dir;
  ThreeResults three(dir);
  std::vector<QString> errors;
  std::string target = dir.File("saved.txt");
  UserDialogs ask(nullptr);
  ask.SetScript(vb::testing::FileAnswers([&](const char*) { return std::optional(target); }));
  CompareResultsWindow::Setup setup;
  setup.Ask = &ask;
  CompareResultsWindow window(three.stats, three.table, three.messages, three.place, setup,
                              nullptr);
  QObject::connect(&window, &CompareResultsWindow::saveFailed,
                   [&](const QString& e) { errors.push_back(e); });
  window.SelectRow(1);
  window.SaveSelected();
  EXPECT_EQ(ReadFileBytes(target), "beta text\r\n");
  EXPECT_TRUE(errors.empty());

  target = dir.File("missing/saved.txt");
  window.SaveSelected();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_TRUE(errors.front().contains("missing/saved.txt")) << errors.front().toStdString();
}

// An existing file of another folder is replaced only when the question
// says so; the compared files themselves are never replaced, and nobody is
// asked about them.
TEST(CompareResultsWindow, SaveByConditionAsksBeforeReplacingAFile) {
  struct Case {
    std::vector<int> answers;  // to the questions, in order
    std::string aAfter, cAfter;
    size_t saved;
  };
  const Case cases[] = {
      {{QMessageBox::No, QMessageBox::Yes}, "old a", "gamma text", 2},
      {{QMessageBox::YesToAll}, "alpha text", "gamma text", 3},
      {{QMessageBox::Cancel}, "old a", "old c", 0},
  };
  RegistryFolder settings;
  for (const bool intoSources : {false, true}) {
    for (const Case& c : cases) {
      TempDir dir;
      ThreeResults three(dir);
      std::ofstream(dir.File("a.txt"), std::ios::binary) << "source a";
      std::ofstream(dir.File("c.txt"), std::ios::binary) << "source c";
      const std::filesystem::path out = intoSources ? dir.Path() : dir.Path() / "out";
      std::filesystem::create_directories(out);
      if (!intoSources) {
        std::ofstream(out / "a.txt", std::ios::binary) << "old a";
        std::ofstream(out / "c.txt", std::ios::binary) << "old c";
      }
      size_t asked = 0;
      UserDialogs ask(nullptr);
      ask.SetScript([&](const UserDialogs::Request& r) -> std::optional<UserDialogs::Answer> {
        UserDialogs::Answer given;
        switch (r.What) {
          case UserDialogs::Kind::Folder:
            given.Files = {PathToQt(out.string())};
            break;
          case UserDialogs::Kind::Dialog:
            static_cast<SaveConditionDialog*>(r.Dialog)->SetCondition(TSaveCondition{
                ToStored(TSaveWhere::MaxMatch), ToStored(TSaveComparison::LessOrEqual), 100});
            break;
          case UserDialogs::Kind::Question:
            given.Button = c.answers[std::min(asked++, c.answers.size() - 1)];
            break;
          default:
            return std::nullopt;
        }
        return given;
      });
      CompareResultsWindow::Setup setup;
      setup.Ask = &ask;
      CompareResultsWindow window(three.stats, three.table, three.messages, three.place, setup,
                                  nullptr);
      window.SaveByCondition();
      if (intoSources) {
        EXPECT_EQ(asked, 0u);
        EXPECT_EQ(ReadFileBytes(dir.File("a.txt")), "source a");
        EXPECT_EQ(ReadFileBytes(dir.File("c.txt")), "source c");
        EXPECT_EQ(window.LastSave().LeftAsSource, 2);
        EXPECT_EQ(window.LastSave().Saved.size(), 1u);  // the text without a file
      } else {
        EXPECT_EQ(ReadFileBytes((out / "a.txt").string()), c.aAfter);
        EXPECT_EQ(ReadFileBytes((out / "c.txt").string()), c.cAfter);
        EXPECT_EQ(window.LastSave().Saved.size(), c.saved);
        EXPECT_EQ(ReadFileBytes(dir.File("a.txt")), "source a");
      }
    }
  }
}

// Closing keeps the window's place for the next opening and, through the
// settings, for the next run; a place that cannot be stored is said when
// the window closes, not lost in silence.
TEST(CompareResultsWindow, RemembersItsPlaceAcrossRunsOrSaysWhyNot) {
  RegistryFolder settings;
  TempDir dir;
  ThreeResults three(dir);
  {
    vb::testing::WindowRun run;
    CompareResultsWindow window(three.stats, three.table, three.messages,
                                run.window->DialogValues().CompareWindow(), {}, nullptr);
    window.resize(640, 480);
    window.move(50, 60);
    window.accept();
    ASSERT_TRUE(run.Close());
    EXPECT_TRUE(run.errors.empty());
  }
  vb::testing::WindowRun run;
  {
    CompareResultsWindow again(three.stats, three.table, three.messages,
                               run.window->DialogValues().CompareWindow(), {}, nullptr);
    EXPECT_EQ(again.size(), QSize(640, 480));
    EXPECT_EQ(again.pos(), QPoint(50, 60));
    again.move(70, 80);
    again.reject();
  }
  std::filesystem::remove(settings.UserFile());
  std::filesystem::create_directory(settings.UserFile());  // no file can be written there
  EXPECT_TRUE(run.Close());
  ASSERT_EQ(run.errors.size(), 1u);
  EXPECT_TRUE(run.errors.front().contains("user.reg")) << run.errors.front().toStdString();
}

TEST(CompareResultsWindow, SaveConditionIsKeptHoweverTheDialogCloses) {
  SaveConditionValues stored;
  {
    SaveConditionDialog dialog(stored, nullptr);
    EXPECT_EQ(dialog.Condition().Value, 20);
    dialog.SetCondition(
        {ToStored(TSaveWhere::AverageMatch), ToStored(TSaveComparison::Equal), 12.5});
    dialog.reject();
  }
  SaveConditionDialog again(stored, nullptr);
  EXPECT_EQ(again.Condition().Where, ToStored(TSaveWhere::AverageMatch));
  EXPECT_EQ(again.Condition().Comparison, ToStored(TSaveComparison::Equal));
  EXPECT_DOUBLE_EQ(again.Condition().Value, 12.5);
}

}  // namespace
}  // namespace vb::ui
