#!/usr/bin/env bash
# Renders every window built so far under Xvfb into PNG files (default
# build/screenshots/) for people to look at; the main window's picture is
# also copied to docs/main-window.png for the README, as are the uniqueness
# map, the Clone results histogram and the spelling underline with the
# thesaurus menu.
# When velbrook.lng has Russian texts, the main window and the preferences
# are also rendered in Russian (main-window-ru.png, prefs-editor-ru.png).
# Usage: scripts/screenshots.sh [OUT_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/screenshots}
scripts/build.sh >/dev/null
work=$(mktemp -d)
trap 'kill $xvfb_pid 2>/dev/null || true; rm -rf "$work"' EXIT
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
read -r -t 20 display <"$work/display"
# The demo project is shown where a user would keep it,
# /home/user/projects/garden.velproj: a private /home (a mount namespace of
# its own, when the system allows one) holds it; else a scratch folder does.
render() {
  VELBROOK_CONFIG_DIR="$work/settings" DISPLAY=":$display" QT_QPA_PLATFORM=xcb \
    build/velbrook-screenshots "$out" "$1"
}
export -f render
export work display out
if unshare -m true 2>/dev/null; then
  unshare -m bash -c 'mount -t tmpfs tmpfs /home && mkdir -p /home/user/projects &&
    cp data/demo/garden.velproj /home/user/projects/ &&
    HOME=/home/user render /home/user/projects/garden.velproj'
else
  cp data/demo/garden.velproj "$work/garden.velproj"
  render "$work/garden.velproj"
fi
mkdir -p docs
cp "$out/main-window.png" docs/main-window.png
cp "$out/uniqueness-map.png" docs/uniqueness-map.png
cp "$out/results-histogram.png" docs/results-histogram.png
cp "$out/spelling.png" docs/spelling.png
