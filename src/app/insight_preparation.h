// Preparing and running a template insight from what the program holds: the
// project (article, synonyms, clean-up options), the generation settings
// (shingle length, pseudo-lemmatisation, maximum match, iteration limit) and
// the article language. Both front ends go through these, so the command
// line and the window ask the same question in the same way.
// Prepare on the user-interface thread; the prepared request owns copies of
// everything it reads, so RunInsight may then run on a worker thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

#include "app/run_preparation.h"
#include "config/msg_array.h"
#include "insight/capacity_estimate.h"
#include "insight/template_insight.h"
#include "threads/progress.h"

namespace vb {

// What the insight itself adds to the run's settings.
struct TInsightSettings {
  int32_t SampleSize = 200;
  uint32_t Seed = 1;  // a fixed default: the same project gives the same report
  // The capacity trial: at most this many iterations (0: no estimate) and
  // this much time.
  int32_t TrialIterations = 20000;
  std::chrono::milliseconds TrialTime{5000};
  // Workers of the trial run (0: as a run would choose). One by default, so
  // that a trial its iteration budget ends repeats with the same seed.
  int32_t WorkerCount = 1;
};

struct TPreparedInsight {
  std::unique_ptr<TPreparedMultiply> Multiply;  // the run as Multiply would start it
  std::shared_ptr<const TLanguageWordLists> Languages;
  TInsightRequest Insight;
  TCapacityRequest Capacity;  // Combinations is filled in by RunInsight
  bool EstimateCapacity = true;
};

// `withArticle` false leaves the template out, for SetInsightTemplate to
// give later (the window makes it from the editor's text on the worker).
std::unique_ptr<TPreparedInsight> PrepareInsight(
    const TProject& project, const TGenerationSettings& settings,
    std::shared_ptr<const TLanguageWordLists> languages, bool notUseOriginalWord,
    const TInsightSettings& insight, bool withArticle = true);

// The template (Windows-1251, lines joined with CR LF) of the sample and of
// the capacity trial alike. Any thread that owns `prepared`.
void SetInsightTemplate(TPreparedInsight& prepared, std::string templateText);

struct TInsightResult {
  TInsightReport Report;
  std::optional<TCapacityEstimate> Capacity;  // none when not asked for or cancelled first
  bool Cancelled = false;
};

// The sample's report, then (unless cancelled) the capacity trial. Progress
// runs from 0 to 100 over both.
TInsightResult RunInsight(const TPreparedInsight& prepared, const TMsgArray& messages,
                          TProgressSink* progress = nullptr);

}  // namespace vb
