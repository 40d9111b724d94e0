#!/usr/bin/env bash
# Runs the monkey soak of the sanitizer build: GAMES games from SEED, split
# over JOBS processes (process k plays from seed SEED + k), each of which
# names the run seed of any invariant it finds broken.
#   tools/soak.sh GAMES SEED
set -euo pipefail
cd "$(dirname "$0")/.."

games=${1:-1000}
seed=${2:-1}
folder=${CHECK_BUILD:-build-check}
jobs=${JOBS:-$(nproc)}

if ! grep -qs '^ZORBELKAN_WERROR:BOOL=ON' "$folder/CMakeCache.txt"; then
  cmake -S . -B "$folder" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORBELKAN_SANITIZE=ON -DZORBELKAN_WERROR=ON >/dev/null
fi
cmake --build "$folder" --target zorbelkan-soak -j "$jobs" >/dev/null
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

[ "$jobs" -gt "$games" ] && jobs=$games
[ "$jobs" -lt 1 ] && jobs=1
logs=$(mktemp -d)
pids=()
for ((k = 0; k < jobs; k++)); do
  share=$(( games / jobs + (k < games % jobs ? 1 : 0) ))
  "$folder/zorbelkan-soak" --games "$share" --seed $((seed + k)) >"$logs/$k.out" 2>"$logs/$k.err" &
  pids+=($!)
done
status=0
for ((k = 0; k < jobs; k++)); do
  if ! wait "${pids[$k]}"; then status=1; fi
  cat "$logs/$k.out"
  if [ -s "$logs/$k.err" ]; then cut -c1-2000 "$logs/$k.err" >&2; status=1; fi
done
rm -rf "$logs"
if [ $status -ne 0 ]; then
  echo "soak FAILED" >&2
  exit 1
fi
echo "soak: $games games from seeds $seed..$((seed + jobs - 1)), no invariant broken"
