#!/usr/bin/env bash
# Replays in the window on a virtual X server: a game recorded by the sim is
# watched with zorbelkan --replay (its title, the speed and pause keys, the
# end, nothing written but window.ini), and a game played in the window with
# --record is verified by zorbelkan-sim --replay and kept as replays/last.zrp.
# Usage: window_replay_test.sh BUILD_DIR SOURCE_DIR. Exit 77: skipped.
set -u
build=$(cd "$1" && pwd)
game=$build/zorbelkan
sim=$build/zorbelkan-sim
probe=$build/x11_probe
. "$(dirname "${BASH_SOURCE[0]}")/support/window_session.sh"

[ -x "$game" ] || skip "the window build ($game) was not built (ZORBELKAN_WINDOW is off)"
command -v Xvfb >/dev/null || skip "Xvfb is not installed (apt-get install xvfb)"
command -v xdotool >/dev/null || skip "xdotool is not installed (apt-get install xdotool)"
[ -x "$probe" ] || skip "the helper $probe was not built (no Xlib headers)"

openWorkFolder
fail() {
    echo "FAILED: $*"
    [ -s "$work/game.err" ] && { echo "--- game.err"; grep -v '^ALSA lib' "$work/game.err" | tail -20; }
    exit 1
}
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data SDL_AUDIODRIVER=dummy
startVirtualDisplay 1280x1024x24

# The window of the game just started, found by its process.
findWindowOf() {
    window=
    for _ in $(seq 100); do
        window=$(xdotool search --pid "$game_pid" --name '.' 2>/dev/null | head -1)
        [ -n "$window" ] && return 0
        kill -0 "$game_pid" 2>/dev/null || fail "the game stopped at start: $(cat "$work/game.err")"
        sleep 0.1
    done
    fail "no window of the game appeared"
}
titleIs() { [ "$(xdotool getwindowname "$window" 2>/dev/null)" = "$1" ]; }
waitForTitle() {  # title seconds
    for _ in $(seq $(( $2 * 10 ))); do titleIs "$1" && return 0; sleep 0.1; done
    fail "the title is \"$(xdotool getwindowname "$window" 2>/dev/null)\", not \"$1\""
}

# --- A game recorded by the sim: three blocks, a pause, a lost round, a name.
mkdir "$work/watch"
cd "$work/watch" || exit 1
cp "$build/zobl.fnt" .
printf '%s\n' idle 'key Enter' idle 'key Enter' idle 'key Right' 'key Enter' 'key F3' 'key Space' 'key Enter' idle \
    'key F2' idle 'key x' idle 'run 310' idle 'type ANN' 'key Enter' idle 'run 3' quit |
    "$sim" --seed 5 --date 12-24-2026 --record "$work/game.zrp" >/dev/null || fail "the sim did not record"
verdict=$("$sim" --replay "$work/game.zrp") || fail "the sim does not verify its own replay: $verdict"
rm -f Zobl.dat
before=$(find . | sort)

"$game" --replay "$work/game.zrp" >"$work/game.out" 2>"$work/game.err" &
game_pid=$!
findWindowOf
waitForTitle "Replay: ANN, 75 points, 1x" 5
xdotool key --window "$window" Right; sleep 0.2
xdotool key --window "$window" KP_Add; sleep 0.2
waitForTitle "Replay: ANN, 75 points, 4x" 2
xdotool key --window "$window" space
waitForTitle "Replay: ANN, 75 points, 4x, paused" 2
xdotool key --window "$window" space; sleep 0.2
xdotool key --window "$window" Right Right Right Left; sleep 0.2
waitForTitle "Replay: ANN, 75 points, 8x" 2
xdotool key --window "$window" Right
waitForTitle "Replay: ANN, 75 points, 16x, ended" 40
echo "ok: the replay played to its end in the window, its title following the keys"
xdotool key --window "$window" Escape
for _ in $(seq 50); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game_pid" 2>/dev/null && fail "Esc did not end the watching"
wait "$game_pid" || fail "the watching ended with status $?"
game_pid=
[ "$(find . | sort)" = "$before" ] || fail "watching wrote into the game folder: $(find . | sort | tr '\n' ' ')"
echo "ok: Esc ended it; nothing was written in the game folder"

"$game" --replay 3 >"$work/game.out" 2>"$work/game.err"
[ $? -eq 2 ] && grep -q 'zorbelkan: the top ten has no entry of rank 3' "$work/game.err" ||
    fail "--replay 3 without such an entry: $(cat "$work/game.err")"
printf 'ZBRP\002rest' >"$work/other.zrp"
"$game" --replay "$work/other.zrp" >"$work/game.out" 2>"$work/game.err"
[ $? -eq 2 ] && grep -q 'a replay of format version 2, this game reads version 1' "$work/game.err" ||
    fail "another version was not refused: $(cat "$work/game.err")"
echo "ok: a missing entry and another version are refused with status 2"

# --- A game played in the window, recorded, and verified by the sim.
mkdir "$work/play"
cd "$work/play" || exit 1
cp "$build/zobl.fnt" .
"$game" --record ../window.zrp >"$work/game.out" 2>"$work/game.err" &
game_pid=$!
findWindowOf
sleep 10  # the title runs its course to the main menu
xdotool key --window "$window" Return
sleep 3   # the round banner
for k in Return Right Return F3 space Return Right Right Return; do xdotool key --window "$window" "$k"; sleep 0.15; done
xdotool key --window "$window" F2; sleep 0.5
xdotool key --window "$window" x; sleep 0.5
xdotool key --window "$window" Escape; sleep 0.5
xdotool key --window "$window" y
for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game_pid" 2>/dev/null && fail "Yes to the quit prompt did not end the game"
wait "$game_pid"
game_pid=
[ -s ../window.zrp ] || fail "--record wrote no replay"
cmp -s ../window.zrp replays/last.zrp || fail "replays/last.zrp is not the game's replay"
verdict=$("$sim" --replay ../window.zrp)
status=$?
[ $status -eq 0 ] || fail "the sim does not verify the window's replay (status $status): $verdict"
case $verdict in *'"ending":"quit"'*) ;; *) fail "the verdict is not of a quit game: $verdict" ;; esac
echo "ok: the window's replay verifies in the sim: $verdict"
