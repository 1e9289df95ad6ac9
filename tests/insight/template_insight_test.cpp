// The template insight on small templates whose answer is known by
// construction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "insight/template_insight.h"

namespace vb {
namespace {

// A block of `count` variants of `words` words each, no word shared with
// any other variant or block.
std::string DisjointBlock(const std::string& tag, int count, int words) {
  std::string block = "{";
  for (int v = 0; v < count; ++v) {
    if (v) block += "|";
    for (int w = 0; w < words; ++w)
      block += (w ? " " : "") + tag + "v" + std::to_string(v) + "w" + std::to_string(w);
  }
  return block + "}";
}

TInsightRequest Request(std::string templ) {
  TInsightRequest r;
  r.TemplateText = std::move(templ);
  r.ShingleLength = 4;
  r.SampleSize = 60;
  r.Seed = 11;
  return r;
}

TEST(TemplateInsight, LongFixedSentenceAmongRichVariantsRanksFirst) {
  std::string templ;
  for (int b = 0; b < 6; ++b) templ += DisjointBlock("a" + std::to_string(b), 12, 5) + " ";
  templ += "This long fixed sentence stands in every single article without one change at all. ";
  for (int b = 0; b < 6; ++b) templ += DisjointBlock("b" + std::to_string(b), 12, 5) + " ";
  const TInsightReport report = RunTemplateInsight(Request(templ + "\r\n"));
  ASSERT_FALSE(report.Passages.empty());
  const TPassageInsight& top = report.Passages.front();
  EXPECT_EQ(top.Passage.Kind, TPassageKind::Fixed);
  EXPECT_EQ(top.Excerpt.rfind("This long fixed sentence", 0), 0u) << top.Excerpt;
  EXPECT_GT(top.Contribution, 50.0);
  // Shingles inside the sentence are in every article; those reaching into
  // the blocks around it in few.
  EXPECT_GT(top.Shared, 70.0);
  for (size_t i = 1; i < report.Passages.size(); ++i)
    EXPECT_LT(report.Passages[i].Shared, 50.0) << report.Passages[i].Excerpt;
  double total = 0;
  for (const auto& p : report.Passages) total += p.Contribution;
  EXPECT_NEAR(total, 100.0, 1e-6);
  EXPECT_EQ(report.Sample, 60);
  EXPECT_EQ(report.Matches.Pairs, 60 * 59 / 2);
  EXPECT_GT(report.Matches.Min, 0);  // the sentence is always shared
  EXPECT_TRUE(report.Exact);
}

TEST(TemplateInsight, DisjointVariantsWithoutFixedTextHaveAMedianMatchOfNothing) {
  const TInsightReport report = RunTemplateInsight(Request(DisjointBlock("x", 30, 8)));
  EXPECT_EQ(report.Matches.Min, 0);
  EXPECT_EQ(report.Matches.Median, 0);
  EXPECT_EQ(report.Matches.Max, 100);  // two articles that drew the same variant
  EXPECT_EQ(report.Random.Value, 30u);
  EXPECT_EQ(report.Sequential.Value, 29u);
  for (const auto& p : report.Passages) EXPECT_EQ(p.Passage.Kind, TPassageKind::Variant);
}

TEST(TemplateInsight, SameSeedSameReportAndCancelStopsEarly) {
  const std::string templ = "Fixed start here now. " + DisjointBlock("a", 5, 4) + " and " +
                            DisjointBlock("b", 5, 4) + " fixed end of it all.";
  const TInsightReport first = RunTemplateInsight(Request(templ));
  const TInsightReport again = RunTemplateInsight(Request(templ));
  ASSERT_EQ(first.Passages.size(), again.Passages.size());
  for (size_t i = 0; i < first.Passages.size(); ++i) {
    EXPECT_EQ(first.Passages[i].Passage.Start, again.Passages[i].Passage.Start);
    EXPECT_EQ(first.Passages[i].Contribution, again.Passages[i].Contribution);
  }
  EXPECT_EQ(first.Matches.Median, again.Matches.Median);
  EXPECT_EQ(first.Matches.Mean, again.Matches.Mean);

  struct CancelAfter : TProgressSink {
    int calls = 0;
    void Progress(int64_t, int64_t, const std::string&) override { ++calls; }
    bool Cancelled() override { return calls >= 2; }
  } sink;
  const TInsightReport cut = RunTemplateInsight(Request(templ), &sink);
  EXPECT_TRUE(cut.Cancelled);
  EXPECT_LT(cut.Sample, 60);

  // A cancel while drawing ends the run there: the template is not parsed
  // again to score passages (slow for a big one).
  struct CancelAtOnce : TProgressSink {
    std::vector<std::string> said;
    void Progress(int64_t, int64_t, const std::string& status) override { said.push_back(status); }
    bool Cancelled() override { return true; }
  } stop;
  const TInsightReport none = RunTemplateInsight(Request(templ), &stop);
  EXPECT_TRUE(none.Cancelled);
  EXPECT_EQ(none.Sample, 0);
  EXPECT_TRUE(none.Passages.empty());
  EXPECT_TRUE(stop.said.empty()) << stop.said.front();
}

TEST(TemplateInsight, FiguresComeFromTheHistogramAndTheSampleStopsAtItsBudget) {
  // Every pair matches 0 % (other variants) or 100 % (the same one).
  TInsightRequest request = Request(DisjointBlock("x", 30, 8));
  TInsightReport report = RunTemplateInsight(request);
  const TMatchDistribution& m = report.Matches;
  EXPECT_EQ(m.Histogram[0] + m.Histogram[100], m.Pairs);
  EXPECT_EQ(m.Pairs, 60 * 59 / 2);
  EXPECT_DOUBLE_EQ(m.Mean,
                   100.0 * static_cast<double>(m.Histogram[100]) / static_cast<double>(m.Pairs));
  EXPECT_EQ(m.AboveMaxMatch, m.Histogram[100]);
  EXPECT_FALSE(report.SampleCapped);

  // Five shingles an article: a budget of twelve holds three articles.
  request.ShingleBudget = 12;
  report = RunTemplateInsight(request);
  EXPECT_TRUE(report.SampleCapped);
  EXPECT_EQ(report.Sample, 3);
  EXPECT_EQ(report.Requested, 60);
  EXPECT_EQ(report.Matches.Pairs, 3);

  // A cancel that comes once the pairs are counted still counts.
  struct CancelWhenScoring : TProgressSink {
    bool scoring = false;
    void Progress(int64_t, int64_t, const std::string& status) override {
      scoring = scoring || status.rfind("Scoring", 0) == 0;
    }
    bool Cancelled() override { return scoring; }
  } sink;
  request.ShingleBudget = TInsightRequest::kInsightShingleBudget;
  report = RunTemplateInsight(request, &sink);
  EXPECT_TRUE(report.Cancelled);
  EXPECT_EQ(report.Matches.Pairs, 60 * 59 / 2);
}

}  // namespace
}  // namespace vb
