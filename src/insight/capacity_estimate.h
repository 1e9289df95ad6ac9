// How many articles a Random Multiply keeps: a bounded trial of the real run
// (iteration and time budgets), its kept/rejected curve, and an extrapolation
// of that curve to the iteration limit the estimate is for.
//
// The model: the chance that a candidate is kept falls as the kept articles
// crowd the template's room for distinct articles,
//   chance(kept) = a * (1 + xi*kept/s)^(-1/xi),
// a family that holds the plain exponential fall a*e^(-kept/s) (xi = 0),
// the slower fall of candidates that differ in how typical they are (xi > 0:
// a mixture of exponentials) and a room that fills up (xi < 0: no chance
// left at s/|xi| kept). a, s and xi are fitted to the trial's kept/rejected
// curve by maximum likelihood, with a mild prior that holds xi near 0 until
// the trial shows otherwise; each further kept article then takes 1/chance
// iterations on average, which carries the count from the trial's end to
// the iteration limit. The range spans the fits the trial cannot tell apart,
// twice the spread of the count between runs, and a margin that grows with
// how far the run reaches beyond the trial, so a shorter trial gets a wider
// range. "high" confidence needs a trial of at least half the run. The
// estimate never exceeds the iteration limit, the largest article count of
// a run or the template's distinct combinations.
//
// Long work on the calling thread; the trial's workers are the run's own.
// Reports progress and stops when the sink asks (the estimate then rests on
// the trial so far).
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "config/msg_array.h"
#include "engine/template_report.h"
#include "generation/multiply_run.h"
#include "threads/progress.h"

namespace vb {

struct TCapacityRequest {
  // The run as prepared for Multiply. The trial forces the "Random" type,
  // keeps its articles in memory only and places no links.
  TMultiplyRequest Run;
  int32_t IterationLimit = 500000;  // of the run the estimate is for
  int32_t TrialIterations = 20000;  // at most this many iterations of trial
  std::chrono::milliseconds TrialTime{5000};
  std::optional<uint32_t> Seed;
  int32_t WorkerCount = 0;     // 0: as a run would choose
  TArticleCount Combinations;  // distinct random combinations of the template
};

struct TCapacityPoint {
  int32_t Iterations = 0;
  int32_t Kept = 0;
};

enum class TCapacityMethod : uint8_t {
  NotRun,        // no trial (cancelled at once, or no run possible)
  CompleteRun,   // the trial reached the iteration limit: the count is exact
  NoVariety,     // the template has no block that moves: a run keeps nothing
  Extrapolated,  // the fitted curve carried to the iteration limit
};
// "not run", "complete run", "no variety", "extrapolated".
const char* CapacityMethodName(TCapacityMethod method);

struct TCapacityEstimate {
  TCapacityMethod Method = TCapacityMethod::NotRun;
  int64_t Estimate = 0;  // articles kept by a run of IterationLimit iterations
  int64_t Low = 0, High = 0;
  // The estimate reached a ceiling (the largest article count or the
  // combinations): a run keeps at least that many if it may.
  bool Capped = false;
  std::string Confidence;   // "exact", "high", "medium" or "low"
  std::string Explanation;  // one sentence: how it was estimated
  int32_t IterationLimit = 0;
  int32_t TrialIterations = 0;
  int32_t TrialKept = 0;
  double TrialSeconds = 0;
  double KeptAtStart = 0;  // a
  double Scale = 0;        // s
  double Shape = 0;        // xi
  double RunSpread = 0;    // standard deviation of the count between runs
  std::vector<TCapacityPoint> Curve;
};

// The largest article count of a run (the spin edit's maximum).
inline constexpr int32_t kLargestArticleCount = 65535;

TCapacityEstimate EstimateCapacity(const TCapacityRequest& request, const TMsgArray& messages,
                                   TProgressSink* progress = nullptr);

// The extrapolation on its own: fills Method, Estimate, Low, High,
// Confidence, the fit and Explanation of `estimate` from its Curve,
// TrialIterations, TrialKept and IterationLimit (a trial that ended before
// the limit); `ceiling` is the most a run can keep.
void ExtrapolateCapacity(TCapacityEstimate& estimate, double ceiling);

// The model's parts, for tests: the fits over a curve that the trial cannot
// tell from the best, best first (none for an empty curve); the kept count a
// fit carries from (iterations, kept) to `limit` iterations, at most `most`;
// and the standard deviation of the count between runs that keep `kept`.
struct TCapacityFit {
  double KeptAtStart = 0;    // a
  double Scale = 0;          // s
  double Shape = 0;          // xi
  double LogLikelihood = 0;  // with the prior on xi
};
std::vector<TCapacityFit> FitCapacityCurves(const std::vector<TCapacityPoint>& curve);
double ProjectKept(const TCapacityFit& fit, double iterations, double kept, double limit,
                   double most);
double RunSpread(const TCapacityFit& fit, double kept);

}  // namespace vb
