#!/usr/bin/env bash
# Checks the Debian package made by tools/make_package.sh in FOLDER: lintian
# finds no errors, then in a fresh Debian 12 root of its own made by
# debootstrap the package is installed with apt (which must find every
# dependency it names), and the installed programs run there: zorbelkan
# --version, zorbelkan without a display, zorbelkan-sim on a short script.
# Needs root (debootstrap, chroot) and the Debian mirror.
set -euo pipefail
cd "$(dirname "$0")/.."
[ "$(id -u)" -eq 0 ] || { echo "package check: debootstrap and chroot need root" >&2; exit 1; }
folder=$(cd "${1:-build-package}" && pwd)
mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}
deb=$(ls "$folder"/zorbelkan_*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || { echo "no zorbelkan_*.deb in $folder (make package)" >&2; exit 1; }
version=$(dpkg-deb -f "$deb" Version)

echo "== lintian $deb"
lintian --fail-on error "$deb"

root=$(mktemp -d "$folder/debian-root.XXXXXX")
chmod 755 "$root"  # apt downloads as its own user, who must reach the root
cleanup() {
    mountpoint -q "$root/proc" && umount "$root/proc"
    rm -rf --one-file-system "$root"
}
trap cleanup EXIT
# Downloaded packages are kept between runs; the root itself is always new.
mkdir -p "$folder/debootstrap-cache"
echo "== debootstrap bookworm into $root"
debootstrap --variant=minbase --cache-dir="$folder/debootstrap-cache" bookworm "$root" "$mirror" >"$folder/debootstrap.log" 2>&1 ||
    { tail -20 "$folder/debootstrap.log"; exit 1; }
mount -t proc proc "$root/proc"
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$deb" "$root/tmp/"
inside() { chroot "$root" env -i PATH=/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin:/usr/games HOME=/root "$@"; }

echo "== apt-get install ./$(basename "$deb")"
inside apt-get update -qq
inside env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "/tmp/$(basename "$deb")" \
    >"$folder/package-install.log" 2>&1 || { tail -20 "$folder/package-install.log"; exit 1; }

fail() { echo "FAILED: $*" >&2; exit 1; }
said=$(inside zorbelkan --version)
[ "$said" = "zorbelkan ${version%-*}" ] || fail "the installed zorbelkan --version says \"$said\""
echo "ok: $said"

set +e
inside env HOME=/root zorbelkan >"$folder/nodisplay.out" 2>"$folder/nodisplay.err"
status=$?
set -e
[ "$status" -eq 1 ] && grep -q "no display could be opened" "$folder/nodisplay.err" ||
    fail "without a display the installed game ended with status $status: $(cat "$folder/nodisplay.err")"
[ -f "$root/root/.local/share/zorbelkan/zobl.fnt" ] || fail "the installed game did not set up ~/.local/share/zorbelkan"
echo "ok: without a display: status 1, \"$(head -1 "$folder/nodisplay.err")\""

replies=$(printf 'idle\nkey Enter\nidle\nkey Enter\nidle\nstate\nquit\n' |
          inside sh -c 'mkdir -p /tmp/play && cd /tmp/play && cp /usr/share/zorbelkan/zobl.fnt . && zorbelkan-sim --seed 7')
echo "$replies" | grep -q '^{.*"level":1' || fail "zorbelkan-sim did not answer the script: $replies"
[ "$(echo "$replies" | tail -1)" = "ok" ] || fail "zorbelkan-sim did not end with ok: $replies"
echo "ok: zorbelkan-sim played a short script ($(echo "$replies" | wc -l) replies)"
echo "package check: passed"
