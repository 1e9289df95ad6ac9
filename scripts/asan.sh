#!/usr/bin/env bash
# Builds the core, the command line and every non-window test with
# AddressSanitizer and UndefinedBehaviorSanitizer in ./build-san (the tree the
# fuzz harnesses use too) and runs those tests there. Any sanitizer report
# fails the run. The window tests run in the normal build (the toolkit's own
# allocations would drown the leak report).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/san_tree.sh
targets=(velbrook-cli)
for d in tests/*/; do
  [ "$(basename "$d")" = ui ] && continue
  ls "$d"*.cpp >/dev/null 2>&1 && targets+=("test_$(basename "$d")")
done
cmake --build build-san --target "${targets[@]}"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
echo "== AddressSanitizer and UndefinedBehaviorSanitizer: the tests of the core and the command line"
ctest --test-dir build-san --output-on-failure --timeout 900 -j "$(nproc)"
