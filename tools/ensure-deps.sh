#!/usr/bin/env bash
# Makes sure the Debian packages the build needs are installed. As root it
# installs what is missing; as any other user it names the command and stops.
set -euo pipefail

# The build and its tests (the install test validates the menu entry, the
# AppStream metadata and the manual page; strace follows a game's file steps).
packages=(build-essential cmake pkg-config python3 libsdl2-dev libpng-dev libgtest-dev xvfb xdotool x11-utils xauth openbox
          desktop-file-utils appstream man-db strace)
case "${1:-}" in
  # Sanitizers, fuzzing and the clang Release build.
  --check) packages+=(clang libclang-rt-14-dev) ;;
  # The Debian package and its check in a fresh Debian root.
  --package) packages+=(lintian debootstrap devscripts debhelper dpkg-dev fakeroot) ;;
  # The browser build and its tests: emscripten, terser (which squeezes the
  # game's script), zopfli (the site's gzip copies), Chromium, and Node with
  # npm (Debian's, unless the machine already has a node and npm of its own).
  --web)
    packages+=(emscripten terser zopfli chromium)
    command -v node >/dev/null 2>&1 || packages+=(nodejs)
    command -v npm >/dev/null 2>&1 || packages+=(npm)
    ;;
  # The Windows build and its tests: Debian's mingw-w64 cross compiler, zlib
  # for it, the source-package tools that fetch SDL2's and libpng's Debian
  # sources (tools/windows_libs.sh builds them), Wine to run the result,
  # nsis for the installer and zip for the portable folder; ALSA for Wine's
  # sound, which the test records through ALSA's file device.
  --windows)
    packages+=(g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64 libz-mingw-w64-dev dpkg-dev
               wine wine64 nsis zip unzip libasound2)
    ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  echo "Installing missing packages: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "The build needs these Debian packages, which are not installed: ${missing[*]}" >&2
  echo "Install them with:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
