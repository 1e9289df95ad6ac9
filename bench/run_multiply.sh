#!/usr/bin/env bash
# Whole-program figures of the Multiply run ("Random", Compare on, shingle
# length 10, maximum match 20, program window) on both reference projects:
# the generated 3 KB template and the real-data one in bench/reference
# (bench/make_reference_project.sh rebuilds it). One table: the cost per kept
# article (wall time, and processor time of all threads) at 1,000, 10,000 and
# 40,000 articles with one worker and with two, for the index as runs use it
# ("new": the filtered count) and for the index counting every posting
# ("old"), the ratio of the cost at 40,000 to that at 1,000, a 65,535-article
# run of the real project with two workers, the literal comparison at 1,000,
# and the peak memory of 65,535-article runs.
#
#   bench/run_multiply.sh [build-dir]      (default: build)
#   REPS=3 bench/run_multiply.sh           repetitions of each speed run (1)
#   QUICK=1 bench/run_multiply.sh          no 40,000 or 65,535 runs of the old index
#
# Measure on a quiet machine: the script prints the load before and after.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
reps="${REPS:-1}"

if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
ninja -C "$build" velbrook-bench >/dev/null
bench="$build/bench/velbrook-bench"
out="$(mktemp -d)"
trap 'status=$?; [ $status -ne 0 ] && cat "$out/log" >&2; rm -rf "$out"' EXIT

echo "== load before measuring: $(uptime)"
echo "== processors: $(nproc)"

# BM_Multiply/<project>/<articles>/<method>/<workers>: project 0 generated,
# 1 real; method 0 new, 1 literal, 2 old.
filter='BM_Multiply/[01]/(1000|10000|40000)/[02]/[12]/|BM_Multiply/[01]/1000/1/[12]/|BM_Multiply/1/65535/[02]/2/'
if [ "${QUICK:-0}" != 0 ]; then
  filter='BM_Multiply/[01]/(1000|10000|40000)/0/[12]/|BM_Multiply/[01]/(1000|10000)/2/[12]/|BM_Multiply/[01]/1000/1/[12]/|BM_Multiply/1/65535/0/2/'
fi
"$bench" --benchmark_filter="$filter" --benchmark_repetitions="$reps" \
  --benchmark_report_aggregates_only="$([ "$reps" -gt 1 ] && echo true || echo false)" \
  --benchmark_out="$out/speed.json" --benchmark_out_format=json >/dev/null 2>"$out/log"

# Memory: each run in a process of its own, so that the peak belongs to it.
for run in 0/0 1/0; do
  name=${run//\//_}
  "$bench" --benchmark_filter="BM_MultiplyMemory/$run/" --benchmark_out="$out/memory$name.json" \
    --benchmark_out_format=json >/dev/null 2>>"$out/log"
done

python3 - "$out" <<'PY'
import json, os, sys
out = sys.argv[1]
projects = {0: "generated", 1: "real"}
methods = {0: "new", 1: "literal", 2: "old"}

def load(path):
    with open(path) as f:
        return json.load(f)["benchmarks"]

runs = {}
for b in load(os.path.join(out, "speed.json")):
    if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
        continue
    if b.get("run_type") == "iteration" and b.get("repetitions", 1) > 1:
        continue
    _, project, articles, method, workers = b["run_name"].split("/")[:5]
    key = (int(project), int(articles), int(method), int(workers))
    wall_us = b["real_time"] * 1000.0 / b["articles"]  # ms -> us per article
    runs[key] = (wall_us, b["cpu_us/article"], b["articles"], b["real_time"] / 1000.0)

def cell(key):
    if key not in runs:
        return f"{'-':>17}"
    wall, cpu, _, _ = runs[key]
    return f"{wall:7.0f} /{cpu:6.0f} us"

print("\nCost per kept article, wall / processor time (all threads):")
print(f"{'project':>9} {'workers':>7} {'kept':>6} | {'new':>17} | {'old':>17} | {'literal':>17}")
for project in (0, 1):
    for workers in (1, 2):
        for articles in (1000, 10000, 40000):
            keys = [(project, articles, m, workers) for m in (0, 2, 1)]
            if not any(k in runs for k in keys):
                continue
            print(f"{projects[project]:>9} {workers:>7} {articles:>6} | "
                  + " | ".join(cell(k) for k in keys))

print("\nCost at 40,000 over cost at 1,000 (wall, processor time):")
for project in (0, 1):
    for workers in (1, 2):
        parts = []
        for method in (0, 2):
            a, b = (project, 1000, method, workers), (project, 40000, method, workers)
            if a in runs and b in runs:
                parts.append(f"{methods[method]} {runs[b][0] / runs[a][0]:.2f}, {runs[b][1] / runs[a][1]:.2f}")
        if parts:
            print(f"  {projects[project]:>9}, {workers} worker(s): " + "; ".join(parts))

print("\n65,535 articles requested, real project, 2 workers:")
for method in (0, 2):
    key = (1, 65535, method, 2)
    if key in runs:
        wall, cpu, kept, seconds = runs[key]
        print(f"  {methods[method]:>3}: {seconds:6.1f} s wall for {kept:.0f} articles"
              f" ({wall:.0f} us wall, {cpu:.0f} us processor time per article;"
              f" processor time / 2 = {cpu * kept / 2e6:.1f} s)")

print("\nPeak memory of a 65,535-article run (2 workers, new):")
for project in (0, 1):
    path = os.path.join(out, f"memory{project}_0.json")
    if not os.path.exists(path):
        continue
    b = load(path)[0]
    print(f"  {projects[project]:>9}: peak growth {b['peak_MB']:.0f} MB for {b['articles_MB']:.0f} MB"
          f" of articles + {b['shingles_MB']:.0f} MB of shingle lists = {b['peak_ratio']:.2f} x"
          f" (index {b['index_MB']:.0f} MB)")
PY
echo "== load after measuring: $(uptime)"
