#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: first the
# threaded tests under ThreadSanitizer (skip with VELBROOK_SKIP_TSAN=1), then
# the whole suite.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
if [ "${VELBROOK_SKIP_TSAN:-0}" != 1 ]; then
  scripts/tsan.sh
fi
ctest --test-dir build --output-on-failure --timeout 600 -j "$(nproc)"
