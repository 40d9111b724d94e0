#!/usr/bin/env bash
# The benchmark report behind `make bench`: one table of figures measured in
# the same run, on a virtual X server:
#  - the window build's CPU while it waits at the main menu and in a round,
#    against a loop that busy-polls the same SDL calls (tools/bench_busy_poll);
#  - the time from a key event to the presented frame that shows its effect,
#    over a few hundred keys sent with xdotool (the game traces both when
#    ZORBELKAN_TRACE_FRAMES is set); and the same in a round of the game
#    against its peer built without the recorder (zorbelkan-unrecorded),
#    game by game by turns, for what recording costs a round's keys;
#  - wake-ups (context switches of all its threads) per second waiting at
#    the menu and in a round;
#  - the start-up time to the first presented frame (against another build
#    of the game given as BENCH_COMPARE, started by turns in the same run),
#    and the peak memory;
#  - the sim's speed on the bot's 11-round game, played live and replayed
#    with the clock in 1 ms steps (as it once moved) and leaping (as now);
#  - the sim-script fuzz target's inputs per second (clang, sanitizers);
#  - the browser build in Debian's Chromium, by turns against a page that only
#    draws a canvas: first frame, bytes of a first and a second visit, CPU and
#    wake-ups of all the browser's processes at the main menu and in a round
#    (the canvas page then drawing at each tick of the game's clock) (tests/web/bench_web.mjs).
# Usage: tools/bench_report.sh [BUILD_DIR]   (default: build)
# BENCH_PARTS="window sim web" (the default; web only where build-web/site is
# built) picks the parts: "sim" alone needs no X server and leaves the
# CPU-hungry window measures out (make bench-sim).
set -u
cd "$(dirname "$0")/.."
source tools/bench_window.sh

BENCH_CPU_SECONDS=${BENCH_CPU_SECONDS:-10}
BENCH_KEYS=${BENCH_KEYS:-300}
BENCH_STARTS=${BENCH_STARTS:-7}
BENCH_FUZZ_SECONDS=${BENCH_FUZZ_SECONDS:-20}
BENCH_PAIRS=${BENCH_PAIRS:-4}
BENCH_PAIR_KEYS=${BENCH_PAIR_KEYS:-150}
# Recording's cost is met when the recorded build's key-to-frame is within
# this share of the unrecorded one's.
BENCH_RECORDING_BOUND=${BENCH_RECORDING_BOUND:-1.05}
WEB_SITE_DIR=${WEB_SITE_DIR:-build-web/site}
BENCH_PARTS=${BENCH_PARTS:-window sim$([ -f "$WEB_SITE_DIR/index.html" ] && echo " web")}
part() { [[ " $BENCH_PARTS " == *" $1 "* ]]; }

build=$(cd "${1:-build}" && pwd) || exit 1
work=$(mktemp -d)
xvfb=
game=
baseline=
cleanup() {
    for p in $game $baseline $xvfb; do kill "$p" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

now() { date +%s.%N; }
# CPU time of all the threads of a process in nanoseconds, as the scheduler
# counts it: clock ticks (10 ms) are too coarse for a game that takes a few
# hundredths of a percent.
cpuNanoseconds() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{n += $1} END {printf "%.0f\n", n}'; }
cpuOver() {  # pid seconds -> "% of one core" "wake-ups a second"
    local start end switches
    start=$(cpuNanoseconds "$1")
    switches=$(contextSwitches "$1")
    sleep "$2"
    end=$(cpuNanoseconds "$1")
    switches=$(( $(contextSwitches "$1") - switches ))
    echo "$(awk -v t="$((end - start))" -v s="$2" 'BEGIN {printf "%.3f", 100 * t / 1e9 / s}') $(awk -v n="$switches" -v s="$2" 'BEGIN {printf "%.1f", n / s}')"
}
waitForTrace() {  # file pattern timeout-seconds
    for _ in $(seq $(( $3 * 50 ))); do grep -q "$2" "$1" 2>/dev/null && return 0; sleep 0.02; done
    return 1
}

# Each key of a trace against the first frame after it and before the next
# key, and against the start of that present (the game's own share of the
# time): both in ms, sorted, one a line; "missed N" on standard error.
keysToFrames() {  # trace latency own
    awk -v out="$3" '
        $1 == "key" { if (pending) missed++; pending = 1; at = $2; begun = 0; next }
        $1 == "present" && pending && !begun { printf "%.3f\n", 1000 * ($2 - at) > out; begun = 1 }
        $1 == "frame" && pending { printf "%.3f\n", 1000 * ($2 - at); pending = 0 }
        END { if (pending) missed++; print "missed", missed + 0 > "/dev/stderr" }' "$1" | sort -n >"$2"
    sort -n -o "$3" "$3" 2>/dev/null
}
median() {  # file [decimals]
    awk -v d="${2:-2}" '{v[NR]=$1} END {i = int((NR + 1) / 2); if (NR) printf "%." d "f", v[i]; else print "n/a"}' "$1"
}

# One game of a window build (given) on the shared display: its title runs
# to the main menu, Start, the round's banner, then BENCH_PAIR_KEYS of Left
# and Right in the round, traced. Appends the keys' times to the files
# latency.TAG and own.TAG and prints this game's median key-to-frame.
roundKeysOf() {  # binary tag
    local w= keys=() i marker=0
    : >"$work/pair.err"
    (cd "$work" && ZORBELKAN_TRACE_FRAMES=1 exec "$1" 2>"$work/pair.err" >/dev/null) &
    game=$!
    for _ in $(seq 300); do
        w=$(xdotool search --pid "$game" --name '^Zorbelkan II( - .*)?$' 2>/dev/null | head -1)
        [ -n "$w" ] && break
        sleep 0.1
    done
    if [ -n "$w" ]; then
        xdotool windowfocus --sync "$w" 2>/dev/null
        sleep 11  # the title runs its course to the main menu
        xdotool key --window "$w" Return
        sleep 6   # the menu's flash and the round banner
        for i in $(seq "$BENCH_PAIR_KEYS"); do keys+=($([ $((i % 2)) -eq 0 ] && echo Left || echo Right)); done
        marker=$(wc -l <"$work/pair.err")
        xdotool key --window "$w" --delay 40 "${keys[@]}"
        sleep 0.5
    fi
    kill "$game" 2>/dev/null; wait "$game" 2>/dev/null; game=
    [ -n "$w" ] || { echo n/a; return; }
    tail -n +"$((marker + 1))" "$work/pair.err" | awk '$1 == "zorbelkan-trace" {print $2, $3}' >"$work/pair.trace"
    keysToFrames "$work/pair.trace" "$work/pair.latency" "$work/pair.own" 2>/dev/null
    cat "$work/pair.latency" >>"$work/latency.$2"
    cat "$work/pair.own" >>"$work/own.$2"
    median "$work/pair.latency" 3
}

measureWindowPart() {
    # The virtual display, shared by everything below.
    exec 3>"$work/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
    xvfb=$!
    exec 3>&-
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    [ -s "$work/display" ] || { echo "Xvfb did not start" >&2; return 1; }
    export DISPLAY=:$(head -1 "$work/display")
    export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
    cp "$build/zobl.fnt" "$work/"

    # Start-up to the first frame: the process is started, then the clock runs
    # until the game presents its first picture (its first picture is never
    # black: the title's first block). Gives the milliseconds.
    startOnce() {  # binary
        rm -f "$work/start.err"
        local t0 t1
        t0=$(now)
        (cd "$work" && ZORBELKAN_TRACE_FRAMES=1 exec "$1" 2>"$work/start.err" >/dev/null) &
        game=$!
        if waitForTrace "$work/start.err" "zorbelkan-trace frame" 10; then
            t1=$(awk '/zorbelkan-trace frame/ {print $3; exit}' "$work/start.err")
            awk -v a="$t0" -v b="$t1" 'BEGIN {printf "%.1f\n", 1000 * (b - a)}'
        fi
        kill "$game" 2>/dev/null; wait "$game" 2>/dev/null; game=
    }
    medianOf() { printf '%s\n' "$@" | sort -n | awk 'NF {v[++n]=$1} END {if (n) print v[int((n+1)/2)]; else print "n/a"}'; }
    export XDG_CONFIG_HOME=$work/config  # the window's remembered place stays in here
    starts=()
    compared=()
    for i in $(seq "$BENCH_STARTS"); do
        starts+=("$(startOnce "$build/zorbelkan")")
        [ -n "${BENCH_COMPARE:-}" ] && compared+=("$(startOnce "$BENCH_COMPARE")")
    done
    startMedian=$(medianOf "${starts[@]}")
    startMax=$(printf '%s\n' "${starts[@]}" | sort -n | tail -1)
    compareMedian=$(medianOf "${compared[@]}")

    # The first lit pixel of the window as a player sees it, timed from outside
    # by the probe for the game and for DOSBox 0.74 (the PC emulator's own
    # start-up screen, no program in it), started by turns on the same display.
    if ! command -v dosbox >/dev/null && [ "$(id -u)" -eq 0 ]; then
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends dosbox >/dev/null 2>&1
    fi
    lit=()
    dosboxLit=()
    if [ -x "$build/x11_probe" ]; then
        mkdir -p "$work/dosbox-home"
        for i in $(seq "$BENCH_STARTS"); do
            lit+=("$(cd "$work" && "$build/x11_probe" firstlit 10 "$build/zorbelkan" 2>/dev/null)")
            if command -v dosbox >/dev/null; then
                dosboxLit+=("$(cd "$work" && HOME=$work/dosbox-home "$build/x11_probe" firstlit 10 dosbox 2>/dev/null)")
            fi
        done
    fi
    litMedian=$(medianOf "${lit[@]}")
    dosboxMedian=$(medianOf "${dosboxLit[@]}")

    # One game: the main menu, a round, keys in the round.
    (cd "$work" && ZORBELKAN_TRACE_FRAMES=1 exec "$build/zorbelkan" 2>"$work/game.err" >/dev/null) &
    game=$!
    window=
    for _ in $(seq 300); do
        window=$(xdotool search --name '^Zorbelkan II( - .*)?$' 2>/dev/null | head -1)
        [ -n "$window" ] && break
        sleep 0.1
    done
    if [ -z "$window" ]; then
        echo "the game's window did not appear within 30 s; what the game said:" >&2
        grep -v zorbelkan-trace "$work/game.err" >&2
        return 1
    fi
    xdotool windowfocus --sync "$window" 2>/dev/null
    sleep "$BENCH_SETTLE_SECONDS"  # the title animation, then the main menu waits
    read -r menuCpu menuWakes < <(cpuOver "$game" "$BENCH_CPU_SECONDS")
    xdotool key --window "$window" Return
    sleep 6  # the menu's flash and the round banner
    read -r roundCpu roundWakes < <(cpuOver "$game" "$BENCH_CPU_SECONDS")

    # Left and Right move the column cursor: every key shows on the screen.
    : >"$work/keys.mark"
    keyList=()
    for i in $(seq "$BENCH_KEYS"); do keyList+=($([ $((i % 2)) -eq 0 ] && echo Left || echo Right)); done
    marker=$(wc -l <"$work/game.err")
    xdotool key --window "$window" --delay 40 "${keyList[@]}"
    sleep 0.5
    cp "$work/game.err" /tmp/bench-game.err 2>/dev/null
    tail -n +"$((marker + 1))" "$work/game.err" | awk '$1 == "zorbelkan-trace" {print $2, $3}' >"$work/trace"
    keysToFrames "$work/trace" "$work/latency" "$work/own" 2>"$work/missed"
    keysSeen=$(grep -c '^key' "$work/trace")
    framesMatched=$(wc -l <"$work/latency")
    missed=$(awk '{print $2}' "$work/missed")
    p99() { awk '{v[NR]=$1} END {if (NR) {i = int(NR*0.99 + 0.999); if (i > NR) i = NR; printf "%.2f", v[i]} else print "n/a"}' "$1"; }
    p50=$(median "$work/latency")
    p99=$(p99 "$work/latency")
    maxLatency=$(tail -1 "$work/latency")
    own50=$(median "$work/own")
    own99=$(p99 "$work/own")
    read -r windowWidth windowHeight < <(xdotool getwindowgeometry "$window" | awk '/Geometry/ {split($2, s, "x"); print s[1], s[2]}')
    peak=$(awk '/VmHWM/ {printf "%.1f", $2 / 1024}' "/proc/$game/status")
    kill "$game" 2>/dev/null; wait "$game" 2>/dev/null; game=

    # What the recorder costs a round's keys: the game against its peer built
    # without the recorder, game by game by turns on the same display.
    pairRatios=()
    recordedMedian= unrecordedMedian= recordedOwn= unrecordedOwn=
    if cmake --build "$build" --target zorbelkan-unrecorded >/dev/null 2>&1 && [ -x "$build/zorbelkan-unrecorded" ]; then
        : >"$work/latency.on"; : >"$work/own.on"; : >"$work/latency.off"; : >"$work/own.off"
        # Each pair in the other order from the one before: neither build
        # always runs on the heels of the other.
        for i in $(seq "$BENCH_PAIRS"); do
            local on off
            if [ $((i % 2)) -eq 1 ]; then
                on=$(roundKeysOf "$build/zorbelkan" on)
                off=$(roundKeysOf "$build/zorbelkan-unrecorded" off)
            else
                off=$(roundKeysOf "$build/zorbelkan-unrecorded" off)
                on=$(roundKeysOf "$build/zorbelkan" on)
            fi
            pairRatios+=("$(awk -v a="$on" -v b="$off" 'BEGIN {if (a + 0 > 0 && b + 0 > 0) printf "%.3f", a / b}')")
        done
        sort -n -o "$work/latency.on" "$work/latency.on"; sort -n -o "$work/latency.off" "$work/latency.off"
        sort -n -o "$work/own.on" "$work/own.on"; sort -n -o "$work/own.off" "$work/own.off"
        recordedMedian=$(median "$work/latency.on" 3); unrecordedMedian=$(median "$work/latency.off" 3)
        recordedOwn=$(median "$work/own.on" 3); unrecordedOwn=$(median "$work/own.off" 3)
        recordedKeys=$(wc -l <"$work/latency.on"); unrecordedKeys=$(wc -l <"$work/latency.off")
    else
        echo "the peer build without the recorder did not build" >&2
    fi

    # The baseline, over the same time.
    "$build/bench_busy_poll" "${windowWidth:-960}" "${windowHeight:-720}" &
    baseline=$!
    sleep 2
    read -r baseCpu baseWakes < <(cpuOver "$baseline" "$BENCH_CPU_SECONDS")
    kill "$baseline" 2>/dev/null; wait "$baseline" 2>/dev/null; baseline=
}

pairRatios=() recordedMedian= unrecordedMedian= recordedOwn= unrecordedOwn= recordedKeys= unrecordedKeys=
menuCpu= menuWakes= roundCpu= roundWakes= baseCpu= baseWakes= p50= p99= maxLatency= own50= own99= missed= framesMatched= keysSeen=
startMedian= startMax= compareMedian= litMedian= dosboxMedian= peak= windowWidth= windowHeight=
starts=() lit=() dosboxLit=()
if part window; then
    measureWindowPart || echo "the window measures stopped early" >&2
fi

if part sim; then
    # The sim on the bot's whole game: live, and replayed both ways.
    cmake --build "$build" --target bench_sim_game >/dev/null 2>&1
    simReport=$( (cd "$build" && ./bench_sim_game) 2>/dev/null)
    speedOf() { echo "$simReport" | grep "$1" | grep -Eo '[0-9.]+ (virtual seconds per real second|x real time)' | awk '{print $1}'; }
    realOf() { echo "$simReport" | grep "$1" | grep -Eo 'in real [0-9.]+ s' | awk '{print $3}'; }
    medianSpeedOf() { echo "$simReport" | grep "$1" | grep -Eo 'median [0-9.]+ s: [0-9]+ x' | awk '{print $4}'; }
    simSpeed=$(speedOf '^played live')
    steppedSpeed=$(speedOf 'clock in 1 ms steps')
    leapingSpeed=$(speedOf 'clock leaping')
    liveReal=$(realOf '^played live')
    steppedReal=$(realOf 'clock in 1 ms steps')
    leapingReal=$(realOf 'clock leaping')
    playbackSpeed=$(speedOf 'played back by a stand-in')
    playbackReal=$(realOf 'played back by a stand-in')
    steppedMedian=$(medianSpeedOf 'clock in 1 ms steps')
    leapingMedian=$(medianSpeedOf 'clock leaping')
    playbackMedian=$(medianSpeedOf 'played back by a stand-in')
    virtualSeconds=$(echo "$simReport" | grep '^played live' | grep -Eo 'virtual [0-9.]+' | awk '{print $2}')
    replayCommands=$(echo "$simReport" | grep 'clock leaping' | grep -Eo '[0-9]+ commands')
    replaySame=$(echo "$simReport" | grep 'the same as the live' | awk '{print $NF}')
    leapingShare=$(awk -v a="${playbackReal:-0}" -v b="${leapingReal:-0}" 'BEGIN {if (b > 0) printf "%.0f", 100 * a / b; else print "n/a"}')

    # The sim left to run on its own: start-up, title and a round with no key.
    simAlone=$(measureSimSpeed "$build")

    # The game's own memory, without a display: the sim's peak.
    mkfifo "$work/sim.in"
    (cd "$work" && exec "$build/zorbelkan-sim" --seed 1 <"$work/sim.in" >"$work/sim.out") &
    simPid=$!
    exec 4>"$work/sim.in"
    echo "run 30" >&4
    echo "state" >&4
    for _ in $(seq 100); do grep -q '^{' "$work/sim.out" 2>/dev/null && break; sleep 0.05; done
    simPeak=$(awk '/VmHWM/ {printf "%.1f", $2 / 1024}' "/proc/$simPid/status")
    exec 4>&-
    wait "$simPid" 2>/dev/null

    # Whole sim scripts under libFuzzer, one job, in the fuzz build (built the
    # first time, which takes a while), from the seed inputs into a corpus of
    # its own, with the options tools/fuzz.sh gives; libFuzzer ends with the
    # average rate.
    fuzzRate=
    if JOBS=${JOBS:-2} tools/fuzz.sh 1 1 sim-script >"$work/fuzz.out" 2>&1; then
        mkdir -p "$work/fuzz-corpus"
        ASAN_OPTIONS=abort_on_error=1:detect_leaks=1 build-fuzz/fuzz-sim-script -max_total_time="$BENCH_FUZZ_SECONDS" \
            -timeout=20 -rss_limit_mb=2560 -print_final_stats=1 -max_len=4096 -artifact_prefix="$work/" \
            "$work/fuzz-corpus" "$(pwd)/tests/fuzz-corpus/sim-script" >"$work/fuzz.log" 2>&1
        fuzzRate=$(awk '/stat::average_exec_per_sec/ {print $NF}' "$work/fuzz.log" | tail -1)
    else
        echo "the fuzz build did not work; what it said:" >&2
        tail -n 5 "$work/fuzz.out" >&2
    fi

fi

ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (a > 0) printf "1 : %.0f", b / a; else print "1 : inf"}'; }
verdict() { awk -v v="$1" -v t="$2" -v dir="$3" 'BEGIN {
    if (v == "" || v == "n/a") {print "n/a"; exit}
    ok = (dir == "<=") ? (v + 0 <= t + 0) : (dir == "<") ? (v + 0 < t + 0) : (v + 0 >= t + 0)
    print ok ? "met" : "MISSED" }'; }

# The start-up race against DOSBox, start by start: met or missed only when
# every pair says the same, else inside the noise of the machine.
pairedRange=n/a pairedVerdict=n/a
if [ "${#lit[@]}" -gt 0 ] && [ "${#dosboxLit[@]}" -eq "${#lit[@]}" ]; then
    read -r pairedRange pairedVerdict < <(paste -d' ' <(printf '%s\n' "${lit[@]}") <(printf '%s\n' "${dosboxLit[@]}") | awk '
        $1 > 0 && $2 > 0 {r = $1 / $2; if (n == 0 || r < lo) lo = r; if (n == 0 || r > hi) hi = r; n++}
        END {if (!n) {print "n/a n/a"; exit}
             v = hi <= 1 ? "met" : lo > 1 ? "MISSED" : "inside-the-noise"
             printf "%.2f-%.2f %s\n", lo, hi, v}')
fi

# Recording's cost: met when the pooled medians are within the bound, MISSED
# when every game of the recorded build was slower than its pair by more than
# the bound, else inside the noise of the machine.
recordingRatio=n/a recordingRange=n/a recordingVerdict=n/a
if [ -n "${recordedMedian:-}" ] && [ "$recordedMedian" != n/a ] && [ "${unrecordedMedian:-n/a}" != n/a ]; then
    recordingRatio=$(awk -v a="$recordedMedian" -v b="$unrecordedMedian" 'BEGIN {if (b > 0) printf "%.3f", a / b; else print "n/a"}')
    read -r recordingRange recordingVerdict < <(printf '%s\n' "${pairRatios[@]}" | awk -v m="$recordingRatio" -v bound="$BENCH_RECORDING_BOUND" '
        NF {if (n == 0 || $1 < lo) lo = $1; if (n == 0 || $1 > hi) hi = $1; n++}
        END {if (!n || m == "n/a") {print "n/a n/a"; exit}
             v = m + 0 <= bound + 0 ? "met" : lo > bound + 0 ? "MISSED" : "inside-the-noise"
             printf "%.2f-%.2f %s\n", lo, hi, v}')
fi

cpuModel=$(awk -F': ' '/model name/ {print $2; exit}' /proc/cpuinfo)
echo
echo "Zorbelkan II benchmark, $(date -u '+%Y-%m-%d %H:%M UTC'), Xvfb ${DISPLAY:-not started}, $(nproc) cores ($cpuModel)"
printf '%-58s %-26s %-14s %s\n' "measure" "value" "target" "verdict"
printf '%-58s %-26s %-14s %s\n' "---------------------------------------------------------" "-------------------------" "-------------" "-------"
row() { printf '%-58s %-26s %-14s %s\n' "$1" "$2" "$3" "$4"; }
if part window; then
    row "CPU waiting at the main menu (${BENCH_CPU_SECONDS} s)" "${menuCpu} % of a core" "<= 0.2 %" "$(verdict "$menuCpu" 0.2 "<=")"
    row "CPU waiting in a round, clock running (${BENCH_CPU_SECONDS} s)" "${roundCpu} % of a core" "<= 0.2 %" "$(verdict "$roundCpu" 0.2 "<=")"
    row "wake-ups waiting at the main menu, all threads" "${menuWakes} a second" "<= 2" "$(verdict "$menuWakes" 2 "<=")"
    row "wake-ups waiting in a round, all threads" "${roundWakes} a second" "<= 25" "$(verdict "$roundWakes" 25 "<=")"
    row "baseline loop: same SDL calls, presents every pass, ${windowWidth:-960} x ${windowHeight:-720} (${BENCH_CPU_SECONDS} s)" "${baseCpu} % of a core" "" ""
    row "  (each present waits on the X server: no pure busy poll)" "" "" ""
    row "  menu : baseline, round : baseline" "$(ratio "$menuCpu" "$baseCpu"), $(ratio "$roundCpu" "$baseCpu")" "" ""
    row "key event to presented frame, the game's own trace (not pixels seen from outside)" "" "" ""
    row "  median (${framesMatched} of ${keysSeen} keys)" "${p50} ms" "" ""
    row "  99th percentile (max)" "${p99} ms (${maxLatency:-n/a} ms)" "<= 16.7 ms" "$(verdict "$p99" 16.7 "<=")"
    row "  of which the game's own work before the present, median / p99" "${own50} / ${own99} ms" "" ""
    row "keys whose frame did not come before the next key" "${missed:-n/a}" "0" "$(verdict "${missed:-1}" 0 "<=")"
    row "key to frame in a round, recorded : not (the game and its unrecorded peer)" "" "" ""
    row "  by turns, ${BENCH_PAIRS} games each of ${BENCH_PAIR_KEYS} keys; medians of ${recordedKeys:-0} / ${unrecordedKeys:-0} keys" "${recordedMedian:-n/a} / ${unrecordedMedian:-n/a} ms" "" ""
    row "  of which the game's own work, recorded / not" "${recordedOwn:-n/a} / ${unrecordedOwn:-n/a} ms" "" ""
    row "  recorded : not, medians (game by game ${recordingRange})" "${recordingRatio}" "<= ${BENCH_RECORDING_BOUND}" "${recordingVerdict}"
    row "start-up to first presented frame, median of ${#starts[@]} (max)" "${startMedian} ms (${startMax:-n/a} ms)" "<= 100 ms" "$(verdict "$startMedian" 100 "<=")"
    row "start-up to the first lit pixel, seen from outside, median" "${litMedian} ms" "" ""
    row "  DOSBox 0.74 to its first lit pixel, same display, by turns" "${dosboxMedian} ms" "" ""
    row "  game : DOSBox, medians (paired ratios ${pairedRange})" "$(awk -v a="$litMedian" -v b="$dosboxMedian" 'BEGIN {if (b > 0) printf "%.2f", a / b; else print "n/a"}')" "<= 1.00" "${pairedVerdict}"
    if [ -n "${BENCH_COMPARE:-}" ]; then
        row "  the same for BENCH_COMPARE, started by turns" "${compareMedian} ms" "" ""
        row "  this build : BENCH_COMPARE" "$(awk -v a="$startMedian" -v b="$compareMedian" 'BEGIN {if (b > 0) printf "%.2f", a / b; else print "n/a"}')" "" ""
    fi
    row "peak memory of the window build (VmHWM)" "${peak:-n/a} MiB" "< 64 MiB" "$(verdict "${peak:-}" 64 "<")"
fi
if part sim; then
    row "sim running ${BENCH_SIM_SECONDS} virtual s alone (title, menu, a round)" "${simAlone:-n/a} x real time" ">= 1000 x" "$(verdict "${simAlone:-}" 1000 ">=")"
    row "  the same game code headless (zorbelkan-sim VmHWM)" "${simPeak:-n/a} MiB" "" ""
    row "sim: the bot's 11-round game, played live" "${simSpeed:-n/a} x real time" ">= 1000 x" "$(verdict "${simSpeed:-}" 1000 ">=")"
    row "  replayed in one batch, today's sim, clock in 1 ms steps" "${steppedSpeed:-n/a} x real time" "" ""
    row "  replayed in one batch, today's sim, clock leaping" "${leapingSpeed:-n/a} x real time" ">= 20000 x" "$(verdict "${leapingSpeed:-}" 20000 ">=")"
    row "  the same replies played back by a stand-in: pipes, driver" "${playbackSpeed:-n/a} x real time" "" ""
    row "    of the leaping replay's time, the stand-in's" "${leapingShare:-n/a} %" "" ""
    row "  median replays: 1 ms steps / leaping / stand-in" "${steppedMedian:-n/a} / ${leapingMedian:-n/a} / ${playbackMedian:-n/a} x" "" ""
    row "  virtual ${virtualSeconds:-n/a} s in real: live / 1 ms steps / leaping / stand-in" "${liveReal:-n/a} / ${steppedReal:-n/a} / ${leapingReal:-n/a} / ${playbackReal:-n/a} s" "" ""
    row "  every replay (${replayCommands:-n/a}) answered as the live game" "${replaySame:-n/a}" "yes" "$([ "${replaySame:-}" = yes ] && echo met || echo MISSED)"
    row "sim-script fuzzing, 1 job, sanitizers (${BENCH_FUZZ_SECONDS} s)" "${fuzzRate:-n/a} inputs/s" ">= 2000/s" "$(verdict "${fuzzRate:-}" 2000 ">=")"
fi
if part web; then
    webSite=$(realpath "$WEB_SITE_DIR")
    webRows=$(cd tests/web && npm ci --no-audit --no-fund --prefer-offline --loglevel=error >/dev/null 2>&1 &&
        BUILD_DIR=$(realpath "$build") WEB_SITE_DIR=$webSite BENCH_CPU_SECONDS=$BENCH_CPU_SECONDS \
        node bench_web.mjs 2>"$work/web-bench.err")
    if [ -n "$webRows" ]; then
        while IFS=$'\t' read -r measure value target verdict; do row "$measure" "$value" "$target" "$verdict"; done <<<"$webRows"
    else
        row "browser rows: the measure did not run (see below)" "n/a" "" ""
        tail -n 5 "$work/web-bench.err" >&2
    fi
fi
