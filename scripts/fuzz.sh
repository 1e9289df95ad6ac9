#!/usr/bin/env bash
# Builds the libFuzzer harnesses of fuzz/ with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer in ./build-fuzz, and runs each for SECONDS
# (default 60), seeded from data/ and fuzz/corpus/. Inputs that find new
# paths are kept in build-fuzz/corpus/; a crash, sanitizer report, leak,
# time-out or failed check is a finding: its input is saved as
# build-fuzz/findings/<harness>-*, and the script fails at the end.
#
#   scripts/fuzz.sh [SECONDS] [HARNESS...]    e.g. scripts/fuzz.sh 300 template links
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
scripts/deps.sh
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVELBROOK_BUILD_FUZZ=ON -DVELBROOK_BUILD_TESTS=OFF -DVELBROOK_BUILD_BENCH=OFF -DVELBROOK_BUILD_UI=OFF >/dev/null
cmake --build build-fuzz --target fuzzers -j2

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
mkdir -p build-fuzz/findings
failed=()
for h in "${harnesses[@]}"; do
  work="build-fuzz/corpus/$h"
  mkdir -p "$work" "fuzz/corpus/$h"
  for s in $(seeds "$h"); do cp -f "$s" "$work/"; done
  echo "== fuzz_$h for ${seconds}s"
  if ! build-fuzz/fuzz/fuzz_"$h" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -max_len=4096 -print_final_stats=1 -artifact_prefix="build-fuzz/findings/$h-" \
      "$work" "fuzz/corpus/$h" >"build-fuzz/fuzz_$h.log" 2>&1; then
    failed+=("$h")
    grep -E "ERROR|fuzz finding|SUMMARY|Test unit written" "build-fuzz/fuzz_$h.log" | head -20 >&2
    echo "   FAILED: see build-fuzz/fuzz_$h.log" >&2
  else
    grep -E "stat::number_of_executed_units|stat::new_units_added" "build-fuzz/fuzz_$h.log" |
      tr '\n' ' ' | sed 's/stat:://g; s/$/\n/'
  fi
done
if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzzing found faults in: ${failed[*]}" >&2
  exit 1
fi
