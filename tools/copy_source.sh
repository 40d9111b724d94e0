#!/usr/bin/env bash
# Copies the source tree, as git knows it (committed files and new ones that
# are not ignored, as they stand in the working tree), to a fresh FOLDER: what
# a packager's unpacked source holds, without build folders.
set -euo pipefail
cd "$(dirname "$0")/.."
target=$1
rm -rf "$target"
mkdir -p "$target"
git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
    tar --null -T - -cf - | tar -xf - -C "$target"
