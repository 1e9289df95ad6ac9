#!/bin/sh
# Turns a thesaurus in the "word|count" / "(pos)|syn1|syn2..." form (as the
# Debian mythes-* packages ship it) into a synonym dictionary the program
# reads: one line per word, "word||syn1||syn2...", Windows-1251, CR LF.
# Synonyms of all senses are merged in order, repeats and the word itself
# left out, and annotations such as " (generic term)" removed. An optional
# third argument keeps at most that many synonyms a word (the first ones),
# as a writer keeps a few good ones rather than every sense.
#
#   bench/make_thesaurus.sh /usr/share/mythes/th_en_US_v2.dat thesaurus_en.txt
#   bench/make_thesaurus.sh /usr/share/mythes/th_ru_RU_v2.dat thesaurus_ru.txt
#   bench/make_thesaurus.sh /usr/share/mythes/th_en_US_v2.dat few_en.txt 3
#
# The dictionary benchmark looks for thesaurus_en.txt and thesaurus_ru.txt in
# the folder named by VELBROOK_THESAURUS_DIR (default: the current folder).
set -eu

if [ $# -ne 2 ] && [ $# -ne 3 ]; then
  echo "usage: $0 INPUT.dat OUTPUT.txt [MOST-SYNONYMS]" >&2
  exit 2
fi
input=$1
output=$2
most=${3:-0}
[ -r "$input" ] || { echo "$0: cannot read $input" >&2; exit 1; }

# The first line names the encoding of the rest (a byte-order mark may lead it).
encoding=$(head -n 1 "$input" | sed 's/^\xEF\xBB\xBF//' | tr -d '\r ')
[ -n "$encoding" ] || encoding=UTF-8

tmp=$(mktemp)
trap 'rm -f "$tmp"' EXIT

tail -n +2 "$input" | LC_ALL=C awk -F'|' -v most="$most" '
  function flush(   line) {
    if (word != "" && nsyn > 0) {
      line = word
      for (i = 1; i <= nsyn; i++) line = line "||" syn[i]
      print line "\r"
    }
    word = ""; nsyn = 0; split("", seen)
  }
  {
    sub(/\r$/, "")
    if (left > 0) {
      left--
      for (f = 2; f <= NF; f++) {
        s = $f
        gsub(/ *\([^()]*\)/, "", s)
        gsub(/^ +| +$/, "", s)
        if (s == "" || s == word || (s in seen) || (most > 0 && nsyn >= most)) continue
        seen[s] = 1
        syn[++nsyn] = s
      }
      next
    }
    flush()
    word = $1
    left = $2 + 0
  }
  END { flush() }
' > "$tmp"

iconv -c -f "$encoding" -t WINDOWS-1251 "$tmp" > "$output"
echo "$output: $(wc -l < "$output") lines, $(wc -c < "$output") bytes"
