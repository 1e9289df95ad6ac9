// The similarity methods of a multiply run (the filtered and the full count
// over an inverted index, and the literal comparison with every accepted
// list) must give the same runs, and
// the re-test on adding must catch lists accepted since a worker's own test.
#include "generation/accepted_shingles.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "generation/multiply_test_support.h"

namespace vb {
namespace {

// The literal method, the reference, comes last.
constexpr TSimilarityMethod kMethods[] = {TSimilarityMethod::Index, TSimilarityMethod::FullIndex,
                                          TSimilarityMethod::Literal};

TEST(AcceptedShingles, AddRetestsListsAcceptedSinceTheTest) {
  for (TSimilarityMethod method : kMethods) {
    TAcceptedShingles store(method);
    TSimilarityScratch a, b, c;
    const TShingleList s{1, 2, 3, 4}, same{4, 3, 2, 1}, half{1, 2, 9, 10};
    // Three workers test against the empty store before any of them adds.
    const auto va = store.Test(s, 20, a), vb = store.Test(same, 20, b),
               vc = store.Test(half, 60, c);
    EXPECT_FALSE(va.Rejected || vb.Rejected || vc.Rejected);

    EXPECT_FALSE(store.AddIfDistinct(s, 20, va, a).Rejected);
    const auto rb = store.AddIfDistinct(same, 20, vb, b);
    EXPECT_TRUE(rb.Rejected);
    EXPECT_EQ(rb.Match, 100);
    // Kept: its match is with the list accepted just before it.
    const auto rc = store.AddIfDistinct(half, 60, vc, c);
    EXPECT_FALSE(rc.Rejected);
    EXPECT_EQ(rc.Match, 50);
    EXPECT_EQ(store.Count(), 2u);
  }
}

// Random lists from a small alphabet (shared and repeated values, some empty)
// tested by many "workers" at once and added one by one, some only after more
// than forty others were added since their test: every method gives the
// verdicts and match values of the literal one.
TEST(AcceptedShingles, MethodsAgreeOnInterleavedWorkers) {
  std::mt19937 random(11);
  auto below = [&](uint32_t n) { return static_cast<uint32_t>(random() % n); };
  auto list = [&] {
    TShingleList l(below(9) == 0 ? 0 : 1 + below(24));
    for (auto& v : l) v = below(40);
    return l;
  };
  constexpr size_t kCount = std::size(kMethods);
  struct Pending {
    TShingleList list;
    TSimilarityVerdict verdicts[kCount];
    TSimilarityScratch scratch[kCount];
  };
  for (int32_t maxMatch : {-1, 0, 20, 45, 100}) {
    std::vector<std::unique_ptr<TAcceptedShingles>> stores;
    for (TSimilarityMethod method : kMethods)
      stores.push_back(std::make_unique<TAcceptedShingles>(method));
    std::vector<std::unique_ptr<Pending>> pending;
    for (int step = 0; step < 600; ++step) {
      if (pending.empty() || below(2) == 0) {
        auto p = std::make_unique<Pending>();
        p->list = list();
        for (size_t m = 0; m < kCount; ++m)
          p->verdicts[m] = stores[m]->Test(p->list, maxMatch, p->scratch[m]);
        for (size_t m = 0; m + 1 < kCount; ++m) {
          ASSERT_EQ(p->verdicts[m].Rejected, p->verdicts[kCount - 1].Rejected) << step;
          ASSERT_EQ(p->verdicts[m].Match, p->verdicts[kCount - 1].Match) << step;
        }
        pending.push_back(std::move(p));
        continue;
      }
      // The oldest waits longest, so some go stale by many additions.
      const size_t at = below(4) == 0 ? 0 : pending.size() - 1;
      const auto p = std::move(pending[at]);
      pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(at));
      TSimilarityVerdict added[kCount];
      for (size_t m = 0; m < kCount; ++m)
        added[m] = stores[m]->AddIfDistinct(p->list, maxMatch, p->verdicts[m], p->scratch[m]);
      for (size_t m = 0; m + 1 < kCount; ++m) {
        ASSERT_EQ(added[m].Rejected, added[kCount - 1].Rejected) << maxMatch << " step " << step;
        ASSERT_EQ(added[m].Match, added[kCount - 1].Match) << maxMatch << " step " << step;
      }
    }
    for (const auto& store : stores) EXPECT_EQ(store->Count(), stores.back()->Count());
  }
}

// A template of fixed words, choice blocks and synonym points, with one passage
// written twice so that articles repeat shingles, and optionally a long
// passage of fixed words that every article shares (half of it protected).
struct GeneratedProject {
  std::string templ;
  TSynonymSource synonyms;
};

GeneratedProject MakeProject(uint32_t seed, int blocks, int sharedWords = 0) {
  std::mt19937 random(seed);
  auto below = [&](uint32_t n) { return static_cast<uint32_t>(random() % n); };
  const char* suffixes[] = {"", "s", "er", "ing", "able"};
  auto word = [&] { return "wd" + std::to_string(below(40)) + suffixes[below(5)]; };
  GeneratedProject p;
  std::string passage;
  for (int i = 0; i < 8; ++i) passage += word() + " ";
  for (int i = 0; i < sharedWords; ++i) {
    if (i == sharedWords / 2) p.templ += "(((";
    p.templ += "fixed" + std::to_string(below(1000)) + (i + 1 == sharedWords ? ")))" : "") + " ";
  }
  for (int b = 0; b < blocks; ++b) {
    if (b == blocks / 3 || b == 2 * blocks / 3) p.templ += passage;
    for (uint32_t k = below(3); k > 0; --k) p.templ += word() + " ";
    p.templ += "{";
    for (uint32_t v = 2 + below(3); v > 0; --v) p.templ += word() + (v > 1 ? "|" : "");
    p.templ += below(4) == 0 ? "}, " : "} ";
    if (below(6) == 0) p.templ += "the end.\r\n";
  }
  std::vector<std::string> lines;
  for (int i = 0; i < 40; i += 7)
    lines.push_back("wd" + std::to_string(i) + "||wd" + std::to_string(i) + "||syn" +
                    std::to_string(i) + "a||syn" + std::to_string(i) + "b");
  p.synonyms = TSynonymSource::FromStoreLines(lines);
  return p;
}

TEST(MultiplyRun, IndexAndLiteralMethodsGiveTheSameRun) {
  const TLanguageWordLists lists(",.", {"the", "end", "wd3"}, {"able", "er"}, {"ing", "s"});
  const struct {
    uint32_t seed;
    int blocks;
    int32_t shingleLength, maxMatch;
    bool pseudoLemma;
    int sharedWords = 0;
  } cases[] = {
      {1, 12, 4, 20, false},
      {2, 12, 4, 35, true},
      {3, 30, 5, 10, false},
      {4, 30, 10, 20, true},
      {5, 8, 4, 60, false},
      {6, 20, 4, 0, false},
      // A shared passage of a third to a half of every article: the
      // filtered index leaves its shingles out of the count.
      {7, 40, 4, 40, false, 40},
      {8, 60, 5, 30, true, 30},
      {9, 30, 4, 55, false, 60},
      {10, 60, 4, 20, false, 20},
  };
  int32_t rejectedRuns = 0;
  for (const auto& c : cases) {
    const GeneratedProject project = MakeProject(c.seed, c.blocks, c.sharedWords);
    auto request = test::QuietRequest(project.templ);
    request.Synonyms = &project.synonyms;
    request.Languages = &lists;
    request.Options.Compare = true;
    request.Options.ShingleLength = c.shingleLength;
    request.Options.MaxMatch = c.maxMatch;
    request.Options.PseudoLemma = c.pseudoLemma;
    request.Options.ArticleCount = 300;
    request.Options.MaxIterations = 600;
    request.Options.Cleanup.DeleteExtraSpaces = request.Options.Cleanup.CapitalizeSentences = true;

    test::TRunOutput runs[std::size(kMethods)];
    for (size_t m = 0; m < std::size(kMethods); ++m) {
      TMultiplyRunOptions options;
      options.WorkerCount = 1;
      options.Seed = c.seed * 101;
      options.Similarity = kMethods[m];
      runs[m] = test::RunMultiply(request, options);
    }
    const test::TRunOutput& literal = runs[std::size(kMethods) - 1];
    for (size_t m = 0; m + 1 < std::size(kMethods); ++m) {
      const test::TRunOutput& index = runs[m];
      SCOPED_TRACE("case seed " + std::to_string(c.seed) + ", " +
                   SimilarityMethodName(kMethods[m]));
      EXPECT_EQ(test::Texts(index.Articles), test::Texts(literal.Articles));
      EXPECT_EQ(index.Result.Outcome, literal.Result.Outcome);
      EXPECT_EQ(index.Result.Iterations, literal.Result.Iterations);
      // Everything but the time line.
      EXPECT_EQ(std::vector<std::string>(index.Result.StatisticsLines.begin() + 1,
                                         index.Result.StatisticsLines.end()),
                std::vector<std::string>(literal.Result.StatisticsLines.begin() + 1,
                                         literal.Result.StatisticsLines.end()));
      EXPECT_EQ(index.Result.State.MatchStat.Total, literal.Result.State.MatchStat.Total);
    }
    if (literal.Articles.size() < static_cast<size_t>(literal.Result.Iterations)) ++rejectedRuns;
  }
  EXPECT_GE(rejectedRuns, 4);  // the cases must exercise rejections
}

}  // namespace
}  // namespace vb
