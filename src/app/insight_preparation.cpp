/*
 * Builds an insight request and a capacity request from the same prepared Multiply run, so the
 * sample and the trial see one template, one synonym list and one set of options. RunInsight runs
 * the sample first, then the trial with the sample's random combinations, splitting a single 0 to
 * 100 progress between the two.
 */
#include "app/insight_preparation.h"

#include <algorithm>

namespace vb {
namespace {

// Maps a part's progress into its share of the whole.
class TPartProgress : public TProgressSink {
 public:
  TPartProgress(TProgressSink* outer, int64_t from, int64_t to)
      : outer_(outer), from_(from), to_(to) {}
  void Progress(int64_t done, int64_t total, const std::string& status) override {
    if (!outer_) return;
    const int64_t span = to_ - from_;
    // Scales the part into its share of 100: in a 50 to 100 part, 3 of 4 done gives 87, and a zero
    // total reports the part's start.
    outer_->Progress(from_ + (total > 0 ? span * std::clamp<int64_t>(done, 0, total) / total : 0),
                     100, status);
  }
  bool Cancelled() override { return outer_ && outer_->Cancelled(); }

 private:
  TProgressSink* outer_;
  int64_t from_, to_;
};

}  // namespace

std::unique_ptr<TPreparedInsight> PrepareInsight(
    const TProject& project, const TGenerationSettings& settings,
    std::shared_ptr<const TLanguageWordLists> languages, bool notUseOriginalWord,
    const TInsightSettings& insight, bool withArticle) {
  auto prepared = std::make_unique<TPreparedInsight>();
  // The word lists are moved in first, then passed on from `prepared`, which keeps them alive.
  prepared->Languages = std::move(languages);
  prepared->Multiply = PrepareMultiply(project, settings, prepared->Languages.get(),
                                       notUseOriginalWord, withArticle);
  const TMultiplyRequest& run = prepared->Multiply->Request;

  TInsightRequest& r = prepared->Insight;
  r.TemplateText = run.TemplateText;
  r.Synonyms = run.Synonyms;
  r.Languages = run.Languages;
  r.ShingleLength = run.Options.ShingleLength;
  r.PseudoLemma = run.Options.PseudoLemma;
  r.MaxMatch = run.Options.MaxMatch;
  r.SampleSize = insight.SampleSize;
  r.Seed = insight.Seed;

  TCapacityRequest& c = prepared->Capacity;
  c.Run = run;
  c.IterationLimit = run.Options.MaxIterations;
  c.TrialIterations = insight.TrialIterations;
  c.TrialTime = insight.TrialTime;
  c.Seed = insight.Seed;
  c.WorkerCount = insight.WorkerCount;
  // A zero trial-iteration limit turns the capacity trial off.
  prepared->EstimateCapacity = insight.TrialIterations > 0;
  return prepared;
}

void SetInsightTemplate(TPreparedInsight& prepared, std::string templateText) {
  prepared.Multiply->Request.TemplateText = templateText;
  prepared.Insight.TemplateText = templateText;
  // Moved last, after both copies have been taken.
  prepared.Capacity.Run.TemplateText = std::move(templateText);
}

TInsightResult RunInsight(const TPreparedInsight& prepared, const TMsgArray& messages,
                          TProgressSink* progress) {
  TInsightResult result;
  const bool trial = prepared.EstimateCapacity;
  TPartProgress sampling(progress, 0, trial ? 50 : 100);
  result.Report = RunTemplateInsight(prepared.Insight, &sampling);
  result.Cancelled = result.Report.Cancelled;
  if (!trial || result.Cancelled) return result;
  // Copied because `prepared` is const; Combinations comes from the sample's random combinations.
  TCapacityRequest capacity = prepared.Capacity;
  capacity.Combinations = result.Report.Random;
  TPartProgress trialProgress(progress, 50, 100);
  result.Capacity = EstimateCapacity(capacity, messages, &trialProgress);
  // Cancelled is read again after the trial; with no progress sink it stays false.
  result.Cancelled = progress && progress->Cancelled();
  if (progress && !result.Cancelled) progress->Progress(100, 100, "Done");
  return result;
}

}  // namespace vb
