#!/usr/bin/env bash
# Memory and time of `velbrook-cli insight` where they could grow without
# bound: templates of 5 MB and 50 MB (articles of hundreds of thousands of
# words, so the sample stops at the shingle budget) and the largest sample,
# 100,000 articles of the demo project (five billion pairs, counted in a
# histogram). QUICK=1 (the smoke run) measures a 300 KB template and 2,000
# articles instead; the figures then only show that the script still runs.
#
#   bench/run_insight_memory.sh [build-dir]        (default: build)
#   QUICK=1 bench/run_insight_memory.sh build
#
# Measure on a quiet machine: the script prints the load first.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
ninja -C "$build" velbrook-cli velbrook-make-project >/dev/null
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
export VELBROOK_CONFIG_DIR="$out/settings"

measure() {  # label project args...
  local label="$1" project="$2"
  shift 2
  /usr/bin/time -f "%e %M" -o "$out/time.txt" "$build/velbrook-cli" insight "$project" \
    --trial 0 --quiet --format json "$@" >"$out/report.json"
  read -r seconds kb <"$out/time.txt"
  local sample
  sample=$(sed -n 's/^  "sample": \([0-9]*\),/\1/p' "$out/report.json")
  printf "  %-34s %8.1f s  %6d MB max RSS  (sample %s)\n" "$label" "$seconds" $((kb / 1024)) \
    "$sample"
}

echo "== load before measuring: $(uptime)"
if [ -n "${QUICK:-}" ]; then
  sizes=(300000)
  big_sample=2000
else
  sizes=(5000000 50000000)
  big_sample=100000
fi
for size in "${sizes[@]}"; do
  "$build/bench/velbrook-make-project" "$size" 7 "$out/t$size.velproj" >/dev/null
  measure "$((size / 1000)) KB template, --sample 200" "$out/t$size.velproj" --sample 200
done
measure "demo project, --sample $big_sample" data/demo/garden.velproj --sample "$big_sample"
echo "== load after measuring: $(uptime)"
