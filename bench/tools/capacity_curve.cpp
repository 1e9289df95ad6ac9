// velbrook-capacity-curve: runs a one-worker random Multiply of a project
// (as the capacity trial runs it: articles in memory, no links) and prints
// its kept-over-iterations curve as CSV, one "iterations,kept" line per
// progress report, the last line the run's end. With --estimate, reads such
// a curve instead and prints what the capacity estimate makes of its first
// TRIAL iterations toward LIMIT, beside the count the curve reached there.
//   velbrook-capacity-curve PROJECT.velproj LANG.lngopt MAX_MATCH SHINGLE ITERATIONS SEED
//   velbrook-capacity-curve --estimate CURVE.csv TRIAL LIMIT
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <string>

#include "app/app_context.h"
#include "app/insight_preparation.h"

namespace {

int Estimate(const char* file, int32_t trial, int32_t limit) {
  std::ifstream in(file);
  vb::TCapacityEstimate e;
  int32_t atLimit = 0;
  for (int32_t i = 0, k = 0; in >> i && in.ignore(1) && in >> k;) {
    if (i <= trial) e.Curve.push_back(vb::TCapacityPoint{i, k});
    if (i <= limit) atLimit = k;
  }
  if (e.Curve.empty()) return 1;
  e.TrialIterations = e.Curve.back().Iterations;
  e.TrialKept = e.Curve.back().Kept;
  e.IterationLimit = limit;
  vb::ExtrapolateCapacity(e, 65535);
  std::printf("%d %d %lld %lld %lld %s %d %.2f %s xi=%.3f\n", e.TrialIterations, e.TrialKept,
              static_cast<long long>(e.Estimate), static_cast<long long>(e.Low),
              static_cast<long long>(e.High), e.Confidence.c_str(), atLimit,
              static_cast<double>(e.Estimate) / std::max(1, atLimit),
              e.Low <= atLimit && atLimit <= e.High ? "in" : "OUT", e.Shape);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::string(argv[1]) == "--estimate")
    return Estimate(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
  if (argc != 7) {
    std::fprintf(stderr,
                 "usage: velbrook-capacity-curve PROJECT.velproj LANG.lngopt MAX_MATCH SHINGLE "
                 "ITERATIONS SEED\n");
    return 2;
  }
  try {
    vb::TAppContext app;
    app.Commands().LoadProjectFile(argv[1]);
    if (!app.LoadLanguageFile(argv[2])) {
      std::fprintf(stderr, "velbrook-capacity-curve: %s: not a language file\n", argv[2]);
      return 1;
    }
    vb::TGenerationSettings settings = app.Generation();
    settings.MaxMatch = std::atoi(argv[3]);
    settings.ShingleLength = std::atoi(argv[4]);
    settings.MaxIterations = std::atoi(argv[5]);
    vb::TInsightSettings insight;
    insight.Seed = static_cast<uint32_t>(std::strtoul(argv[6], nullptr, 10));
    insight.TrialIterations = settings.MaxIterations;
    insight.TrialTime = std::chrono::hours(24);
    auto prepared = vb::PrepareInsight(app.Project(), settings, app.WordLists(), false, insight);
    const vb::TCapacityEstimate run =
        vb::EstimateCapacity(prepared->Capacity, app.Messages(), nullptr);
    for (const vb::TCapacityPoint& p : run.Curve) std::printf("%d,%d\n", p.Iterations, p.Kept);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "velbrook-capacity-curve: %s\n", e.what());
    return 1;
  }
  return 0;
}
