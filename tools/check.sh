#!/usr/bin/env bash
# The proof run behind `make check`: the game, the sim and the tests built with
# AddressSanitizer and UndefinedBehaviorSanitizer in a folder of their own, all
# tests run there, then a short fixed run of every fuzz target and a short
# monkey soak, then the Debian package checked in a fresh Debian root. Budgets
# are fixed so that the run takes the same time each day.
set -euo pipefail
cd "$(dirname "$0")/.."

folder=${CHECK_BUILD:-build-check}
jobs=${JOBS:-$(nproc)}
fuzz_seconds=${CHECK_FUZZ_SECONDS:-20}
soak_games=${CHECK_GAMES:-300}

tools/ensure-deps.sh --check
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

if ! grep -qs '^ZORBELKAN_WERROR:BOOL=ON' "$folder/CMakeCache.txt"; then
  cmake -S . -B "$folder" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORBELKAN_SANITIZE=ON -DZORBELKAN_WERROR=ON
fi
cmake --build "$folder" -j "$jobs"
(cd "$folder" && ctest --output-on-failure --timeout "${TEST_TIMEOUT:-1500}" -j "$jobs")

tools/fuzz.sh "$fuzz_seconds" 1

# Always the same games: two processes, seeds 1 and 2, whatever the machine.
CHECK_BUILD="$folder" JOBS=2 tools/soak.sh "$soak_games" 1

# The Debian packages built in a fresh Debian root from their build
# dependencies alone, checked, installed there with apt and run.
tools/ensure-deps.sh --package
JOBS=$jobs tools/package_check.sh build-package-check
echo "make check: all passed"
