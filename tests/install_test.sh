#!/usr/bin/env bash
# The game installed as a player gets it: `cmake --install` into a temporary
# prefix gives the programs, the font, a valid menu entry, AppStream metadata
# and manual page, and every icon size; the install works when moved to
# another prefix; the command line answers with the right exit statuses; and
# on a virtual X server the installed game plays in the player's own folder,
# in a folder holding a font, or in the folder given with --data-dir, and
# after a missing font says why on the terminal and exits with status 1.
# Usage: install_test.sh BUILD_DIR SOURCE_DIR. Exit 77: skipped.
set -u
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
app=io.github.zorbelkan.Zorbelkan
. "$(dirname "${BASH_SOURCE[0]}")/support/window_session.sh"

[ -x "$build/zorbelkan" ] || skip "the window build was not built (ZORBELKAN_WINDOW is off)"

openWorkFolder
fail() {
    echo "FAILED: $*"
    exit 1
}

# --- The installed tree.
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.out" 2>"$work/install.err" || fail "cmake --install failed"
for f in bin/zorbelkan bin/zorbelkan-sim; do [ -x "$prefix/$f" ] || fail "$f was not installed"; done
cmp -s "$prefix/share/zorbelkan/zobl.fnt" "$source/data/zobl.fnt" || fail "share/zorbelkan/zobl.fnt is not the game's font"
desktop=$prefix/share/applications/$app.desktop
metainfo=$prefix/share/metainfo/$app.metainfo.xml
page=$prefix/share/man/man6/zorbelkan.6.gz
desktop-file-validate "$desktop" >"$work/desktop.err" 2>&1 || fail "desktop-file-validate rejects the menu entry"
[ -s "$work/desktop.err" ] && fail "desktop-file-validate has remarks on the menu entry"
grep -qx "Exec=zorbelkan" "$desktop" || fail "the menu entry does not start zorbelkan"
grep -qx "Icon=$app" "$desktop" || fail "the menu entry does not name the icon $app"
appstreamcli validate --no-net "$metainfo" >"$work/appstream.err" 2>&1 || fail "appstreamcli rejects the metadata"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metadata does not name release $version"
# One version: the Debian package's (debian/changelog, a native package) is the project's.
[ "$(sed -n '1s/^zorbelkan (\([^)]*\)).*/\1/p' "$source/debian/changelog")" = "$version" ] ||
    fail "debian/changelog's version is not the project's $version"
for name in zorbelkan zorbelkan-sim; do
    page=$prefix/share/man/man6/$name.6.gz
    [ -f "$page" ] && [ ! -L "$page" ] || fail "no manual page $name.6 of its own"
    man --warnings -l "$page" >/dev/null 2>"$work/man.err" || fail "man cannot show $name.6"
    [ -s "$work/man.err" ] && fail "man warns about $name.6: $(cat "$work/man.err")"
    man -l "$page" 2>/dev/null >"$work/$name.man"
    for section in OPTIONS "EXIT STATUS" "SEE ALSO"; do
        grep -q "^$section" "$work/$name.man" || fail "the manual page $name.6 has no $section"
    done
    grep -q "Zorbelkan II $version" "$work/$name.man" || fail "the manual page $name.6 does not name version $version"
done
for section in KEYS FILES SYMBOLS; do grep -q "^$section" "$work/zorbelkan.man" || fail "zorbelkan.6 has no $section"; done
for told in F11 F12 window.ini keys.ini zorbelkan-YYYYMMDD-HHMMSS.png --no-symbols remembered; do
    tr -d '\n' <"$work/zorbelkan.man" | sed 's/‐ *//g; s/- *//g' | grep -q -- "$(echo "$told" | tr -d -- '-')" ||
        fail "zorbelkan.6 does not tell of $told"
done
grep -q "^COMMANDS" "$work/zorbelkan-sim.man" || fail "zorbelkan-sim.6 has no COMMANDS"
[ -f "$prefix/share/doc/zorbelkan/LICENSE" ] || fail "the licence was not installed"
echo "ok: programs, font, menu entry, metadata, licence and both manual pages installed and valid"

for size in 16 32 48 64 128 256; do
    icon=$prefix/share/icons/hicolor/${size}x${size}/apps/$app.png
    [ -f "$icon" ] || fail "no $size px icon"
    # The PNG signature, then the IHDR width and height.
    [ "$(od -An -tx1 -N8 "$icon" | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "the $size px icon is not a PNG"
    expected=$(printf '%08x%08x' "$size" "$size")
    [ "$(od -An -tx1 -j16 -N8 "$icon" | tr -d ' \n')" = "$expected" ] || fail "the $size px icon is not $size x $size"
done
echo "ok: icons at 16, 32, 48, 64, 128 and 256 px"
for shot in title round-novice round-advanced top-ten; do
    picture=$prefix/share/zorbelkan/screenshots/$shot.png
    [ "$(od -An -tx1 -j16 -N8 "$picture" 2>/dev/null | tr -d ' \n')" = "$(printf '%08x%08x' 640 350)" ] ||
        fail "no 640 x 350 screenshot $shot.png installed"
done
echo "ok: the screenshots the build took are installed in share/zorbelkan/screenshots"

# --- The install moved elsewhere still finds its font; one without its font
# shows what a missing font does.
moved=$work/moved
cp -a "$prefix" "$moved"
bare=$work/bare
cp -a "$prefix" "$bare"
rm "$bare/share/zorbelkan/zobl.fnt"
game=$moved/bin/zorbelkan

# --- The command line.
expectStatus() {
    local expected=$1 name=$2
    shift 2
    (cd / && env HOME="$work/cli-home" "$@" >"$work/$name.out" 2>"$work/$name.err" </dev/null)
    local status=$?
    [ "$status" -eq "$expected" ] || fail "$* ended with status $status, not $expected"
}
expectStatus 0 help "$game" --help
grep -q -- "--data-dir DIR" "$work/help.out" || fail "--help does not show the usage"
expectStatus 0 version "$game" --version
[ "$(cat "$work/version.out")" = "zorbelkan $version" ] || fail "--version printed \"$(cat "$work/version.out")\""
# A bad line gets one line on standard error, the program's name first.
expectStatus 2 bad "$game" --no-such-option
[ "$(cat "$work/bad.err")" = "zorbelkan: unknown option --no-such-option; try 'zorbelkan --help'" ] ||
    fail "a bad option got: $(cat "$work/bad.err")"
[ -s "$work/bad.out" ] && fail "a bad option printed on stdout"
expectStatus 2 novalue "$game" --data-dir
[ "$(cat "$work/novalue.err")" = "zorbelkan: --data-dir needs a folder; try 'zorbelkan --help'" ] ||
    fail "a missing value got: $(cat "$work/novalue.err")"
expectStatus 2 simbad "$moved/bin/zorbelkan-sim" --bogus
[ "$(cat "$work/simbad.err")" = "zorbelkan-sim: unknown option --bogus; try 'zorbelkan-sim --help'" ] ||
    fail "zorbelkan-sim's bad option got: $(cat "$work/simbad.err")"
expectStatus 0 simhelp "$moved/bin/zorbelkan-sim" --help
grep -q "^usage: zorbelkan-sim" "$work/simhelp.out" || fail "zorbelkan-sim --help does not show its usage"
expectStatus 0 simversion "$moved/bin/zorbelkan-sim" --version
[ "$(cat "$work/simversion.out")" = "zorbelkan-sim $version" ] || fail "zorbelkan-sim --version is wrong"
[ -e "$work/cli-home" ] && fail "answering the command line made a game folder"
echo "ok: --help, --version (zorbelkan $version), a bad option and a missing value exit 0, 0, 2, 2"

# --- Without a display: one clear reason, none of the libraries' complaints.
expectStatus 1 nodisplay env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR "$game"
grep -q "^zorbelkan: no display could be opened" "$work/nodisplay.err" || fail "without a display the game does not say so"
[ "$(wc -l <"$work/nodisplay.err")" -eq 1 ] || fail "without a display the game says more than one line"
grep -q "XDG_RUNTIME_DIR" "$work/nodisplay.err" && fail "a library's complaint stands before the reason"
echo "ok: without a display: \"$(head -1 "$work/nodisplay.err")\", status 1"

probe=$build/x11_probe
needWindowTools

# The server stays as it is when one game closes (-noreset), so the next one
# finds it ready.
startVirtualDisplay 1280x1024x24
export SDL_AUDIODRIVER=no-such-driver

# Starts the game from a folder with a HOME of its own and waits for its window.
window=
startGame() {
    local from=$1 home=$2 name=$3
    shift 3
    mkdir -p "$home"
    (cd "$from" && exec env HOME="$home" "$@" >"$work/$name.out" 2>"$work/$name.err") &
    game_pid=$!
    findGameWindow --all --pid "$game_pid"
    case $? in
        0) return 0 ;;
        2)
            wait "$game_pid"
            local status=$?
            game_pid=
            fail "$name: the game stopped at start with status $status: $(grep -v '^ALSA lib' "$work/$name.err")"
            ;;
    esac
    fail "$name: no window appeared"
}
# Waits until the file exists (the top-10 table is made at start-up).
waitForFile() {
    for _ in $(seq 100); do [ -e "$1" ] && return 0; sleep 0.1; done
    fail "$2: $1 did not appear"
}
# Closes the window and gives the game's exit status.
closeGame() {
    "$probe" close "$window"
    for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
    wait "$game_pid"
    local status=$?
    game_pid=
    [ "$status" -eq 0 ] || fail "$1: closing the window ended the game with status $status"
}

home=$work/home-fresh
rootHadOne=$([ -e /Zobl.dat ] && echo yes)
startGame / "$home" fresh "$game"
own=$home/.local/share/zorbelkan
waitForFile "$own/Zobl.dat" "from / with a fresh HOME"
cmp -s "$own/zobl.fnt" "$source/data/zobl.fnt" || fail "the installed font was not copied into $own"
closeGame "fresh HOME"
[ -z "$rootHadOne" ] && [ -e /Zobl.dat ] && fail "the game wrote Zobl.dat into /"
echo "ok: started from / with a fresh HOME it plays in ~/.local/share/zorbelkan (font copied, Zobl.dat made)"

startGame / "$work/home-xdg" xdg env XDG_DATA_HOME="$work/xdg-data" "$game"
waitForFile "$work/xdg-data/zorbelkan/Zobl.dat" "with XDG_DATA_HOME"
closeGame "XDG_DATA_HOME"
echo "ok: with XDG_DATA_HOME set it plays in \$XDG_DATA_HOME/zorbelkan"

byhand=$work/by-hand
mkdir -p "$byhand"
cp "$source/data/zobl.fnt" "$byhand/"
startGame "$byhand" "$work/home-hand" byhand "$game"
waitForFile "$byhand/Zobl.dat" "in a folder holding zobl.fnt"
closeGame "folder holding zobl.fnt"
[ -e "$work/home-hand/.local/share/zorbelkan" ] && fail "a folder holding zobl.fnt should be played in, not the player's own"
echo "ok: started in a folder holding zobl.fnt it plays there"

given=$work/given/games
startGame "$byhand" "$work/home-given" given "$game" --data-dir "$given" --window
waitForFile "$given/Zobl.dat" "with --data-dir"
cmp -s "$given/zobl.fnt" "$source/data/zobl.fnt" || fail "--data-dir: the font was not copied in"
closeGame "--data-dir"
[ -e "$work/home-given/.local/share/zorbelkan" ] && fail "--data-dir should win over the player's own folder"
echo "ok: --data-dir wins over the current folder's font and the player's own folder"

# --- A missing font: the error box, a key, then the reason and status 1.
nofont=$work/no-font
startGame / "$work/home-nofont" nofont "$bare/bin/zorbelkan" --data-dir "$nofont"
sleep 1
# The press alone: the game ends on it, and a release sent after it would go
# to a window that is no longer there.
xdotool keydown --window "$window" space
expectGameEnd 10 "a key on the missing-font box"
[ "$status" -eq 1 ] || fail "after the missing-font box the game ended with status $status, not 1"
line="zorbelkan: zobl.fnt in $nofont: file not found (error 53)"
grep -qxF "$line" "$work/nofont.err" || fail "the terminal was not told \"$line\""
echo "ok: a missing font: \"$line\", status 1"
echo "install test passed"
