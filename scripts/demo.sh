#!/usr/bin/env bash
# Installs what is missing, builds Velbrook and runs the main job, Multiply,
# on the bundled demo project: three articles with links, then the statistics.
# When a display is available, the demo project then opens in the window.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
echo "== build/velbrook-cli multiply data/demo/garden.velproj --count 3 --links 2 --out stdout"
# A private settings folder, so the demo neither reads nor changes the user's settings.
export VELBROOK_CONFIG_DIR="$PWD/build/demo-settings"
build/velbrook-cli multiply data/demo/garden.velproj --count 3 --links 2 --out stdout --utf8
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -x build/velbrook ]; then
  # The window works on a copy, so saving never changes the shipped demo.
  mkdir -p build/demo-project
  cp -n data/demo/* build/demo-project/ 2>/dev/null || true
  echo "== build/velbrook build/demo-project/garden.velproj"
  build/velbrook build/demo-project/garden.velproj
else
  echo "(no display: the window was not opened; start it with build/velbrook PROJECT.velproj)"
fi
