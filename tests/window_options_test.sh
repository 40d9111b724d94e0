#!/usr/bin/env bash
# The window build's own options on a virtual X server: --symbols, and the
# symbols remembered in window.ini from one game to the next; keys.ini read
# at the start, its bad lines named once on standard error.
# Usage: window_options_test.sh BUILD_DIR SOURCE_DIR. Exit 77: skipped.
set -u
build=$(cd "$1" && pwd)
game=$build/zorbelkan
probe=$build/x11_probe
. "$(dirname "${BASH_SOURCE[0]}")/support/window_session.sh"

needWindowTools
openGameFolder
startVirtualDisplay 1280x1024x24
symbolsLine() { grep '^symbols=' "$ini" 2>/dev/null; }

# --- keys.ini: a bad line is named once, the game plays on.
mkdir -p "$XDG_CONFIG_HOME/zorbelkan"
printf 'Left = A\nJump = B\nRight = Nope\n' >"$XDG_CONFIG_HOME/zorbelkan/keys.ini"
startGame
titleSays '^Zorbelkan II - F9 symbols, F11 full screen, F12 screenshot$' "the window's keys at the first start" 1
xdotool key --window "$window" a Down Down Left
sleep 0.5
closeGame
[ "$(grep -c 'keys.ini line 2: "Jump" is no game key; the line is left out' game.err)" -eq 1 ] ||
    fail "the bad line 2 was not named exactly once"
[ "$(grep -c 'keys.ini line 3: SDL knows no key named "Nope"; the line is left out' game.err)" -eq 1 ] ||
    fail "the bad line 3 was not named exactly once"
[ "$(grep -c 'keys.ini' game.err)" -eq 2 ] || fail "keys.ini was reported more than its two bad lines"
echo "ok: keys.ini's two bad lines named once each"
rm "$XDG_CONFIG_HOME/zorbelkan/keys.ini"

# --- Symbols: off at first; --symbols turns them on and the next game keeps them.
startGame
sleep 1
[ "$(xdotool getwindowname "$window")" = "Zorbelkan II" ] || fail "a later start's title says \"$(xdotool getwindowname "$window")\""
closeGame
[ "$(symbolsLine)" = "symbols=0" ] || fail "a first game without --symbols left \"$(symbolsLine)\""
startGame --symbols
closeGame
[ "$(symbolsLine)" = "symbols=1" ] || fail "a game with --symbols left \"$(symbolsLine)\""
startGame
closeGame
[ "$(symbolsLine)" = "symbols=1" ] || fail "the next game forgot the symbols: \"$(symbolsLine)\""
# --no-symbols starts without the remembered symbols (and leaves them off).
startGame --no-symbols
closeGame
[ "$(symbolsLine)" = "symbols=0" ] || fail "a game with --no-symbols left \"$(symbolsLine)\""
startGame --symbols
closeGame
# F9 at the main menu switches them off, and that is kept. The title (under
# nine seconds) reads no keys and the menu drops what was pressed meanwhile.
startGame
sleep 12
xdotool key --window "$window" F9
sleep 0.5
closeGame
[ "$(symbolsLine)" = "symbols=0" ] || fail "F9 at the menu did not switch the symbols off: \"$(symbolsLine)\""
echo "ok: --symbols, --no-symbols, window.ini and F9 keep the symbols from one game to the next"
