#!/usr/bin/env bash
# Screens the window must still suit: on a 320 x 200 desktop (openbox) the
# first window is the largest 4:3 one that fits, wholly on the screen; on an
# 8-bit display the game says it needs a 16- or 24-bit visual and exits 1.
# Usage: window_small_screen_test.sh BUILD_DIR SOURCE_DIR. Exit 77: skipped.
set -u
build=$(cd "$1" && pwd)
game=$build/zorbelkan
probe=$build/x11_probe
. "$(dirname "${BASH_SOURCE[0]}")/support/window_session.sh"

needWindowTools openbox
openGameFolder

# --- 320 x 200: the window and its title bar on the screen, at 4:3.
startVirtualDisplay 320x200x24
startWindowManager
startGame
read -r x y size < <("$probe" where "$window")
width=${size%x*} height=${size#*x}
[ "$x" -ge 0 ] && [ "$y" -gt 0 ] && [ $((x + width)) -le 320 ] && [ $((y + height)) -le 200 ] ||
    fail "the window's inside ($x $y ${width}x$height) is not wholly on the 320 x 200 screen"
[ $((width * 3 - height * 4)) -ge -4 ] && [ $((width * 3 - height * 4)) -le 4 ] ||
    fail "the window (${width}x$height) is not 4:3"
[ "$width" -ge 160 ] || fail "the window (${width}x$height) is smaller than it needs to be"
closeGameWindow || fail "the game ended with status $?"
echo "ok: on a 320 x 200 screen the window is ${width}x$height at $x,$y"
kill "$wm_pid" "$xvfb_pid" 2>/dev/null
wait "$wm_pid" "$xvfb_pid" 2>/dev/null
wm_pid= xvfb_pid=

# --- An 8-bit display: what is missing is said, status 1.
startVirtualDisplay 640x480x8
"$game" >game.out 2>game.err &
game_pid=$!
expectGameEnd 10 "an 8-bit display"
[ "$status" = 1 ] || fail "on an 8-bit display the game ended with status $status"
grep -q "no 16- or 24-bit visual (TrueColor)" game.err || fail "the game did not say it needs a 16- or 24-bit visual"
grep -q "graphical desktop" game.err && fail "the game said it needs a graphical desktop, which it has"
echo "ok: on an 8-bit display: $(tail -1 game.err)"
