#!/usr/bin/env bash
# One short run of every benchmark, so none can rot: the first case of each
# benchmark, for as few iterations as it allows. The figures of a smoke run
# mean nothing; README's Speed section gives the commands for real figures.
#
#   scripts/bench_smoke.sh [BUILD_DIR]      (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
export QT_QPA_PLATFORM=offscreen
# Every benchmark asks for one timed run (names then say "iterations:1").
export VELBROOK_BENCH_SMOKE=1
for bench in "$build"/bench/velbrook-bench "$build"/bench/velbrook-ui-bench; do
  [ -x "$bench" ] || continue
  # The first listed case of every benchmark (names are "Benchmark/args...").
  mapfile -t first < <("$bench" --benchmark_list_tests | awk -F/ '!seen[$1]++')
  filter=$(printf '%s\n' "${first[@]}" | sed 's/[][().*+?^$|\\]/\\&/g; s/.*/^&$/' | paste -sd'|')
  echo "== $(basename "$bench"): ${#first[@]} benchmarks, one case each"
  start=$SECONDS
  "$bench" --benchmark_filter="$filter" --benchmark_min_time=0 >"$build/$(basename "$bench")-smoke.log" 2>&1 || {
    tail -30 "$build/$(basename "$bench")-smoke.log" >&2
    echo "FAILED: $bench (see $build/$(basename "$bench")-smoke.log)" >&2
    exit 1
  }
  echo "   passed in $((SECONDS - start)) s"
done
# The whole-program insight bounds, in their quick form.
if [ -x "$build/velbrook-cli" ] && [ -x "$build/bench/velbrook-make-project" ]; then
  echo "== insight memory, quick"
  QUICK=1 bench/run_insight_memory.sh "$build" >"$build/insight-memory-smoke.log" 2>&1 || {
    cat "$build/insight-memory-smoke.log" >&2
    exit 1
  }
fi
