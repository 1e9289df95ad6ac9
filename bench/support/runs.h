// The number of timed runs a benchmark asks for: `wanted` for real figures,
// one in a smoke run (VELBROOK_BENCH_SMOKE set, as scripts/bench_smoke.sh
// does), where the benchmark only has to work.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace vb::bench {

inline benchmark::IterationCount Runs(benchmark::IterationCount wanted) {
  return std::getenv("VELBROOK_BENCH_SMOKE") != nullptr ? 1 : wanted;
}

}  // namespace vb::bench
