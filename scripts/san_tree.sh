#!/usr/bin/env bash
# Configures ./build-san: the core, the command line, every non-window test
# and the fuzz harnesses, built once with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, as a unity build (each folder compiled in a few
# large pieces; the normal tree still compiles every source on its own).
# scripts/asan.sh and scripts/fuzz.sh share it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
CC=clang CXX=clang++ cmake -S . -B build-san -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVELBROOK_SANITIZE=address,undefined -DVELBROOK_BUILD_FUZZ=ON -DCMAKE_UNITY_BUILD=ON -DVELBROOK_DEBUG_INFO=lines \
  -DVELBROOK_BUILD_BENCH=OFF -DVELBROOK_BUILD_UI=OFF "${launcher[@]}" >/dev/null
