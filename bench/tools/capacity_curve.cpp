// velbrook-capacity-curve: runs a one-worker random Multiply of a project
// (as the capacity trial runs it: articles in memory, no links) and prints
// its kept-over-iterations curve as CSV, one "iterations,kept" line per
// progress report, the last line the run's end.
//   velbrook-capacity-curve PROJECT.velproj LANG.lngopt MAX_MATCH SHINGLE ITERATIONS SEED
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "app/app_context.h"
#include "app/insight_preparation.h"

int main(int argc, char** argv) {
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
