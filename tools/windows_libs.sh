#!/usr/bin/env bash
# Builds the static SDL2 and libpng the Windows build links, for 64-bit
# Windows with Debian's mingw-w64, from Debian's own source packages (zlib
# comes built from libz-mingw-w64-dev). The result is kept in a cache folder
# named after the source versions and the compiler: a second build finds it
# and builds nothing.
#
#   tools/windows_libs.sh CACHE_DIR     prints the prefix (CACHE_DIR/<key>)
set -euo pipefail

cache=${1:?usage: windows_libs.sh CACHE_DIR}
host=x86_64-w64-mingw32
jobs=${JOBS:-2}
mkdir -p "$cache"
cache=$(cd "$cache" && pwd)

# Source packages come from the same archive and suite as the machine's own
# packages: a deb-src entry beside the deb one, added once.
src_list=/etc/apt/sources.list.d/zorbelkan-deb-src.sources
ensure_deb_src() {
  if apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Package: libsdl2'; then return; fi
  if [ "$(id -u)" -ne 0 ]; then
    echo "windows_libs.sh: apt has no deb-src entry for the Debian archive; add one (as root) or run as root" >&2
    exit 1
  fi
  local main=/etc/apt/sources.list.d/debian.sources uris suites
  if [ -f "$main" ]; then
    uris=$(awk '/^URIs:/{print $2; exit}' "$main")
    suites=$(awk '/^Suites:/{sub(/^Suites: */,""); print; exit}' "$main")
  else
    uris=$(awk '$1=="deb"{print $2; exit}' /etc/apt/sources.list)
    suites=$(awk '$1=="deb"{print $3; exit}' /etc/apt/sources.list)
  fi
  printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$uris" "$suites" > "$src_list"
  apt-get update -qq
}

ensure_deb_src
sdl_version=$(apt-cache showsrc libsdl2 | awk '/^Version:/{print $2}' | sort -V | tail -1)
png_version=$(apt-cache showsrc libpng1.6 | awk '/^Version:/{print $2}' | sort -V | tail -1)
cc_version=$($host-gcc -dumpfullversion)
key="sdl2-${sdl_version}_png-${png_version}_gcc-${cc_version}"
prefix=$cache/$key

if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

work=$cache/work
rm -rf "$work" "$prefix"
mkdir -p "$work"
export CFLAGS="-O2"

# The same source a Debian machine gets with apt-get source, unpacked with
# Debian's patches.
fetch() {
  (cd "$work" && apt-get source -qq "$1=$2" >/dev/null 2>&1) || {
    echo "windows_libs.sh: apt-get source $1=$2 failed" >&2; exit 1; }
  find "$work" -maxdepth 1 -mindepth 1 -type d -name "$3-*" | head -1
}

echo "Building SDL2 $sdl_version and libpng $png_version for $host into $prefix" >&2
sdl_dir=$(fetch libsdl2 "$sdl_version" libsdl2)
(cd "$sdl_dir" &&
  ./configure -q --host=$host --prefix="$prefix" --disable-shared --enable-static >&2 &&
  make -s -j "$jobs" >&2 && make -s install >&2)

png_dir=$(fetch libpng1.6 "$png_version" libpng1.6)
(cd "$png_dir" &&
  ./configure -q --host=$host --prefix="$prefix" --disable-shared --enable-static --disable-tools >&2 &&
  make -s -j "$jobs" >&2 && make -s install >&2)

# The cache may move (a renamed clone, another build folder): pkg-config
# finds the prefix from where its files lie.
sed -i 's|^prefix=.*|prefix=${pcfiledir}/../..|' "$prefix"/lib/pkgconfig/*.pc
rm -rf "$work"
touch "$prefix/.complete"
echo "$prefix"
