#!/usr/bin/env bash
# Checks the capacity estimate of `velbrook-cli insight` against full random
# Multiply runs of 500,000 iterations (count 65,535, maximum match 20,
# shingle length 10, English) on four projects: the demo, the generated 3 KB
# reference template, the real reference project in bench/reference and a
# deliberately thin template of eight combinations. Prints one table row per
# project: the estimate with its range and method, what the full run kept,
# and their ratio (or whether the full run reached its count when the
# estimate says it may keep more than it can ask for).
#
#   bench/run_insight_check.sh [build-dir]      (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
ninja -C "$build" velbrook-cli velbrook-make-project >/dev/null
cli="$build/velbrook-cli"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export VELBROOK_CONFIG_DIR="$work/config"

"$build/bench/velbrook-make-project" 3000 1 "$work/generated.velproj" >/dev/null
printf '%s\r\n' \
  "{Buy|Order} our {red|blue} garden gloves today and enjoy the same comfortable fit, the same strong seams and the same long life that thousands of gardeners already know from our workshop." \
  "{Delivery is fast|We ship quickly} and every pair comes with a full year of free repairs, so your hands stay safe in every season of hard work outside." \
  >"$work/thin.txt"
"$build/bench/velbrook-make-project" --article "$work/thin.txt" "$work/thin.velproj" >/dev/null

common=(--lang English --max-match 20 --shingle 10 --max-iterations 500000)
field() { sed -n "s/.*\"$1\": \(\"[^\"]*\"\|[0-9.a-z]*\).*/\1/p" | head -1 | tr -d '"'; }

echo "| project | estimate (range) | method, trial | full run keeps (time) | full / estimate |"
echo "|---|---|---|---|---|"
for project in data/demo/garden.velproj "$work/generated.velproj" \
  bench/reference/self_reliance.velproj "$work/thin.velproj"; do
  json=$("$cli" insight "$project" "${common[@]}" --format json --quiet --top 0)
  start=$(date +%s.%N)
  kept=$("$cli" multiply "$project" "${common[@]}" --count 65535 --type random \
    --out stdout --quiet 2>&1 >/dev/null | sed -n 's/^Articles: \([0-9]*\).*/\1/p')
  full_s=$(echo "$(date +%s.%N) - $start" | bc)
  estimate=$(echo "$json" | field estimate)
  low=$(echo "$json" | field low)
  high=$(echo "$json" | field high)
  method=$(echo "$json" | field method)
  at_least=$(echo "$json" | field at_least)
  trial=$(echo "$json" | field trial_iterations)
  trial_s=$(echo "$json" | field trial_seconds)
  shown="$estimate ($low to $high)"
  if [ "$at_least" = true ]; then
    shown="$estimate or more"
    if [ "$kept" -ge "$estimate" ]; then check="reached its count"; else check="kept fewer"; fi
  else
    check=$(echo "$kept $estimate" | awk '{ printf "%.2f", $1 / ($2 > 0 ? $2 : 1) }')
  fi
  printf '| %s | %s | %s, %s iterations in %s s | %s (%.0f s) | %s |\n' \
    "$(basename "$project")" "$shown" "$method" "$trial" "$trial_s" "$kept" "$full_s" "$check"
done
