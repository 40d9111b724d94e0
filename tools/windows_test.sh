#!/usr/bin/env bash
# The Windows build tested under Wine, in a Wine prefix of its own under the
# Windows build folder, each step against the Linux build:
#   1. zorbelkan.exe on a virtual X server: its F12 picture of the main menu
#      is the Linux sim's screen, the window shows that picture, a round at
#      Advanced is played by keys, losing the focus pauses the round's clock
#      as F2 does; the round lost when its clock runs out saves the name
#      typed into Zobl.dat, and a second game in the same run takes keys and
#      ends with status 0 on Yes at the quit prompt. Both games' replays
#      (the top ten's and --record's) play in the Linux sim to the window's
#      results, and the round's picture is the sim's screen in the replayed
#      game. Its sound goes through Wine's ALSA driver into ALSA's file
#      device: the placing tone recorded has the pitch and length the Linux
#      sim reports. Esc at the menu ends it with status 0, and a missing font
#      with its error box, the reason on standard error and status 1.
#   2. While the round runs out: zorbelkan-sim.exe replays the bot's recorded
#      game and a script of file faults: its replies (line endings aside),
#      its shots, its recording and its Zobl.dat are byte for byte those of
#      the Linux sim; and it verifies the Linux sim's recording as that does.
#   3. The portable zip, unpacked, plays in its own folder; the installer
#      installs silently (/S), the installed game starts from its Start-menu
#      shortcut and plays in %APPDATA%\zorbelkan, and the uninstaller leaves
#      no file of the install behind and the player's scores in place.
#   tools/windows_test.sh LINUX_BUILD WINDOWS_BUILD [SOURCE_DIR]
set -euo pipefail
linux=$(cd "${1:?linux build}" && pwd)
windows=$(cd "${2:?windows build}" && pwd)
source_dir=$(cd "${3:-$(dirname "$0")/..}" && pwd)

export WINEPREFIX=$windows/wine-prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
work=$windows/windows-test
rm -rf "$work"
mkdir -p "$work"
step_start=$SECONDS
timed() { echo "  ($(( SECONDS - step_start )) s)"; step_start=$SECONDS; }

# The virtual X server comes first: Wine's desktop process, started with the
# Wine server, must find the display.
probe=$linux/x11_probe
. "$source_dir/tests/support/window_session.sh"
xvfb_pid= wm_pid=
trap 'wineserver -k 2>/dev/null; [ -n "$wm_pid" ] && kill "$wm_pid"; [ -n "$xvfb_pid" ] && kill "$xvfb_pid"; wait' EXIT
startVirtualDisplay 1280x1024x24
startWindowManager
# From here on a failed check is counted and the rest still run, so one run
# shows all that is wrong; the display's start above ends the test at once.
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# A prefix made once and kept: later runs start in a few seconds. The Wine
# server stays up for the whole test and goes with it.
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "Making the Wine prefix $WINEPREFIX"
  wineboot -i >/dev/null 2>&1
fi
# Sound through ALSA (no sound server here), which the window game's step
# points at a recording.
wine reg add 'HKCU\Software\Wine\Drivers' /v Audio /d alsa /f >/dev/null 2>&1
wineserver -w
wineserver -p
timed

# Runs one sim script in a fresh folder with the font, by both sims; the
# folders' files and the replies must match.
compare_sims() {
  local name=$1 script=$2; shift 2
  local here=$work/$name
  mkdir -p "$here/linux" "$here/windows"
  cp "$source_dir/data/zobl.fnt" "$here/linux/"
  cp "$source_dir/data/zobl.fnt" "$here/windows/"
  (cd "$here/linux" && "$linux/zorbelkan-sim" "$@" <"$script" >../linux.replies)
  (cd "$here/windows" && wine "$windows/zorbelkan-sim.exe" "$@" <"$script" | tr -d '\r' >../windows.replies)
  if ! cmp -s "$here/linux.replies" "$here/windows.replies"; then
    fail "$name: the Windows sim's replies differ from the Linux sim's"
    diff "$here/linux.replies" "$here/windows.replies" | head -5 >&2
  fi
  local files
  files=$(cd "$here/linux" && ls)
  [ "$files" = "$(cd "$here/windows" && ls)" ] || fail "$name: the two sims left different files: $(cd "$here/windows" && ls | tr '\n' ' ')"
  for f in $files; do
    cmp -s "$here/linux/$f" "$here/windows/$f" || fail "$name: $f differs"
  done
  [ -s "$here/linux/Zobl.dat" ] || fail "$name: the game saved no table"
  echo "$name: $(wc -l <"$script") commands, the same replies, files ($(echo $files)) byte for byte"
}

cmake --build "$linux" --target record_bot_game >/dev/null
"$linux/record_bot_game" "$work/bot.script"

# --- The window game. The shared window helpers test statuses themselves.
set +e
windows_path() { echo "Z:${1//\//\\}"; }
# Starts the game in the background with its standard error in NAME.err.
start_game() {  # NAME EXE [options]
  local name=$1 exe=$2; shift 2
  wine "$exe" "$@" >"$work/$name.out" 2>"$work/$name.err" &
  game_pid=$!
  expectGameWindow "$name: no window titled \"Zorbelkan II\" appeared" "$work/$name.err"
  xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
}
press() { xdotool windowfocus --sync "$window" >/dev/null 2>&1; xdotool key --window "$window" "$@"; }
# The game's screen, through F12: the name of the new PNG in the game folder.
shot_count=0
shot() {  # FOLDER
  local before
  before=$(ls "$1"/zorbelkan-*.png 2>/dev/null | wc -l)
  press F12
  for _ in $(seq 50); do
    [ "$(ls "$1"/zorbelkan-*.png 2>/dev/null | wc -l)" -gt "$before" ] && break
    sleep 0.1
  done
  ls -t "$1"/zorbelkan-*.png | head -1
}
# Gives the status of the game once it has ended (within ten seconds).
game_status() {
  for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$game_pid" 2>/dev/null && { fail "$1: the game did not end"; kill "$game_pid"; }
  wait "$game_pid"
  local status=$?
  game_pid=
  return $status
}
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
# The Linux sim's verdict on a replay: its JSON line, and its status.
verify_replay() {  # REPLAY NAME
  (cd "$work/sim-menu" && "$linux/zorbelkan-sim" --replay "$1" >"$work/$2.verdict" 2>&1)
}
json_field() { python3 -c 'import json, sys; print(json.loads(open(sys.argv[1]).readline())[sys.argv[2]])' "$@"; }

game_dir=$work/window-game
mkdir -p "$game_dir"
cp "$source_dir/data/zobl.fnt" "$game_dir/"
mkdir -p "$work/sim-menu"
cp "$source_dir/data/zobl.fnt" "$work/sim-menu/"
(cd "$work/sim-menu" && printf 'idle 60\nshot menu.png\n' | "$linux/zorbelkan-sim" >/dev/null)
# ALSA's own configuration, then a default device that writes 16-bit WAV
# into the test's folder as fast as it is fed (the null device under it
# takes no time): the recording holds every sample the game sent.
cat >"$work/asound.conf" <<EOC
pcm.!default {
  type plug
  slave { pcm "recording"; format S16_LE }
}
pcm.recording {
  type file
  slave.pcm { type null }
  file "$work/tones.wav"
  format "wav"
}
EOC
ALSA_CONFIG_PATH=/usr/share/alsa/alsa.conf:$work/asound.conf \
  start_game menu "$windows/zorbelkan.exe" --data-dir "$(windows_path "$game_dir")" \
  --record "$(windows_path "$work/window-game.zrp")"
# The title gives way to the menu by itself within ten seconds.
sleep 10
menu_shot=$(shot "$game_dir")
cp "$menu_shot" "$work/wine-menu.png"
python3 "$source_dir/tools/compare_screens.py" "$menu_shot" "$work/sim-menu/menu.png" >"$work/menu.compare" ||
  fail "the menu under Wine is not the sim's: $(cat "$work/menu.compare")"
echo "window: the main menu's F12 picture is the sim's screen ($(cat "$work/menu.compare"))"
if [ -x "$probe" ]; then
  # The window manager's frame may leave the window short of twice the
  # game's size: some pixels are then blends of their neighbours.
  "$probe" compare "$window" "$menu_shot" 950 >"$work/window.compare" || fail "the Wine window does not show the screen: $(cat "$work/window.compare")"
  "$probe" grab "$window" "$work/wine-window-menu.ppm" || true
  echo "window: the Wine window shows it: $(cat "$work/window.compare")"
fi

# A round at Advanced, whose clock runs out soonest (200 s): Level, Advanced,
# then Start; each Enter places the chosen block, one in each of the first
# four columns, where none can wipe a column out: a score that earns a place
# in the top ten, and four placing tones with silence between them.
# (The round's opening takes two and a half seconds.)
press Down Return
sleep 1
press Down Down Return
sleep 1
press Up Return
started_ms=$(now_ms)
sleep 3.5
press Return
sleep 0.3
for _ in 1 2 3; do press Right Return; sleep 0.3; done
sleep 0.2
round_shot=$(shot "$game_dir")
sleep 2.5
clock_ran=$(shot "$game_dir")
cmp -s "$round_shot" "$clock_ran" && fail "the round's clock does not run"
cp "$round_shot" "$work/wine-round.png"
[ -x "$probe" ] && { "$probe" grab "$window" "$work/wine-window-round.ppm" || true; }
cmp -s "$round_shot" "$menu_shot" && fail "the round's screen is the menu's"
# The tones of the round so far: each Enter's placing tone, as the Linux sim
# reports it.
mkdir -p "$work/sim-tone"
cp "$source_dir/data/zobl.fnt" "$work/sim-tone/"
placing=$(cd "$work/sim-tone" && printf 'idle 60\nkey Enter\nrun 4\ntones\nkey Enter\nrun 0.3\ntones\n' |
  "$linux/zorbelkan-sim" | tail -1 |
  python3 -c 'import json, sys; t = json.load(sys.stdin)["tones"]; print(*(t[0]["hz"], t[0]["ticks"]) if len(t) == 1 else ["none"])')
if [ "$placing" = none ] || [ -z "$placing" ]; then
  fail "the Linux sim played no single tone for Enter in a round"
elif [ ! -s "$work/tones.wav" ]; then
  fail "Wine recorded no sound through ALSA's file device"
else
  read -r placing_hz placing_ticks <<<"$placing"
  python3 "$source_dir/tools/measure_tones.py" "$work/tones.wav" --expect "$placing_hz" "$placing_ticks" --count 4 >"$work/tones.measured" ||
    fail "the placing tone under Wine is not the sim's $placing_hz Hz for $placing_ticks ticks: $(cat "$work/tones.measured")"
  echo "window: the sim's placing tone is $placing_hz Hz for $placing_ticks ticks; recorded under Wine:"
  sed -n '2,$p' "$work/tones.measured"
  rm -f "$work/tones.wav"  # (the game writes on into the unlinked file until it ends)
fi
timed

# Losing the focus pauses the round: its clock stands still until F2.
paused_from=$(now_ms)
xdotool windowminimize --sync "$window" >/dev/null 2>&1 || xdotool windowminimize "$window"
sleep 3
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
sleep 0.5
paused_a=$(shot "$game_dir")
sleep 2.5
paused_b=$(shot "$game_dir")
cmp -s "$paused_a" "$paused_b" || fail "the round's clock ran on after the window lost the focus"
press F2
paused_ms=$(( $(now_ms) - paused_from ))
sleep 2.5
running=$(shot "$game_dir")
cmp -s "$paused_b" "$running" && fail "F2 did not resume the round after the focus came back"
echo "window: a round played by keys; losing the focus paused it, F2 resumed it"
timed

# While the round runs out, the sims, which need no window: the Windows sim
# replays the bot's recorded game and a script of file faults as the Linux
# sim does, and checks the Linux sim's recording of the bot's game.
compare_sims bot-game "$work/bot.script" --seed 21 --record bot.zrp
compare_sims file-faults "$source_dir/tests/windows/file_faults.script" --seed 5 --fail-file open:1:70 --fail-file write:1:71
linux_verdict=$(cd "$work/sim-menu" && "$linux/zorbelkan-sim" --replay "$work/bot-game/linux/bot.zrp")
(cd "$work/sim-menu" && wine "$windows/zorbelkan-sim.exe" --replay "$(windows_path "$work/bot-game/linux/bot.zrp")" >"$work/bot.verdict")
status=$?
windows_verdict=$(tr -d '\r' <"$work/bot.verdict")
[ "$windows_verdict" = "$linux_verdict" ] && [ "$status" -eq 0 ] ||
  fail "zorbelkan-sim.exe --replay of the Linux sim's recording said \"$windows_verdict\" (status $status), the Linux sim \"$linux_verdict\""
echo "sim: zorbelkan-sim.exe --replay verifies the Linux sim's recording of the bot's game as the Linux sim does: $windows_verdict"
timed

# The round runs out (200 s from the end of its opening, the pause aside):
# a game that earns a place in the empty table, whose name goes into Zobl.dat.
ends_ms=$(( started_ms + 2500 + 200000 + paused_ms + 4000 ))
left_ms=$(( ends_ms - $(now_ms) ))
[ "$left_ms" -gt 0 ] && sleep "$(( left_ms / 1000 )).$(printf '%03d' $(( left_ms % 1000 )))"
name_shot=$(shot "$game_dir")
cp "$name_shot" "$work/wine-name-entry.png"
press w i n e Return
sleep 2
name=$(head -c 8 "$game_dir/Zobl.dat")
[ "$name" = "WINE    " ] || fail "the saved table's first name is \"$name\", not WINE"
score=$(od -An -tu4 -j8 -N4 "$game_dir/Zobl.dat" | tr -d ' ')
[ "${score:-0}" -gt 0 ] || fail "the saved entry has no score"
echo "window: the round ran out; \"WINE\" saved into Zobl.dat with $score points"
sleep 1

# A second game in the same run takes keys as the first did: Start, two
# blocks placed, then Esc and Yes at the quit prompt show the top ten (now
# with WINE in it) until a key, and the game ends with status 0.
second_start=$(shot "$game_dir")
press Return
sleep 3.5
second_opened=$(shot "$game_dir")
press Return
sleep 0.5
press Right Return
sleep 0.5
second_placed=$(shot "$game_dir")
cmp -s "$second_start" "$second_opened" && fail "the second game did not start on Enter"
cmp -s "$second_opened" "$second_placed" && fail "the second game placed no block on Enter"
press Escape
sleep 1
press y
sleep 1.5
kill -0 "$game_pid" 2>/dev/null || fail "Yes at the quit prompt did not show the top ten"
press Return
game_status "Yes at the second game's quit prompt"
status=$?
[ "$status" -eq 0 ] || fail "Yes at the quit prompt ended the game with status $status"
echo "window: a second game in the same run started and placed blocks; Yes at its quit prompt, then the top ten: status $status"

# Both games' replays play in the Linux sim to the result the window reached:
# the first as the top ten keeps it, the second through --record.
kept=$(ls "$game_dir"/replays/S*-WINE.zrp 2>/dev/null | head -1)
if [ -z "$kept" ]; then
  fail "the top ten kept no replay of the game saved"
elif ! verify_replay "$kept" first-game; then
  fail "the Linux sim does not verify the window's first game: $(cat "$work/first-game.verdict")"
elif [ "$(json_field "$work/first-game.verdict" score)" != "$score" ] || [ "$(json_field "$work/first-game.verdict" ending)" != lost ]; then
  fail "the Linux sim's replay of the first game ends otherwise than the window's ($score points, lost): $(cat "$work/first-game.verdict")"
else
  echo "window: the Linux sim replays the first game to the window's result: $(cat "$work/first-game.verdict")"
fi
if [ ! -s "$work/window-game.zrp" ]; then
  fail "--record wrote no replay: $(grep -v ALSA "$work/menu.err" | head -3)"
elif ! verify_replay "$work/window-game.zrp" second-game; then
  fail "the Linux sim does not verify the window's second game: $(cat "$work/second-game.verdict")"
elif [ "$(json_field "$work/second-game.verdict" ending)" != quit ] || [ "$(json_field "$work/second-game.verdict" score)" -le 0 ]; then
  fail "the second game's replay did not quit with points: $(cat "$work/second-game.verdict")"
else
  echo "window: the Linux sim replays the second game (--record) to the window's result: $(cat "$work/second-game.verdict")"
fi
# The round's F12 picture is the Linux sim's screen in the same game: the
# sim, its generator set to the recorded state, takes the recorded keys at
# their moments; the picture came about half a second after the last key.
# The timer's box is left out (the moment of the picture within its second
# is not recorded), but a full match is looked for too.
if [ -n "$kept" ]; then
  mkdir -p "$work/sim-round"
  cp "$source_dir/data/zobl.fnt" "$work/sim-round/"
  if python3 "$source_dir/tools/replay_screens.py" "$kept" "$linux/zorbelkan-sim" "$work/sim-round" \
       --after 0.4 0.6 0.8 1.0 1.2 >"$work/sim-round.log" 2>&1; then
    # (A block that completes a column wipes it out over half a second: the
    # sim's screen at a few moments around the picture's.)
    matched= whole=
    for s in "$work"/sim-round/after-*.png; do
      python3 "$source_dir/tools/compare_screens.py" "$work/wine-round.png" "$s" 20,288,120,25 >"$work/round.compare" &&
        { matched=${matched:-$(basename "$s" .png)}; python3 "$source_dir/tools/compare_screens.py" "$work/wine-round.png" "$s" >/dev/null &&
          whole=${whole:-$(basename "$s" .png)}; }
    done
    [ -n "$matched" ] || fail "the round under Wine is not the sim's at any of its moments (the last: $(cat "$work/round.compare"))"
    echo "window: the round's F12 picture is the sim's screen in the replayed game (timer aside: $matched; with the timer: ${whole:-none})"
  else
    fail "the round could not be played again in the sim: $(cat "$work/sim-round.log")"
  fi
fi
timed

# Esc at the main menu ends the game with status 0.
start_game esc "$windows/zorbelkan.exe" --data-dir "$(windows_path "$game_dir")"
sleep 10
press Escape
game_status "Esc at the menu"
status=$?
[ "$status" -eq 0 ] || fail "Esc at the menu ended the game with status $status"
echo "window: Esc at the menu: status $status"

# A missing font: the game copied alone into a folder of its own, so that no
# font lies beside it either.
bare=$work/bare
mkdir -p "$bare"
cp "$windows/zorbelkan.exe" "$bare/"
start_game nofont "$bare/zorbelkan.exe" --data-dir "$(windows_path "$bare/game")"
sleep 1
xdotool windowfocus --sync "$window" >/dev/null 2>&1
xdotool keydown --window "$window" space
game_status "a missing font"
status=$?
[ "$status" -eq 1 ] || fail "after the missing-font box the game ended with status $status, not 1"
grep -q 'zobl.fnt.*file not found (error 53)' "$work/nofont.err" ||
  fail "the missing font's reason was not written: $(grep -v ALSA "$work/nofont.err" | head -3)"
echo "window: a missing font: \"$(grep 'error 53' "$work/nofont.err")\", status $status"
timed

# Ends a game at its title or menu with Esc, however far it has come.
end_with_esc() {  # what
  for _ in $(seq 12); do
    press Escape 2>/dev/null
    for _ in $(seq 10); do kill -0 "$game_pid" 2>/dev/null || break 2; sleep 0.1; done
  done
  game_status "$1"
}
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$windows/CMakeCache.txt")
zip=$windows/zorbelkan-$version-win64.zip
installer=$windows/zorbelkan-$version-win64-setup.exe

# --- The portable zip: the game folder is the one it was unpacked into.
portable=$work/portable
mkdir -p "$portable"
unzip -q "$zip" -d "$portable"
folder=$portable/zorbelkan-$version-win64
for f in zorbelkan.exe zorbelkan-sim.exe zobl.fnt README.txt LICENSE.txt; do
  [ -f "$folder/$f" ] || fail "the zip has no $f"
done
start_game portable "$folder/zorbelkan.exe"
end_with_esc "the portable game"
[ -f "$folder/Zobl.dat" ] || fail "the portable game did not play in its own folder (no Zobl.dat there)"
echo "zip: $(basename "$zip") unpacked plays in its own folder"

# --- The installer, silently, for the user running it.
wine_user=$(wine cmd /c 'echo %USERNAME%' 2>/dev/null | tr -d '\r')
users=$WINEPREFIX/drive_c/users/$wine_user
instdir="$users/AppData/Local/Programs/Zorbelkan II"
shortcut="$users/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Zorbelkan II.lnk"
appdata="$users/AppData/Roaming/zorbelkan"
rm -rf "$instdir" "$appdata" "$shortcut"
wine "$installer" /S || fail "the silent install failed"
for f in zorbelkan.exe zorbelkan-sim.exe README.txt LICENSE.txt data/zobl.fnt uninstall.exe; do
  [ -f "$instdir/$f" ] || fail "the install has no $f"
done
[ -f "$instdir/zobl.fnt" ] && fail "the install holds the font beside the game, as a portable folder would"
[ -f "$shortcut" ] || fail "the install made no Start-menu shortcut"
wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Zorbelkan II' >/dev/null 2>&1 ||
  fail "the install is not listed among the installed programs"
echo "installer: $(basename "$installer") installed silently: $(cd "$instdir" && find . -type f | sort | tr '\n' ' ')"
# Started as the Start menu starts it: through the shortcut.
# (start hands the shortcut to the shell and returns: the game is followed
# by its window.)
wine start /unix "$shortcut" >"$work/shortcut.out" 2>"$work/shortcut.err"
window=
for _ in $(seq 100); do
  window=$(xdotool search --name '^Zorbelkan II( - .*)?$' 2>/dev/null | head -1)
  [ -n "$window" ] && break
  sleep 0.1
done
if [ -z "$window" ]; then
  fail "the shortcut started no game window"
else
  for _ in $(seq 12); do
    press Escape 2>/dev/null
    for _ in $(seq 10); do xdotool search --name '^Zorbelkan II( - .*)?$' >/dev/null 2>&1 || break 2; sleep 0.1; done
  done
  xdotool search --name '^Zorbelkan II( - .*)?$' >/dev/null 2>&1 && fail "Esc did not end the installed game"
  sleep 1
fi
[ -f "$appdata/zobl.fnt" ] && [ -f "$appdata/Zobl.dat" ] ||
  fail "the installed game did not play in %APPDATA%\\zorbelkan: $(ls "$appdata" 2>&1)"
echo "installer: the shortcut's game played in %APPDATA%\\zorbelkan ($(ls "$appdata" | tr '\n' ' '))"
# The uninstaller runs on from a copy of itself: it is done once the folder is gone.
wine "$instdir/uninstall.exe" /S
for _ in $(seq 100); do [ -e "$instdir" ] || break; sleep 0.2; done
[ -e "$instdir" ] && fail "the uninstaller left $(cd "$instdir" && find . | tr '\n' ' ')"
[ -e "$shortcut" ] && fail "the uninstaller left the shortcut"
wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Zorbelkan II' >/dev/null 2>&1 &&
  fail "the uninstaller left the program's entry"
[ -f "$appdata/Zobl.dat" ] || fail "the uninstaller took the player's scores"
echo "installer: uninstalled, nothing of the install left; the scores stay"
timed

if [ "$failures" -ne 0 ]; then
  echo "windows-test: $failures failure(s)" >&2
  exit 1
fi
echo "windows-test: all passed"
