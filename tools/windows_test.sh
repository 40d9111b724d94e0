#!/usr/bin/env bash
# The Windows build tested under Wine, in a Wine prefix of its own under the
# Windows build folder, each step against the Linux build:
#   1. zorbelkan-sim.exe replays the bot's recorded game and a script of file
#      faults: its replies (line endings aside), its shots and its Zobl.dat
#      are byte for byte those of the Linux sim.
#   tools/windows_test.sh LINUX_BUILD WINDOWS_BUILD [SOURCE_DIR]
set -euo pipefail
linux=$(cd "${1:?linux build}" && pwd)
windows=$(cd "${2:?windows build}" && pwd)
source_dir=$(cd "${3:-$(dirname "$0")/..}" && pwd)

export WINEPREFIX=$windows/wine-prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
work=$windows/windows-test
rm -rf "$work"
mkdir -p "$work"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
step_start=$SECONDS
timed() { echo "  ($(( SECONDS - step_start )) s)"; step_start=$SECONDS; }

# A prefix made once and kept: later runs start in a few seconds. The Wine
# server stays up for the whole test and goes with it.
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "Making the Wine prefix $WINEPREFIX"
  wineboot -i >/dev/null 2>&1
fi
wineserver -w
wineserver -p
trap 'wineserver -k || true' EXIT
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
compare_sims bot-game "$work/bot.script" --seed 21
timed
compare_sims file-faults "$source_dir/tests/windows/file_faults.script" --seed 5 --fail-file open:1:70 --fail-file write:1:71
timed

if [ "$failures" -ne 0 ]; then
  echo "windows-test: $failures failure(s)" >&2
  exit 1
fi
echo "windows-test: all passed"
