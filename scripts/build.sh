#!/usr/bin/env bash
# Configures and builds Velbrook in ./build (Release with debug info).
# VELBROOK_WERROR=ON (as CI sets it) makes every compiler warning an error;
# VELBROOK_DEBUG_INFO=lines (as CI sets it) keeps only line tables;
# VELBROOK_BUILD_CORE_TESTS=OFF leaves out the tests of the core and the
# command line (scripts/test.sh runs those in its sanitizer tree).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVELBROOK_WERROR="${VELBROOK_WERROR:-OFF}" -DVELBROOK_DEBUG_INFO="${VELBROOK_DEBUG_INFO:-full}" \
  -DVELBROOK_BUILD_CORE_TESTS="${VELBROOK_BUILD_CORE_TESTS:-ON}" "${launcher[@]}" >/dev/null
cmake --build build
