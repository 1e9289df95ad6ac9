#include "generation/compact_shingle_index.h"

#include <gtest/gtest.h>

#include <random>

namespace vb {
namespace {

// More than a page of postings (2^20 words), blocks grown through every size
// up to thousands of ids, values repeated inside lists, empty lists: every
// probe, from any starting list, agrees with ShingleMatchPercent.
TEST(CompactShingleIndex, ProbesAgreeWithTheLiteralPercentages) {
  std::mt19937 random(5);
  auto below = [&](uint32_t n) { return static_cast<uint32_t>(random() % n); };
  auto makeList = [&] {
    TShingleList list(below(10) == 0 ? 0 : 150 + below(150));
    // Some values in thousands of lists (and repeated inside one), some in
    // hundreds, half nearly unique.
    for (auto& v : list) {
      const uint32_t kind = below(8);
      v = kind == 0 ? below(50) : kind < 4 ? 100 + below(3000) : 0x10000000u + below(0x0FFFFFFF);
    }
    return list;
  };
  std::vector<TShingleList> lists;
  TCompactShingleIndex index;
  TShingleProbe probe;
  for (int i = 0; i < 7000; ++i) {
    lists.push_back(makeList());
    probe.Assign(lists.back());
    ASSERT_EQ(index.Add(probe), static_cast<uint32_t>(i));
  }
  EXPECT_GT(index.Entries(), uint64_t{1} << 20);
  EXPECT_GT(index.MemoryBytes(), size_t{12} << 20);  // blocks on more than one page
  ASSERT_EQ(index.ListLength(17), lists[17].size());

  std::vector<int> literal(lists.size());
  for (int q = 0; q < 4; ++q) {
    const TShingleList query = q == 0 ? lists[4000] : makeList();
    for (size_t id = 0; id < lists.size(); ++id) literal[id] = ShingleMatchPercent(lists[id], query);
    probe.Assign(query);
    for (uint32_t from : {0u, 1u, 2700u, 6999u}) {
      for (int maxPercent : {-1, 0, 3, 8, 100}) {
        const TProbeResult got = index.Probe(probe, maxPercent, from);
        std::optional<uint32_t> first;
        for (uint32_t id = from; id < lists.size() && !first; ++id)
          if (literal[id] > maxPercent) first = id;
        ASSERT_EQ(got.First, first) << q << " " << from << " " << maxPercent;
        if (first) {
          ASSERT_EQ(got.FirstPercent, literal[*first]);
        }
        ASSERT_EQ(got.LastPercent, literal.back());
      }
    }
  }
  EXPECT_FALSE(index.Probe(probe, 0, 7000).First);  // nothing from the end on
}

}  // namespace
}  // namespace vb
