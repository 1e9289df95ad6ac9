#!/usr/bin/env bash
# Builds the core, the command line and every test with AddressSanitizer and
# UndefinedBehaviorSanitizer in ./build-asan and runs the whole test suite
# there. Any sanitizer report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DVELBROOK_BUILD_BENCH=OFF -DVELBROOK_BUILD_UI=OFF >/dev/null
# The core, the command line and their tests; the window tests run in the
# normal build (the toolkit's own allocations would drown the leak report).
targets=(velbrook-cli)
for d in tests/*/; do
  [ "$(basename "$d")" = ui ] && continue
  ls "$d"*.cpp >/dev/null 2>&1 && targets+=("test_$(basename "$d")")
done
cmake --build build-asan --target "${targets[@]}" -j2
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
echo "== AddressSanitizer and UndefinedBehaviorSanitizer: the whole test suite"
ctest --test-dir build-asan --output-on-failure --timeout 900 -j "$(nproc)"
