#!/usr/bin/env bash
# Whole-program figures of the Multiply run on the generated 3 KB reference
# project ("Random", Compare on, shingle length 10, maximum match 20, program
# window, 2 workers): kept articles per second for 1,000 and 10,000 requested
# articles, the ratio of the per-article cost at 10,000 to that at 1,000, the
# same runs with the literal comparison (as a ratio to the index), and the
# peak memory of a run that keeps 65,535 articles.
#
#   bench/run_multiply.sh [build-dir]      (default: build)
#   REPS=5 bench/run_multiply.sh           repetitions of the speed runs (3)
#   LITERAL_10K=0 bench/run_multiply.sh    skip the slow literal run at 10,000
#
# Measure on a quiet machine: the script prints the load first.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
reps="${REPS:-3}"

if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
ninja -C "$build" velbrook-bench >/dev/null
bench="$build/bench/velbrook-bench"
out="$(mktemp -d)"
trap 'status=$?; [ $status -ne 0 ] && cat "$out/log" >&2; rm -rf "$out"' EXIT

echo "== load before measuring: $(uptime)"
echo "== processors: $(nproc)"

"$bench" --benchmark_filter='BM_Multiply/(1000|10000)/0/|BM_Multiply/1000/1/' \
  --benchmark_repetitions="$reps" --benchmark_report_aggregates_only=true \
  --benchmark_out="$out/speed.json" --benchmark_out_format=json >/dev/null 2>"$out/log"
# The literal comparison at 10,000 takes minutes: once only.
if [ "${LITERAL_10K:-1}" != 0 ]; then
  "$bench" --benchmark_filter='BM_Multiply/10000/1/' --benchmark_out="$out/literal.json" \
    --benchmark_out_format=json >/dev/null 2>>"$out/log"
fi

# Memory: the index run in a process of its own, so that the peak belongs to
# that run alone; /usr/bin/time adds the whole-process maximum against a
# process that only sets the project up.
for method in 0; do
  if [ -x /usr/bin/time ]; then
    /usr/bin/time -f "%M" -o "$out/rss$method.txt" "$bench" \
      --benchmark_filter="BM_MultiplyMemory/$method/" --benchmark_out="$out/memory$method.json" \
      --benchmark_out_format=json >/dev/null 2>>"$out/log"
  else
    "$bench" --benchmark_filter="BM_MultiplyMemory/$method/" \
      --benchmark_out="$out/memory$method.json" --benchmark_out_format=json >/dev/null \
      2>>"$out/log"
  fi
done
if [ -x /usr/bin/time ]; then
  /usr/bin/time -f "%M" -o "$out/rss_base.txt" "$bench" --benchmark_filter='BM_MultiplyBaseline' \
    >/dev/null 2>>"$out/log"
fi

python3 - "$out" <<'EOF'
import json, os, sys
out = sys.argv[1]
names = {0: "index", 1: "literal"}

def load(path):
    with open(path) as f:
        return json.load(f)["benchmarks"]

speed, cpu = {}, {}
runs = load(os.path.join(out, "speed.json"))
if os.path.exists(os.path.join(out, "literal.json")):
    runs += load(os.path.join(out, "literal.json"))
for b in runs:
    if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
        continue
    if b.get("run_type") == "iteration" and b.get("repetitions", 1) > 1:
        continue
    _, articles, method = b["run_name"].split("/")[:3]
    key = (int(articles), int(method))
    speed[key] = b["real_time"] / 1000.0  # ms -> s
    cpu[key] = b["cpu_us/article"]

print("\nKept articles per second (median of runs; literal at 10,000 one run; 2 workers):")
for method in (0, 1):
    for articles in (1000, 10000):
        if (articles, method) in speed:
            t = speed[(articles, method)]
            print(f"  {names[method]:>13}, {articles:>5} articles: {articles / t:9.0f} /s"
                  f"  ({t * 1e6 / articles:7.1f} us per article, {cpu[(articles, method)]:7.1f} us"
                  f" of processor time)")
for method in (0, 1):
    if (1000, method) in speed and (10000, method) in speed:
        ratio = (speed[(10000, method)] / 10000) / (speed[(1000, method)] / 1000)
        cpu_ratio = cpu[(10000, method)] / cpu[(1000, method)]
        print(f"  per-article cost 10,000 / 1,000, {names[method]}: {ratio:.2f}"
              f" (processor time: {cpu_ratio:.2f})")
for articles in (1000, 10000):
    if (articles, 1) in speed and (articles, 0) in speed:
        print(f"  literal / index time at {articles}: {speed[(articles, 1)] / speed[(articles, 0)]:.1f}")

print("\nPeak memory, 65,535 kept articles:")
base = None
if os.path.exists(os.path.join(out, "rss_base.txt")):
    base = int(open(os.path.join(out, "rss_base.txt")).read().split()[-1])
for method in (0,):
    b = load(os.path.join(out, f"memory{method}.json"))[0]
    data = b["articles_MB"] + b["shingles_MB"]
    line = (f"  {names[method]:>13}: peak growth {b['peak_MB']:.1f} MB for {b['articles_MB']:.1f} MB"
            f" of articles + {b['shingles_MB']:.1f} MB of shingle lists = {b['peak_ratio']:.2f} x"
            f" (index {b['index_MB']:.1f} MB, {b['articles']:.0f} articles,"
            f" {b['articles'] / (b['real_time'] / 1000):.0f} /s)")
    print(line)
    rss = os.path.join(out, f"rss{method}.txt")
    if base is not None and os.path.exists(rss):
        whole = int(open(rss).read().split()[-1])
        print(f"  {'':>13}  whole process: max RSS {whole / 1024:.1f} MB - baseline {base / 1024:.1f} MB"
              f" = {(whole - base) / 1024:.1f} MB = {(whole - base) / 1024 / data:.2f} x")
EOF
echo "== load after measuring: $(uptime)"
