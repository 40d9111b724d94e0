# What the window tests share: a scratch folder, a virtual X server, the
# game's window found and closed, F12 screenshots. Sourced by the scripts in
# tests/; each defines its own fail() (what it shows on a failure differs).
# Needs: work (set by openWorkFolder), game_pid, window, probe.

xvfb_pid=
wm_pid=
game_pid=

# Exit status 77 tells ctest the test was skipped, not passed.
skip() { echo "SKIPPED: $*"; exit 77; }

# Whatever the test started must not outlive it; KEEP_WORK=1 keeps its files to look at.
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    [ -n "${KEEP_WORK:-}" ] && echo "kept $work" || rm -rf "$work"
}

# A folder of the test's own, cleaned up however the test ends.
openWorkFolder() {
    work=$(mktemp -d)
    trap cleanup EXIT
}

# Xvfb picks a free display number itself (-displayfd), so tests can run side
# by side; DISPLAY names it once it answers. -noreset: a bare server resets
# when its last client leaves, and SDL looks at the display once before it
# connects for good; the game's real connection, landing in the reset of a
# busy machine, would find no server and the game would end at once.
startVirtualDisplay() {  # screen [more Xvfb options]
    exec 3>"$work/display"
    Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp -noreset "${@:2}" >"$work/xvfb.out" 2>"$work/xvfb.err" &
    xvfb_pid=$!
    exec 3>&-
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    [ -s "$work/display" ] || fail "Xvfb did not start"
    export DISPLAY=:$(head -1 "$work/display")
    # Ready once a client is served, not only once it listens.
    for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && return 0; sleep 0.1; done
    fail "Xvfb on $DISPLAY does not answer"
}

# The window takes a moment to map: sets window within ten seconds (its title
# the game's name, or the name and a message after it), extra
# arguments narrow xdotool's search. Status 1: none came; 2: the game stopped.
findGameWindow() {  # [xdotool search options]
    window=
    for _ in $(seq 100); do
        window=$(xdotool search "$@" --name '^Zorbelkan II( - .*)?$' 2>/dev/null | head -1)
        [ -n "$window" ] && return 0
        kill -0 "$game_pid" 2>/dev/null || return 2
        sleep 0.1
    done
    return 1
}

# The just-started game's window, or the test fails saying why there is none
# (with what the game wrote on its standard error, when that file is named).
expectGameWindow() {  # what to say when none appeared [the game's stderr file]
    findGameWindow
    case $? in
        2) fail "the game stopped at start${2:+: $(cat "$2" 2>/dev/null)}" ;;
        1) fail "$1" ;;
    esac
}

# The window's title matches the pattern (grep -E) within WITHIN seconds, or
# the test fails saying what it said instead.
titleSays() {  # pattern what [within]
    local tries=$(( ${3:-3} * 10 ))
    for _ in $(seq "$tries"); do xdotool getwindowname "$window" | grep -Eq "$1" && return 0; sleep 0.1; done
    fail "the window's title is \"$(xdotool getwindowname "$window")\", not $2"
}

# Closes the window as a player would; the game has five seconds to end.
# Gives the game's exit status.
closeGameWindow() {
    "$probe" close "$window"
    for _ in $(seq 50); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$game_pid" 2>/dev/null && fail "closing the window did not end the game"
    wait "$game_pid"
    local status=$?
    game_pid=
    return "$status"
}

# Presses F12 and gives the name of the screenshot it wrote: the one file
# named zorbelkan-*.png (in the current folder) that was not there before.
takeShot() {
    local name
    ls zorbelkan-*.png 2>/dev/null | sort >shots.before
    xdotool key --window "$window" F12
    for _ in $(seq 50); do
        name=$(ls zorbelkan-*.png 2>/dev/null | sort | comm -13 shots.before - | head -1)
        [ -n "$name" ] && [ -s "$name" ] && { sleep 0.05; echo "$name"; return 0; }
        sleep 0.1
    done
    fail "F12 wrote no new screenshot"
}
