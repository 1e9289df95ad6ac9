#!/usr/bin/env bash
# Builds the threaded parts (worker framework, Multiply run, Compare, the
# spelling worker) with ThreadSanitizer in ./build-tsan and runs their
# tests. The tree is a unity build (each folder compiled in a few large
# pieces): the normal tree still compiles every source on its own.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELBROOK_SANITIZE=thread \
  -DCMAKE_UNITY_BUILD=ON -DVELBROOK_DEBUG_INFO=lines -DVELBROOK_BUILD_BENCH=OFF -DVELBROOK_BUILD_UI=OFF "${launcher[@]}" >/dev/null
cmake --build build-tsan --target test_threads test_generation test_compare test_language
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
for t in test_threads test_generation test_compare test_language; do
  echo "== ThreadSanitizer: $t"
  build-tsan/tests/$t --gtest_brief=1
done
