#!/usr/bin/env bash
# The Debian packages as a distribution's build machine and a user meet them:
# in a fresh Debian 12 root of its own made by debootstrap, the source's
# build dependencies are installed (`apt-get build-dep ./`, which must find
# everything debian/control names), `dpkg-buildpackage -b -us -uc` builds the
# packages there, lintian and hardening-check check them, apt installs them
# in the same root, and the installed programs pass debian/tests/smoke (the
# autopkgtest). The results land in FOLDER (default build-package-check).
# Needs root (debootstrap, chroot) and the Debian mirror; downloaded packages
# are kept in FOLDER between runs, the root itself is always new.
set -euo pipefail
cd "$(dirname "$0")/.."
[ "$(id -u)" -eq 0 ] || { echo "package check: debootstrap and chroot need root" >&2; exit 1; }
mkdir -p "${1:-build-package-check}"
folder=$(cd "${1:-build-package-check}" && pwd)
mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}
jobs=${JOBS:-$(nproc)}
version=$(dpkg-parsechangelog -S Version)

root=$(mktemp -d "$folder/debian-root.XXXXXX")
chmod 755 "$root"  # apt downloads as its own user, who must reach the root
cleanup() {
    for mounted in "$root/var/cache/apt/archives" "$root/proc"; do
        mountpoint -q "$mounted" && umount "$mounted"
    done
    rm -rf --one-file-system "$root"
}
trap cleanup EXIT
mkdir -p "$folder/debootstrap-cache" "$folder/apt-cache/partial"
echo "== debootstrap bookworm into $root"
debootstrap --variant=minbase --cache-dir="$folder/debootstrap-cache" bookworm "$root" "$mirror" >"$folder/debootstrap.log" 2>&1 ||
    { tail -20 "$folder/debootstrap.log"; exit 1; }
mount -t proc proc "$root/proc"
mount --bind "$folder/apt-cache" "$root/var/cache/apt/archives"
cp /etc/resolv.conf "$root/etc/resolv.conf"
# apt keeps what it downloads for the next run.
echo 'Binary::apt::APT::Keep-Downloaded-Packages "true";' >"$root/etc/apt/apt.conf.d/90keep"
inside() { chroot "$root" env -i PATH=/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin:/usr/games HOME=/root LANG=C.UTF-8 "$@"; }
apt_get() { inside env DEBIAN_FRONTEND=noninteractive apt-get -y -qq --no-install-recommends "$@"; }

source=/build/zorbelkan-$version
tools/copy_source.sh "$root$source"
echo "== apt-get build-dep ./ (in the root)"
{ apt_get update && apt_get install build-essential && (cd "$root$source" && inside sh -c "cd $source && DEBIAN_FRONTEND=noninteractive apt-get -y -qq --no-install-recommends build-dep ./"); } \
    >"$folder/build-dep.log" 2>&1 || { tail -20 "$folder/build-dep.log"; exit 1; }

echo "== dpkg-buildpackage -b -us -uc (in the root)"
rm -f "$folder"/zorbelkan*.deb "$folder"/zorbelkan*.changes "$folder"/zorbelkan*.buildinfo
inside sh -c "cd $source && DEB_BUILD_OPTIONS=parallel=$jobs dpkg-buildpackage -b -us -uc" >"$folder/dpkg-buildpackage.log" 2>&1 ||
    { tail -40 "$folder/dpkg-buildpackage.log"; exit 1; }
cp "$root"/build/zorbelkan*_"$version"_*.{deb,changes,buildinfo} "$folder/"
ls "$folder"/zorbelkan*.deb
tools/lint_package.sh "$folder"

echo "== apt-get install ./zorbelkan_${version}_*.deb ./zorbelkan-sim_${version}_*.deb (in the root)"
apt_get purge --auto-remove build-essential cmake libsdl2-dev libpng-dev >"$folder/package-install.log" 2>&1 ||
    { tail -20 "$folder/package-install.log"; exit 1; }
debs=()
for deb in "$root"/build/zorbelkan_"$version"_*.deb "$root"/build/zorbelkan-sim_"$version"_*.deb; do debs+=("${deb#"$root"}"); done
apt_get install "${debs[@]}" \
    >>"$folder/package-install.log" 2>&1 || { tail -20 "$folder/package-install.log"; exit 1; }
echo "== debian/tests/smoke (in the root)"
inside sh "$source/debian/tests/smoke"
echo "package check: passed"
