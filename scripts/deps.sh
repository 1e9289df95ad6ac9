#!/usr/bin/env bash
# Installs the Debian packages Velbrook builds with (clang and its fuzzer and
# sanitizer runtimes for the fuzz harnesses), when any is missing.
set -euo pipefail

packages=(g++ cmake ninja-build pkg-config libpcre2-dev zlib1g-dev libgtest-dev libbenchmark-dev
  # spelling and the thesaurus: the library and the dictionaries of the shipped languages
  libhunspell-dev hunspell-en-us hunspell-en-gb hunspell-ru mythes-en-us mythes-ru
  # the desktop program
  qt6-base-dev qt6-charts-dev libqt6opengl6-dev libqscintilla2-qt6-dev qt6-translations-l10n fonts-dejavu-core
  # window tests in a real X server, and screenshots
  xvfb xauth xdotool imagemagick
  # the fuzzers and sanitizer runs
  clang libclang-rt-14-dev clang-format
  # installing: manual pages, the Debian package and the checks of the install test
  help2man man-db dpkg-dev desktop-file-utils shared-mime-info libxml2-utils appstream)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "error: need root (or sudo) to install: ${missing[*]}" >&2; exit 1; }
  as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
