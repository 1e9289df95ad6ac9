#!/usr/bin/env bash
# Whole-program figures of `velbrook-cli compare --rows` on a generated rows
# file: 32,000 rows of about 100 words (target: under 30 s and under 500 MB
# for the table and CSV reports), and the JSON report with every pairwise
# match on fewer rows (its output grows with the square of the rows; the
# process must not).
#
#   bench/run_compare_rows.sh [build-dir]       (default: build)
#   ROWS=32000 JSON_ROWS=4000 bench/run_compare_rows.sh
#
# Measure on a quiet machine: the script prints the load first.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
rows="${ROWS:-32000}"
json_rows="${JSON_ROWS:-4000}"

if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
ninja -C "$build" velbrook-cli velbrook-make-rows >/dev/null
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
export VELBROOK_CONFIG_DIR="$out/settings"

echo "== load before measuring: $(uptime)"
"$build/bench/velbrook-make-rows" "$rows" 100 "$out/rows.txt"
"$build/bench/velbrook-make-rows" "$json_rows" 100 "$out/json_rows.txt"

status=0
measure() {  # label limit_s limit_mb file args...
  local label="$1" limit_s="$2" limit_mb="$3" file="$4"
  shift 4
  /usr/bin/time -f "%e %M" -o "$out/time.txt" "$build/velbrook-cli" compare --rows "$file" \
    --quiet "$@" >/dev/null
  read -r seconds kb <"$out/time.txt"
  local mb=$((kb / 1024)) verdict="ok"
  if [ -n "$limit_s" ] && awk "BEGIN{exit !($seconds >= $limit_s)}"; then verdict="TOO SLOW"; fi
  if [ "$mb" -ge "$limit_mb" ]; then verdict="TOO BIG"; fi
  [ "$verdict" = ok ] || status=1
  printf "  %-40s %7.1f s  %6d MB max RSS  %s\n" "$label" "$seconds" "$mb" "$verdict"
}
echo "== compare --rows, $(wc -c <"$out/rows.txt") bytes"
measure "$rows rows, table" 30 500 "$out/rows.txt"
measure "$rows rows, csv" 30 500 "$out/rows.txt" --format csv
measure "$json_rows rows, table --details" "" 500 "$out/json_rows.txt" --details
measure "$json_rows rows, json with every match" "" 500 "$out/json_rows.txt" --format json
echo "== load after measuring: $(uptime)"
exit $status
