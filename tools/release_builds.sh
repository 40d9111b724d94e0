#!/usr/bin/env bash
# The Release build every packager makes, once with g++ and once with clang,
# warnings as errors, tests and tools included: a build only, since the tests
# are the same as make test's.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc)}
for compiler in gcc clang; do
  case $compiler in
    gcc) cc=gcc cxx=g++ ;;
    clang) cc=clang cxx=clang++ ;;
  esac
  folder=build-release-$compiler
  echo "== Release build with $cxx in $folder"
  CC=$cc CXX=$cxx cmake -S . -B "$folder" -DCMAKE_BUILD_TYPE=Release -DZORBELKAN_WERROR=ON
  cmake --build "$folder" -j "$jobs"
done
echo "release builds: both built"
