#!/usr/bin/env bash
# Recording costs a game no file step: the window build on a virtual X server,
# followed by strace through a whole game (Start, blocks, a pause, the quit
# prompt answered Yes), opens, makes, renames or looks up no file of any of
# its threads from the main menu's Start to the game's end (but for the C
# library's character converter that SDL loads once), and writes the replay
# (replays/last.zrp, --record's file) only once the game has ended.
# The key events the game traces (ZORBELKAN_TRACE_FRAMES) mark the moments.
# Usage: window_play_files_test.sh BUILD_DIR SOURCE_DIR. Exit 77: skipped.
set -u
build=$(cd "$1" && pwd)
game=$build/zorbelkan
probe=$build/x11_probe
. "$(dirname "${BASH_SOURCE[0]}")/support/window_session.sh"

needWindowTools strace
openGameFolder
startVirtualDisplay 1280x1024x24
strace -f -qq -s 64 -e trace=%file,write -o "$work/strace.out" true 2>/dev/null ||
    skip "strace cannot follow a program here (ptrace not allowed)"

ZORBELKAN_TRACE_FRAMES=1 strace -f -qq -s 64 -e trace=%file,write -o "$work/strace.out" \
    "$game" --record "$work/game.zrp" >"$work/game.out" 2>"$work/game.err" &
game_pid=$!
expectGameWindow "no window titled \"Zorbelkan II\" appeared" "$work/game.err"
sleep 14  # the title runs its course to the main menu, the start message ends
for k in Down Up Down Up; do xdotool key --window "$window" "$k"; sleep 0.3; done
sleep 1
xdotool key --window "$window" Return  # Start
sleep 3  # the round's banner
for k in Return Right Return F3 space Return; do xdotool key --window "$window" "$k"; sleep 0.15; done
xdotool key --window "$window" F2; sleep 0.5
xdotool key --window "$window" x; sleep 0.5
xdotool key --window "$window" Escape; sleep 0.5
xdotool key --window "$window" y  # the game's end
expectGameEnd 10 "Yes to the quit prompt"
[ "$status" = 0 ] || fail "the game ended with status $status"
[ -s "$work/game.zrp" ] || fail "--record wrote no replay"

# The trace's lines by number: the Start key's trace, the last key's, and
# every file step of any thread in between.
trace=$work/strace.out
keyLines=$(grep -n 'write(2, "zorbelkan-trace key' "$trace" | cut -d: -f1)
[ "$(echo "$keyLines" | wc -l)" -ge 15 ] || fail "the trace holds $(echo "$keyLines" | wc -l) keys, not the 15 pressed"
start=$(echo "$keyLines" | sed -n 5p)  # Down Up Down Up, then Start
end=$(echo "$keyLines" | tail -1)
# Left out: SDL's event pump has the C library load its character converter
# (iconv's gconv/ISO8859-1.so) once, at a moment of its own after the first
# keys, which is no step of the game's; and that module's look at itself.
steps=$(awk -v a="$start" -v b="$end" 'NR > a && NR < b {
        skip = / write\(/ || /<\.\.\. write resumed>/ || /^[0-9]+ +(\+\+\+|---) / ||
               /"\/usr\/lib\/[^"]*\/gconv\/[^"]*\.so"/ || (prev ~ /\/gconv\// && /newfstatat\([0-9]+, ""/)
        if (!skip) print
        prev = $0
    }' "$trace")
[ -z "$steps" ] || fail "file steps between Start and the game's end:
$steps"
awk -v b="$end" 'NR > b && /replays\/\.last\.zrp\./' "$trace" | grep -q openat ||
    fail "the trace shows no replays/last.zrp made after the game's end: the check looks at nothing"
echo "ok: $((end - start - 1)) lines of the trace from Start to the game's end, no file step among them;" \
    "the replay written after the end"
