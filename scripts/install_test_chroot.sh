#!/usr/bin/env bash
# Installs a Velbrook Debian package with apt on a clean, minimal Debian 12
# made by debootstrap in a temporary chroot, and checks that the installed
# velbrook-cli multiplies the demo project, velbrook starts, and the file
# type reaches the MIME database through the system's own triggers. Needs
# root, debootstrap and the network (the Debian mirror this machine's apt
# uses, or VELBROOK_DEBIAN_MIRROR); skips (exit 0) when any is missing.
# Downloaded packages are kept in build/debootstrap-cache for the next run.
#
#   scripts/install_test_chroot.sh PATH/velbrook_VERSION_ARCH.deb
set -euo pipefail
cd "$(dirname "$0")/.."
deb=$(realpath "$1")
skip() {
  echo "skipped: installing on a clean Debian 12: $*"
  exit 0
}
[ "$(id -u)" = 0 ] || skip "needs root"
command -v debootstrap >/dev/null || skip "debootstrap is not installed"

mirror=${VELBROOK_DEBIAN_MIRROR:-}
if [ -z "$mirror" ]; then
  mirror=$(cat /etc/apt/sources.list.d/*.sources 2>/dev/null | sed -n 's/^URIs: *\(.*\/debian\)\/*$/\1/p' | head -1)
fi
if [ -z "$mirror" ]; then
  mirror=$(sed -n 's/^deb \(http[^ ]*\/debian\)\/* bookworm .*/\1/p' /etc/apt/sources.list 2>/dev/null | head -1)
fi
[ -n "$mirror" ] || skip "no Debian mirror known (set VELBROOK_DEBIAN_MIRROR)"

root=$(mktemp -d)
chmod 755 "$root"  # apt downloads as the _apt user
cleanup() {
  umount "$root/proc" 2>/dev/null || true
  rm -rf --one-file-system "$root"
}
trap cleanup EXIT
cache="$PWD/build/debootstrap-cache"
mkdir -p "$cache"

echo "== debootstrap bookworm (minbase)"
if ! debootstrap --variant=minbase --cache-dir="$cache" bookworm "$root" "$mirror" \
    >"$root.log" 2>&1; then
  tail -5 "$root.log" >&2
  rm -f "$root.log"
  skip "debootstrap failed (no network?)"
fi
rm -f "$root.log"
# The programs find their data through /proc/self/exe.
mount -t proc proc "$root/proc" || skip "cannot mount /proc in the chroot"
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$deb" "$root/tmp/"
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root "$@"; }

echo "== apt-get install ./$(basename "$deb")"
in_root apt-get update -qq
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "/tmp/$(basename "$deb")" \
  >"$root/tmp/apt.log" 2>&1 || { tail -20 "$root/tmp/apt.log" >&2; exit 1; }
echo "   $(in_root dpkg-query -W -f='${binary:Package} ${Version}' velbrook), with" \
  "$(grep -c '^Setting up' "$root/tmp/apt.log") packages set up"

failed=0
if in_root velbrook-cli multiply /usr/share/velbrook/demo/garden.velproj --count 3 --links 2 \
    --lang Russian --out files:/tmp/out:html --quiet >"$root/tmp/multiply.log" 2>&1 &&
    [ -s "$root/tmp/out/article3.html" ]; then
  echo "ok: velbrook-cli multiplied the installed demo project"
else
  echo "FAIL: velbrook-cli multiply: $(tail -3 "$root/tmp/multiply.log")" >&2
  failed=1
fi
if in_root velbrook --version | grep -q '^Velbrook'; then
  echo "ok: velbrook --version"
else
  echo "FAIL: velbrook --version" >&2
  failed=1
fi
cp "$root/usr/share/velbrook/demo/garden.velproj" "$root/tmp/"
status=0
in_root env QT_QPA_PLATFORM=offscreen timeout 3 velbrook /tmp/garden.velproj \
  >"$root/tmp/window.log" 2>&1 || status=$?
if [ "$status" = 124 ]; then
  echo "ok: velbrook starts with the demo project"
else
  echo "FAIL: velbrook ended with status $status: $(tail -3 "$root/tmp/window.log")" >&2
  failed=1
fi
# shared-mime-info comes with the toolkit's libraries; its trigger builds
# the database from our package file.
if [ -x "$root/usr/bin/update-mime-database" ]; then
  if grep -q 'x-velbrook-project:\*\.velproj' "$root/usr/share/mime/globs2"; then
    echo "ok: the MIME database knows *.velproj"
  else
    echo "FAIL: the MIME database does not know *.velproj" >&2
    failed=1
  fi
fi
exit "$failed"
