// Speed of link placement on a 3 KB article: 20 links of three anchors each,
// taken from the article's own words, with 3 and with 20 links per article.
#include <benchmark/benchmark.h>

#include <cctype>
#include <set>
#include <sstream>

#include "finishing/link_placement.h"
#include "support/article_text.h"

namespace {

// Reading stops once the set holds 3 × count words. Trailing non-letters are stripped, and only
// words of five or more characters are kept. The set orders and deduplicates them, so consecutive
// triples become anchors; too few words give fewer or shorter entries.
std::vector<std::string> MakeLinks(const std::string& article, size_t count) {
  std::set<std::string> words;
  std::istringstream in(article);
  std::string word;
  while (in >> word && words.size() < count * 3) {
    while (!word.empty() && !std::isalpha(static_cast<unsigned char>(word.back()))) word.pop_back();
    if (word.size() >= 5) words.insert(word);
  }
  std::vector<std::string> links;
  auto it = words.begin();
  for (size_t i = 0; i < count && it != words.end(); ++i) {
    std::string entry = "https://example.org/page" + std::to_string(i) + ".html [";
    // The first anchor gets no comma, so an entry reads URL [w1,w2,w3].
    for (int k = 0; k < 3 && it != words.end(); ++k, ++it) entry += (k ? "," : "") + *it;
    links.push_back(entry + "]");
  }
  return links;
}

void BM_PlaceLinks(benchmark::State& state) {
  const std::string article = "<<<" + vb::bench::MakeArticle(1) + ">>>" + vb::bench::MakeArticle(2);
  const std::vector<std::string> links = MakeLinks(article, 20);
  vb::TLinkPlacementSettings settings;
  settings.LinksPerArticle = static_cast<int>(state.range(0));
  // All options start false, and only IdenticalPriority follows range(1).
  settings.LinkOptions.assign(vb::kLinkOptionCount, false);
  settings.LinkOptions[vb::ToStored(vb::TLinkOption::IdenticalPriority)] = state.range(1) != 0;
  vb::TLocalRandom random(7);
  std::string text;
  int placed = 0;
  for (auto _ : state) {
    // The text is restored every iteration because PlaceLinks edits it in place; the count from
    // the last run labels the result.
    text = article;
    placed = vb::PlaceLinks(text, settings, links, random);
    benchmark::DoNotOptimize(text.data());
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(std::to_string(placed) + " links placed");
}
BENCHMARK(BM_PlaceLinks)->Args({3, 0})->Args({20, 0})->Args({20, 1})->Unit(benchmark::kMicrosecond);

}  // namespace
