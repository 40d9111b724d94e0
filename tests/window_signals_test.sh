#!/usr/bin/env bash
# The window build under openbox on a virtual X server, where a round's clock
# must not run unwatched: a focus lost during the "Round 1" banner pauses the
# round as it starts; a game stopped (SIGSTOP) and continued pauses and loses
# no round time; a hang-up (SIGHUP) ends the game as SIGTERM does, with the
# window's place saved; a game that runs out of memory (F12 under a lowered
# address-space limit) says so in one line and exits 1, window.ini and the
# top-10 table whole.
# Usage: window_signals_test.sh BUILD_DIR SOURCE_DIR. Exit 77: skipped.
set -u
build=$(cd "$1" && pwd)
game=$build/zorbelkan
probe=$build/x11_probe
. "$(dirname "${BASH_SOURCE[0]}")/support/window_session.sh"

needWindowTools openbox python3
openGameFolder
startVirtualDisplay 1280x1024x24
startWindowManager

startGame
sleep 9  # the title, then the main menu

# A round runs while its timer moves: two shots 1.5 s apart differ.
roundRuns() {
    local a b
    a=$(takeShot); sleep 1.5; b=$(takeShot)
    ! cmp -s "$a" "$b"
}
# The timer panel (the game's x 20..125, y 288..312) of the window's picture.
timerPanel() {  # out
    "$probe" grab "$window" "$work/grab.ppm" || fail "cannot grab the window"
    python3 - "$work/grab.ppm" "$1" <<'PY'
import sys
data = open(sys.argv[1], 'rb').read()
fields, at = [], 0
while len(fields) < 4:
    while data[at:at + 1].isspace(): at += 1
    end = at
    while not data[end:end + 1].isspace(): end += 1
    fields.append(data[at:end]); at = end
at += 1
width, height = int(fields[1]), int(fields[2])
x0, x1 = width * 20 // 640, width * 125 // 640
y0, y1 = height * 288 // 350, height * 312 // 350
rows = [data[at + (y * width + x0) * 3: at + (y * width + x1) * 3] for y in range(y0, y1)]
open(sys.argv[2], 'wb').write(b''.join(rows))
PY
}

# --- Focus lost while "Round 1" shows: the round starts paused.
xdotool windowactivate --sync "$window"
xdotool key --window "$window" Return
sleep 1.2  # the menu's flash, then the banner's first moments
"$probe" elsewhere 0.5
xdotool windowactivate --sync "$window" 2>/dev/null
sleep 2.5  # the banner is over
roundRuns && fail "the round ran with nobody watching after the focus was lost during its banner"
timerPanel start.bin
xdotool key --window "$window" a
sleep 0.3
roundRuns || fail "a key did not end the pause"
timerPanel running.bin
cmp -s start.bin running.bin && fail "the timer did not move once the pause ended"
echo "ok: focus lost during the banner: the round started paused, at its full time"

# --- Stopped and continued: the round pauses, the time stopped is not lost.
# The first look is taken once the game stands stopped (the X server keeps
# its window's picture), so a loaded machine's slow look cannot let a second
# of the timer pass before the stop; a frame the game had sent but the server
# not yet drawn may still show late, so it is tried again.
lost=1
for _ in 1 2 3; do
    kill -STOP "$game_pid"
    timerPanel before.bin
    sleep 4
    kill -CONT "$game_pid"
    sleep 0.5
    timerPanel after.bin
    roundRuns && fail "the round ran on after the game was continued"
    cmp -s before.bin after.bin && { lost=0; break; }
    xdotool key --window "$window" a
    sleep 0.3
done
[ "$lost" = 0 ] || fail "4 s stopped took round time off the timer"
xdotool key --window "$window" a
sleep 0.3
roundRuns || fail "a key did not end the pause after the continue"
echo "ok: stopped and continued: the round paused with its time as it was"

# --- A hang-up ends the game, the window's place saved, as SIGTERM does.
xdotool windowsize --sync "$window" 800 600
xdotool windowmove --sync "$window" 150 100
sleep 0.5
placed=$("$probe" where "$window")
rm -f "$ini"
kill -HUP "$game_pid"
expectGameEnd 5 "SIGHUP"
[ "$status" = 0 ] || fail "SIGHUP ended the game with status $status"
[ -s "$ini" ] || fail "SIGHUP left no $ini"
"$game" >"$work/game.out" 2>"$work/game.err" &
game_pid=$!
expectGameWindow "no window after the hang-up" "$work/game.err"
sleep 1
[ "$("$probe" where "$window")" = "$placed" ] || fail "after SIGHUP restarted at $("$probe" where "$window"), not $placed"
echo "ok: SIGHUP: the game ended and came back at $placed"

# --- Out of memory: F12 needs a picture's worth more than the game holds.
if grep -qs '^ZORBELKAN_SANITIZE:BOOL=ON' "$build/CMakeCache.txt" || ! command -v prlimit >/dev/null; then
    closeGameWindow || fail "the game ended with status $?"
    echo "skipped: out of memory (the sanitizers' allocator, or no prlimit)"
    exit 0
fi
cp Zobl.dat table.before
rm -f "$ini"
holds=$(awk '/^VmSize:/ {print $2}' "/proc/$game_pid/status")
prlimit --pid "$game_pid" --as=$(((holds + 1024) * 1024)) || fail "prlimit could not lower the game's limit"
xdotool key --window "$window" F12
expectGameEnd 5 "F12 with no memory for a screenshot"
[ "$status" = 1 ] || fail "out of memory the game ended with status $status"
[ "$(cat game.err)" = "zorbelkan: stopped: std::bad_alloc" ] || fail "out of memory the game said: $(cat game.err)"
grep -q '^\[window\]$' "$ini" && grep -q '^width=800$' "$ini" && grep -q '^fullscreen=0$' "$ini" ||
    fail "window.ini is not whole after the game ran out of memory: $(cat "$ini" 2>/dev/null)"
cmp -s Zobl.dat table.before || fail "Zobl.dat changed when the game ran out of memory"
echo "ok: out of memory: \"$(cat game.err)\", status 1, window.ini whole"
