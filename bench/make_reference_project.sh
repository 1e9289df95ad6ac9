#!/bin/sh
# Rebuilds the real-data reference project of the Multiply benchmarks,
# bench/reference/self_reliance.velproj, the way a user makes one: the article
# bench/reference/self_reliance.txt (the opening of Ralph Waldo Emerson's
# essay "Self-Reliance", 1841, in the public domain; the title, a list of
# names, two sentences and one whole paragraph fenced as no-change passages),
# with synonyms from Debian's English thesaurus (package mythes-en-us, turned
# into a dictionary by bench/make_thesaurus.sh) added by the program's own
# `velbrook-cli synonymize`, every entry it finds kept as it is.
#
#   bench/make_reference_project.sh [build-dir]      (default: build)
set -eu
cd "$(dirname "$0")/.."
build="${1:-build}"
thesaurus=/usr/share/mythes/th_en_US_v2.dat
[ -r "$thesaurus" ] || { echo "$0: $thesaurus is missing (apt-get install mythes-en-us)" >&2; exit 1; }
ninja -C "$build" velbrook-cli velbrook-make-project >/dev/null

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
bench/make_thesaurus.sh "$thesaurus" "$tmp/th_en.txt"
out=bench/reference/self_reliance.velproj
"$build/bench/velbrook-make-project" --article bench/reference/self_reliance.txt "$tmp/project.velproj"
"$build/velbrook-cli" synonymize "$tmp/project.velproj" --dict "$tmp/th_en.txt" --lang English --quiet
cp "$tmp/project.velproj" "$out"
"$build/velbrook-cli" check "$out" | sed -n '2p'
