/*
 * Checks TCompareResults, which turns per-text statistics and a source of row matches into list
 * rows and the details of the selected row. It also saves texts in two ways: the selected text to
 * a chosen file, or every text whose statistic meets a condition into a folder. TPairTable stands
 * in for a comparison with a fixed table whose pairs also feed the statistics, so the two agree.
 * Fixture tests start from the four texts of FourTexts and an empty "out" folder. The last test
 * checks ClampSaveCondition and SaveConditionHolds on their own.
 */
#include "compare/compare_results.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "config/program_messages.h"
#include "support/temp_folder.h"

namespace vb {
namespace {

namespace fs = std::filesystem;

// Binary mode, so CR LF and LF come back exactly as written.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Pair matches given as a table, in place of a comparison.
class TPairTable : public TRowMatchSource {
 public:
  // Each pair counts for both of its texts, so their statistics agree with what MatchesOf returns
  // for either row.
  void Add(size_t i, size_t j, int32_t percent, std::vector<TCompareStat>& stats) {
    pairs_.push_back({i, j, percent});
    stats[i].AddResult(percent);
    stats[j].AddResult(percent);
  }
  // out is cleared first. Each key is the 1-based number of the other row: pair (0, 2) gives row 0
  // the key 3 and row 2 the key 1.
  void MatchesOf(size_t row, std::vector<TRowMatch>& out) const override {
    ++asked;
    out.clear();
    for (const auto& [i, j, p] : pairs_)
      if (i == row || j == row) out.push_back({static_cast<int32_t>((i == row ? j : i) + 1), p});
  }
  // Counts calls so a test can see which rows were asked for. It is mutable because the override
  // is const.
  mutable int asked = 0;

 private:
  std::vector<std::tuple<size_t, size_t, int32_t>> pairs_;
};

// Four texts as the Compare command leaves them, with these pair matches:
// 1-2 10, 1-3 20, 1-4 -, 2-3 15; text 4 had no text and took part in nothing.
//   text 1: max 20 min 10 avg 15;  text 2: max 15 min 10 avg 12 (12.5);
//   text 3: max 20 min 15 avg 18 (17.5)
std::vector<TCompareStat> FourTexts(const std::string& folder, TPairTable& table) {
  // Text 2 has no file name. Text 4 has a file name but an empty text and no pair, so it gets no
  // statistic.
  std::vector<TCompareStat> stats{
      TCompareStat(TTextItem{"first\r\nsecond line\r\n", folder + "/one.txt"}),
      TCompareStat(TTextItem{"text two", ""}),
      TCompareStat(TTextItem{"text three\nnext", folder + "/three.txt"}),
      TCompareStat(TTextItem{"", folder + "/unreadable.txt"}),
  };
  table.Add(0, 1, 10, stats);
  table.Add(0, 2, 20, stats);
  table.Add(1, 2, 15, stats);
  return stats;
}

class CompareResults : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadProgramMessages(messages);
    // "out" is created before every test, so a save can target it directly.
    fs::create_directories(dir / "out");
    stats = FourTexts(dir.string(), table);
  }
  std::vector<std::string> OutFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir / "out"))
      names.push_back(entry.path().filename().string());
    // Sorting keeps the comparison independent of the directory's order.
    std::sort(names.begin(), names.end());
    return names;
  }

  TMsgArray messages;
  vb::testing::TempDir temp_;
  fs::path dir = temp_.Path();
  TPairTable table;
  std::vector<TCompareStat> stats;
};

// Text 2 has no file, so its caption shows only its number, and text 4 shows "-" in every cell.
TEST_F(CompareResults, RowsCellsAndSelection) {
  TCompareResults results(stats, table, messages);
  EXPECT_TRUE(results.DetailsVisible());
  ASSERT_EQ(results.Rows().size(), 4u);
  const std::string folder = dir.string();
  const struct {
    std::string caption, max, min, average;
  } expected[] = {
      {"Article: 1 (" + folder + "/one.txt)", "20%", "10%", "15%"},
      {"Article: 2", "15%", "10%", "12%"},
      {"Article: 3 (" + folder + "/three.txt)", "20%", "15%", "18%"},
      {"Article: 4 (" + folder + "/unreadable.txt)", "-", "-", "-"},
  };
  for (size_t r = 0; r < 4; ++r) {
    EXPECT_EQ(results.Rows()[r].Caption, expected[r].caption);
    EXPECT_EQ(results.Rows()[r].MaxMatch, expected[r].max);
    EXPECT_EQ(results.Rows()[r].MinMatch, expected[r].min);
    EXPECT_EQ(results.Rows()[r].AverageMatch, expected[r].average);
  }

  // The first row is selected at once; only the selected row's matches are
  // asked for.
  EXPECT_EQ(results.Selected(), 0u);
  // asked is 1 because only the first row, which is selected at once, was queried.
  EXPECT_EQ(table.asked, 1);
  EXPECT_TRUE(results.SaveSelectedEnabled());
  ASSERT_EQ(results.Details().size(), 2u);
  // Details list the selected row's partners with their match, and a partner with a file name
  // shows it in brackets.
  EXPECT_EQ(results.Details()[0].Caption, "2");
  EXPECT_EQ(results.Details()[0].Match, "10%");
  EXPECT_EQ(results.Details()[1].Caption, "3 (" + folder + "/three.txt)");
  EXPECT_EQ(results.Details()[1].Match, "20%");

  // Text 4 has no pairs, so its details are empty. With no selection, saving the selected text
  // returns false and writes nothing, and an index past the last row leaves nothing selected.
  results.Select(3);
  EXPECT_TRUE(results.Details().empty());
  results.Select(std::nullopt);
  EXPECT_FALSE(results.SaveSelectedEnabled());
  EXPECT_FALSE(results.SaveSelected((dir / "x.txt").string()));
  EXPECT_FALSE(fs::exists(dir / "x.txt"));
  results.Select(9);
  EXPECT_FALSE(results.Selected().has_value());
}

// Two texts show as one row with details hidden and all three cells equal to their single match.
TEST_F(CompareResults, TwoTextsOrNone) {
  std::vector<TCompareStat> pair{TCompareStat(TTextItem{"a", ""}),
                                 TCompareStat(TTextItem{"b", ""})};
  TPairTable pairTable;
  pairTable.Add(0, 1, 37, pair);
  TCompareResults two(pair, pairTable, messages);
  EXPECT_FALSE(two.DetailsVisible());
  ASSERT_EQ(two.Rows().size(), 1u);
  EXPECT_EQ(two.Rows()[0].Caption, "Article: 1");
  EXPECT_EQ(two.Rows()[0].MaxMatch, "37%");
  EXPECT_EQ(two.Rows()[0].MinMatch, "37%");
  EXPECT_EQ(two.Rows()[0].AverageMatch, "37%");
  // 37 > 30, so the condition max > 30 holds for both texts.
  EXPECT_EQ(two.SaveByCondition((dir / "out").string(), {ToStored(TSaveWhere::MaxMatch),
                                                         ToStored(TSaveComparison::Greater), 30})
                .Saved,
            (std::vector<int32_t>{1, 2}));  // both texts, though the list shows one row

  // With no texts there are no rows and nothing to save.
  const std::vector<TCompareStat> none;
  TCompareResults empty(none, pairTable, messages);
  EXPECT_TRUE(empty.Rows().empty());
  EXPECT_FALSE(empty.SaveSelectedEnabled());
  EXPECT_TRUE(empty.SaveByCondition((dir / "out").string(), {}).Saved.empty());
}

TEST_F(CompareResults, SaveByConditionFilters) {
  const struct {
    TSaveCondition condition;
    std::vector<int32_t> saved;
  } cases[] = {
      {{ToStored(TSaveWhere::MaxMatch), ToStored(TSaveComparison::LessOrEqual), 20},
       {1, 2, 3}},  // text 4 has no statistic
      {{ToStored(TSaveWhere::MaxMatch), ToStored(TSaveComparison::LessOrEqual), 19.5}, {2}},
      {{ToStored(TSaveWhere::MinMatch), ToStored(TSaveComparison::Greater), 10}, {3}},
      {{ToStored(TSaveWhere::AverageMatch), ToStored(TSaveComparison::Equal), 12.5},
       {}},  // averages are whole numbers
      {{ToStored(TSaveWhere::AverageMatch), ToStored(TSaveComparison::Equal), 12}, {2}},
      {{ToStored(TSaveWhere::AverageMatch), ToStored(TSaveComparison::Greater), 0.00001},
       {1, 2, 3}},
  };
  // Maxima are 20, 15 and 20 and minima 10, 10 and 15. So max ≤ 20 takes texts 1–3, max ≤ 19.5
  // only text 2, and min > 10 only text 3. Averages show as 15, 12 and 18, so == 12 picks text 2
  // and == 12.5 none.
  TCompareResults results(stats, table, messages);
  for (const auto& c : cases) {
    fs::remove_all(dir / "out");
    fs::create_directories(dir / "out");
    const TSaveByConditionResult result =
        results.SaveByCondition((dir / "out").string(), c.condition);
    EXPECT_EQ(result.Saved, c.saved)
        << c.condition.Where << " " << c.condition.Comparison << " " << c.condition.Value;
    EXPECT_EQ(result.Failed, 0);
    // Each saved text becomes one file in "out", and no write fails.
    EXPECT_EQ(OutFiles().size(), c.saved.size());
  }
}

// Texts from files keep their file names; the others are "article<n>.txt".
// Saved into their own folder, texts from files are left as they are.
TEST_F(CompareResults, SavedUnderTheirOwnNames) {
  TCompareResults results(stats, table, messages);
  // The default condition saves the three texts that have statistics, and text 4 is not written.
  // Text 1 is written with the CR LF it holds, and text 2 goes to article2.txt.
  TSaveByConditionResult result = results.SaveByCondition((dir / "out").string(), {});
  EXPECT_EQ(OutFiles(), (std::vector<std::string>{"article2.txt", "one.txt", "three.txt"}));
  EXPECT_EQ(ReadFile(dir / "out" / "one.txt"), "first\r\nsecond line\r\n");
  EXPECT_EQ(ReadFile(dir / "out" / "article2.txt"), "text two");

  // three.txt is now a source file inside the target folder. min > 10 selects only text 3, whose
  // target is that same file, so it is counted as left as source and its LF content is not
  // rewritten.
  std::ofstream(dir / "three.txt", std::ios::binary) << "text three\nnext";
  result = results.SaveByCondition(
      dir.string(), {ToStored(TSaveWhere::MinMatch), ToStored(TSaveComparison::Greater), 10});
  EXPECT_TRUE(result.Saved.empty());
  EXPECT_EQ(result.LeftAsSource, 1);
  EXPECT_EQ(ReadFile(dir / "three.txt"), "text three\nnext");
}

// Texts of the same name from different folders, saved into the folder of
// one of them: no source and no saved text is overwritten by another, the
// renamed one is reported, and the count is the count written.
TEST_F(CompareResults, CollidingNamesNeverOverwriteSourcesOrEachOther) {
  // x/a.txt is text 1's own source in the target folder, so it is left alone. Because a-2.txt
  // already exists, the texts from y and z go to a-3.txt and a-4.txt, and each rename names its
  // source. Sources keep their LF endings, while the saved copies hold the CR LF text.
  fs::create_directories(dir / "x");
  fs::create_directories(dir / "y");
  fs::create_directories(dir / "z");
  const std::string xa = (dir / "x" / "a.txt").string(), ya = (dir / "y" / "a.txt").string(),
                    za = (dir / "z" / "a.txt").string();
  std::ofstream(xa, std::ios::binary) << "x text\n";
  std::ofstream(ya, std::ios::binary) << "y text\n";
  std::ofstream(za, std::ios::binary) << "z text\n";
  std::ofstream(dir / "x" / "a-2.txt", std::ios::binary) << "unrelated";
  std::vector<TCompareStat> three{TCompareStat(TTextItem{"x text\r\n", xa}),
                                  TCompareStat(TTextItem{"y text\r\n", ya}),
                                  TCompareStat(TTextItem{"z text\r\n", za})};
  TPairTable matches;
  matches.Add(0, 1, 10, three);
  matches.Add(0, 2, 10, three);
  matches.Add(1, 2, 10, three);
  TCompareResults results(three, matches, messages);
  const TSaveByConditionResult result = results.SaveByCondition((dir / "x").string(), {});
  EXPECT_EQ(result.LeftAsSource, 1);
  EXPECT_EQ(result.Saved, (std::vector<int32_t>{2, 3}));
  ASSERT_EQ(result.Renamed.size(), 2u);
  EXPECT_EQ(result.Renamed[0].Source, ya);
  EXPECT_EQ(result.Renamed[0].Path, (dir / "x" / "a-3.txt").string());
  EXPECT_EQ(result.Renamed[1].Path, (dir / "x" / "a-4.txt").string());
  EXPECT_EQ(ReadFile(xa), "x text\n");
  EXPECT_EQ(ReadFile(dir / "x" / "a-2.txt"), "unrelated");
  EXPECT_EQ(ReadFile(dir / "x" / "a-3.txt"), "y text\r\n");
  EXPECT_EQ(ReadFile(dir / "x" / "a-4.txt"), "z text\r\n");
  EXPECT_EQ(ReadFile(ya), "y text\n");
}

// An existing file is replaced only when the question says so; Stop ends
// the saving at that file.
TEST_F(CompareResults, ExistingFilesAreReplacedOnlyWhenTheQuestionSaysSo) {
  struct Case {
    TReplaceAnswer answer;
    std::vector<int32_t> saved;
    int32_t kept;
    bool stopped;
    std::string oneAfter;
  };
  // one.txt already holds "old one", and the callback is asked once with its full path. Replace
  // saves texts 1–3. Keep saves 2 and 3 and counts one kept. Stop ends at one.txt, which comes
  // first, so nothing is saved.
  const Case cases[] = {
      {TReplaceAnswer::Replace, {1, 2, 3}, 0, false, "first\r\nsecond line\r\n"},
      {TReplaceAnswer::Keep, {2, 3}, 1, false, "old one"},
      {TReplaceAnswer::Stop, {}, 0, true, "old one"},
  };
  TCompareResults results(stats, table, messages);
  for (const Case& c : cases) {
    fs::remove_all(dir / "out");
    fs::create_directories(dir / "out");
    std::ofstream(dir / "out" / "one.txt", std::ios::binary) << "old one";
    std::vector<std::string> asked;
    const TSaveByConditionResult result = results.SaveByCondition(
        (dir / "out").string(),
        {ToStored(TSaveWhere::MaxMatch), ToStored(TSaveComparison::LessOrEqual), 100},
        [&](const std::string& path) {
          asked.push_back(path);
          return c.answer;
        });
    EXPECT_EQ(asked, (std::vector<std::string>{(dir / "out" / "one.txt").string()}));
    EXPECT_EQ(result.Saved, c.saved);
    EXPECT_EQ(result.Kept, c.kept);
    EXPECT_EQ(result.Stopped, c.stopped);
    EXPECT_EQ(ReadFile(dir / "out" / "one.txt"), c.oneAfter);
  }
}

TEST_F(CompareResults, WriteFailuresAreReported) {
  // The "folder" is a file: no text can be written below it.
  std::ofstream(dir / "plain", std::ios::binary) << "x";
  TCompareResults results(stats, table, messages);
  // Writing under a regular file fails with "Not a directory" for each of the three texts, and the
  // first failure names text 1's path.
  const TSaveByConditionResult result = results.SaveByCondition((dir / "plain").string(), {});
  EXPECT_TRUE(result.Saved.empty());
  EXPECT_EQ(result.Failed, 3);
  EXPECT_EQ(result.FirstFailure.Path, (dir / "plain" / "one.txt").string());
  EXPECT_EQ(result.FirstFailure.Reason, "Not a directory");
}

TEST_F(CompareResults, SaveSelectedWritesLinesWithCrLf) {
  TCompareResults results(stats, table, messages);
  // Index 2 is text 3, "text three\nnext". Each of its lines is written with CR LF, the last one
  // too.
  results.Select(2);
  const fs::path target = dir / "selected.txt";
  EXPECT_TRUE(results.SaveSelected(target.string()));
  EXPECT_EQ(ReadFile(target), "text three\r\nnext\r\n");

  // A missing folder makes SaveSelected throw std::runtime_error with the path and the system's
  // reason, instead of returning false.
  const std::string bad = (dir / "no" / "such" / "x.txt").string();
  try {
    results.SaveSelected(bad);
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(bad), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("No such file or directory"), std::string::npos);
  }
}

TEST(SaveCondition, ClampAndCompare) {
  // The out-of-range Where (-1) and Comparison (7) fall back to MaxMatch and LessOrEqual. A value
  // of 1000 is cut to 100, 0 is raised to kSaveValueMin, and NaN is replaced by the default value.
  TSaveCondition c{-1, 7, 1000};
  ClampSaveCondition(c);
  EXPECT_EQ(c.Where, ToStored(TSaveWhere::MaxMatch));
  EXPECT_EQ(c.Comparison, ToStored(TSaveComparison::LessOrEqual));
  EXPECT_EQ(c.Value, 100);
  c.Value = 0;
  ClampSaveCondition(c);
  EXPECT_EQ(c.Value, kSaveValueMin);
  c.Value = std::nan("");
  ClampSaveCondition(c);
  EXPECT_EQ(c.Value, TSaveCondition{}.Value);

  // Greater is strict (20 > 20 fails, 20 > 19.99 holds), and Equal is exact, so 12 does not equal
  // 12.5.
  EXPECT_TRUE(SaveConditionHolds({0, ToStored(TSaveComparison::LessOrEqual), 20}, 20));
  EXPECT_FALSE(SaveConditionHolds({0, ToStored(TSaveComparison::Greater), 20}, 20));
  EXPECT_TRUE(SaveConditionHolds({0, ToStored(TSaveComparison::Greater), 19.99}, 20));
  EXPECT_TRUE(SaveConditionHolds({0, ToStored(TSaveComparison::Equal), 20}, 20));
  EXPECT_FALSE(SaveConditionHolds({0, ToStored(TSaveComparison::Equal), 12.5}, 12));
}

}  // namespace
}  // namespace vb
