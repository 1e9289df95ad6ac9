// The capacity estimate: the fitted model on curves of known shape, and the
// trial run on templates whose capacity is known.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "config/msg_array.h"
#include "config/program_messages.h"
#include "insight/capacity_estimate.h"

namespace vb {
namespace {

// A run whose candidates are kept with chance a·(1 − kept/C)^g (or
// a·e^(−q·kept) without a ceiling), as a curve with a point every 50
// iterations; the kept count at `iterations`.
struct Model {
  double a, q, ceiling;  // ceiling 0: none; q is the exponent g with one
  double Chance(int32_t kept) const {
    if (ceiling <= 0) return a * std::exp(-q * kept);
    return kept >= ceiling ? 0 : a * std::pow(1 - kept / ceiling, q);
  }
};
std::vector<TCapacityPoint> SimulatedCurve(const Model& m, int iterations, int32_t& keptAtEnd) {
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> u(0, 1);
  std::vector<TCapacityPoint> curve;
  int32_t kept = 0;
  for (int i = 1; i <= iterations; ++i) {
    if (u(rng) < m.Chance(kept)) ++kept;
    if (i % 50 == 0) curve.push_back(TCapacityPoint{i, kept});
  }
  keptAtEnd = kept;
  return curve;
}

TEST(CapacityEstimate, FitOfATrialProjectsTheFullRun) {
  const Model cases[] = {
      {0.9, 2e-3, 0},      // turned away more and more, no hard limit
      {0.5, 1e-4, 0},      //
      {1.0, 1e-6, 0},      // hardly any turned away
      {0.6, 2.0, 1200},    // a room for about 1,200 distinct articles
      {0.95, 3.0, 30000},  // a large room the trial only begins to fill
  };
  for (const Model& m : cases) {
    SCOPED_TRACE(testing::Message() << m.a << " " << m.q << " " << m.ceiling);
    int32_t trialKept = 0, fullKept = 0;
    const auto trial = SimulatedCurve(m, 20000, trialKept);
    SimulatedCurve(m, 500000, fullKept);  // the same draws carried on
    const std::vector<TCapacityFit> fits = FitCapacityCurves(trial);
    ASSERT_FALSE(fits.empty());
    EXPECT_NEAR(fits.front().KeptAtStart, m.a, 0.15);
    const double projected = ProjectKept(fits.front(), 20000, trialKept, 500000, 1e9);
    EXPECT_NEAR(projected / fullKept, 1.0, 0.3) << projected << " against " << fullKept;
    double low = projected, high = projected;
    for (const TCapacityFit& f : fits) {
      low = std::min(low, ProjectKept(f, 20000, trialKept, 500000, 1e9));
      high = std::max(high, ProjectKept(f, 20000, trialKept, 500000, 1e9));
    }
    EXPECT_LE(low, fullKept * 1.1);
    EXPECT_GE(high, fullKept * 0.9);
  }
  // Nothing turned away: kept grows with the iterations, up to the most.
  const TCapacityFit flat{0.5, 0, HUGE_VAL, 0};
  EXPECT_DOUBLE_EQ(ProjectKept(flat, 100, 50, 1100, 1e9), 550);
  EXPECT_DOUBLE_EQ(ProjectKept(flat, 100, 50, 1100, 300), 300);
}

TEST(CapacityEstimate, TrialRunsOfTemplatesWithKnownCapacity) {
  TMsgArray messages;
  LoadProgramMessages(messages);
  auto estimate = [&](const char* templ, int32_t limit, uint64_t combinations) {
    TCapacityRequest r;
    r.Run.TemplateText = templ;
    r.Run.Options.ShingleLength = 4;
    r.Run.Options.MaxMatch = 20;
    r.IterationLimit = limit;
    r.TrialIterations = 2000;
    r.Seed = 3;
    r.WorkerCount = 1;
    r.Combinations.Value = combinations;
    return EstimateCapacity(r, messages);
  };
  // Two disjoint variants: a run keeps both and then nothing more.
  TCapacityEstimate two = estimate("{a b c d e f|g h i j k l}", 500000, 2);
  EXPECT_EQ(two.Estimate, 2);
  EXPECT_EQ(two.Method, TCapacityMethod::Extrapolated);
  EXPECT_TRUE(two.Capped);
  // A limit the trial covers: the count is the run's own.
  TCapacityEstimate whole = estimate("{a b c d e f|g h i j k l}", 500, 2);
  EXPECT_EQ(whole.Method, TCapacityMethod::CompleteRun);
  EXPECT_EQ(whole.Estimate, 2);
  EXPECT_EQ(whole.Confidence, "exact");
  // Nothing moves: nothing is kept.
  TCapacityEstimate none = estimate("fixed text only", 500000, 1);
  EXPECT_EQ(none.Method, TCapacityMethod::NoVariety);
  EXPECT_EQ(none.Estimate, 0);
}

}  // namespace
}  // namespace vb
