// The capacity estimate: the fitted model on curves of known shape, and the
// trial run on templates whose capacity is known.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "config/msg_array.h"
#include "insight/capacity_estimate.h"

namespace vb {
namespace {

// A run whose candidates are kept with chance a·e^(−q·kept), as a curve with a
// point every 50 iterations.
std::vector<TCapacityPoint> SimulatedCurve(double a, double q, int iterations, uint32_t seed,
                                           int32_t& keptAtEnd) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(0, 1);
  std::vector<TCapacityPoint> curve;
  int32_t kept = 0;
  for (int i = 1; i <= iterations; ++i) {
    if (u(rng) < a * std::exp(-q * kept)) ++kept;
    if (i % 50 == 0) curve.push_back(TCapacityPoint{i, kept});
  }
  keptAtEnd = kept;
  return curve;
}

TEST(CapacityEstimate, FitRecoversTheModelAndProjectsAFullRun) {
  const struct { double a, q; } cases[] = {{0.9, 2e-3}, {0.5, 1e-4}, {1.0, 1e-5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.q);
    int32_t trialKept = 0, fullKept = 0;
    const auto trial = SimulatedCurve(c.a, c.q, 20000, 5, trialKept);
    SimulatedCurve(c.a, c.q, 500000, 5, fullKept);  // the same draws carried on
    const TCapacityFit fit = FitCapacityCurve(trial);
    EXPECT_NEAR(fit.KeptAtStart, c.a, 0.1);
    EXPECT_LE(fit.TurnedAwayLow, c.q * 1.05);
    EXPECT_GE(fit.TurnedAwayHigh, c.q * 0.95);
    const double projected = ProjectKept(fit.KeptAtStart, fit.TurnedAway, 20000, trialKept, 500000);
    EXPECT_NEAR(projected / fullKept, 1.0, 0.25) << projected << " against " << fullKept;
  }
  // Nothing turned away: kept grows with the iterations.
  EXPECT_DOUBLE_EQ(ProjectKept(0.5, 0, 100, 50, 1100), 550);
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
