#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test:
#  - the layout check (clang-format) of every source file;
#  - the threaded tests under ThreadSanitizer (skip with VELBROOK_SKIP_TSAN=1);
#  - the window tests, the end-to-end test in a real X server, one short run
#    of every benchmark (so none can rot) and the install test, in ./build;
#  - the tests of the core and the command line under AddressSanitizer and
#    UndefinedBehaviorSanitizer, and each fuzz harness for FUZZ_SECONDS
#    seconds, 20 by default, in ./build-san (VELBROOK_SKIP_ASAN=1 runs those
#    tests in ./build instead and skips the fuzzers, as VELBROOK_SKIP_FUZZ=1
#    does alone).
# Any failure, warning under VELBROOK_WERROR=ON, sanitizer report or fuzz
# finding fails the script.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/check_format.sh
if [ "${VELBROOK_SKIP_ASAN:-0}" != 1 ]; then
  VELBROOK_BUILD_CORE_TESTS=OFF scripts/build.sh
else
  scripts/build.sh
fi
if [ "${VELBROOK_SKIP_TSAN:-0}" != 1 ]; then
  scripts/tsan.sh
fi
ctest --test-dir build --output-on-failure --timeout 600 -j "$(nproc)"
scripts/bench_smoke.sh build
scripts/install_test.sh build
if [ "${VELBROOK_SKIP_ASAN:-0}" != 1 ]; then
  scripts/asan.sh
  if [ "${VELBROOK_SKIP_FUZZ:-0}" != 1 ]; then
    scripts/fuzz.sh "${FUZZ_SECONDS:-20}"
  fi
fi
