#!/usr/bin/env bash
# Builds the threaded parts (worker framework, Multiply run, Compare) with
# ThreadSanitizer in ./build-tsan and runs their tests.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="-fsanitize=thread" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" \
  -DVELBROOK_BUILD_BENCH=OFF -DVELBROOK_BUILD_UI=OFF >/dev/null
cmake --build build-tsan --target test_threads test_generation test_compare
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
for t in test_threads test_generation test_compare; do
  echo "== ThreadSanitizer: $t"
  build-tsan/tests/$t --gtest_brief=1
done
