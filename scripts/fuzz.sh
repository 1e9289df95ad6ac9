#!/usr/bin/env bash
# Builds the libFuzzer harnesses of fuzz/ with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer in ./build-san, and runs each for SECONDS
# (default 60), seeded from data/ and fuzz/corpus/. Inputs that find new
# paths are kept in build-san/corpus/; a crash, sanitizer report, leak,
# time-out or failed check is a finding: its input is saved as
# build-san/findings/<harness>-*, and the script fails at the end.
#
#   scripts/fuzz.sh [SECONDS] [HARNESS...]    e.g. scripts/fuzz.sh 300 template links
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
scripts/san_tree.sh
cmake --build build-san --target fuzzers

# Seeds from the shipped data, by harness.
seeds() {
  case "$1" in
    template) echo data/demo/article.txt ;;
    project) echo data/demo/garden.velproj ;;
    ini) echo data/demo/garden.velproj data/*.lngopt ;;
    dictionary) echo data/demo/synonyms.txt ;;
    language) echo data/*.lngopt ;;
    translation) ls data/*.lng 2>/dev/null ;;
    cp1251) echo data/demo/article.txt ;;
    compare_rows) echo data/demo/article.txt ;;
  esac
}

harnesses=("$@")
if [ ${#harnesses[@]} -eq 0 ]; then
  for f in fuzz/fuzz_*.cpp; do harnesses+=("$(basename "$f" .cpp | sed 's/^fuzz_//')"); done
fi
# Harnesses that read files write them to a scratch folder: in memory when
# the system offers it, so that fsync costs nothing.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
mkdir -p build-san/findings
# One harness: its log in build-san/fuzz_<harness>.log, its status in .status.
fuzz_one() {
  local h=$1 work="build-san/corpus/$1" status=0
  mkdir -p "$work" "fuzz/corpus/$h"
  for s in $(seeds "$h"); do cp -f "$s" "$work/"; done
  build-san/fuzz/fuzz_"$h" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=4096 -print_final_stats=1 -artifact_prefix="build-san/findings/$h-" \
    "$work" "fuzz/corpus/$h" >"build-san/fuzz_$h.log" 2>&1 || status=$?
  echo "$status" >"build-san/fuzz_$h.status"
}
# As many harnesses at a time as there are processors.
jobs_at_once=$(nproc)
for h in "${harnesses[@]}"; do
  echo "== fuzz_$h for ${seconds}s"
  fuzz_one "$h" &
  while [ "$(jobs -rp | wc -l)" -ge "$jobs_at_once" ]; do wait -n || true; done
done
wait
failed=()
for h in "${harnesses[@]}"; do
  if [ "$(cat "build-san/fuzz_$h.status")" != 0 ]; then
    failed+=("$h")
    grep -E "ERROR|fuzz finding|SUMMARY|Test unit written" "build-san/fuzz_$h.log" | head -20 >&2
    echo "   fuzz_$h FAILED: see build-san/fuzz_$h.log" >&2
  else
    echo -n "   fuzz_$h: "
    grep -E "stat::number_of_executed_units|stat::new_units_added" "build-san/fuzz_$h.log" |
      tr '\n' ' ' | sed 's/stat:://g; s/$/\n/'
  fi
done
if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzzing found faults in: ${failed[*]}" >&2
  exit 1
fi
