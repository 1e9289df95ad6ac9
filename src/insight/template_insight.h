// Template insight: where the articles of a template are alike. A sample of
// articles is drawn as a Random Multiply would draw them (the same parse,
// assembly and synonyms, nothing rejected), each is cut into shingles exactly
// as the run's similarity test cuts them, and every shingle is scored by the
// share of sampled articles that hold it. The scores are carried back to the
// passages of the template through the assembly's record of where each
// article character came from. The result: the pairwise match distribution
// of the sample (from the shingle index), how many combinations each multiply
// type has, and the passages ranked by how much of the average match they
// cause.
//
// Long work: runs on the calling thread (any thread; it touches nothing
// shared), reports progress and stops early when the sink asks it to. Given
// the same request and seed it gives the same report.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/synonym_source.h"
#include "engine/template_report.h"
#include "insight/template_source_map.h"
#include "similarity/language_lists.h"
#include "threads/progress.h"

namespace vb {

struct TInsightRequest {
  std::string TemplateText;                       // the editor's text, lines ending in CR LF
  const TSynonymSource* Synonyms = nullptr;       // none: no synonym points
  const TLanguageWordLists* Languages = nullptr;  // none: no language chosen
  int32_t ShingleLength = 10;
  bool PseudoLemma = false;
  int32_t MaxMatch = 20;     // the run's maximum match, for the share of pairs above it
  int32_t SampleSize = 200;  // articles drawn
  uint32_t Seed = 1;
  // The most shingles the sample holds: the drawing stops before it would
  // hold more (always two articles at least), which bounds the memory on
  // big templates (about 12 bytes a shingle with the pair index).
  size_t ShingleBudget = kInsightShingleBudget;
  static constexpr size_t kInsightShingleBudget = size_t{8} << 20;
};

// How many pairs match by each whole percentage, 0 to 100.
using TMatchHistogram = std::array<int64_t, 101>;

// Match percentages of every pair of sampled articles.
struct TMatchDistribution {
  int64_t Pairs = 0;
  int32_t Min = 0, Median = 0, P95 = 0, Max = 0;  // nearest rank
  double Mean = 0;
  int64_t AboveMaxMatch = 0;    // pairs a run would not keep together
  TMatchHistogram Histogram{};  // every figure above comes from it
};

struct TPassageInsight {
  TPassage Passage;
  std::string Excerpt;  // the passage's text on one line, shortened (Windows-1251)
  // Share of the sample's average pairwise match caused by this passage, in
  // percent (all passages together give 100), and the same in percentage
  // points of that average.
  double Contribution = 0;
  double Points = 0;
  // Of the article shingles the passage takes part in (counted per word),
  // the percentage held by more than half of the sample.
  double Shared = 0;
  int64_t Words = 0;  // words of the sample that came from the passage
};

struct TInsightReport {
  int32_t Sample = 0;     // articles drawn (fewer than asked when cancelled or capped)
  int32_t Requested = 0;  // articles asked for
  // The sample stopped at the shingle budget: the template's articles are
  // so long that the asked sample would not fit in memory.
  bool SampleCapped = false;
  bool Cancelled = false;
  bool Exact = true;  // every article character was traced to the template
  int64_t ShingleCount = 0;
  double SharedShingles = 0;  // percent of all shingles held by more than half of the sample
  TMatchDistribution Matches;
  int64_t MovableBlocks = 0;
  TArticleCount Sequential, Random, Parallel;
  // Passages that took part in some shingle, largest contribution first.
  std::vector<TPassageInsight> Passages;
};

TInsightReport RunTemplateInsight(const TInsightRequest& request,
                                  TProgressSink* progress = nullptr);

// A passage's text on one line: line breaks and tabs as spaces, runs of
// spaces as one, trimmed, at most `limit` characters (then ending in "...").
std::string PassageExcerpt(std::string_view text, size_t limit = 60);

}  // namespace vb
