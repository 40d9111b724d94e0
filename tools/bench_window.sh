#!/usr/bin/env bash
# Benchmarks: how much CPU the window build takes while it waits for a key
# (under a virtual X server), and how fast the sim runs the game in virtual
# time. Each measure is a function of its own, so a larger report can call
# them one by one:  source tools/bench_window.sh; measureWindowCpu build
# Usage: tools/bench_window.sh [BUILD_DIR]   (default: build)
set -u

BENCH_IDLE_SECONDS=${BENCH_IDLE_SECONDS:-10}
BENCH_SETTLE_SECONDS=${BENCH_SETTLE_SECONDS:-15}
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

# Context switches, voluntary and not, of all the threads of a process: each
# is a wake-up of the machine.
contextSwitches() {
    cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^(non)?voluntary_ctxt_switches/ {n += $2} END {print n + 0}'
}

# Starts Xvfb on a free display and exports DISPLAY; false when there is none.
startVirtualDisplay() {
    command -v Xvfb >/dev/null || { echo "no Xvfb: cannot measure the window build" >&2; return 1; }
    exec 3>"$benchWork/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
    benchXvfb=$!
    exec 3>&-
    for _ in $(seq 100); do [ -s "$benchWork/display" ] && break; sleep 0.1; done
    [ -s "$benchWork/display" ] || { echo "Xvfb did not start" >&2; return 1; }
    export DISPLAY=:$(head -1 "$benchWork/display")
}

# CPU use of a process over BENCH_IDLE_SECONDS, as a percentage of one core.
cpuPercent() {
    local pid=$1 hz start end
    hz=$(getconf CLK_TCK)
    start=$(cpuTicks "$pid")
    sleep "$BENCH_IDLE_SECONDS"
    end=$(cpuTicks "$pid")
    awk -v t=$((end - start)) -v hz="$hz" -v s="$BENCH_IDLE_SECONDS" 'BEGIN {printf "%.2f\n", 100 * t / hz / s}'
}

# Waits until the game's screen keeps still for longer than any pause of its
# animations (judged by F12 screenshots), so it is waiting for a key; without
# xdotool, waits BENCH_SETTLE_SECONDS.
waitForStillScreen() {
    local window=$1 previous= current same=0
    if [ -z "$window" ]; then sleep "$BENCH_SETTLE_SECONDS"; return 0; fi
    for _ in $(seq 40); do
        ls "$benchWork"/zorbelkan-*.png 2>/dev/null | sort >"$benchWork/shots.before"
        xdotool key --window "$window" F12
        sleep 1.5
        current=$(ls "$benchWork"/zorbelkan-*.png 2>/dev/null | sort | comm -13 "$benchWork/shots.before" - | head -1)
        if [ -n "$previous" ] && cmp -s "$previous" "$current"; then same=$((same + 1)); else same=0; fi
        [ "$same" -ge 3 ] && return 0
        previous=$current
    done
    echo "the screen never kept still" >&2
    return 1
}

# Prints the median and the longest of ten delays, in milliseconds, from a
# key sent to the window until its picture changes (Down and Up by turns at
# the main menu); the delay includes reading the window, a few ms.
keyLatency() {
    local probe=$1 window=$2 key times=()
    for n in $(seq 10); do
        if [ $((n % 2)) -eq 1 ]; then key=Down; else key=Up; fi
        times+=("$("$probe" keylatency "$window" "$key")") || return 1
        sleep 0.5
    done
    printf '%s\n' "${times[@]}" | sort -n | awk '{t[NR] = $1} END {printf "%.1f %.1f\n", (t[5] + t[6]) / 2, t[NR]}'
}

# Prints four figures: the window build's CPU use while it waits for a key at
# the main menu and in a round where no key is pressed (its timer running),
# as percentages of one core over BENCH_IDLE_SECONDS; and the median and
# longest delay from a key to the window's change, in ms. Figures it cannot
# get (no xdotool, no probe) are "n/a".
measureWindowCpu() {
    local build=$1 window= menu round=n/a latency="n/a n/a"
    benchWork=$(mktemp -d)
    cp "$build/zobl.fnt" "$benchWork/"
    startVirtualDisplay || { benchCleanup; return 1; }
    (cd "$benchWork" && exec "$build/zorbelkan" >/dev/null 2>&1) &
    benchGame=$!
    if command -v xdotool >/dev/null; then
        for _ in $(seq 100); do
            window=$(xdotool search --name '^Zorbelkan II( - .*)?$' 2>/dev/null | head -1)
            [ -n "$window" ] && break
            sleep 0.1
        done
    fi
    waitForStillScreen "$window" || { benchCleanup; return 1; }
    kill -0 "$benchGame" 2>/dev/null || { echo "the game stopped" >&2; benchCleanup; return 1; }
    menu=$(cpuPercent "$benchGame")
    if [ -n "$window" ]; then
        if [ -x "$build/x11_probe" ]; then latency=$(keyLatency "$build/x11_probe" "$window") || latency="n/a n/a"; fi
        xdotool key --window "$window" Home Return  # Start: the round banner, then the round
        sleep 6
        round=$(cpuPercent "$benchGame")
    fi
    benchCleanup
    echo "$menu $round $latency"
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
    local cpu speed menu round latency longest
    cpu=$(measureWindowCpu "$build") || cpu="n/a n/a n/a n/a"
    read -r menu round latency longest <<<"$cpu"
    echo "window build, waiting for a key at the main menu: ${menu}% of one core over ${BENCH_IDLE_SECONDS} s (target: at most 1%)"
    echo "window build, in a round with no key pressed: ${round}% of one core over ${BENCH_IDLE_SECONDS} s"
    echo "window build, key to changed picture: median ${latency} ms, longest ${longest} ms (one display frame: 16.7 ms)"
    speed=$(measureSimSpeed "$build") || speed="n/a"
    echo "sim: ${speed} virtual seconds per real second over ${BENCH_SIM_SECONDS} virtual s (target: at least 1000)"
    measureBotGame "$build" || echo "bot game in the sim: n/a"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then benchMain "$@"; fi
