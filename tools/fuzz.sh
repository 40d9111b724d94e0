#!/usr/bin/env bash
# Builds the libFuzzer targets in a folder of their own and runs each for the
# given number of seconds, from the seed corpus in tests/fuzz-corpus/NAME
# (real files, and every input that once found a fault) plus what earlier runs
# found. Stops at the first crash, hang or sanitizer report and leaves the
# input in build-fuzz/crashes/.
#   tools/fuzz.sh SECONDS [JOBS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-20}
jobs=${2:-1}
shift $(( $# > 2 ? 2 : $# )) || true
folder=$(pwd)/${FUZZ_BUILD:-build-fuzz}

if ! grep -qs '^ZORBELKAN_WERROR:BOOL=ON' "$folder/CMakeCache.txt"; then
  cmake -S . -B "$folder" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
    -DZORBELKAN_FUZZ=ON -DZORBELKAN_SANITIZE=ON -DZORBELKAN_WINDOW=OFF -DZORBELKAN_WERROR=ON >/dev/null
fi
cmake --build "$folder" --target fuzz-targets -j "${JOBS:-$(nproc)}" >/dev/null

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in tests/fuzz/*_fuzz.cpp; do
    name=$(basename "$source" _fuzz.cpp)
    targets+=("${name//_/-}")
  done
fi

mkdir -p "$folder/crashes"
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
for name in "${targets[@]}"; do
  seeds=$(pwd)/tests/fuzz-corpus/$name
  found=$folder/corpus/$name
  mkdir -p "$seeds" "$found"
  log=$folder/fuzz-$name.log
  options=(-max_total_time="$seconds" -timeout=20 -rss_limit_mb=2560 -print_final_stats=1
           -artifact_prefix="$folder/crashes/$name-")
  # The font image may be up to its buffer and a little more; the rest are small.
  if [ "$name" = font ]; then options+=(-max_len=12400); else options+=(-max_len=4096); fi
  [ "$jobs" -gt 1 ] && options+=(-fork="$jobs")
  echo "fuzz-$name: ${seconds}s, $jobs job(s), seeds $seeds"
  if ! "$folder/fuzz-$name" "${options[@]}" "$found" "$seeds" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "fuzz-$name FAILED: see $log and $folder/crashes/" >&2
    exit 1
  fi
  # One process prints its final count; with -fork the progress lines carry the total.
  runs=$(awk '/stat::number_of_executed_units:/ {s += $2} END {print s + 0}' "$log")
  if [ "$jobs" -gt 1 ] || [ "$runs" -eq 0 ]; then
    runs=$(awk 'match($0, /^#[0-9]+/) {n = substr($0, 2, RLENGTH - 1)} END {print n + 0}' "$log")
  fi
  echo "fuzz-$name: ${runs:-?} executions, corpus $(ls "$found" | wc -l) inputs, nothing found"
done
