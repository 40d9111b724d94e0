#!/usr/bin/env bash
# Started with standard input, output or error closed (`zorbelkan >&-`), the
# game puts /dev/null there first thing: no file or connection it opens later
# takes those numbers, so what is written to standard output never lands in
# the X connection or the table. Checked with the sim (a whole game saved) and
# with the window build on a virtual X server (a hundred F12 screenshots, the
# game answering all along).
# Usage: closed_descriptors_test.sh BUILD_DIR SOURCE_DIR. Exit 77: skipped.
set -u
build=$(cd "$1" && pwd)
sim=$build/zorbelkan-sim
game=$build/zorbelkan
probe=$build/x11_probe
. "$(dirname "${BASH_SOURCE[0]}")/support/window_session.sh"

openGameFolder
fail() { echo "FAILED: $*"; exit 1; }

# --- The sim, its descriptors closed in every combination: the game is
# played and saved, and the table is the ten records and nothing else.
printf 'idle 60\nkey Enter\nidle 10\nkey Enter\nrun 320\ntype closed\nkey Enter\nrun 2\nquit\n' >script
for closed in '>&-' '<&- >&- 2>&-' '2>&-' '<&-'; do
    rm -f Zobl.dat
    eval "timeout 30 \"$sim\" --seed 5 script >replies $closed"
    status=$?
    [ "$status" -eq 0 ] || fail "the sim with $closed ended with status $status"
    [ "$(stat -c %s Zobl.dat)" -eq 280 ] || fail "the sim with $closed left a table of $(stat -c %s Zobl.dat) bytes"
    [ "$(head -c 8 Zobl.dat)" = "CLOSED  " ] || fail "the sim with $closed did not save the entry"
done
echo "ok: the sim with standard descriptors closed plays and saves its table whole"

needWindowTools

startVirtualDisplay 1024x768x24

SDL_AUDIODRIVER=dummy "$game" >&- 2>game.err &
game_pid=$!
expectGameWindow "no window appeared" game.err
[ "$(readlink "/proc/$game_pid/fd/1")" = /dev/null ] || fail "standard output is $(readlink "/proc/$game_pid/fd/1"), not /dev/null"

# Each F12 writes a screenshot; a message written into the X connection
# would wedge the game once the buffer was flushed.
presses=120
for _ in $(seq "$presses"); do
    xdotool key --window "$window" F12
    sleep 0.02
done
# Each is the screen at 1280 x 960, compressed: some tens of milliseconds
# apiece, several times that in a sanitizer build.
for _ in $(seq 600); do
    [ "$(ls zorbelkan-*.png 2>/dev/null | wc -l)" -ge "$presses" ] && break
    sleep 0.1
done
shots=$(ls zorbelkan-*.png 2>/dev/null | wc -l)
[ "$shots" -eq "$presses" ] || fail "$presses presses of F12 gave $shots screenshots"
echo "ok: the window build with standard output closed: $shots screenshots for $presses presses of F12"

closeGameWindow
status=$?
[ "$status" -eq 0 ] || fail "the game ended with status $status when its window was closed"
echo "ok: closing the window ended the game normally"
