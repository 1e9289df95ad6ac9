// Speed of the article clean-up with the project's four default steps on a
// 3 KB article.
#include <benchmark/benchmark.h>

#include "finishing/text_cleanup.h"
#include "support/article_text.h"

namespace {

void BM_CleanUpArticle(benchmark::State& state) {
  const std::string article = vb::bench::MakeArticle(1);
  std::string text;
  for (auto _ : state) {
    text = article;
    vb::CleanUpArticle(text, false, true, true, true, true);
    benchmark::DoNotOptimize(text.data());
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(article.size()));
}
BENCHMARK(BM_CleanUpArticle)->Unit(benchmark::kMicrosecond);

}  // namespace
