// The capacity estimate: the fitted model on simulated runs of known shape,
// and the trial run on templates whose capacity is known.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "config/msg_array.h"
#include "config/program_messages.h"
#include "insight/capacity_estimate.h"

namespace vb {
namespace {

// A run whose candidates differ in how typical they are: each is kept with
// chance a*e^(-r*kept), its r drawn from a gamma distribution of the given
// shape and mean (a very large shape: every candidate alike, the plain
// exponential fall; a small one: a long tail), or, with a room, with chance
// a*(1 - kept/room)^g. The curve has a point every 50 iterations, as a
// run's tally gives it; the same draws carry on past any trial.
struct Model {
  double a, mean, shape;  // gamma shape of r; 0: the room below instead
  double room = 0, g = 0;
};
struct Simulation {
  std::vector<TCapacityPoint> curve;
  int32_t KeptAt(int32_t iterations) const {
    int32_t kept = 0;
    for (const TCapacityPoint& p : curve)
      if (p.Iterations <= iterations) kept = p.Kept;
    return kept;
  }
};
Simulation Simulate(const Model& m, int iterations, uint32_t seed = 5) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(0, 1);
  std::gamma_distribution<double> rate(m.shape > 0 ? m.shape : 1,
                                       m.shape > 0 ? m.mean / m.shape : 1);
  Simulation s;
  int32_t kept = 0;
  for (int i = 1; i <= iterations; ++i) {
    const double chance = m.shape > 0      ? m.a * std::exp(-rate(rng) * kept)
                          : kept >= m.room ? 0
                                           : m.a * std::pow(1 - kept / m.room, m.g);
    if (u(rng) < chance) ++kept;
    if (i % 50 == 0) s.curve.push_back(TCapacityPoint{i, kept});
  }
  return s;
}

TCapacityEstimate FromTrial(const Simulation& s, int32_t trial, int32_t limit) {
  TCapacityEstimate e;
  for (const TCapacityPoint& p : s.curve)
    if (p.Iterations <= trial) e.Curve.push_back(p);
  e.TrialIterations = e.Curve.back().Iterations;
  e.TrialKept = e.Curve.back().Kept;
  e.IterationLimit = limit;
  ExtrapolateCapacity(e, kLargestArticleCount);
  return e;
}

// The targets of the estimate: the range holds the full run's count (a run
// of other draws), and the point estimate is within 15 % from a trial of a
// fifth of the run and, for the shapes real templates show (a fall near
// the exponential one, a little slower or faster), within 35 % from a
// trial of a fiftieth. A very long tail is only told from a longer trial.
TEST(CapacityEstimate, TrialsHoldTheFullRun) {
  const struct {
    Model m;
    bool fromShortTrial;
  } cases[] = {
      {{0.9, 2e-3, 1e6}, true},        // candidates alike: the exponential fall
      {{0.7, 5e-4, 4.0}, true},        // candidates that differ: a slower fall
      {{1.0, 2e-5, 3.0}, true},        // a large room the trial only begins to fill
      {{0.6, 0, 0, 3000, 5.0}, true},  // a room that fills up
      {{0.95, 1e-3, 0.5}, false},      // candidates that differ a lot: a long tail
  };
  for (const auto& [m, fromShortTrial] : cases) {
    SCOPED_TRACE(testing::Message() << m.a << " " << m.mean << " " << m.shape << " " << m.room);
    const Simulation trialRun = Simulate(m, 20000);
    const int32_t full = Simulate(m, 100000, 11).KeptAt(100000);
    for (const auto& [trial, within] : {std::pair{20000, 0.15}, std::pair{2000, 0.35}}) {
      if (trial == 2000 && !fromShortTrial) continue;
      const TCapacityEstimate e = FromTrial(trialRun, trial, 100000);
      EXPECT_EQ(e.Method, TCapacityMethod::Extrapolated);
      EXPECT_NEAR(static_cast<double>(e.Estimate) / full, 1.0, within)
          << trial << ": " << e.Estimate << " against " << full;
      EXPECT_LE(e.Low, full) << trial << ": " << e.Low << " to " << e.High;
      EXPECT_GE(e.High, full) << trial << ": " << e.Low << " to " << e.High;
      EXPECT_NE(e.Confidence, "high");  // the trial ran a fifth of the run at most
    }
  }
}

TEST(CapacityEstimate, AShorterTrialWidensTheRangeAndOnlyALongOneIsSure) {
  const Simulation run = Simulate({0.8, 1e-3, 1.0}, 100000);
  double lastWidth = 0;
  for (int32_t trial : {80000, 40000, 20000, 5000, 1000}) {
    const TCapacityEstimate e = FromTrial(run, trial, 100000);
    const double width = static_cast<double>(e.High - e.Low) / static_cast<double>(e.Estimate);
    EXPECT_GT(width, lastWidth) << trial;
    lastWidth = width;
    EXPECT_EQ(e.Confidence == "high", trial >= 50000) << trial << ": " << e.Confidence;
  }
}

TEST(CapacityEstimate, ProjectionAndSpreadOfOneFit) {
  // Nothing turned away yet: kept grows with the iterations, up to the most.
  const TCapacityFit flat{0.5, 1e15, 0, 0};
  EXPECT_NEAR(ProjectKept(flat, 100, 50, 1100, 1e9), 550, 1e-3);
  EXPECT_DOUBLE_EQ(ProjectKept(flat, 100, 50, 1100, 300), 300);
  // A room of 1,000 (xi -0.5): never reached, however long the run.
  const TCapacityFit room{1.0, 500, -0.5, 0};
  EXPECT_LT(ProjectKept(room, 0, 0, 1e12, 1e9), 1000);
  EXPECT_GT(ProjectKept(room, 0, 0, 1e12, 1e9), 990);
  // Every candidate kept: no spread between runs; the fewer kept, the more.
  EXPECT_LT(RunSpread(TCapacityFit{1.0, 1e15, 0, 0}, 500), 0.01);
  EXPECT_GT(RunSpread(TCapacityFit{0.5, 1e15, 0, 0}, 500), 10);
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
