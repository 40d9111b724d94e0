#!/usr/bin/env bash
# Benchmarks: how much CPU the window build takes while it waits for a key
# (under a virtual X server), and how fast the sim runs the game in virtual
# time. Each measure is a function of its own, so a larger report can call
# them one by one:  source tools/bench_window.sh; measureWindowIdleCpu build
# Usage: tools/bench_window.sh [BUILD_DIR]   (default: build)
set -u

BENCH_IDLE_SECONDS=${BENCH_IDLE_SECONDS:-10}
BENCH_SETTLE_SECONDS=${BENCH_SETTLE_SECONDS:-12}
BENCH_SIM_SECONDS=${BENCH_SIM_SECONDS:-600}

benchWork=
benchXvfb=
benchGame=
benchCleanup() {
    [ -n "$benchGame" ] && kill "$benchGame" 2>/dev/null
    [ -n "$benchXvfb" ] && kill "$benchXvfb" 2>/dev/null
    wait 2>/dev/null
    [ -n "$benchWork" ] && rm -rf "$benchWork"
    benchGame= benchXvfb= benchWork=
}

# CPU time (user + system, all threads) of a process, in clock ticks.
cpuTicks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# Starts Xvfb on a free display and exports DISPLAY; false when there is none.
startVirtualDisplay() {
    command -v Xvfb >/dev/null || { echo "no Xvfb: cannot measure the window build" >&2; return 1; }
    exec 3>"$benchWork/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    benchXvfb=$!
    exec 3>&-
    for _ in $(seq 100); do [ -s "$benchWork/display" ] && break; sleep 0.1; done
    [ -s "$benchWork/display" ] || { echo "Xvfb did not start" >&2; return 1; }
    export DISPLAY=:$(head -1 "$benchWork/display")
}

# Prints the window build's CPU use, as a percentage of one core, over
# BENCH_IDLE_SECONDS while it waits for a key at the main menu (reached after
# BENCH_SETTLE_SECONDS of title animation).
measureWindowIdleCpu() {
    local build=$1
    benchWork=$(mktemp -d)
    cp "$build/zobl.fnt" "$benchWork/"
    startVirtualDisplay || { benchCleanup; return 1; }
    (cd "$benchWork" && exec "$build/zorbelkan" >/dev/null 2>&1) &
    benchGame=$!
    sleep "$BENCH_SETTLE_SECONDS"
    kill -0 "$benchGame" 2>/dev/null || { echo "the game stopped" >&2; benchCleanup; return 1; }
    local hz start end
    hz=$(getconf CLK_TCK)
    start=$(cpuTicks "$benchGame")
    sleep "$BENCH_IDLE_SECONDS"
    end=$(cpuTicks "$benchGame")
    benchCleanup
    awk -v t=$((end - start)) -v hz="$hz" -v s="$BENCH_IDLE_SECONDS" 'BEGIN {printf "%.2f\n", 100 * t / hz / s}'
}

# Prints the sim's speed: virtual seconds of game per real second, running
# BENCH_SIM_SECONDS of virtual time from start-up.
measureSimSpeed() {
    local build=$1 start end
    benchWork=$(mktemp -d)
    cp "$build/zobl.fnt" "$benchWork/"
    start=$(date +%s.%N)
    (cd "$benchWork" && printf 'run %s\n' "$BENCH_SIM_SECONDS" | "$build/zorbelkan-sim" --seed 1 >/dev/null)
    end=$(date +%s.%N)
    benchCleanup
    awk -v v="$BENCH_SIM_SECONDS" -v a="$start" -v b="$end" 'BEGIN {printf "%.0f\n", v / (b - a)}'
}

# Prints the bot's whole game in the sim (11 rounds at Novice): virtual seconds
# per real second and the real seconds in all, as bench_sim_game reports them.
measureBotGame() {
    local build=$1
    cmake --build "$build" --target bench_sim_game >/dev/null || return 1
    (cd "$build" && ./bench_sim_game)
}

benchMain() {
    local build
    build=$(cd "${1:-build}" && pwd) || return 1
    trap benchCleanup EXIT
    local cpu speed
    cpu=$(measureWindowIdleCpu "$build") || cpu="n/a"
    echo "window build, waiting for a key: ${cpu}% of one core over ${BENCH_IDLE_SECONDS} s (target: at most 1%)"
    speed=$(measureSimSpeed "$build") || speed="n/a"
    echo "sim: ${speed} virtual seconds per real second over ${BENCH_SIM_SECONDS} virtual s (target: at least 1000)"
    measureBotGame "$build" || echo "bot game in the sim: n/a"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then benchMain "$@"; fi
