#!/usr/bin/env bash
# The window's half of replay_test.mjs: the window build under openbox on a
# virtual X server, driven by xdotool.
#   window_replay_session.sh BUILD_DIR record OUT.zrp
#     plays a short game in the window (blocks, a colour change, a pause, the
#     quit prompt answered Yes) with --record OUT.zrp;
#   window_replay_session.sh BUILD_DIR watch FILE.zrp LAST_KEY.png END.png
#     watches FILE.zrp at 16x with --replay and --last-key-shot, and takes
#     F12's picture of the screen it ends on.
# Exit 77: the window build, Xvfb, openbox or xdotool is missing (skipped).
set -u
build=$(cd "$1" && pwd)
game=$build/zorbelkan
probe=$build/x11_probe
. "$(dirname "${BASH_SOURCE[0]}")/../support/window_session.sh"

[ -x "$game" ] || skip "the window build ($game) was not built"
command -v Xvfb >/dev/null || skip "Xvfb is not installed (apt-get install xvfb)"
command -v openbox >/dev/null || skip "openbox is not installed (apt-get install openbox)"
command -v xdotool >/dev/null || skip "xdotool is not installed (apt-get install xdotool)"
command -v xprop >/dev/null || skip "xprop is not installed (apt-get install x11-utils)"

openWorkFolder
fail() {
    echo "FAILED: $*" >&2
    [ -s "$work/game.err" ] && grep -v '^ALSA lib' "$work/game.err" | tail -20 >&2
    exit 1
}
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data SDL_AUDIODRIVER=dummy
startVirtualDisplay 1280x1024x24
startWindowManager
mkdir "$work/game"
cp "$build/zobl.fnt" "$work/game/"
cd "$work/game" || exit 1

titleIs() { [ "$(xdotool getwindowname "$window" 2>/dev/null)" = "$1" ]; }
awaitEnd() {  # seconds
    for _ in $(seq $(( $1 * 10 ))); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$game_pid" 2>/dev/null && fail "the game did not end"
    wait "$game_pid" || fail "the game ended with status $?"
    game_pid=
}

case $2 in
record)
    out=$(realpath -m "$3")
    "$game" --record "$out" >"$work/game.out" 2>"$work/game.err" &
    game_pid=$!
    expectGameWindow "no window of the game appeared" "$work/game.err"
    sleep 10  # the title runs its course to the main menu
    xdotool key --window "$window" Return
    sleep 3   # the round banner
    for k in Return Right Return F3 space Return Right Right Return Left Return; do xdotool key --window "$window" "$k"; sleep 0.15; done
    xdotool key --window "$window" F2; sleep 0.5
    xdotool key --window "$window" x; sleep 0.5
    xdotool key --window "$window" Escape; sleep 0.5
    xdotool key --window "$window" y
    awaitEnd 10
    [ -s "$out" ] || fail "--record wrote no replay"
    ;;
watch)
    file=$(realpath "$3") lastKey=$(realpath -m "$4") end=$(realpath -m "$5")
    "$game" --replay "$file" --last-key-shot "$lastKey" >"$work/game.out" 2>"$work/game.err" &
    game_pid=$!
    window=
    for _ in $(seq 100); do
        window=$(xdotool search --pid "$game_pid" --name '^Replay: ' 2>/dev/null | head -1)
        [ -n "$window" ] && break
        kill -0 "$game_pid" 2>/dev/null || fail "the game stopped at start"
        sleep 0.1
    done
    [ -n "$window" ] || fail "no window of the replay appeared"
    sleep 1  # mapped, placed and focused by the window manager
    # Taken in by the window manager, the window does not pause the watching.
    xdotool getwindowname "$window" | grep -q ', 1x$' || fail "the replay at start: $(xdotool getwindowname "$window")"
    xdotool key --window "$window" Right Right Right Right
    for _ in $(seq 600); do xdotool getwindowname "$window" | grep -q ', 16x, ended$' && break; sleep 0.1; done
    xdotool getwindowname "$window" | grep -q ', 16x, ended$' || fail "the replay did not end at 16x: $(xdotool getwindowname "$window")"
    shot=$(takeShot)
    mv "$shot" "$end"
    [ -s "$lastKey" ] || fail "--last-key-shot wrote no picture"
    xdotool key --window "$window" Escape
    awaitEnd 5
    ;;
*)
    fail "record or watch, not $2"
    ;;
esac
