/*
 * Runs the Compare command on a TCompareTab for two texts, rows typed in, rows of a file and
 * groups of files. A run is either one call to RunCompare or ComputeCompare followed by
 * FinishCompare. Each test fills the tab, queues button answers on the scripted presenter in the
 * order the dialogs will appear, and runs the command. It then checks the outcome's statistics and
 * matches, the cells written back into tab.Files, the messages shown and the progress reports.
 * Expected percentages come from BuildShingles and ShingleMatchPercent with the tab's own
 * settings, so the tests follow the shingle code rather than fixed numbers.
 */
#include "compare/compare_command.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "compare/compare_results.h"
#include "config/msg_presenters.h"
#include "config/program_messages.h"
#include "similarity/shingles.h"
#include "text/visible_text.h"

#include "support/temp_folder.h"

namespace vb {
namespace {

namespace fs = std::filesystem;

// Records every report; cancels once Cancelled() has been asked `cancelAt` times.
class TRecordingSink : public TProgressSink {
 public:
  // A negative cancelAt never cancels. Otherwise Cancelled counts every call and answers true from
  // call number cancelAt on; with 20, calls 1 to 19 return false and every later call returns
  // true.
  explicit TRecordingSink(int cancelAt = -1) : cancelAt_(cancelAt) {}
  void Progress(int64_t done, int64_t total, const std::string& status) override {
    // Reports are kept as "done/total status", for example "2/2 Calculating shingles (2 of 2)", so
    // tests compare them as plain strings.
    reports.push_back(std::to_string(done) + "/" + std::to_string(total) + " " + status);
  }
  bool Cancelled() override { return ++asked_ >= cancelAt_ && cancelAt_ >= 0; }
  std::vector<std::string> reports;

 private:
  int cancelAt_;
  int asked_ = 0;
};

// Thirty words per text; text k starts five words after text k - 1, so
// neighbours overlap and distant texts share nothing.
std::string Words(int k, int count = 30) {
  std::string text;
  // Text k holds w(5k) to w(5k + count - 1), and every seventh word ends a sentence. With 30
  // words, Words(0) is w0..w29 and Words(1) is w5..w34, so they share w5..w29. Texts six or more
  // apart share nothing, as with Words(0) and Words(9), which starts at w45.
  for (int t = 0; t < count; ++t)
    text += "w" + std::to_string(k * 5 + t) + (t % 7 == 6 ? ". " : " ");
  return text;
}

// A row's matches as the results window and the reports get them.
std::vector<TRowMatch> MatchesOf(const TCompareOutcome& outcome, size_t row) {
  std::vector<TRowMatch> matches;
  outcome.Matches.MatchesOf(row, matches);
  return matches;
}

// Keys are the 1-based numbers of the partner rows, in the order the match source gives them.
std::vector<int32_t> KeysOf(const TCompareOutcome& outcome, size_t row) {
  std::vector<int32_t> keys;
  for (const TRowMatch& m : MatchesOf(outcome, row)) keys.push_back(m.Key);
  return keys;
}

class CompareCommand : public ::testing::Test {
 protected:
  // The real catalogue is loaded first so that message texts can be compared word for word. Every
  // message shown afterwards goes to the scripted presenter instead of a dialog.
  void SetUp() override {
    LoadProgramMessages(messages);
    messages.SetPresenter(&presenter);
  }

  std::string WriteFile(const std::string& name, const std::string& content) {
    const fs::path path = dir / name;
    std::ofstream(path, std::ios::binary) << content;
    return path.string();
  }
  std::vector<std::string> ShownTexts() const {
    std::vector<std::string> texts;
    for (const auto& d : presenter.Shown()) texts.push_back(d.Text);
    return texts;
  }
  // Uses the same word lists, shingle length and PseudoLemma as the tab, so a test must set
  // tab.ShingleLength before calling this to get the run's own percentage.
  TShingleList Shingles(const std::string& text) const {
    return BuildShingles(lists, text, tab.ShingleLength, tab.PseudoLemma);
  }

  TMsgArray messages;
  TScriptedMsgPresenter presenter;
  const TLanguageWordLists lists{".,", {"the", "a"}, {}, {}};
  TCompareTab tab;
  vb::testing::TempDir temp_;
  // temp_ is declared first, so the folder already exists when this member reads its path.
  fs::path dir = temp_.Path();
};

// Each case gets a fresh presenter, so only that case's single result message is counted. A
// two-text compare shows the message and opens no results window.
TEST_F(CompareCommand, TwoTextsShowTheirMatchWithPercentSign) {
  const struct {
    std::string first, second;
  } cases[] = {
      {"", ""},                            // two empty texts
      {"one two three", "one two three"},  // shorter than N + 1 words
      {Words(0), Words(0)},                // equal
      {Words(0), Words(1)},                // overlapping
      {Words(0), Words(9)},                // nothing shared
  };
  tab.ShingleLength = 4;
  for (const auto& c : cases) {
    tab.Text1 = c.first;
    tab.Text2 = c.second;
    TScriptedMsgPresenter fresh;
    messages.SetPresenter(&fresh);
    TRecordingSink sink;
    const TCompareOutcome outcome = RunCompare(tab, lists, messages, &sink);
    const int expected = ShingleMatchPercent(Shingles(c.first), Shingles(c.second));
    EXPECT_TRUE(outcome.Compared);
    EXPECT_FALSE(outcome.ShowResults);
    EXPECT_EQ(outcome.Match, expected);
    ASSERT_EQ(fresh.Shown().size(), 1u);
    EXPECT_EQ(fresh.Shown()[0].Text, "Compare result: " + std::to_string(expected) + "%");
    // The first progress report already covers both texts.
    EXPECT_EQ(sink.reports.front(), "2/2 Calculating shingles (2 of 2)");
  }
  // The catalogue keeps its own text.
  EXPECT_EQ(messages.MsgText("MsgCompRes"), "Compare result: %d%");
  // The stored text keeps "%d%", but MsgTextFmt with 5 gives "Compare result: 5" without the
  // trailing sign. The percent sign in the message shown above therefore does not come from this
  // formatting.
  EXPECT_EQ(messages.MsgTextFmt("MsgCompRes", {int64_t{5}}), "Compare result: 5");
}

TEST_F(CompareCommand, RowsWithBlankRowsKeepTheirNumbers) {
  tab.CompareType = ToStored(TCompareType::Rows);
  tab.ShingleLength = 4;
  // There are five rows: text, empty, text, spaces and a tab, text. Both blank rows keep their
  // places, so the texts are rows 1, 3 and 5, and each lists the other two as keys.
  tab.Articles = Words(0) + "\r\n\r\n" + Words(1) + "\r\n   \t\r\n" + Words(2) + "\r\n";
  const TCompareOutcome outcome = RunCompare(tab, lists, messages, nullptr);
  ASSERT_TRUE(outcome.Compared);
  EXPECT_TRUE(outcome.ShowResults);
  EXPECT_TRUE(presenter.Shown().empty());
  ASSERT_EQ(outcome.Stats.size(), 5u);
  const std::vector<std::vector<int32_t>> keys{{3, 5}, {}, {1, 5}, {}, {1, 3}};
  for (size_t r = 0; r < 5; ++r) EXPECT_EQ(KeysOf(outcome, r), keys[r]) << "row " << r;
  EXPECT_EQ(MatchesOf(outcome, 0)[0].Match,
            ShingleMatchPercent(Shingles(Words(0)), Shingles(Words(1))));
  // Words(0) and Words(1) share 25 words, so their match must be above zero.
  EXPECT_GT(MatchesOf(outcome, 0)[0].Match, 0);
  EXPECT_FALSE(outcome.Stats[1].Compared());

  // The results window lists blank rows under their numbers without values.
  TCompareResults results(outcome.Stats, outcome.Matches, messages);
  // Blank rows are listed under their numbers with "-" cells, and compared rows show their maximum
  // with a percent sign.
  ASSERT_EQ(results.Rows().size(), 5u);
  EXPECT_EQ(results.Rows()[1].Caption, "Article: 2");
  EXPECT_EQ(results.Rows()[1].MaxMatch, "-");
  EXPECT_EQ(results.Rows()[2].MaxMatch, std::to_string(outcome.Stats[2].Stat().Max) + "%");
}

// Articles as a run writes them: a numbered heading, the article, links
// whose markup repeats the same address in every file.
TEST_F(CompareCommand, VisibleTextComparesWhatAReaderSees) {
  // With numbers 1 and 2 and k = 0 and 7, the words are w0–w11 and w100–w111 against w35–w46 and
  // w135–w146. The two articles share no word, so only the markup is common to them.
  const auto written = [](int number, int k) {
    return "<h2>Article " + std::to_string(number) +
           "</h2>\r\n<div class=\"article body text of the shop\">" + Words(k, 12) +
           " <a href=\"https://shop.example/tools/spades/\" title=\"garden tools for every "
           "season\">spade</a> " +
           Words(k + 20, 12) + "&amp; more</div>";
  };
  tab.CompareType = ToStored(TCompareType::FileGroup);
  tab.ShingleLength = 4;
  AddCompareFiles(
      tab, {WriteFile("article1.html", written(1, 0)), WriteFile("article2.html", written(2, 7))});

  const TCompareOutcome counted = RunCompare(tab, lists, messages, nullptr);
  ASSERT_TRUE(counted.Compared);
  EXPECT_TRUE(counted.MarkupCounted);
  // When markup is counted, the common tags and link alone push the maximum above zero, and
  // MarkupCounted is set.
  EXPECT_GT(counted.Stats[0].Stat().Max, 0);  // the shared markup alone

  tab.VisibleText = true;
  const TCompareOutcome visible = RunCompare(tab, lists, messages, nullptr);
  ASSERT_TRUE(visible.Compared);
  EXPECT_FALSE(visible.MarkupCounted);
  // With VisibleText the percentage equals the one computed from each article's visible text,
  // which is 0, and the file's cell reads "0%".
  EXPECT_EQ(visible.Stats[0].Stat().Max, ShingleMatchPercent(Shingles(VisibleText(written(1, 0))),
                                                             Shingles(VisibleText(written(2, 7)))));
  EXPECT_EQ(visible.Stats[0].Stat().Max, 0);
  EXPECT_EQ(tab.Files[0].MaxMatch, "0%");
  // The texts themselves, which a save by condition writes, keep their markup.
  EXPECT_EQ(visible.Stats[1].Text, written(2, 7) + "\r\n");
}

// Type -1 selects no compare type, so nothing is shown. Every other case has fewer than two texts
// and gets the message exactly once.
TEST_F(CompareCommand, TooFewTextsSayNeedMoreOnce) {
  const std::string one = WriteFile("one.txt", Words(0));
  const struct {
    int32_t type;
    std::string articles;
    std::vector<std::string> files;
    size_t messages;  // shown
  } cases[] = {
      {-1, "", {}, 0},  // no compare type: nothing at all
      {ToStored(TCompareType::Rows), "", {}, 1},
      {ToStored(TCompareType::Rows), Words(0), {}, 1},    // one row
      {ToStored(TCompareType::FileGroup), "", {one}, 1},  // one file
      {ToStored(TCompareType::FileGroup), "", {}, 1},
  };
  for (const auto& c : cases) {
    TScriptedMsgPresenter fresh;
    messages.SetPresenter(&fresh);
    tab.CompareType = c.type;
    tab.Articles = c.articles;
    // The file list is cleared and refilled for each case, so a case sees only its own files.
    tab.Files.clear();
    AddCompareFiles(tab, c.files);
    const TCompareOutcome outcome = RunCompare(tab, lists, messages, nullptr);
    EXPECT_FALSE(outcome.Compared);
    ASSERT_EQ(fresh.Shown().size(), c.messages) << "type " << c.type;
    if (c.messages) {
      EXPECT_EQ(fresh.Shown()[0].Text, "Please, specify one or more articles!");
    }
  }
}

// The group holds a text, a missing file, a second text and the temporary folder itself, so the
// two unreadable entries each raise one message.
TEST_F(CompareCommand, GroupWithUnreadableFile) {
  tab.CompareType = ToStored(TCompareType::FileGroup);
  tab.ShingleLength = 4;
  const std::string missing = (dir / "missing.txt").string();
  AddCompareFiles(
      tab, {WriteFile("a.txt", Words(0)), missing, WriteFile("c.txt", Words(1)), dir.string()});
  // The stale "old" cell must be replaced by "-", because this row is not compared.
  tab.Files[1].MaxMatch = "old";
  presenter.PressButton("OK");  // the two unreadable files
  presenter.PressButton("OK");
  presenter.PressButton("YES");  // "MsgShowDet"
  const TCompareOutcome outcome = RunCompare(tab, lists, messages, nullptr);
  ASSERT_TRUE(outcome.Compared);
  EXPECT_EQ(ShownTexts(), (std::vector<std::string>{
                              "Unable to read file \"" + missing + "\": No such file or directory",
                              "Unable to read file \"" + dir.string() + "\": Is a directory",
                              "Do you want to see the detailed report?"}));
  EXPECT_TRUE(outcome.ShowResults);
  ASSERT_EQ(outcome.Stats.size(), 4u);
  EXPECT_EQ(outcome.Stats[1].FileName, missing);
  EXPECT_FALSE(outcome.Stats[1].Compared());
  // Row 1 lists only row 3, because the unreadable rows take part in nothing.
  EXPECT_EQ(KeysOf(outcome, 0), (std::vector<int32_t>{3}));
  const std::string cell =
      std::to_string(ShingleMatchPercent(Shingles(Words(0)), Shingles(Words(1)))) + "%";
  // Texts 1 and 3 each have a single partner, so their max and min are equal.
  const std::vector<std::string> maxCells{cell, "-", cell, "-"};
  for (size_t r = 0; r < 4; ++r) {
    EXPECT_EQ(tab.Files[r].MaxMatch, maxCells[r]) << "row " << r;
    EXPECT_EQ(tab.Files[r].MinMatch, maxCells[r]) << "row " << r;
  }
}

// "x y\nz" has three words, fewer than one shingle of four needs, so its match is 0%. Answering NO
// leaves the results window closed.
TEST_F(CompareCommand, GroupOfTwoFilesAndTheDetailQuestion) {
  tab.CompareType = ToStored(TCompareType::FileGroup);
  tab.ShingleLength = 4;
  // Lines come back joined with CR LF after every line.
  AddCompareFiles(tab, {WriteFile("a.txt", "x y\nz"), WriteFile("b.txt", Words(1))});
  presenter.PressButton("NO");
  TCompareOutcome outcome = RunCompare(tab, lists, messages, nullptr);
  EXPECT_FALSE(outcome.ShowResults);
  EXPECT_EQ(outcome.Stats[0].Text, "x y\r\nz\r\n");
  EXPECT_EQ(tab.Files[0].MaxMatch, "0%");
  EXPECT_EQ(tab.Files[1].MinMatch, "0%");

  // Rewriting a.txt under the same name makes the second run read Words(0), and YES opens the
  // window. A two-file group gives one row with details hidden, and its single pair makes the
  // average equal to the max.
  tab.Files[0].FileName = WriteFile("a.txt", Words(0));
  presenter.PressButton("YES");
  outcome = RunCompare(tab, lists, messages, nullptr);
  EXPECT_TRUE(outcome.ShowResults);
  TCompareResults results(outcome.Stats, outcome.Matches, messages);
  ASSERT_EQ(results.Rows().size(), 1u);
  EXPECT_FALSE(results.DetailsVisible());
  EXPECT_EQ(results.Rows()[0].Caption, "Article: 1 (" + tab.Files[0].FileName + ")");
  EXPECT_EQ(results.Rows()[0].MaxMatch, tab.Files[0].MaxMatch);
  EXPECT_EQ(results.Rows()[0].AverageMatch, tab.Files[0].MaxMatch);
}

// Cancel after 20 of 100 files: the 20 are compared in full and shown; the
// rows not reached lose their old cells.
TEST_F(CompareCommand, CancelWhileLoadingFiles) {
  tab.CompareType = ToStored(TCompareType::FileGroup);
  tab.ShingleLength = 4;
  for (int k = 0; k < 100; ++k)
    AddCompareFiles(tab, {WriteFile("f" + std::to_string(k) + ".txt", Words(k))});
  // The old "9%" cells show which rows the cancelled run rewrote and which it cleared.
  for (auto& row : tab.Files) row.MaxMatch = row.MinMatch = "9%";
  // The 20th Cancelled call ends loading with 20 files read.
  TRecordingSink sink(20);
  const TCompareOutcome outcome = RunCompare(tab, lists, messages, &sink);
  EXPECT_TRUE(outcome.Cancelled);
  ASSERT_EQ(outcome.Stats.size(), 20u);
  // Each loaded file is still paired with all 19 others.
  for (size_t r = 0; r < 20; ++r) EXPECT_EQ(KeysOf(outcome, r).size(), 19u);
  EXPECT_EQ(tab.Files[19].MaxMatch, CompareCell(outcome.Stats[19], outcome.Stats[19].Stat().Max));
  EXPECT_EQ(tab.Files[20].MaxMatch, "");
  EXPECT_EQ(tab.Files[99].MinMatch, "");
  // Reports are seen for items 1 and 11 of each stage, and the comparing stage counts only the 20
  // loaded files.
  EXPECT_EQ(sink.reports,
            (std::vector<std::string>{
                "1/100 Calculating shingles (1 of 100)", "11/100 Calculating shingles (11 of 100)",
                "1/20 Comparing articles (1 of 20)", "11/20 Comparing articles (11 of 20)"}));
}

TEST_F(CompareCommand, CancelWhileComparingKeepsWhatWasCompared) {
  tab.CompareType = ToStored(TCompareType::Rows);
  tab.ShingleLength = 4;
  // Twelve rows, each ending in "\n".
  for (int k = 0; k < 12; ++k) tab.Articles += Words(k) + "\n";
  // 12 checks during collection, then 5 pairs.
  TRecordingSink sink(12 + 5);
  const TCompareOutcome outcome = RunCompare(tab, lists, messages, &sink);
  EXPECT_TRUE(outcome.Cancelled);
  EXPECT_TRUE(outcome.ShowResults);
  ASSERT_EQ(outcome.Stats.size(), 12u);
  // Pairs are compared starting from row 1. The five compared pairs therefore join row 1 with keys
  // 2 to 6, and the row at index 6 (key 7) got no pair before the stop.
  EXPECT_EQ(KeysOf(outcome, 0), (std::vector<int32_t>{2, 3, 4, 5, 6}));
  EXPECT_EQ(KeysOf(outcome, 6), (std::vector<int32_t>{}));
}

// Stopped before a second row was read: the run says it was stopped, not
// that two texts are missing.
TEST_F(CompareCommand, CancelBeforeASecondRowIsNotAskingForMore) {
  tab.CompareType = ToStored(TCompareType::Rows);
  for (int k = 0; k < 12; ++k) tab.Articles += Words(k) + "\n";
  // The very first Cancelled call cancels, while the first row is still being read.
  TRecordingSink sink(1);
  const TCompareOutcome outcome = RunCompare(tab, lists, messages, &sink);
  EXPECT_TRUE(outcome.Cancelled);
  EXPECT_FALSE(outcome.Compared);
  // There are no notices, so the run shows no request for more articles.
  EXPECT_TRUE(outcome.Notices.empty());
}

TEST_F(CompareCommand, RowsOfFile) {
  tab.CompareType = ToStored(TCompareType::RowsOfFile);
  // A missing rows file gives one read error and no compare.
  tab.ArticlesFile = (dir / "none.txt").string();
  TCompareOutcome outcome = RunCompare(tab, lists, messages, nullptr);
  EXPECT_FALSE(outcome.Compared);
  EXPECT_EQ(ShownTexts(), (std::vector<std::string>{"Unable to read file \"" + tab.ArticlesFile +
                                                    "\": No such file or directory"}));

  tab.ShingleLength = 4;
  // Rows are split at LF and at a lone CR, giving three rows. A row's text carries no line ending
  // and no file name.
  tab.ArticlesFile = WriteFile("rows.txt", Words(0) + "\n" + Words(1) + "\r" + Words(2));
  outcome = RunCompare(tab, lists, messages, nullptr);
  ASSERT_EQ(outcome.Stats.size(), 3u);
  EXPECT_EQ(outcome.Stats[1].Text, Words(1));
  EXPECT_EQ(outcome.Stats[1].FileName, "");
  // The middle row lists rows 1 and 3.
  EXPECT_EQ(KeysOf(outcome, 1), (std::vector<int32_t>{1, 3}));
}

// Both methods and any number of build threads give the same records.
TEST_F(CompareCommand, IndexAndLiteralAgree) {
  tab.CompareType = ToStored(TCompareType::Rows);
  tab.ShingleLength = 5;
  tab.PseudoLemma = true;
  // When k % 9 == 4 (k = 4, 13, 22, 31, 40) the row is a single space, which makes it a blank row.
  // The other rows are Words(k % 17) with 20 + k words, so rows 17 apart start alike but differ in
  // length.
  for (int k = 0; k < 45; ++k) tab.Articles += (k % 9 == 4 ? " " : Words(k % 17, 20 + k)) + "\n";
  auto run = [&](TCompareMethod method, unsigned threads) {
    // Index runs with 0 and 3 threads must give the same matches and averages as the literal run
    // with 1 thread.
    return RunCompare(tab, lists, messages, nullptr, TCompareRunOptions{method, threads, {}});
  };
  const TCompareOutcome literal = run(TCompareMethod::Literal, 1);
  for (unsigned threads : {0u, 3u}) {
    const TCompareOutcome outcome = run(TCompareMethod::Index, threads);
    ASSERT_EQ(outcome.Stats.size(), literal.Stats.size());
    for (size_t r = 0; r < outcome.Stats.size(); ++r) {
      EXPECT_EQ(MatchesOf(outcome, r), MatchesOf(literal, r)) << "row " << r;
      EXPECT_EQ(outcome.Stats[r].Stat().Average, literal.Stats[r].Stat().Average) << "row " << r;
    }
  }
}

// Clearing asks "Are you sure?" every time. NO leaves both files and returns false; YES empties
// the list.
TEST_F(CompareCommand, ClearListAsksFirst) {
  AddCompareFiles(tab, {"/a.txt", "/b.txt"});
  EXPECT_EQ(tab.Files[1].FileName, "/b.txt");
  presenter.PressButton("NO");
  EXPECT_FALSE(ClearCompareFiles(tab, messages));
  EXPECT_EQ(tab.Files.size(), 2u);
  presenter.PressButton("YES");
  EXPECT_TRUE(ClearCompareFiles(tab, messages));
  EXPECT_TRUE(tab.Files.empty());
  EXPECT_EQ(ShownTexts(), (std::vector<std::string>{"Are you sure?", "Are you sure?"}));
}

}  // namespace
}  // namespace vb

namespace vb {
namespace {

// The long step shows nothing: a worker thread may run it. Its messages and
// the details question wait for the finishing step.
TEST_F(CompareCommand, TheComputingStepShowsNoDialog) {
  tab.CompareType = ToStored(TCompareType::FileGroup);
  AddCompareFiles(tab, {WriteFile("a.txt", Words(0)), (dir / "missing.txt").string(),
                        WriteFile("c.txt", Words(1))});
  presenter.PressButton("OK");
  presenter.PressButton("YES");
  // ComputeCompare only collects: the unreadable-file notice and the wish to ask about details are
  // stored in the outcome, and no cells are written yet. The queued OK and YES stay unused until
  // FinishCompare.
  TCompareOutcome outcome = ComputeCompare(tab, lists, messages, nullptr);
  EXPECT_TRUE(presenter.Shown().empty());
  ASSERT_EQ(outcome.Notices.size(), 1u);
  EXPECT_EQ(outcome.Notices[0].Id, "MsgUnableRead");
  EXPECT_TRUE(outcome.AskDetails);
  EXPECT_FALSE(outcome.ShowResults);
  EXPECT_TRUE(tab.Files[0].MaxMatch.empty());

  // FinishCompare shows the stored notice and then the details question; the YES answer sets
  // ShowResults, and the cells are filled.
  FinishCompare(tab, outcome, messages);
  ASSERT_EQ(presenter.Shown().size(), 2u);
  EXPECT_EQ(presenter.Shown()[0].Identifier, "MsgUnableRead");
  EXPECT_EQ(presenter.Shown()[1].Identifier, "MsgShowDet");
  EXPECT_TRUE(outcome.ShowResults);
  EXPECT_FALSE(tab.Files[0].MaxMatch.empty());
}

}  // namespace
}  // namespace vb
