#!/usr/bin/env bash
# The window build as a player meets it, on a virtual X server: it opens a
# window titled "Zorbelkan II" (at the first start with the window's own keys
# and the missing sound device after it) of class io.github.zorbelkan.Zorbelkan at 4:3, shows the game's screen in it, answers
# keys, keeps the picture 4:3 and letterboxed when the window is resized,
# writes F12 screenshots, runs silent without audio, ends cleanly when the
# window is closed, and without any display says so and fails cleanly.
# Usage: window_xvfb_test.sh BUILD_DIR SOURCE_DIR. Exit 77: skipped.
set -u
build=$(cd "$1" && pwd)
game=$build/zorbelkan
probe=$build/x11_probe
. "$(dirname "${BASH_SOURCE[0]}")/support/window_session.sh"

[ -x "$game" ] || skip "the window build ($game) was not built (ZORBELKAN_WINDOW is off)"

openGameFolder
fail() {
    echo "FAILED: $*"
    for f in "$work"/*.err; do [ -s "$f" ] && { echo "--- $f"; grep -v '^ALSA lib' "$f" | tail -20; }; done
    exit 1
}

# --- Without a display the game says so and stops with a failure status.
env -u DISPLAY -u WAYLAND_DISPLAY timeout 30 "$game" >nodisplay.out 2>nodisplay.err
status=$?
[ "$status" -ne 124 ] || fail "without a display the game did not stop"
[ "$status" -ne 0 ] && [ "$status" -lt 128 ] || fail "without a display the game ended with status $status"
grep -q "no display could be opened" nodisplay.err || fail "without a display the game did not say why"
echo "ok: without a display: status $status, \"$(grep -m1 'no display' nodisplay.err)\""

needWindowTools

# --- A virtual X server on a free display number of its own choosing.
startVirtualDisplay 1280x1024x24

# --- The game starts in its window, silent where audio is asked of a driver
# that does not exist.
SDL_AUDIODRIVER=no-such-driver "$game" >game.out 2>game.err &
game_pid=$!
expectGameWindow "no window titled \"Zorbelkan II\" appeared" game.err
# The first start (no window.ini yet) names the window's own keys in the
# title, after the missing sound device, for a few seconds.
titleSays '^Zorbelkan II - no sound device; F9 symbols, F11 full screen, F12 screenshot$' \
    "the missing sound device and the window's keys" 1
echo "ok: the first start's title: \"$(xdotool getwindowname "$window")\""
# The window's class (X11 WM_CLASS) is the app id the menu entry names.
app=io.github.zorbelkan.Zorbelkan
class=$(xprop -id "$window" WM_CLASS)
[ "$class" = "WM_CLASS(STRING) = \"$app\", \"$app\"" ] || fail "the window's class is $class"
grep -qx "StartupWMClass=$app" "$2/data/desktop/$app.desktop" || fail "the menu entry names no StartupWMClass=$app"
echo "ok: $class, as the menu entry's StartupWMClass"
read -r width height < <(xdotool getwindowgeometry "$window" | awk '/Geometry/ {split($2, s, "x"); print s[1], s[2]}')
[ $((width * 3)) -eq $((height * 4)) ] || fail "the window opened at $width x $height, not 4:3"
echo "ok: window \"Zorbelkan II\" at $width x $height"
sleep 0.5
[ "$(grep -c 'runs silent' game.err)" -eq 1 ] || fail "no audio: the game should say once that it runs silent"
titleSays '^Zorbelkan II$' "the game's name alone after the start's message" 8
echo "ok: then the title is the game's name alone"

# The game is waiting for a key once its screen keeps still for longer than
# any pause of its animations.
waitForStillScreen() {
    local previous current same=0
    previous=$(takeShot)
    for _ in $(seq 40); do
        sleep 1.5
        current=$(takeShot)
        if cmp -s "$previous" "$current"; then same=$((same + 1)); else same=0; fi
        [ "$same" -ge 3 ] && { echo "$current"; return 0; }
        previous=$current
    done
    fail "the screen never kept still"
}

# The window must show what the game's screen holds, letterboxed at 4:3:
# judged when the screen did not change while the window was read. At the
# default size every game pixel has a window pixel of its very colour; the
# second argument lowers that share (per mille) for other sizes, where some
# are blends with their neighbours.
windowMatches() {
    local before after
    for _ in $(seq 10); do
        sleep 0.3
        before=$(takeShot)
        "$probe" compare "$window" "$before" "${2:-1000}" >compare.out
        local status=$?
        after=$(takeShot)
        cmp -s "$before" "$after" || continue
        cat compare.out
        [ "$status" -eq 0 ] && return 0
        "$probe" grab "$window" "$work/window.ppm"
        fail "the window does not show the screen ($1)"
    done
    fail "the screen kept changing while the window was read ($1)"
}

first=$(takeShot)
# The screen as the player sees it, at 4:3, named by the date and time.
[ "$("$probe" size "$first")" = "1280 960" ] || fail "$first is $("$probe" size "$first"), not 1280 x 960"
[[ "$first" =~ ^zorbelkan-[0-9]{8}-[0-9]{6}(-[0-9]+)?\.png$ ]] || fail "$first is not named by date and time"
lit=$("$probe" lit "$first") || fail "$first cannot be read"
[ "$lit" -gt 0 ] || fail "the screen is all black after start-up"
echo "ok: F12 screenshot $first is 1280 x 960 ($(stat -c %s "$first") bytes), $lit game pixels not black"
windowMatches "during the title"

still=$(waitForStillScreen)
windowMatches "waiting for a key"
xdotool key --window "$window" Down
changed=
for _ in $(seq 20); do
    sleep 0.2
    cmp -s "$still" "$(takeShot)" || { changed=1; break; }
done
[ -n "$changed" ] || fail "the Down key changed nothing on the screen"
windowMatches "after a key"
echo "ok: a key changed the screen, and the window shows it"

xdotool windowmove "$window" 0 0
xdotool windowsize "$window" 1200 700
windowMatches "resized to 1200 x 700" 950
xdotool windowsize "$window" 800 1000
windowMatches "resized to 800 x 1000" 950
echo "ok: resized, the picture stays 4:3 in black bars"

# --- Closing the window ends the program cleanly.
closeGameWindow
status=$?
[ "$status" -eq 0 ] || fail "the game ended with status $status when its window was closed"
echo "ok: closing the window ended the game with status 0"
echo "window test passed"
