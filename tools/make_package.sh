#!/usr/bin/env bash
# Builds the Debian package in FOLDER (default build-package): a Release build
# without the tests, as a distribution builds it, with the programs in
# /usr/games as Debian keeps games, then cpack.
set -euo pipefail
cd "$(dirname "$0")/.."
folder=${1:-build-package}
jobs=${JOBS:-$(nproc)}
cmake -S . -B "$folder" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DCMAKE_INSTALL_BINDIR=games
cmake --build "$folder" -j "$jobs"
rm -f "$folder"/zorbelkan_*.deb
(cd "$folder" && cpack -G DEB)
ls "$folder"/zorbelkan_*.deb
