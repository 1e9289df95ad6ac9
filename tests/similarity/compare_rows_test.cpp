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
  std::vector<int32_t> keys, matches;
  int32_t max, min, average, count;
  bool operator==(const Recorded&) const = default;
};

Recorded Snapshot(const TCompareStat& s) {
  return {s.Keys(), s.Matches(), s.Stat().Max, s.Stat().Min, s.Stat().Average, s.Stat().Count};
}

TEST(CompareStat, AddResultAppendsOrOverwrites) {
  TCompareStat stat(TTextItem{"text", "/a/b.txt"});
  EXPECT_EQ(stat.Text, "text");
  EXPECT_EQ(stat.FileName, "/a/b.txt");
  EXPECT_FALSE(stat.Compared());
  stat.AddResult(40, 3);  // key 4
  stat.AddResult(10, 0);  // key 1, out of order
  stat.AddResult(25, 3);  // key 4 again: match overwritten, statistics take it too
  stat.AddResult(0, 6);
  EXPECT_EQ(Snapshot(stat), (Recorded{{4, 1, 7}, {25, 10, 0}, 40, 0, 19, 4}));
  stat.AddResult(5, 0);  // key 1 found although the keys are no longer ascending
  EXPECT_EQ(stat.Keys(), (std::vector<int32_t>{4, 1, 7}));
  EXPECT_EQ(stat.Matches(), (std::vector<int32_t>{25, 5, 0}));
  EXPECT_TRUE(stat.Compared());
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

TEST(CompareAllPairs, IndexAgreesWithLiteral) {
  for (uint32_t seed : {1u, 2u, 3u}) {
    const TRowShingles rows = RandomRows(seed, 75);
    auto byIndex = Blank(rows.size()), byLiteral = Blank(rows.size());
    EXPECT_TRUE(CompareAllPairs(rows, byIndex, TCompareMethod::Index));
    EXPECT_TRUE(CompareAllPairs(rows, byLiteral, TCompareMethod::Literal));
    for (size_t r = 0; r < rows.size(); ++r) {
      ASSERT_EQ(Snapshot(byIndex[r]), Snapshot(byLiteral[r])) << "seed " << seed << " row " << r;
      // Rows without a list take part in nothing; every other row is
      // compared with every other row that has one, in row order.
      std::vector<int32_t> expected;
      if (rows[r])
        for (size_t o = 0; o < rows.size(); ++o)
          if (o != r && rows[o]) expected.push_back(static_cast<int32_t>(o + 1));
      ASSERT_EQ(byIndex[r].Keys(), expected) << "row " << r;
      for (size_t k = 0; k < expected.size(); ++k)
        ASSERT_EQ(byIndex[r].Matches()[k],
                  ShingleMatchPercent(*rows[r], *rows[static_cast<size_t>(expected[k] - 1)]));
    }
  }
}

TEST(CompareAllPairs, CancelStopsBothLoopsAtOnce) {
  const TRowShingles rows = RandomRows(9, 30);
  for (TCompareMethod method : {TCompareMethod::Index, TCompareMethod::Literal}) {
    auto stats = Blank(rows.size());
    int pairs = 0;
    std::vector<size_t> started;
    TComparePairsHooks hooks;
    hooks.RowStarted = [&](size_t row) { started.push_back(row); };
    hooks.Cancelled = [&] { return ++pairs == 40; };
    EXPECT_FALSE(CompareAllPairs(rows, stats, method, hooks));
    int recorded = 0;
    for (const auto& s : stats) recorded += s.Stat().Count;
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
    for (int w = 0; w < 20 + k; ++w) t += "w" + std::to_string((w * 7 + k) % 13) + (w % 5 ? " " : ", the ");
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
