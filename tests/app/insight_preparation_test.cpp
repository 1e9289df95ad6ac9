// The insight as both front ends start it: the run's settings carried into
// the sample and the trial, progress over both, and cancel.
#include <gtest/gtest.h>

#include "app/insight_preparation.h"
#include "config/program_messages.h"
#include "text/strings.h"

namespace vb {
namespace {

struct Recorder : TProgressSink {
  std::vector<int64_t> done;
  int64_t cancelAfter = -1;
  void Progress(int64_t d, int64_t total, const std::string&) override {
    EXPECT_EQ(total, 100);
    done.push_back(d);
  }
  bool Cancelled() override {
    return cancelAfter >= 0 && static_cast<int64_t>(done.size()) > cancelAfter;
  }
};

TEST(InsightPreparation, CarriesTheRunSettingsAndRunsBothParts) {
  TProject project;
  project.SetArticleLines({"{Big|Small|Red|Old} garden friend of mine, {here|there} and now."});
  project.Synonyms().Store().SetLines({"friend||friend||pal||buddy"});
  project.Synonyms().Rebuild();
  TGenerationSettings settings;
  settings.ShingleLength = 4;
  settings.MaxMatch = 33;
  settings.PseudoLemma = true;
  settings.MaxIterations = 400;
  settings.GenerationType = ToStored(TGenerationMode::Sequential);
  TInsightSettings insight;
  insight.SampleSize = 30;
  insight.Seed = 4;
  insight.TrialIterations = 1000;
  TMsgArray messages;
  LoadProgramMessages(messages);

  auto prepared = PrepareInsight(project, settings, nullptr, true, insight);
  const TInsightRequest& r = prepared->Insight;
  EXPECT_EQ(r.ShingleLength, 4);
  EXPECT_EQ(r.MaxMatch, 33);
  EXPECT_TRUE(r.PseudoLemma);
  EXPECT_EQ(r.SampleSize, 30);
  EXPECT_EQ(r.Seed, 4u);
  EXPECT_EQ(r.Synonyms, &prepared->Multiply->Synonyms);
  EXPECT_EQ(prepared->Capacity.IterationLimit, 400);

  Recorder progress;
  const TInsightResult result = RunInsight(*prepared, messages, &progress);
  EXPECT_FALSE(result.Cancelled);
  EXPECT_EQ(result.Report.Sample, 30);
  EXPECT_EQ(result.Report.Random.Value, 4u * 2 * 2);  // "friend" keeps two synonyms
  ASSERT_TRUE(result.Capacity);
  // The trial is a random run, whatever type the tab holds, and covers the limit.
  EXPECT_EQ(result.Capacity->Method, TCapacityMethod::CompleteRun);
  EXPECT_EQ(result.Capacity->TrialIterations, 400);
  EXPECT_TRUE(std::is_sorted(progress.done.begin(), progress.done.end()));
  EXPECT_EQ(progress.done.back(), 100);

  Recorder cancelling;
  cancelling.cancelAfter = 1;
  const TInsightResult cut = RunInsight(*prepared, messages, &cancelling);
  EXPECT_TRUE(cut.Cancelled);
  EXPECT_FALSE(cut.Capacity);

  // Prepared without the template, which is given afterwards (as the window
  // does from the editor's text on its worker): the same report and trial.
  auto later = PrepareInsight(project, settings, nullptr, true, insight, false);
  EXPECT_TRUE(later->Insight.TemplateText.empty());
  EXPECT_TRUE(later->Capacity.Run.TemplateText.empty());
  SetInsightTemplate(*later, JoinLinesCrLf(project.ArticleLines()));
  const TInsightResult same = RunInsight(*later, messages);
  EXPECT_EQ(same.Report.Sample, result.Report.Sample);
  EXPECT_EQ(same.Report.Matches.Mean, result.Report.Matches.Mean);
  ASSERT_TRUE(same.Capacity);
  EXPECT_EQ(same.Capacity->Estimate, result.Capacity->Estimate);
}

}  // namespace
}  // namespace vb
