#include "similarity/shingle_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <thread>
#include <vector>

#include "similarity/shingles.h"

namespace vb {
namespace {

// Lists drawn from a small alphabet so that they share values and repeat
// them; some are empty, lengths vary widely.
std::vector<TShingleList> RandomLists(uint32_t seed, size_t count, uint32_t alphabet,
                                      size_t maxLength) {
  std::mt19937 random(seed);
  std::vector<TShingleList> lists(count);
  for (auto& list : lists) {
    const size_t length = random() % 5 == 0 ? 0 : random() % (maxLength + 1);
    for (size_t k = 0; k < length; ++k)
      list.push_back(static_cast<uint32_t>(0xFFFF0000u + random() % alphabet));
  }
  return lists;
}

std::optional<TShingleListId> LiteralFirstExceeding(const std::vector<TShingleList>& lists,
                                                    const TShingleList& query, int maxPercent,
                                                    size_t from, size_t end) {
  for (size_t id = from; id < end; ++id)
    if (ShingleMatchPercent(lists[id], query) > maxPercent) return static_cast<TShingleListId>(id);
  return std::nullopt;
}

struct AgreementCase {
  uint32_t seed;
  size_t lists;
  uint32_t alphabet;
  size_t maxLength;
};

class ShingleIndexAgreement : public ::testing::TestWithParam<AgreementCase> {};

// Every query method against ShingleMatchPercent with the indexed list first.
TEST_P(ShingleIndexAgreement, MatchesLiteralPercentages) {
  const AgreementCase c = GetParam();
  const auto lists = RandomLists(c.seed, c.lists, c.alphabet, c.maxLength);
  const auto queries = RandomLists(c.seed + 1000, 12, c.alphabet, c.maxLength);

  TShingleIndex index;
  TShingleQuery query;
  std::vector<int> got;
  for (size_t added = 0; added < lists.size(); ++added) {
    ASSERT_EQ(index.Add(lists[added]), added);
    ASSERT_EQ(index.ListLength(static_cast<TShingleListId>(added)), lists[added].size());
    // Check every few additions, so blocks are read while they grow.
    if (added % 7 != 6 && added + 1 != lists.size()) continue;
    for (const auto& q : queries) {
      query.Assign(q);
      EXPECT_EQ(index.PercentWithLast(query), ShingleMatchPercent(lists[added], q));
      for (size_t from : {size_t{0}, added / 2, added}) {
        const auto f = static_cast<TShingleListId>(from);
        index.Percentages(query, f, static_cast<TShingleListId>(index.Size()), got);
        ASSERT_EQ(got.size(), added + 1 - from);
        for (size_t id = from; id <= added; ++id) {
          ASSERT_EQ(got[id - from], ShingleMatchPercent(lists[id], q)) << "list " << id;
          ASSERT_EQ(got[id - from], ShingleMatchPercent(q, lists[id])) << "symmetry " << id;
          ASSERT_EQ(index.Percent(query, static_cast<TShingleListId>(id)), got[id - from]);
        }
        for (int maxPercent : {-1, 0, 10, 33, 60, 99, 100}) {
          const auto first = LiteralFirstExceeding(lists, q, maxPercent, from, added + 1);
          ASSERT_EQ(index.Probe(query, maxPercent, f).First, first)
              << "max " << maxPercent << " from " << from;
          const TProbeResult filtered = index.ProbeFiltered(query, maxPercent, f);
          ASSERT_EQ(filtered.First, first) << "filtered, max " << maxPercent << " from " << from;
          if (first) {
            ASSERT_EQ(filtered.FirstPercent, ShingleMatchPercent(lists[*first], q));
          }
          ASSERT_EQ(filtered.LastPercent, ShingleMatchPercent(lists[added], q));
        }
        // A range ending before the last list gives the start of the same row
        // (into a new vector: nothing may be written past its end).
        const auto to = static_cast<TShingleListId>(from + (added + 1 - from) / 2);
        std::vector<int> part;
        index.Percentages(query, f, to, part);
        ASSERT_EQ(part, std::vector<int>(got.begin(), got.begin() + (to - from))) << "to " << to;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ShingleIndexAgreement,
    ::testing::Values(AgreementCase{1, 60, 40, 30},     // heavy sharing and repeats
                      AgreementCase{2, 80, 400, 120},   // partial overlap
                      AgreementCase{3, 40, 5, 600},     // few values, long runs of repeats
                      AgreementCase{4, 30, 100000, 50}  // almost nothing shared
                      ));

// More than a page of postings (2^20 words), blocks grown through every size
// up to thousands of ids, values repeated inside lists, empty lists: every
// probe, from any starting list, agrees with ShingleMatchPercent.
TEST(ShingleIndex, ProbesAgreeWithTheLiteralPercentagesOnALargeIndex) {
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
  TShingleIndex index;
  TShingleQuery probe;
  for (int i = 0; i < 7000; ++i) {
    lists.push_back(makeList());
    probe.Assign(lists.back());
    ASSERT_EQ(index.AddPrepared(probe), static_cast<uint32_t>(i));
  }
  EXPECT_GT(index.Entries(), uint64_t{1} << 20);
  EXPECT_GT(index.MemoryBytes(), size_t{12} << 20);  // blocks on more than one page
  ASSERT_EQ(index.ListLength(17), lists[17].size());

  std::vector<int> literal(lists.size()), got;
  for (int q = 0; q < 4; ++q) {
    const TShingleList query = q == 0 ? lists[4000] : makeList();
    for (size_t id = 0; id < lists.size(); ++id)
      literal[id] = ShingleMatchPercent(lists[id], query);
    probe.Assign(query);
    for (uint32_t from : {0u, 1u, 2700u, 6999u}) {
      for (int maxPercent : {-1, 0, 3, 8, 100}) {
        std::optional<uint32_t> first;
        for (uint32_t id = from; id < lists.size() && !first; ++id)
          if (literal[id] > maxPercent) first = id;
        for (const TProbeResult& result :
             {index.Probe(probe, maxPercent, from), index.ProbeFiltered(probe, maxPercent, from)}) {
          ASSERT_EQ(result.First, first) << q << " " << from << " " << maxPercent;
          if (first) {
            ASSERT_EQ(result.FirstPercent, literal[*first]);
          }
          ASSERT_EQ(result.LastPercent, literal.back());
        }
      }
      index.Percentages(probe, from, static_cast<TShingleListId>(index.Size()), got);
      ASSERT_EQ(got, std::vector<int>(literal.begin() + from, literal.end())) << q << " " << from;
    }
  }
  EXPECT_FALSE(index.Probe(probe, 0, 7000).First);  // nothing from the end on
}

// Lists that all repeat one long passage (a protected paragraph, a fixed
// sentence), some of it twice, beside a part drawn from a few hundred values
// and a part of their own, with lengths from a tenth to twice the usual: the
// filtered probe leaves the passage out of its count and must still agree
// with ShingleMatchPercent around every maximum, from any starting list.
TEST(ShingleIndex, FilteredProbeAgreesOnListsSharingALongPassage) {
  std::mt19937 random(23);
  auto below = [&](uint32_t n) { return static_cast<uint32_t>(random() % n); };
  TShingleList passage;
  for (uint32_t v = 0; v < 40; ++v) passage.push_back(0xA0000000u + v);
  auto makeList = [&] {
    const uint32_t size = below(12) == 0 ? 20 + below(40) : 200 + below(200);
    TShingleList list(passage.begin(),
                      passage.begin() + std::min<size_t>(passage.size(), size / 5));
    for (uint32_t k = 0; k < 5; ++k) list.push_back(passage[k]);  // repeated part
    while (list.size() < size)
      list.push_back(below(3) == 0 ? 0xB0000000u + below(400) : below(0x7FFFFFFF));
    std::shuffle(list.begin(), list.end(), random);
    return list;
  };
  std::vector<TShingleList> lists;
  TShingleIndex index;
  TShingleQuery probe;
  for (int i = 0; i < 3000; ++i) {
    lists.push_back(makeList());
    index.Add(lists.back());
  }
  std::vector<int> literal(lists.size());
  uint32_t leftOut = 0, checked = 0;
  for (int q = 0; q < 12; ++q) {
    TShingleList query = q < 3 ? lists[static_cast<size_t>(q) * 1234] : makeList();
    if (q == 3) query.resize(25);  // short: the passage alone may exceed
    if (q == 4) query = passage;   // nothing but the passage
    for (size_t id = 0; id < lists.size(); ++id)
      literal[id] = ShingleMatchPercent(lists[id], query);
    probe.Assign(query);
    for (uint32_t from : {0u, 1u, 1500u, 2999u}) {
      for (int maxPercent : {0, 5, 9, 10, 11, 12, 15, 20, 25, 30, 50, 99}) {
        std::optional<uint32_t> first;
        for (uint32_t id = from; id < lists.size() && !first; ++id)
          if (literal[id] > maxPercent) first = id;
        const TProbeResult result = index.ProbeFiltered(probe, maxPercent, from);
        leftOut += result.LeftOutValues;
        checked += result.CheckedLists;
        ASSERT_EQ(result.First, first) << q << " " << from << " " << maxPercent;
        if (first) {
          ASSERT_EQ(result.FirstPercent, literal[*first]);
        }
        ASSERT_EQ(result.LastPercent, literal.back());
      }
    }
  }
  // The passage was left out, and lists were still checked beside it.
  EXPECT_GT(leftOut, 1000u);
  EXPECT_GT(checked, 100u);
}

// The fewest common entries above a maximum, against PercentOf itself
// (halves go to the even neighbour: 12.5 gives 12, 13.5 gives 14).
TEST(ShingleIndex, CommonNeededIsTheFirstCountAboveTheMaximum) {
  for (int maxPercent = 0; maxPercent <= 100; ++maxPercent) {
    for (size_t total = 2; total <= 2500; ++total) {
      const uint64_t c = TShingleIndex::CommonNeeded(maxPercent, total);
      ASSERT_GT(TShingleIndex::PercentOf(c, total / 2, total - total / 2), maxPercent)
          << maxPercent << " " << total;
      ASSERT_LE(TShingleIndex::PercentOf(c - 1, total / 2, total - total / 2), maxPercent)
          << maxPercent << " " << total;
    }
  }
  EXPECT_EQ(TShingleIndex::CommonNeeded(-1, 100), 0u);
  EXPECT_EQ(TShingleIndex::CommonNeeded(12, 16), 2u);    // 1 of 16 gives 12.5 -> 12
  EXPECT_EQ(TShingleIndex::CommonNeeded(13, 400), 27u);  // 27 gives 13.5 -> 14
}

TEST(ShingleIndex, EmptyIndexAndEmptyLists) {
  TShingleIndex index;
  TShingleQuery query(TShingleList{1, 2, 3});
  std::vector<int> got{7};
  EXPECT_EQ(index.PercentWithLast(query), std::nullopt);
  EXPECT_EQ(index.Probe(query, -1, 0).First, std::nullopt);
  index.Percentages(query, 0, 10, got);
  EXPECT_TRUE(got.empty());

  index.Add({});
  index.Add({1, 2, 3});
  EXPECT_EQ(index.PercentWithLast(query), 100);
  EXPECT_EQ(index.Percent(query, 0), 0);
  EXPECT_EQ(index.Probe(query, 99, 0).First, 1u);
  EXPECT_EQ(index.Probe(query, 100, 0).First, std::nullopt);
  EXPECT_EQ(index.Probe(query, -1, 0).First, 0u);  // 0 exceeds a negative maximum
  for (int maxPercent : {-1, 0, 99, 100}) {
    const TProbeResult filtered = index.ProbeFiltered(query, maxPercent, 0);
    EXPECT_EQ(filtered.First, index.Probe(query, maxPercent, 0).First) << maxPercent;
    EXPECT_EQ(filtered.LastPercent, 100);
  }

  TShingleQuery empty(TShingleList{});
  index.Percentages(empty, 0, 2, got);
  EXPECT_EQ(got, (std::vector<int>{0, 0}));
  index.Percentages(query, 1, 1, got);
  EXPECT_TRUE(got.empty());
}

// Repeats are matched one to one: 3 of x against 1 of x share one entry, and
// a value held hundreds of times by one list is counted exactly.
TEST(ShingleIndex, RepeatsAreMatchedOneToOne) {
  TShingleIndex index;
  index.Add({5, 5, 5});
  index.Add(TShingleList(300, 9));
  index.Add({9, 1, 2});
  TShingleQuery query(TShingleList{5});
  EXPECT_EQ(index.Percent(query, 0), 50);  // 1 * 200 / 4
  query.Assign(TShingleList(299, 9));
  std::vector<int> got;
  index.Percentages(query, 0, 3, got);
  EXPECT_EQ(got,
            (std::vector<int>{0, ShingleMatchPercent(TShingleList(300, 9), TShingleList(299, 9)),
                              ShingleMatchPercent({9, 1, 2}, TShingleList(299, 9))}));
  EXPECT_EQ(got[1], 100);  // 598 / 599 * 100 = 99.83
}

TEST(ShingleIndex, ClearForgetsEverything) {
  TShingleIndex index;
  for (uint32_t k = 0; k < 50; ++k) index.Add({k, k + 1, 7});
  index.Clear();
  EXPECT_EQ(index.Size(), 0u);
  EXPECT_EQ(index.Add({7}), 0u);
  TShingleQuery query(TShingleList{7});
  EXPECT_EQ(index.PercentWithLast(query), 100);
}

// A list probed and then added goes where its probe found room. Between the
// probe and the add other lists sharing its values are added first, and the
// table grows under some of them: every value must still end up in one slot.
TEST(ShingleIndex, ListsAddedAfterTheirProbeAgreeWithTheLiteralPercentages) {
  const auto lists = RandomLists(31, 600, 65536, 400);
  TShingleIndex index;
  index.Reserve(600, 600 * 200);  // most adds then find the table as their probe saw it
  std::vector<TShingleQuery> probed(3);
  std::vector<TShingleList> added;
  for (size_t i = 0; i + probed.size() <= lists.size(); i += probed.size()) {
    for (size_t k = 0; k < probed.size(); ++k) {
      probed[k].Assign(lists[i + k]);
      index.Probe(probed[k], 50, 0);
    }
    // Added in the reverse order of their probes.
    for (size_t k = probed.size(); k-- > 0;) {
      index.AddPrepared(probed[k]);
      added.push_back(lists[i + k]);
    }
  }
  TShingleQuery query;
  std::vector<int> got;
  for (size_t q = 0; q < added.size(); q += 37) {
    query.Assign(added[q]);
    index.Percentages(query, 0, static_cast<TShingleListId>(added.size()), got);
    for (size_t id = 0; id < added.size(); ++id)
      ASSERT_EQ(got[id], ShingleMatchPercent(added[id], added[q])) << q << " " << id;
  }
}

// An index told how many lists will come grows in fewer, larger steps: the
// same percentages, and no more memory than growing step by step when the
// expectation holds; when it falls short, at most one doubling more.
TEST(ShingleIndex, ExpectedListCountChangesGrowthOnly) {
  const auto lists = RandomLists(47, 2000, 1u << 24, 300);
  TShingleIndex plain, told, overTold;
  told.ExpectLists(lists.size());
  overTold.ExpectLists(lists.size() * 10);
  for (const auto& list : lists) {
    plain.Add(list);
    told.Add(list);
    overTold.Add(list);
  }
  TShingleQuery query;
  std::vector<int> expected, got;
  for (size_t q = 0; q < lists.size(); q += 97) {
    query.Assign(lists[q]);
    plain.Percentages(query, 0, static_cast<TShingleListId>(lists.size()), expected);
    told.Percentages(query, 0, static_cast<TShingleListId>(lists.size()), got);
    ASSERT_EQ(got, expected) << q;
    overTold.Percentages(query, 0, static_cast<TShingleListId>(lists.size()), got);
    ASSERT_EQ(got, expected) << q;
  }
  EXPECT_LE(told.MemoryBytes(), plain.MemoryBytes() * 11 / 10);
  EXPECT_LE(overTold.MemoryBytes(), plain.MemoryBytes() * 5 / 2);
}

// Readers share the index; each brings its own query object.
TEST(ShingleIndex, ConcurrentReadersAgree) {
  const auto lists = RandomLists(11, 300, 200, 80);
  TShingleIndex index;
  index.Reserve(lists.size(), 300 * 40);
  for (const auto& list : lists) index.Add(list);
  std::vector<std::thread> readers;
  std::vector<int> mismatches(4, 0);
  for (size_t t = 0; t < 4; ++t)
    readers.emplace_back([&, t] {
      TShingleQuery query;
      std::vector<int> got;
      for (size_t q = t; q < lists.size(); q += 4) {
        query.Assign(lists[q]);
        index.Percentages(query, 0, static_cast<TShingleListId>(lists.size()), got);
        for (size_t id = 0; id < lists.size(); ++id)
          if (got[id] != ShingleMatchPercent(lists[id], lists[q])) ++mismatches[t];
        // The filtered probe: the first list above 20 % (the list itself at
        // the latest) and the match with the last one.
        const TProbeResult filtered = index.ProbeFiltered(query, 20, 0);
        size_t first = 0;
        while (first < lists.size() && got[first] <= 20) ++first;
        if (first < lists.size() ? filtered.First != first : filtered.First.has_value())
          ++mismatches[t];
        if (filtered.LastPercent != got.back()) ++mismatches[t];
      }
    });
  for (auto& r : readers) r.join();
  EXPECT_EQ(mismatches, (std::vector<int>(4, 0)));
}

}  // namespace
}  // namespace vb
