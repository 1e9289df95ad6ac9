#!/usr/bin/env bash
# Installs a built tree as a user would and checks what lands:
#  1. `cmake --install` into a temporary prefix: the installed velbrook-cli
#     multiplies the installed demo project with an installed language file,
#     the installed velbrook answers --version and --help and starts
#     offscreen, the desktop entry, file type, metainfo and manual pages pass
#     their validators;
#  2. the Debian package made by cpack: its control data and files, and the
#     programs unpacked from it (dpkg -x) into a fresh folder still work.
# Nothing outside temporary folders is touched (the host's packages neither).
# VELBROOK_CHROOT_TEST=1 also installs the package on a clean Debian 12 made
# by debootstrap (scripts/install_test_chroot.sh; minutes, needs the network).
#
#   scripts/install_test.sh [BUILD_DIR]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
start=$SECONDS
work=$(mktemp -d)
# cmake --install rewrites the build's install_manifest.txt, which lists what
# a real install put where (for uninstalling): keep it as it was.
manifest="$build/install_manifest.txt"
[ -e "$manifest" ] && cp -p "$manifest" "$work/install_manifest.txt"
restore_manifest() {
  if [ -e "$work/install_manifest.txt" ]; then cp -p "$work/install_manifest.txt" "$manifest"; else rm -f "$manifest"; fi
}
trap 'restore_manifest; rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
pass() { echo "ok: $*"; }
# Every run keeps its settings to itself.
export VELBROOK_CONFIG_DIR="$work/settings"

# The installed velbrook-cli multiplies the installed demo project (with a
# language file found beside it) into a fresh folder.
check_multiply() {  # ROOT (holding bin/ and share/), what it is
  local root=$1 what=$2 out="$work/out-$RANDOM"
  if "$root/bin/velbrook-cli" multiply "$root/share/velbrook/demo/garden.velproj" --count 3 \
      --links 2 --lang English --seed 7 --out "files:$out:html" --quiet >"$work/multiply.log" 2>&1 &&
      [ -s "$out/article1.html" ] && [ -s "$out/article3.html" ]; then
    pass "$what: velbrook-cli multiplied the demo project ($(ls "$out" | wc -l) files)"
  else
    fail "$what: velbrook-cli multiply: $(tail -3 "$work/multiply.log")"
  fi
}

check_window_program() {  # ROOT, what it is
  local root=$1 what=$2 status=0
  if "$root/bin/velbrook" --version | grep -q '^Velbrook [0-9]' &&
      "$root/bin/velbrook" --help | grep -q '^Usage: velbrook'; then
    pass "$what: velbrook --version and --help"
  else
    fail "$what: velbrook --version or --help"
  fi
  # It opens the demo project and keeps running until it is stopped.
  cp "$root/share/velbrook/demo/garden.velproj" "$work/garden.velproj"
  QT_QPA_PLATFORM=offscreen timeout 3 "$root/bin/velbrook" "$work/garden.velproj" \
    >"$work/window.log" 2>&1 || status=$?
  if [ "$status" = 124 ]; then
    pass "$what: velbrook starts with the demo project"
  else
    fail "$what: velbrook ended with status $status: $(tail -3 "$work/window.log")"
  fi
}

echo "== cmake --install $build --prefix (temporary)"
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/velbrook bin/velbrook-cli share/velbrook/English.lngopt share/velbrook/Russian.lngopt \
    share/velbrook/readme.txt share/velbrook/readme.ru.txt share/velbrook/demo/garden.velproj \
    share/applications/velbrook.desktop share/mime/packages/velbrook.xml \
    share/icons/hicolor/scalable/apps/velbrook.svg share/icons/hicolor/48x48/apps/velbrook.png \
    share/man/man1/velbrook-cli.1.gz share/man/man1/velbrook.1.gz \
    share/metainfo/invalid.velbrook.Velbrook.metainfo.xml; do
  [ -e "$prefix/$f" ] || fail "not installed: $f"
done
[ -e data/velbrook.lng ] && { [ -e "$prefix/share/velbrook/velbrook.lng" ] || fail "not installed: velbrook.lng"; }
check_multiply "$prefix" "prefix"
check_window_program "$prefix" "prefix"

if desktop-file-validate "$prefix/share/applications/velbrook.desktop" >"$work/desktop.log" 2>&1 &&
    ! [ -s "$work/desktop.log" ]; then
  pass "desktop-file-validate velbrook.desktop"
else
  fail "desktop-file-validate: $(cat "$work/desktop.log")"
fi

# The file type: a private MIME database made from the installed package
# file maps *.velproj to it.
mkdir -p "$work/mime/packages"
cp "$prefix/share/mime/packages/velbrook.xml" "$work/mime/packages/"
if xmllint --noout "$work/mime/packages/velbrook.xml" &&
    update-mime-database "$work/mime" >/dev/null 2>&1 &&
    grep -q ':application/x-velbrook-project:\*\.velproj' "$work/mime/globs2" &&
    [ -e "$work/mime/application/x-velbrook-project.xml" ]; then
  pass "update-mime-database: *.velproj is application/x-velbrook-project"
else
  fail "the MIME package is not accepted"
fi

if command -v appstreamcli >/dev/null; then
  if appstreamcli validate --no-net "$prefix"/share/metainfo/*.metainfo.xml >"$work/as.log" 2>&1; then
    pass "appstreamcli validate"
  else
    fail "appstreamcli validate: $(cat "$work/as.log")"
  fi
fi

# The manual pages render without warnings, and the command line's holds
# every command and every option its --help shows.
for page in "$prefix"/share/man/man1/*.1.gz; do
  if MANWIDTH=80 man --warnings -l "$page" >/dev/null 2>"$work/man.log" && ! [ -s "$work/man.log" ]; then
    pass "man $(basename "$page")"
  else
    fail "man $(basename "$page"): $(head -5 "$work/man.log")"
  fi
done
cli="$prefix/bin/velbrook-cli"
zcat "$prefix/share/man/man1/velbrook-cli.1.gz" | sed 's/\\-/-/g' >"$work/cli.1"
missing=()
for c in $("$cli" --help | awk '/Commands:$/ { on = 1; next } on && /^  [a-z]/ { print $1 }'); do
  grep -q "^\.SS \"velbrook-cli $c\"" "$work/cli.1" || missing+=("$c")
  for o in $("$cli" "$c" --help | grep -o -- '--[a-z0-9][a-z0-9-]*' | sort -u); do
    grep -q -- "$o" "$work/cli.1" || missing+=("$c $o")
  done
done
if [ ${#missing[@]} -eq 0 ]; then
  pass "velbrook-cli.1 has every command and option"
else
  fail "velbrook-cli.1 lacks: ${missing[*]}"
fi

echo "== cpack -G DEB"
if ! command -v dpkg-shlibdeps >/dev/null; then
  fail "dpkg-shlibdeps is missing (dpkg-dev): no Debian package"
elif ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/deb" >"$work/cpack.log" 2>&1; then
  fail "cpack: $(tail -5 "$work/cpack.log")"
else
  deb=$(ls "$work"/deb/velbrook_*.deb)
  echo "   $(basename "$deb"): $(stat -c %s "$deb") bytes"
  dpkg-deb -I "$deb" >"$work/control"
  depends=$(sed -n 's/^ Depends: //p' "$work/control")
  for p in libqt6widgets6 libqscintilla2-qt6 libpcre2-8-0 zlib1g; do
    [[ "$depends" == *"$p"* ]] || fail "the package does not depend on $p (Depends: $depends)"
  done
  grep -q '^ Package: velbrook$' "$work/control" || fail "the package is not named velbrook"
  dpkg-deb -c "$deb" | awk '{ print $6 }' >"$work/contents"
  for f in usr/bin/velbrook usr/bin/velbrook-cli usr/share/applications/velbrook.desktop \
      usr/share/mime/packages/velbrook.xml usr/share/icons/hicolor/scalable/apps/velbrook.svg \
      usr/share/man/man1/velbrook-cli.1.gz usr/share/velbrook/English.lngopt \
      usr/share/velbrook/demo/garden.velproj; do
    grep -qx "./$f" "$work/contents" || fail "not in the package: $f"
  done
  ! grep -v '^\./usr/' "$work/contents" | grep -q . || fail "the package has files outside /usr"
  pass "dpkg-deb -I/-c: Depends: $depends"

  # Unpacked anywhere, the programs find their data beside them.
  dpkg-deb -x "$deb" "$work/root"
  check_multiply "$work/root/usr" "unpacked package"
  check_window_program "$work/root/usr" "unpacked package"

  if [ "${VELBROOK_CHROOT_TEST:-0}" = 1 ]; then
    scripts/install_test_chroot.sh "$deb" || fail "installing the package on a clean Debian 12"
  fi
fi

echo "install test: $((SECONDS - start)) s"
if [ "$failures" -ne 0 ]; then
  echo "install test: $failures failed" >&2
  exit 1
fi
