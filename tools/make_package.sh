#!/usr/bin/env bash
# Builds the Debian packages in FOLDER (default build-package) as a
# distribution builds them: the source tree (the files git knows, committed or
# not) copied to FOLDER/source, then `dpkg-buildpackage -b -us -uc` there with
# debian/rules. Gives zorbelkan, zorbelkan-sim and their -dbgsym packages and
# the .changes file in FOLDER, then runs lintian and hardening-check on them.
set -euo pipefail
cd "$(dirname "$0")/.."
folder=${1:-build-package}
jobs=${JOBS:-$(nproc)}
mkdir -p "$folder"
folder=$(cd "$folder" && pwd)
version=$(dpkg-parsechangelog -S Version)

tools/copy_source.sh "$folder/source/zorbelkan-$version"
rm -f "$folder"/zorbelkan*_"$version"_*.deb "$folder"/zorbelkan_"$version"_*.changes "$folder"/zorbelkan_"$version"_*.buildinfo
(cd "$folder/source/zorbelkan-$version" &&
    DEB_BUILD_OPTIONS="parallel=$jobs${DEB_BUILD_OPTIONS:+ $DEB_BUILD_OPTIONS}" dpkg-buildpackage -b -us -uc \
        >"$folder/dpkg-buildpackage.log" 2>&1) || { tail -40 "$folder/dpkg-buildpackage.log"; exit 1; }
mv "$folder"/source/zorbelkan*_"$version"_*.{deb,changes,buildinfo} "$folder/"
ls "$folder"/zorbelkan*_"$version"_*.deb
tools/lint_package.sh "$folder"
