#!/usr/bin/env bash
# Replays in the window on a virtual X server: a game recorded by the sim is
# watched with zorbelkan --replay (its title, the speed and pause keys, the
# end, nothing written but window.ini) and ends on the very screen the sim's
# playback ends on; one whose round took the focus pause during its banner
# reaches the sim's screen at its last key; a game played in the window with
# --record is verified by zorbelkan-sim --replay, kept as replays/last.zrp,
# and watched at 1x and at 16x to the sim's last screen. Screens are compared game pixel by game pixel
# (all 640 x 350) between the window's F12 picture and the sim's shot.
# Usage: window_replay_test.sh BUILD_DIR SOURCE_DIR. Exit 77: skipped.
set -u
build=$(cd "$1" && pwd)
game=$build/zorbelkan
sim=$build/zorbelkan-sim
probe=$build/x11_probe
source=$(cd "${2:-$(dirname "${BASH_SOURCE[0]}")/..}" && pwd)
. "$(dirname "${BASH_SOURCE[0]}")/support/window_session.sh"

needWindowTools python3
openWorkFolder
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data SDL_AUDIODRIVER=dummy
startVirtualDisplay 1280x1024x24

# A picture of the window's screen (F12's, 1280 x 960) is the sim's shot of
# the same moment: every game pixel of the 640 x 350 has its colour (each
# attribute a colour of its own).
sameScreenAsSim() {  # window.png sim-shot.png what
    [ -s "$1" ] || fail "$3: the window wrote no picture $1"
    python3 "$source/tools/compare_screens.py" "$1" "$2" >"$work/compare.out" ||
        fail "$3: the window's screen is not the sim's: $(cat "$work/compare.out")"
    echo "ok: $3 is the sim's screen ($(cat "$work/compare.out"))"
}
# F12 on the screen now shown, as the file named.
shootWindow() {  # file
    local shot
    shot=$(takeShot)
    mv "$shot" "$1"
    rm -f shots.before
}

# --- A game recorded by the sim: three blocks, a pause, a lost round, a name.
mkdir "$work/watch"
cd "$work/watch" || exit 1
cp "$build/zobl.fnt" .
printf '%s\n' idle 'key Enter' idle 'key Enter' idle 'key Right' 'key Enter' 'key F3' 'key Space' 'key Enter' idle \
    'key F2' idle 'key x' idle 'run 310' idle 'type ANN' 'key Enter' idle 'run 3' quit |
    "$sim" --seed 5 --date 12-24-2026 --record "$work/game.zrp" >/dev/null || fail "the sim did not record"
verdict=$("$sim" --replay "$work/game.zrp" --shot "$work/sim-end.png" --last-key-shot "$work/sim-last-key.png") ||
    fail "the sim does not verify its own replay: $verdict"
# The last key is the name's Enter: its screen shows the name typed in.
[ "$("$probe" lit "$work/sim-last-key.png")" -gt 20000 ] || fail "the sim's last key's screen is nearly black"
rm -f Zobl.dat
before=$(find . | sort)

"$game" --replay "$work/game.zrp" --last-key-shot "$work/window-last-key.png" >"$work/game.out" 2>"$work/game.err" &
game_pid=$!
expectWindowOfGame
titleSays "^Replay: ANN, 75 points, 1x$" "\"Replay: ANN, 75 points, 1x\"" 5
xdotool key --window "$window" Right; sleep 0.2
xdotool key --window "$window" KP_Add; sleep 0.2
titleSays "^Replay: ANN, 75 points, 4x$" "\"Replay: ANN, 75 points, 4x\"" 2
xdotool key --window "$window" space
titleSays "^Replay: ANN, 75 points, 4x, paused$" "\"Replay: ANN, 75 points, 4x, paused\"" 2
xdotool key --window "$window" space; sleep 0.2
xdotool key --window "$window" Right Right Right Left; sleep 0.2
titleSays "^Replay: ANN, 75 points, 8x$" "\"Replay: ANN, 75 points, 8x\"" 2
xdotool key --window "$window" Right
titleSays "^Replay: ANN, 75 points, 16x, ended$" "\"Replay: ANN, 75 points, 16x, ended\"" 40
echo "ok: the replay played to its end in the window, its title following the keys"
shootWindow "$work/window-end.png"
sameScreenAsSim "$work/window-last-key.png" "$work/sim-last-key.png" "the sim's game watched at 1x to 16x, at its last key,"
sameScreenAsSim "$work/window-end.png" "$work/sim-end.png" "the sim's game watched at 1x to 16x, once ended,"
xdotool key --window "$window" Escape
expectGameEnd 5 "Esc while watching"
[ "$status" = 0 ] || fail "the watching ended with status $status"
[ "$(find . | sort)" = "$before" ] || fail "watching wrote into the game folder: $(find . | sort | tr '\n' ' ')"
echo "ok: Esc ended it; nothing was written in the game folder"

# --- A game recorded by the sim whose round 1 took the focus pause during its
# banner, waited out paused, a block, then Yes to the quit prompt: watched at
# 16x to the sim's screen at its last key (the quit prompt's Yes).
printf '%s\n' idle 'key Enter' 'run 0.5' focus-lost 'run 299' 'key x' 'run 5' 'key Enter' idle 'run 1' 'key Esc' idle \
    'key y' idle | "$sim" --seed 5 --date 12-24-2026 --record "$work/banner-pause.zrp" >/dev/null ||
    fail "the sim did not record the banner's pause"
verdict=$("$sim" --replay "$work/banner-pause.zrp" --last-key-shot "$work/sim-pause-last-key.png") ||
    fail "the sim does not verify its own replay of the banner's pause: $verdict"
"$game" --replay "$work/banner-pause.zrp" --last-key-shot "$work/window-pause-last-key.png" >"$work/game.out" 2>"$work/game.err" &
game_pid=$!
expectWindowOfGame
titleSays "^Replay: 25 points, 1x$" "\"Replay: 25 points, 1x\"" 5
xdotool key --window "$window" Right Right Right Right
titleSays "^Replay: 25 points, 16x, ended$" "\"Replay: 25 points, 16x, ended\"" 60
sameScreenAsSim "$work/window-pause-last-key.png" "$work/sim-pause-last-key.png" \
    "the sim's game with the banner's focus pause, watched at 16x, at its last key,"
xdotool key --window "$window" Escape
expectGameEnd 5 "Esc while watching the banner's focus pause"
[ "$status" = 0 ] || fail "the watching of the banner's focus pause ended with status $status"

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
expectWindowOfGame
sleep 10  # the title runs its course to the main menu
xdotool key --window "$window" Return
sleep 3   # the round banner
for k in Return Right Return F3 space Return Right Right Return; do xdotool key --window "$window" "$k"; sleep 0.15; done
xdotool key --window "$window" F2; sleep 0.5
xdotool key --window "$window" x; sleep 0.5
xdotool key --window "$window" Escape; sleep 0.5
xdotool key --window "$window" y
expectGameEnd 10 "Yes to the quit prompt"
[ -s ../window.zrp ] || fail "--record wrote no replay"
cmp -s ../window.zrp replays/last.zrp || fail "replays/last.zrp is not the game's replay"
verdict=$("$sim" --replay ../window.zrp)
status=$?
[ $status -eq 0 ] || fail "the sim does not verify the window's replay (status $status): $verdict"
case $verdict in *'"ending":"quit"'*) ;; *) fail "the verdict is not of a quit game: $verdict" ;; esac
echo "ok: the window's replay verifies in the sim: $verdict"

# --- The window's game watched in the window to its end, at 1x and at 16x
# from its first moment: both end on the sim's screens of it.
"$sim" --replay ../window.zrp --shot "$work/sim-window-end.png" --last-key-shot "$work/sim-window-last-key.png" >/dev/null ||
    fail "the sim's shots of the window's game"
[ "$("$probe" lit "$work/sim-window-last-key.png")" -gt 20000 ] || fail "the window's game's last key's screen is nearly black"
cd "$work/watch" || exit 1
for speed in 1 16; do
    rm -f "$work/window-last-key.png"
    "$game" --replay ../window.zrp --last-key-shot "$work/window-last-key.png" >"$work/game.out" 2>"$work/game.err" &
    game_pid=$!
    expectWindowOfGame
    [ "$speed" = 16 ] && xdotool key --window "$window" Right Right Right Right
    titleSays "^Replay: [0-9]+ points, ${speed}x, ended$" "the end at ${speed}x" 30
    shootWindow "$work/window-end.png"
    sameScreenAsSim "$work/window-last-key.png" "$work/sim-window-last-key.png" "the window's game watched at ${speed}x, at its last key,"
    sameScreenAsSim "$work/window-end.png" "$work/sim-window-end.png" "the window's game watched at ${speed}x, once ended,"
    xdotool key --window "$window" Escape
    expectGameEnd 5 "Esc while watching at ${speed}x"
    [ "$status" = 0 ] || fail "the watching at ${speed}x ended with status $status"
done
