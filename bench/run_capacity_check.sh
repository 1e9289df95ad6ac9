#!/usr/bin/env bash
# Checks the capacity estimate of `velbrook-cli insight` against full
# one-worker random Multiply runs, on two templates of real prose spun with a
# thesaurus as a writer would: an English one (bench/reference/orchard_en.txt,
# at most three synonyms a word from Debian's mythes-en-us, shingle length 5)
# and a Russian one (bench/reference/orchard_ru.txt, mythes-ru, shingle
# length 10), each at three maximum matches where a run stops short of its
# article count. For every case it estimates from trials of 2,000 and 20,000
# iterations (seed 1) and runs the full 100,000 iterations once (seed 2, so
# the trial is not the start of the run it is checked against), then prints
# estimate, range and the full run's count side by side, and the totals:
# how often the range held the count and how close the estimate came.
#
#   bench/run_capacity_check.sh [--quick] [build-dir]    (default: build)
#
# A full check takes a quarter of an hour on two cores; --quick checks one
# case per language toward 5,000 iterations from trials of 500 and 2,000 (a
# minute), for smoke runs.
set -euo pipefail
cd "$(dirname "$0")/.."
quick=0
if [ "${1:-}" = --quick ]; then
  quick=1
  shift
fi
build="${1:-build}"
for f in /usr/share/mythes/th_en_US_v2.dat /usr/share/mythes/th_ru_RU_v2.dat; do
  [ -r "$f" ] || { echo "$0: $f is missing (apt-get install mythes-en-us mythes-ru)" >&2; exit 1; }
done
ninja -C "$build" velbrook-cli velbrook-make-project >/dev/null
cli="$build/velbrook-cli"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export VELBROOK_CONFIG_DIR="$work/config"

# The projects: the article, then every word the thesaurus knows spun.
bench/make_thesaurus.sh /usr/share/mythes/th_en_US_v2.dat "$work/th_en.txt" 3 >/dev/null
bench/make_thesaurus.sh /usr/share/mythes/th_ru_RU_v2.dat "$work/th_ru.txt" >/dev/null
"$build/bench/velbrook-make-project" --article bench/reference/orchard_en.txt "$work/en.velproj" >/dev/null
iconv -f UTF-8 -t WINDOWS-1251 bench/reference/orchard_ru.txt >"$work/orchard_ru.txt"
"$build/bench/velbrook-make-project" --article "$work/orchard_ru.txt" "$work/ru.velproj" >/dev/null
"$cli" synonymize "$work/en.velproj" --dict "$work/th_en.txt" --lang English --quiet >/dev/null
"$cli" synonymize "$work/ru.velproj" --dict "$work/th_ru.txt" --lang Russian --quiet >/dev/null

# project language shingle max-match
if [ "$quick" = 1 ]; then
  limit=5000
  trials=(500 2000)
  cases=("en English 5 3" "ru Russian 10 2")
else
  limit=100000
  trials=(2000 20000)
  cases=("en English 5 2" "en English 5 3" "en English 5 4"
         "ru Russian 10 1" "ru Russian 10 2" "ru Russian 10 3")
fi
field() { sed -n "s/.*\"$1\": \(\"[^\"]*\"\|[0-9.a-z]*\).*/\1/p" | head -1 | tr -d '"'; }

echo "| project | shingle | max match | trial | estimate (range), confidence | full run keeps | full / estimate | in range |"
echo "|---|---|---|---|---|---|---|---|"
held=0 total=0 near_long=0 long=0 near_short=0 short=0
for c in "${cases[@]}"; do
  read -r name lang shingle match <<<"$c"
  common=(--lang "$lang" --shingle "$shingle" --max-match "$match" --max-iterations "$limit")
  kept=$("$cli" multiply "$work/$name.velproj" "${common[@]}" --count 65535 --type random \
    --workers 1 --seed 2 --links 0 --out stdout --quiet 2>&1 >/dev/null |
    sed -n 's/^Articles: \([0-9]*\).*/\1/p')
  for trial in "${trials[@]}"; do
    json=$("$cli" insight "$work/$name.velproj" "${common[@]}" --trial "$trial" \
      --trial-seconds 3600 --sample 2 --top 0 --format json --quiet)
    estimate=$(echo "$json" | field estimate)
    low=$(echo "$json" | field low)
    high=$(echo "$json" | field high)
    confidence=$(echo "$json" | field confidence)
    inside=no
    if [ "$kept" -ge "$low" ] && [ "$kept" -le "$high" ]; then inside=yes held=$((held + 1)); fi
    total=$((total + 1))
    ratio=$(awk -v k="$kept" -v e="$estimate" 'BEGIN { printf "%.2f", k / (e > 0 ? e : 1) }')
    off=$(awk -v k="$kept" -v e="$estimate" 'BEGIN { d = (e - k) / (k > 0 ? k : 1); print (d < 0 ? -d : d) }')
    if [ "$trial" = "${trials[1]}" ]; then
      long=$((long + 1))
      if awk -v d="$off" 'BEGIN { exit !(d <= 0.15) }'; then near_long=$((near_long + 1)); fi
    else
      short=$((short + 1))
      if awk -v d="$off" 'BEGIN { exit !(d <= 0.35) }'; then near_short=$((near_short + 1)); fi
    fi
    printf '| %s | %s | %s %% | %s | %s (%s to %s), %s | %s | %s | %s |\n' "$name" "$shingle" \
      "$match" "$trial" "$estimate" "$low" "$high" "$confidence" "$kept" "$ratio" "$inside"
  done
done
echo
echo "Ranges holding the full run's count: $held of $total (target: at least 9 of 10)"
echo "Estimates within 15 % from ${trials[1]} iterations: $near_long of $long"
echo "Estimates within 35 % from ${trials[0]} iterations: $near_short of $short"
