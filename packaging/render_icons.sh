#!/usr/bin/env bash
# Renders packaging/velbrook.svg into the PNG icons kept beside it (48, 128
# and 256 pixels square), for desktops without an SVG icon loader and for
# the window icon. Run it after changing the SVG and commit the PNG files.
set -euo pipefail
cd "$(dirname "$0")"
for size in 48 128 256; do
  # The SVG is drawn on 128 units at 96 dots per inch.
  /usr/bin/convert -background none -density $((96 * size / 128)) velbrook.svg \
    -depth 8 -strip "velbrook-$size.png"
done
