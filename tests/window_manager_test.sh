#!/usr/bin/env bash
# The window build under a real window manager (openbox) on a virtual X
# server, as a player on a desktop meets it: a round pauses when the window
# loses the focus or is minimised; maximised, full screen (F11, Alt+Enter)
# and back again it returns to what it was; its size, place, maximised and
# full-screen state come back after a restart; a bad window.ini is ignored.
# Usage: window_manager_test.sh BUILD_DIR SOURCE_DIR. Exit 77: skipped.
set -u
build=$(cd "$1" && pwd)
game=$build/zorbelkan
probe=$build/x11_probe
. "$(dirname "${BASH_SOURCE[0]}")/support/window_session.sh"

needWindowTools openbox
openGameFolder
startVirtualDisplay 1280x1024x24
startWindowManager
geometry() { "$probe" where "$window"; }
state() { "$probe" state "$window" "$@"; }
expectState() {  # what [after]
    local now
    for _ in $(seq 20); do now=$(state); [ "$now" = "$1" ] && return 0; sleep 0.1; done
    fail "the window is \"$now\", not \"$1\" ${2:-}"
}

# A round runs while its timer moves: two shots 1.5 s apart differ.
roundRuns() {
    local a b
    a=$(takeShot); sleep 1.5; b=$(takeShot)
    ! cmp -s "$a" "$b"
}

# --- A round pauses when the window loses the focus, and when it is minimised.
startGame
[ "$(geometry | awk '{print $3}')" = "960x720" ] || fail "the first start is not 960 x 720: $(geometry)"
sleep 10  # the title, then the main menu
xdotool windowactivate --sync "$window"
xdotool key --window "$window" Return
sleep 5  # the menu's flash and the round banner
roundRuns || fail "the round's timer does not run"
"$probe" elsewhere 1
xdotool windowactivate --sync "$window" 2>/dev/null
roundRuns && fail "the round ran on after the window lost the focus"
paused=$(takeShot)
xdotool key --window "$window" a
sleep 0.3
roundRuns || fail "a key did not end the pause after the focus came back"
echo "ok: focus lost: the round paused until a key"
xdotool windowminimize --sync "$window"
sleep 1
xdotool windowactivate --sync "$window"
sleep 0.3
roundRuns && fail "the round ran on while the window was minimised"
[ "$(cmp -s "$paused" "$(takeShot)"; echo $?)" -le 1 ] || fail "no screenshot while paused"
xdotool key --window "$window" a
sleep 0.3
roundRuns || fail "a key did not end the pause after the window came back"
echo "ok: minimised: the round paused until a key"

# --- Maximised, then full screen and back, by F11 and by Alt+Enter.
plain=$(geometry)
state add maximized >/dev/null
expectState maximized "after maximising"
maximised=$(geometry)
[ "$maximised" != "$plain" ] || fail "maximising did not change the window ($plain)"
for keys in F11 alt+Return; do
    xdotool key --window "$window" "$keys"
    expectState fullscreen "after $keys"
    [ "$(geometry | awk '{print $3}')" = "1280x1024" ] || fail "full screen ($keys) is $(geometry)"
    xdotool key --window "$window" "$keys"
    expectState maximized "after $keys again"
    [ "$(geometry)" = "$maximised" ] || fail "back from full screen ($keys) at $(geometry), not $maximised"
done
echo "ok: maximised ($maximised), full screen and back maximised, by F11 and by Alt+Enter"
state remove maximized >/dev/null
expectState plain "after unmaximising"
for _ in $(seq 20); do [ "$(geometry)" = "$plain" ] && break; sleep 0.1; done
[ "$(geometry)" = "$plain" ] || fail "unmaximised at $(geometry), not $plain"
xdotool key --window "$window" F11
expectState fullscreen "after F11 from a plain window"
xdotool key --window "$window" F11
expectState plain "after F11 again"
sleep 0.3
[ "$(geometry)" = "$plain" ] || fail "back from full screen at $(geometry), not $plain"
echo "ok: a plain window goes full screen and comes back at $plain"

# --- Size and place come back after a restart.
xdotool windowsize --sync "$window" 800 600
xdotool windowmove --sync "$window" 150 100
sleep 0.5
placed=$(geometry)
closeGame
[ -s "$ini" ] || fail "no $ini was written"
startGame
[ "$(geometry)" = "$placed" ] || fail "restarted at $(geometry), not $placed"
expectState plain "after a restart"
echo "ok: restarted at the size and place it was left ($placed)"

# --- Maximised, and full screen over maximised, come back too.
state add maximized >/dev/null
expectState maximized
closeGame
startGame
expectState maximized "after a restart"
xdotool key --window "$window" F11
expectState fullscreen
closeGame
startGame
expectState fullscreen "after a restart"
xdotool key --window "$window" F11
expectState maximized "when leaving the remembered full screen"
state remove maximized >/dev/null
expectState plain
sleep 0.3
[ "$(geometry)" = "$placed" ] || fail "unmaximised after the restarts at $(geometry), not $placed"
closeGame
echo "ok: maximised and full screen remembered; leaving them returns to the plain window at $placed"

# --- The command line overrides what was left, and leaving its full screen
# returns to the remembered window.
startGame --fullscreen
expectState fullscreen "with --fullscreen"
xdotool key --window "$window" F11
expectState plain "leaving --fullscreen"
sleep 0.3
[ "$(geometry)" = "$placed" ] || fail "after --fullscreen and F11 at $(geometry), not $placed"
xdotool key --window "$window" F11
expectState fullscreen
closeGame
startGame --window
expectState plain "with --window after the game was left full screen"
[ "$(geometry)" = "$placed" ] || fail "with --window at $(geometry), not $placed"
closeGame
echo "ok: --fullscreen and --window override what was left"

# --- A bad or foreign window.ini is ignored.
for junk in "garbage" "[window]
x=1
y=2
width=999999999
height=-5
maximised=0
fullscreen=0" "$(head -c 3000 /dev/urandom | base64)"; do
    printf '%s\n' "$junk" >"$ini"
    startGame
    [ "$(geometry | awk '{print $3}')" = "960x720" ] || fail "with a bad window.ini the window is $(geometry)"
    expectState plain "with a bad window.ini"
    closeGame
done
rm -f "$ini"
mkdir -p "$ini"  # a folder where the file should be: neither read nor replaced
startGame
closeGame
[ -d "$ini" ] || fail "the folder in the file's place was replaced"
echo "ok: a bad, foreign or unreadable window.ini is ignored"

# --- F12 says in the window's title what became of the screenshot.
mkdir -p "$work/shots"
cp "$build/zobl.fnt" "$work/shots/"  # the game plays (and saves its pictures) in this folder
cd "$work/shots" || exit 1
startGame
xdotool key --window "$window" F12
titleSays '^Zorbelkan II - Screenshot saved as zorbelkan-[0-9]{8}-[0-9]{6}\.png$' "the name of the screenshot"
shot=$(ls zorbelkan-*.png)
[ "$("$probe" size "$shot")" = "1280 960" ] || fail "$shot is $("$probe" size "$shot"), not 1280 x 960"
bytes=$(stat -c %s "$shot")
sleep 3
titleSays '^Zorbelkan II$' "the game's name again"
cd "$work" && rm -rf "$work/shots"  # the game's folder is gone: no file can be written there
xdotool key --window "$window" F12
titleSays '^Zorbelkan II - Screenshot not saved: No such file or directory$' "why the screenshot was not saved"
kill -0 "$game_pid" 2>/dev/null || fail "the game stopped when a screenshot could not be written"
grep -q . "$work/game.out" && fail "the game wrote to standard output: $(head -1 game.out)"
closeGame
echo "ok: F12 named $shot ($bytes bytes) in the title, and said why it could not write one"
echo "window manager test passed"
