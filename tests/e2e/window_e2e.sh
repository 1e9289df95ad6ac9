#!/usr/bin/env bash
# End to end in a real X server: starts velbrook on a copy of the demo
# project, types into the article editor (the caption shows the unsaved
# mark), undoes and redoes, adds a link from a selected word with Ctrl+L,
# saves with Ctrl+S, quits with Ctrl+Q, and checks the project file and the
# settings file on disk.
# Usage: window_e2e.sh VELBROOK SOURCE_DIR
set -euo pipefail
velbrook=$1
source_dir=$2
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
xvfb_pid=""
app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

cp "$source_dir/data/demo/garden.velproj" "$work/garden.velproj"
export VELBROOK_CONFIG_DIR="$work/settings"
# The checks below look for the English texts, whatever the locale says.
export VELBROOK_UI_LANG=EN
unset QT_QPA_PLATFORM

# A display of our own: Xvfb picks a free number and writes it to the pipe.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r -t 20 display <"$work/display" || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$display"

"$velbrook" "$work/garden.velproj" >"$work/app.log" 2>&1 &
app_pid=$!

wid=""
for _ in $(seq 1 100); do
  wid=$(xdotool search --onlyvisible --name "Velbrook .*garden.velproj" 2>/dev/null | head -n 1 || true)
  [ -n "$wid" ] && break
  sleep 0.2
done
[ -n "$wid" ] || { echo "the main window did not appear"; cat "$work/app.log"; exit 1; }
xdotool windowfocus --sync "$wid" 2>/dev/null || xdotool windowfocus "$wid"
sleep 0.5

caption() { xdotool getwindowname "$wid" 2>/dev/null || true; }
fail() { echo "$1"; cat "$work/app.log"; exit 1; }

case "$(caption)" in *"*"*) fail "the caption is marked before any change: $(caption)";; esac

# The article editor has the focus at start: go to the end and type.
xdotool key --clearmodifiers ctrl+End
xdotool type --delay 20 " Typed from the keyboard. Anchorword"
sleep 0.3
case "$(caption)" in *"*"*) ;; *) fail "typing did not mark the caption: $(caption)";; esac

# Undo takes the typing back, Ctrl+Shift+Z brings it again.
xdotool key --clearmodifiers ctrl+z
sleep 0.2
xdotool key --clearmodifiers ctrl+shift+z
sleep 0.2

# Ctrl+L with the last word selected adds a link; the template keeps the word.
xdotool key --clearmodifiers ctrl+shift+Left
sleep 0.2
xdotool key --clearmodifiers ctrl+l
sleep 0.5
xdotool key --clearmodifiers ctrl+s
sleep 0.5
case "$(caption)" in *"*"*) fail "saving did not clear the caption's mark: $(caption)";; esac
xdotool key --clearmodifiers ctrl+q

for _ in $(seq 1 50); do
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.2
done
if kill -0 "$app_pid" 2>/dev/null; then
  echo "velbrook did not quit on Ctrl+Q"; cat "$work/app.log"; exit 1
fi
wait "$app_pid" || { echo "velbrook exited with an error"; cat "$work/app.log"; exit 1; }
app_pid=""

grep -q "^Article=.*Typed from the keyboard\. Anchorword" "$work/garden.velproj" || {
  echo "the typed text (undone and redone) is not in the saved project"; cat "$work/garden.velproj"; exit 1; }
grep -qi "^Links=.*\[anchorword\]" "$work/garden.velproj" || {
  echo "Ctrl+L did not add the link"; grep "^Links=" "$work/garden.velproj"; exit 1; }
grep -q "^\[Project.Common\]" "$work/garden.velproj" || { echo "the project lost its section"; exit 1; }
settings=$(cat "$work/settings"/*.reg 2>/dev/null || true)
echo "$settings" | grep -q '"Last project"="[^"]*garden.velproj"' || {
  echo "the settings file does not name the last project"; echo "$settings"; exit 1; }
echo "$settings" | grep -q '"Active page"' || { echo "the window's settings were not saved"; exit 1; }
echo "1 passed, 0 failed"
