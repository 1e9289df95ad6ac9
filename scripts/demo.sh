#!/usr/bin/env bash
# Installs what is missing, builds Velbrook and runs the main job, Multiply,
# on the bundled demo project: three articles with links, then the statistics.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
echo "== build/velbrook-cli multiply data/demo/garden.velproj --count 3 --links 2 --out stdout"
# A private settings folder, so the demo neither reads nor changes the user's settings.
VELBROOK_CONFIG_DIR="$PWD/build/demo-settings" \
  build/velbrook-cli multiply data/demo/garden.velproj --count 3 --links 2 --out stdout --utf8
