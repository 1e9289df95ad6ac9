#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: first the
# threaded tests under ThreadSanitizer (skip with VELBROOK_SKIP_TSAN=1), then
# the whole suite and the install test (cmake --install into a temporary
# prefix, then the Debian package); then the whole suite again under
# AddressSanitizer and UndefinedBehaviorSanitizer (VELBROOK_SKIP_ASAN=1 skips
# it), and each fuzz harness for FUZZ_SECONDS seconds, 20 by default
# (VELBROOK_SKIP_FUZZ=1 skips them). Any failure, sanitizer report or fuzz
# finding fails the script.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
if [ "${VELBROOK_SKIP_TSAN:-0}" != 1 ]; then
  scripts/tsan.sh
fi
ctest --test-dir build --output-on-failure --timeout 600 -j "$(nproc)"
scripts/install_test.sh build
if [ "${VELBROOK_SKIP_ASAN:-0}" != 1 ]; then
  scripts/asan.sh
fi
if [ "${VELBROOK_SKIP_FUZZ:-0}" != 1 ]; then
  scripts/fuzz.sh "${FUZZ_SECONDS:-20}"
fi
