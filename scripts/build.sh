#!/usr/bin/env bash
# Configures and builds Velbrook in ./build (Release with debug info).
# VELBROOK_WERROR=ON (as CI sets it) makes every compiler warning an error.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVELBROOK_WERROR="${VELBROOK_WERROR:-OFF}" "${launcher[@]}" >/dev/null
cmake --build build
