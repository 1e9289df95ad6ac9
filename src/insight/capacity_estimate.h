// How many articles a Random Multiply keeps: a bounded trial of the real run
// (iteration and time budgets), its kept/rejected curve, and an extrapolation
// of that curve to the iteration limit the estimate is for.
//
// The model: the chance that a candidate is kept falls as the kept articles
// crowd the template's room for distinct articles:
//   chance(kept) = a * (1 - kept/C)^(q*C),
// which for an unbounded room C is a*e^(-q*kept) (every kept article turns
// away the same small share q of candidates). a, q and C are fitted to the
// trial's kept/rejected curve by maximum likelihood; each further kept
// article then takes 1/chance iterations on average, which carries the count
// from the trial's end to the iteration limit. The range spans the fits the
// trial cannot tell apart (a 95 % likelihood region). The estimate never
// exceeds the iteration limit, the largest article count of a run or the
// template's distinct combinations.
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
  double TurnedAway = 0;   // q
  double Ceiling = 0;      // C; infinite when the trial showed no limit
  std::vector<TCapacityPoint> Curve;
};

// The largest article count of a run (the spin edit's maximum).
inline constexpr int32_t kLargestArticleCount = 65535;

TCapacityEstimate EstimateCapacity(const TCapacityRequest& request, const TMsgArray& messages,
                                   TProgressSink* progress = nullptr);

// The model's parts, for tests: the fits over a curve inside the 95 %
// likelihood region, best first (none for an empty curve), and the kept
// count a fit carries from (iterations, kept) to `limit` iterations, at most
// `most`.
struct TCapacityFit {
  double KeptAtStart = 0;  // a
  double TurnedAway = 0;   // q
  double Ceiling = 0;      // C; infinite for an unbounded room
  double LogLikelihood = 0;
};
std::vector<TCapacityFit> FitCapacityCurves(const std::vector<TCapacityPoint>& curve);
double ProjectKept(const TCapacityFit& fit, double iterations, double kept, double limit,
                   double most);

}  // namespace vb
