#!/usr/bin/env bash
# Writes the manual page of PROGRAM from its own --help and --version with
# help2man, plus the sections of INCLUDE, to OUTPUT (gzip-compressed when
# OUTPUT ends in .gz). A program whose --help lists "Commands:" gets a
# COMMANDS section holding each command's --help, and each command's usage
# line in the synopsis.
#
#   packaging/manpage.sh PROGRAM INCLUDE OUTPUT
set -euo pipefail
program=$(realpath "$1")
include=$(realpath "$2")
output=$3
name=$(basename "$program")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The commands: the first word of each indented line after "Commands:".
mapfile -t commands < <("$program" --help | awk '/Commands:$/ { on = 1; next }
  on && /^  [a-z]/ { print $1; next } on { exit }')

# help2man reads one --help text and names the page after the program it
# runs, so it runs a stand-in of the same name that prints them all.
mkdir "$work/bin"
cat >"$work/bin/$name" <<WRAP
#!/usr/bin/env bash
set -euo pipefail
program='$program'
commands=(${commands[*]})
[ "\${1:-}" = --version ] && exec "\$program" --version
"\$program" --help | sed -n 1p
for c in "\${commands[@]}"; do "\$program" "\$c" --help | sed -n '1s/^Usage: /  or:  /p'; done
"\$program" --help | sed 1d
for c in "\${commands[@]}"; do
  printf '\nCOMMAND@%s\n\n' "\$c"
  # Drop the usage line (it is in the synopsis); "Options of C:" stays a
  # subheading of the command instead of becoming the OPTIONS section.
  "\$program" "\$c" --help | sed "1,2d; s/^Options:\$/Options of \$c:/"
done
WRAP
chmod +x "$work/bin/$name"

help2man --no-info --no-discard-stderr --section 1 --include "$include" \
  --output "$work/page.1" "$work/bin/$name"

# The marker paragraphs become the command headings; help2man's other
# subheadings inside the commands ("Options of C:", "WHAT is one of:") become
# plain lead-in lines of the lists below them.
PAGE_NAME=$name perl -0pi -e '
  my $first = 1;
  s{^\.PP\nCOMMAND\@(\S+)\n(?:\.PP\n)?}{
    (my $title = "$ENV{PAGE_NAME} $1") =~ s/-/\\-/g;
    my $heading = ($first ? ".SH COMMANDS\n" : "") . ".SS \"$title\"\n";
    $first = 0;
    $heading }gme;
  s{^\.SS "Options of \S+:"\n}{.PP\nOptions:\n}gm;
  s{^\.SS "([^"]*:)"\n(?=\.TP)}{.PP\n$1\n}gm;
' "$work/page.1"

if [[ "$output" == *.gz ]]; then
  gzip -9n <"$work/page.1" >"$output"
else
  cp "$work/page.1" "$output"
fi
