#include "insight/template_insight.h"

#include <algorithm>
#include <cmath>

#include "engine/assembly.h"
#include "engine/template_parser.h"
#include "insight/article_preview.h"
#include "similarity/shingle_index.h"
#include "similarity/shingles.h"
#include "text/random.h"

namespace vb {
namespace {

const TLanguageWordLists& NoLanguageLists() {
  static const TLanguageWordLists none;
  return none;
}

const TSynonymSource& NoSynonymSource() {
  static const TSynonymSource none;
  return none;
}

// How many sampled articles hold each shingle: open addressing on the
// checksum, growing at half full.
class TShingleCounts {
 public:
  explicit TShingleCounts(size_t expected) {
    size_t size = 1 << 12;
    while (size < expected * 2) size *= 2;
    slots_.resize(size);
  }

  // Counts `value` once for `article` (articles are numbered from 1, in order).
  void Add(uint32_t value, uint32_t article) {
    Slot& s = Find(value);
    if (s.articles == 0) {
      s.value = value;
      if (++used_ * 2 > slots_.size()) {
        s.articles = 1;
        s.last = article;
        Grow();
        return;
      }
    }
    if (s.last != article) {
      ++s.articles;
      s.last = article;
    }
  }
  uint32_t Articles(uint32_t value) const {
    const Slot& s = const_cast<TShingleCounts*>(this)->Find(value);
    return s.articles;
  }

 private:
  struct Slot {
    uint32_t value = 0;
    uint32_t articles = 0;  // 0: free
    uint32_t last = 0;
  };
  Slot& Find(uint32_t value) {
    const size_t mask = slots_.size() - 1;
    size_t i = (value * 0x9E3779B1u) & mask;
    while (slots_[i].articles != 0 && slots_[i].value != value) i = (i + 1) & mask;
    return slots_[i];
  }
  void Grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    for (const Slot& s : old)
      if (s.articles != 0) Find(s.value) = s;
  }
  std::vector<Slot> slots_;
  size_t used_ = 0;
};

int32_t NearestRank(const TMatchHistogram& histogram, int64_t pairs, double share) {
  auto rank = static_cast<int64_t>(std::ceil(share * static_cast<double>(pairs)));
  rank = std::max<int64_t>(rank, 1);
  int64_t seen = 0;
  for (size_t v = 0; v < histogram.size(); ++v) {
    seen += histogram[v];
    if (seen >= rank) return static_cast<int32_t>(v);
  }
  return 100;
}

// The sample's shingles, one list per article, as a Random Multiply draws
// the articles; only the shingles are kept (the article and its trace are
// made again when the passages are scored). The drawing stops when the
// shingles held would pass `budget` (at least two articles are drawn).
struct TSample {
  std::vector<TShingleList> Shingles;
  size_t Total = 0;  // shingles of all articles
  bool Capped = false;
};

TSample DrawSample(const TInsightRequest& request, const TLanguageWordLists& lists,
                   const TSynonymSource& synonyms, size_t budget, TProgressSink* progress,
                   TInsightReport& report) {
  TSample sample;
  // A big template takes seconds to parse and map: a cancel is looked at
  // between the steps, not only between articles.
  auto cancelled = [&] {
    if (progress && progress->Cancelled()) report.Cancelled = true;
    return report.Cancelled;
  };
  TParsedTemplate parse = ParseTemplateCopy(request.TemplateText, synonyms);
  if (cancelled()) return sample;
  const TTemplateSourceMap map(request.TemplateText, parse);
  report.Exact = map.Exact();
  const auto wanted = static_cast<size_t>(std::max(request.SampleSize, 0));
  const auto steps = static_cast<int64_t>(wanted) * 3;
  TLocalRandom random(request.Seed);
  TTracedArticle traced;
  for (size_t a = 0; a < wanted; ++a) {
    if (cancelled()) break;
    if (a >= 2 && sample.Total >= budget) {
      sample.Capped = true;
      break;
    }
    if (progress && (a % 8 == 0))
      progress->Progress(
          static_cast<int64_t>(a), steps,
          "Drawing articles (" + std::to_string(a) + " of " + std::to_string(wanted) + ")");
    AdvanceTemplate(parse.Blocks, TGenerationMode::Random, random);
    TraceArticle(parse, map, random, traced);
    if (cancelled()) break;
    sample.Shingles.push_back(
        BuildShingles(lists, traced.Article, request.ShingleLength, request.PseudoLemma));
    sample.Total += sample.Shingles.back().size();
  }
  return sample;
}

// The match of every pair of sampled articles, counted by percentage.
void CountPairMatches(const TSample& sample, const TInsightRequest& request,
                      TProgressSink* progress, TInsightReport& report) {
  const size_t n = sample.Shingles.size();
  const auto wanted = static_cast<int64_t>(std::max(request.SampleSize, 0));
  TMatchHistogram& histogram = report.Matches.Histogram;
  TShingleIndex index;
  index.Reserve(n, sample.Total);
  TShingleQuery query;
  std::vector<int> row;
  for (size_t a = 0; a < n; ++a) {
    if (progress && progress->Cancelled()) {
      report.Cancelled = true;
      break;
    }
    if (progress && (a % 8 == 0))
      progress->Progress(
          wanted + static_cast<int64_t>(a) * wanted / static_cast<int64_t>(n), wanted * 3,
          "Comparing articles (" + std::to_string(a) + " of " + std::to_string(n) + ")");
    query.Assign(sample.Shingles[a]);
    index.Percentages(query, 0, static_cast<TShingleListId>(a), row);
    for (int v : row) ++histogram[static_cast<size_t>(std::clamp(v, 0, 100))];
    index.AddPrepared(query);
  }
  TMatchDistribution& m = report.Matches;
  double total = 0;
  for (size_t v = 0; v < histogram.size(); ++v) {
    const int64_t count = histogram[v];
    if (count == 0) continue;
    if (m.Pairs == 0) m.Min = static_cast<int32_t>(v);
    m.Max = static_cast<int32_t>(v);
    m.Pairs += count;
    total += static_cast<double>(count) * static_cast<double>(v);
    if (static_cast<int32_t>(v) > request.MaxMatch) m.AboveMaxMatch += count;
  }
  if (m.Pairs == 0) return;
  m.Median = NearestRank(histogram, m.Pairs, 0.5);
  m.P95 = NearestRank(histogram, m.Pairs, 0.95);
  m.Mean = total / static_cast<double>(m.Pairs);
}

// What each passage adds to the sample's likeness. Each shingle held by h
// articles is shared by h(h-1)/2 pairs; each of its occurrences carries
// (h-1)/2 of that, split evenly over its N words, and a word's share goes
// to the passage it came from. The articles are drawn again from the same
// seed, so that their words can be traced without having been kept.
void ScorePassages(const TSample& sample, const TInsightRequest& request,
                   const TLanguageWordLists& lists, const TSynonymSource& synonyms,
                   TProgressSink* progress, TInsightReport& report) {
  const size_t n = sample.Shingles.size();
  // Sized for the shingles shared across a sample, grown as distinct ones
  // come: a table for every shingle held would cost more than the lists.
  TShingleCounts holders(std::min<size_t>(sample.Total, size_t{1} << 18));
  for (size_t a = 0; a < n; ++a)
    for (uint32_t v : sample.Shingles[a]) holders.Add(v, static_cast<uint32_t>(a + 1));

  TParsedTemplate parse = ParseTemplateCopy(request.TemplateText, synonyms);
  const TTemplateSourceMap map(request.TemplateText, parse);
  const std::vector<TPassage>& passages = map.Passages();
  std::vector<double> weight(passages.size(), 0.0);
  std::vector<double> covered(passages.size(), 0.0), sharedCover(passages.size(), 0.0);
  std::vector<int64_t> words(passages.size(), 0);
  const auto length = static_cast<size_t>(std::max(request.ShingleLength, 1));
  const auto wanted = static_cast<int64_t>(std::max(request.SampleSize, 0));
  int64_t sharedShingles = 0;
  std::vector<double> weightSum, sharedSum;
  std::vector<int32_t> wordPassages;
  TLocalRandom random(request.Seed);
  TTracedArticle traced;
  for (size_t a = 0; a < n; ++a) {
    if (progress && (a % 8 == 0)) {
      if (progress->Cancelled()) report.Cancelled = true;
      progress->Progress(
          2 * wanted + static_cast<int64_t>(a) * wanted / static_cast<int64_t>(n), wanted * 3,
          "Scoring passages (" + std::to_string(a) + " of " + std::to_string(n) + ")");
    }
    AdvanceTemplate(parse.Blocks, TGenerationMode::Random, random);
    TraceArticle(parse, map, random, traced);
    WordPassages(lists, traced, wordPassages);
    const TShingleList& shingles = sample.Shingles[a];
    const size_t count = shingles.size();
    report.ShingleCount += static_cast<int64_t>(count);
    // Prefix sums over shingles, so that each word reads the shingles that
    // cover it at once.
    weightSum.assign(count + 1, 0.0);
    sharedSum.assign(count + 1, 0.0);
    for (size_t j = 0; j < count; ++j) {
      const uint32_t h = holders.Articles(shingles[j]);
      const bool shared = 2 * static_cast<size_t>(h) > n;
      sharedShingles += shared;
      weightSum[j + 1] = weightSum[j] + (h > 0 ? (h - 1) / 2.0 : 0.0);
      sharedSum[j + 1] = sharedSum[j] + (shared ? 1.0 : 0.0);
    }
    const size_t wordCount = count == 0 ? 0 : std::min(wordPassages.size(), count + length - 1);
    for (size_t k = 0; k < wordCount; ++k) {
      const int32_t p = wordPassages[k];
      if (p < 0) continue;
      const size_t first = k + 1 >= length ? k + 1 - length : 0;
      const size_t last = std::min(k, count - 1);  // shingles [first, last] cover word k
      if (first > last) continue;
      const auto pi = static_cast<size_t>(p);
      weight[pi] += (weightSum[last + 1] - weightSum[first]) / static_cast<double>(length);
      covered[pi] += static_cast<double>(last + 1 - first);
      sharedCover[pi] += sharedSum[last + 1] - sharedSum[first];
      ++words[pi];
    }
  }
  if (report.ShingleCount > 0)
    report.SharedShingles =
        100.0 * static_cast<double>(sharedShingles) / static_cast<double>(report.ShingleCount);

  double totalWeight = 0;
  for (double w : weight) totalWeight += w;
  for (size_t i = 0; i < passages.size(); ++i) {
    if (covered[i] <= 0) continue;
    TPassageInsight& p = report.Passages.emplace_back();
    p.Passage = passages[i];
    p.Excerpt = PassageExcerpt(map.PassageText(passages[i]));
    p.Contribution = totalWeight > 0 ? 100.0 * weight[i] / totalWeight : 0.0;
    p.Points = p.Contribution * report.Matches.Mean / 100.0;
    p.Shared = 100.0 * sharedCover[i] / covered[i];
    p.Words = words[i];
  }
  std::stable_sort(report.Passages.begin(), report.Passages.end(),
                   [](const TPassageInsight& a, const TPassageInsight& b) {
                     return a.Contribution > b.Contribution;
                   });
}

}  // namespace

std::string PassageExcerpt(std::string_view text, size_t limit) {
  std::string out;
  for (char c : text) {
    const bool space = c == ' ' || c == '\r' || c == '\n' || c == '\t';
    if (space) {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  if (out.size() > limit) {
    out.resize(limit > 3 ? limit - 3 : 0);
    while (!out.empty() && out.back() == ' ') out.pop_back();
    out += "...";
  }
  return out;
}

TInsightReport RunTemplateInsight(const TInsightRequest& request, TProgressSink* progress) {
  TInsightReport report;
  const TLanguageWordLists& lists = request.Languages ? *request.Languages : NoLanguageLists();
  const TSynonymSource& synonyms = request.Synonyms ? *request.Synonyms : NoSynonymSource();
  const TTemplateReport counts = AnalyzeTemplate(request.TemplateText, synonyms);
  report.MovableBlocks = counts.MovableBlocks;
  report.Sequential = counts.SequentialArticles;
  report.Random = counts.RandomArticles;
  report.Parallel = counts.ParallelArticles;
  report.Requested = std::max(request.SampleSize, 0);
  if (progress && progress->Cancelled()) {
    report.Cancelled = true;
    return report;
  }

  const TSample sample =
      DrawSample(request, lists, synonyms, request.ShingleBudget, progress, report);
  report.Sample = static_cast<int32_t>(sample.Shingles.size());
  report.SampleCapped = sample.Capped;
  // A cancel while drawing ends here: scoring parses the template again,
  // which is slow for a big one.
  if (report.Cancelled) return report;
  CountPairMatches(sample, request, progress, report);
  // A cancel during the pairs still scores what was drawn: it is quick next
  // to the pairs and the report then says what was measured.
  ScorePassages(sample, request, lists, synonyms, progress, report);
  const auto steps = static_cast<int64_t>(report.Requested) * 3;
  if (progress) progress->Progress(steps, steps, "Done");
  return report;
}

}  // namespace vb
