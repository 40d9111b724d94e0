# What the window tests share: the tools they need, a scratch folder (and a
# game folder in it), a virtual X server and a window manager, the game's
# window found and closed, F12 screenshots. Sourced by the scripts in tests/,
# which set game and probe first; a script whose failures should show
# something else defines its own fail() after sourcing this.
# Needs: work (set by openWorkFolder), game_pid, window, probe.

xvfb_pid=
wm_pid=
game_pid=

# Exit status 77 tells ctest the test was skipped, not passed.
skip() { echo "SKIPPED: $*"; exit 77; }

# What went wrong, then the end of what the game said (the sound library's
# chatter left out) and the window.ini it left, where there are any.
fail() {
    echo "FAILED: $*"
    [ -s "${work:-}/game.err" ] && { echo "--- game.err"; grep -v '^ALSA lib' "$work/game.err" | tail -20; }
    [ -n "${ini:-}" ] && [ -f "$ini" ] && { echo "--- window.ini"; cat "$ini"; }
    exit 1
}

# The test is skipped unless it has the window build, Xvfb, xdotool and the
# probe, and each tool named (openbox, python3).
needWindowTools() {  # [openbox] [python3]
    [ -x "$game" ] || skip "the window build ($game) was not built (ZORBELKAN_WINDOW is off)"
    command -v Xvfb >/dev/null || skip "Xvfb is not installed (apt-get install xvfb)"
    command -v xdotool >/dev/null || skip "xdotool is not installed (apt-get install xdotool)"
    local tool
    for tool in "$@"; do
        case $tool in
            openbox)
                command -v openbox >/dev/null || skip "no window manager: openbox is not installed (apt-get install openbox)"
                command -v xprop >/dev/null || skip "xprop is not installed (apt-get install x11-utils)" ;;
            *) command -v "$tool" >/dev/null || skip "$tool is not installed" ;;
        esac
    done
    [ -x "$probe" ] || skip "the helper $probe was not built (no Xlib headers)"
}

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

# The scratch folder as the game's folder and the current one: the font in
# it, the window's remembered place (ini, window.ini) and the player's data
# folder inside it, and no sound device.
openGameFolder() {
    openWorkFolder
    cp "$build/zobl.fnt" "$work/"
    cd "$work" || exit 1
    export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data SDL_AUDIODRIVER=dummy
    ini=$XDG_CONFIG_HOME/zorbelkan/window.ini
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

# openbox on the display, once it takes windows in. It names its check window
# on the root (EWMH) as it takes the display over, but shows windows only some
# time later: a game window mapped before that is taken in late, seconds into
# the game on a loaded machine, and loses the focus then (a round or a replay
# being watched pauses); one mapped in between is never shown at all, and the
# game waits for it for good. So a window of the probe's own is shown first.
startWindowManager() {
    openbox >"$work/wm.out" 2>"$work/wm.err" &
    wm_pid=$!
    for _ in $(seq 100); do
        if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
            "$probe" takeswindows 10 && return 0
            fail "openbox took the display over but showed no window within 10 s"
        fi
        kill -0 "$wm_pid" 2>/dev/null || fail "openbox ended at start: $(cat "$work/wm.err")"
        sleep 0.1
    done
    fail "openbox did not take over the display within 10 s"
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

# The game started with the arguments given, its window found and given a
# moment to be mapped and placed; closeGame closes it, the game ending well.
startGame() {  # [game arguments]
    "$game" "$@" >"$work/game.out" 2>"$work/game.err" &
    game_pid=$!
    expectGameWindow "no window titled \"Zorbelkan II\" appeared" "$work/game.err"
    sleep 1
}
closeGame() { closeGameWindow || fail "the game ended with status $?"; }

# The just-started game's window, whatever its title says (a replay's names
# the replay), or the test fails.
expectWindowOfGame() {
    window=
    for _ in $(seq 100); do
        window=$(xdotool search --pid "$game_pid" --name '.' 2>/dev/null | head -1)
        [ -n "$window" ] && return 0
        kill -0 "$game_pid" 2>/dev/null || fail "the game stopped at start: $(cat "$work/game.err" 2>/dev/null)"
        sleep 0.1
    done
    fail "no window of the game appeared"
}

# The window's title matches the pattern (grep -E) within WITHIN seconds, or
# the test fails saying what it said instead.
titleSays() {  # pattern what [within]
    local tries=$(( ${3:-3} * 10 ))
    for _ in $(seq "$tries"); do xdotool getwindowname "$window" | grep -Eq "$1" && return 0; sleep 0.1; done
    fail "the window's title is \"$(xdotool getwindowname "$window")\", not $2"
}

# The game ends within the seconds given, or the test fails saying that what
# was done did not end it; status is then the game's exit status.
expectGameEnd() {  # seconds what-was-done
    for _ in $(seq $(( $1 * 10 ))); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$game_pid" 2>/dev/null && fail "$2 did not end the game"
    wait "$game_pid"
    status=$?
    game_pid=
}

# Closes the window as a player would; the game has five seconds to end.
# Gives the game's exit status.
closeGameWindow() {
    "$probe" close "$window"
    expectGameEnd 5 "closing the window"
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
