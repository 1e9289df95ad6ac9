#include "similarity/compare_rows.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "similarity/compare_stat.h"
#include "similarity/shingles.h"

namespace vb {
namespace {

struct Recorded {
  int32_t max, min, average, count;
  bool operator==(const Recorded&) const = default;
};

Recorded Snapshot(const TCompareStat& s) {
  return {s.Stat().Max, s.Stat().Min, s.Stat().Average, s.Stat().Count};
}

TEST(CompareStat, AddResultFeedsTheStatistics) {
  TCompareStat stat(TTextItem{"text", "/a/b.txt"});
  EXPECT_EQ(stat.Text, "text");
  EXPECT_EQ(stat.FileName, "/a/b.txt");
  EXPECT_FALSE(stat.Compared());
  for (int32_t p : {40, 10, 25, 0}) stat.AddResult(p);
  EXPECT_EQ(Snapshot(stat), (Recorded{40, 0, 19, 4}));
  EXPECT_TRUE(stat.Compared());

  // A batch gives what its values one by one would: into an empty record
  // and into one that already holds some.
  TCompareStat batched, empty;
  batched.AddResults(TValueStat{40, 10, 0, 2, 50});
  batched.AddResults(TValueStat{25, 0, 0, 2, 25});
  batched.AddResults(TValueStat{});
  EXPECT_EQ(Snapshot(batched), Snapshot(stat));
  empty.AddResults(TValueStat{});
  EXPECT_FALSE(empty.Compared());
}

// Rows from a small alphabet, so that they share entries; null and empty
// lists among them.
TRowShingles RandomRows(uint32_t seed, size_t count) {
  std::mt19937 random(seed);
  TRowShingles rows(count);
  for (auto& row : rows) {
    if (random() % 6 == 0) continue;  // no text
    row.emplace();
    const size_t length = random() % 7 == 0 ? 0 : random() % 60;
    for (size_t k = 0; k < length; ++k) row->push_back(static_cast<uint32_t>(random() % 90));
  }
  return rows;
}

std::vector<TCompareStat> Blank(size_t n) { return std::vector<TCompareStat>(n); }

std::vector<TRowMatch> MatchesOf(const TRowMatches& matches, size_t row) {
  std::vector<TRowMatch> out;
  matches.MatchesOf(row, out);
  return out;
}

TEST(CompareAllPairs, IndexAgreesWithLiteral) {
  for (uint32_t seed : {1u, 2u, 3u}) {
    const TRowShingles rows = RandomRows(seed, 75);
    auto byIndex = Blank(rows.size()), byLiteral = Blank(rows.size());
    TRowMatches index(rows, TCompareMethod::Index), literal(rows, TCompareMethod::Literal);
    EXPECT_TRUE(index.CompareAllPairs(byIndex));
    EXPECT_TRUE(literal.CompareAllPairs(byLiteral));
    for (size_t r = 0; r < rows.size(); ++r) {
      ASSERT_EQ(Snapshot(byIndex[r]), Snapshot(byLiteral[r])) << "seed " << seed << " row " << r;
      // Rows without a list take part in nothing; every other row is
      // compared with every other row that has one, in row order.
      std::vector<TRowMatch> expected;
      if (rows[r])
        for (size_t o = 0; o < rows.size(); ++o)
          if (o != r && rows[o])
            expected.push_back(
                {static_cast<int32_t>(o + 1), ShingleMatchPercent(*rows[r], *rows[o])});
      ASSERT_EQ(MatchesOf(index, r), expected) << "row " << r;
      ASSERT_EQ(MatchesOf(literal, r), expected) << "row " << r;
      // The statistics are those of the row's matches.
      ASSERT_EQ(byIndex[r].Stat().Count, static_cast<int32_t>(expected.size()));
    }
  }
}

// A cancel stops both loops at once; afterwards every row gives exactly the
// matches its statistics took.
TEST(CompareAllPairs, CancelStopsBothLoopsAtOnce) {
  const TRowShingles rows = RandomRows(9, 30);
  for (TCompareMethod method : {TCompareMethod::Index, TCompareMethod::Literal}) {
    auto stats = Blank(rows.size());
    int pairs = 0;
    std::vector<size_t> started;
    TComparePairsHooks hooks;
    hooks.RowStarted = [&](size_t row) { started.push_back(row); };
    hooks.Cancelled = [&] { return ++pairs == 40; };
    TRowMatches matches(rows, method);
    EXPECT_FALSE(matches.CompareAllPairs(stats, hooks));
    int recorded = 0;
    for (size_t r = 0; r < rows.size(); ++r) {
      recorded += stats[r].Stat().Count;
      const std::vector<TRowMatch> got = MatchesOf(matches, r);
      ASSERT_EQ(static_cast<int32_t>(got.size()), stats[r].Stat().Count) << "row " << r;
      TCompareStat again;
      for (const TRowMatch& m : got) again.AddResult(m.Match);
      ASSERT_EQ(Snapshot(again), Snapshot(stats[r])) << "row " << r;
    }
    EXPECT_EQ(recorded, 80);  // 40 pairs, each recorded on both rows
    EXPECT_EQ(started, (std::vector<size_t>{0}));
  }
  // Uncancelled: progress at rows 0, 10, 20.
  auto stats = Blank(rows.size());
  std::vector<size_t> started;
  TComparePairsHooks hooks;
  hooks.RowStarted = [&](size_t row) { started.push_back(row); };
  EXPECT_TRUE(CompareAllPairs(rows, stats, TCompareMethod::Index, hooks));
  EXPECT_EQ(started, (std::vector<size_t>{0, 10, 20}));
}

TEST(BuildShingleLists, ThreadsGiveTheSequentialLists) {
  const TLanguageWordLists lists(",.", {"the", "a"}, {}, {});
  std::vector<std::string> texts;
  for (int k = 0; k < 23; ++k) {
    std::string t;
    for (int w = 0; w < 20 + k; ++w)
      t += "w" + std::to_string((w * 7 + k) % 13) + (w % 5 ? " " : ", the ");
    texts.push_back(t);
  }
  texts.push_back("");
  std::vector<std::string_view> views(texts.begin(), texts.end());
  for (unsigned threads : {1u, 3u, 0u}) {
    std::vector<TShingleList> out;
    BuildShingleLists(lists, views, 4, false, threads, out);
    ASSERT_EQ(out.size(), texts.size());
    for (size_t k = 0; k < texts.size(); ++k)
      EXPECT_EQ(out[k], BuildShingles(lists, texts[k], 4, false)) << "text " << k;
  }
}

}  // namespace
}  // namespace vb
