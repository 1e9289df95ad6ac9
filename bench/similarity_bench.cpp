// Speed of the similarity measure on a 3 KB article: shingle lists (N = 10,
// 100 stop words), match percentages of two lists, and the checksum.
#include <benchmark/benchmark.h>

#include "similarity/crc_utils.h"
#include "similarity/normalizer.h"
#include "similarity/shingles.h"
#include "support/article_text.h"

namespace {

// The lists are a function-local static, built on first use, so the timed loops below measure only
// the work on the article and never the construction of the stop-word and ending lists.
const vb::TLanguageWordLists& EnglishLists() {
  static const vb::TLanguageWordLists lists(
      vb::bench::kBenchStopSymbols, vb::bench::EnglishStopWords(), {"est", "er", "ful", "ly"},
      {"ing", "ed", "es", "s", "tion"});
  return lists;
}

void BM_BuildShingles(benchmark::State& state) {
  const std::string article = vb::bench::MakeArticle(1);
  // The argument is 0 or 1, from the two Arg calls on BM_BuildShingles; a nonzero value turns on
  // the pseudo-lemma path, and the label set below tells the two runs apart in the report.
  const bool lemma = state.range(0) != 0;
  for (auto _ : state) {
    auto list = vb::BuildShingles(EnglishLists(), article, 10, lemma);
    // Passing the list's data pointer keeps the compiler from dropping the built list as unused.
    benchmark::DoNotOptimize(list.data());
  }
  state.SetItemsProcessed(state.iterations());
  // Each iteration is charged the whole article size (at least 3000 bytes), so the reported rate
  // is article bytes per second.
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(article.size()));
  state.SetLabel(lemma ? "N=10, pseudo-lemmas" : "N=10");
}
BENCHMARK(BM_BuildShingles)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_NormalizeText(benchmark::State& state) {
  const std::string article = vb::bench::MakeArticle(1);
  for (auto _ : state) benchmark::DoNotOptimize(vb::NormalizeText(EnglishLists(), article, true));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(article.size()));
}
BENCHMARK(BM_NormalizeText)->Unit(benchmark::kMicrosecond);

// The literal pattern steps, for comparison.
void BM_NormalizeTextReference(benchmark::State& state) {
  const std::string article = vb::bench::MakeArticle(1);
  for (auto _ : state)
    benchmark::DoNotOptimize(vb::NormalizeTextReference(EnglishLists(), article, true));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(article.size()));
}
BENCHMARK(BM_NormalizeTextReference)->Unit(benchmark::kMicrosecond);

void BM_ShingleMatchPercent(benchmark::State& state) {
  // Two articles from the same vocabulary: lists of about 400 entries each.
  const auto first = vb::BuildShingles(EnglishLists(), vb::bench::MakeArticle(1), 10, false);
  const auto second = vb::BuildShingles(EnglishLists(), vb::bench::MakeArticle(2), 10, false);
  for (auto _ : state) benchmark::DoNotOptimize(vb::ShingleMatchPercent(first, second));
  state.SetItemsProcessed(state.iterations());
  // The counter records how many entries each comparison sees, so the time can be related to the
  // list sizes.
  state.counters["entries"] = static_cast<double>(first.size() + second.size());
}
BENCHMARK(BM_ShingleMatchPercent)->Unit(benchmark::kMicrosecond);

void BM_StringCrc32(benchmark::State& state) {
  const std::string article = vb::bench::MakeArticle(1);
  // MakeArticle returns at least 3000 bytes, so the arguments 60 and 3000 give exactly that many
  // bytes: a short string and the full article.
  const std::string text = article.substr(0, static_cast<size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(vb::StringCrc32(text));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_StringCrc32)->Arg(60)->Arg(3000);

}  // namespace
