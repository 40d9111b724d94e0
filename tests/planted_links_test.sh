#!/usr/bin/env bash
# Links one player plants for another in a shared game folder: a group folder
# (root:games 0775, no sticky bit) where both players may make and remove
# names. The attacker plants a link under a name the victim's game uses; the
# victim plays; none of the victim's own files may change, and no file may
# appear where the links point. The player's own link to the player's own
# table still takes the entry.
# Usage: planted_links_test.sh BUILD_DIR SOURCE_DIR. Needs root (exit 77 otherwise).
set -u
build=$(cd "$1" && pwd)
sim=$build/zorbelkan-sim
game=$build/zorbelkan

skip() { echo "SKIPPED: $*"; exit 77; }
[ "$(id -u)" -eq 0 ] || skip "needs root: it makes two players and a group folder"
command -v setpriv >/dev/null || skip "setpriv is not installed"

victim=zorbelkan-p1
attacker=zorbelkan-p2
for player in $victim $attacker; do
    id "$player" >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin "$player" ||
        skip "useradd could not make $player"
    usermod -aG games "$player" || skip "cannot put $player into the group games"
done

work=$(mktemp -d /tmp/zorbelkan-planted-XXXXXX)
chmod 755 "$work"
xvfb_pid=
game_pid=
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    [ -n "${KEEP_WORK:-}" ] && echo "kept $work" || rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }
ok() { echo "ok: $*"; }

as() { local player=$1; shift; setpriv --reuid="$player" --regid="$player" --init-groups "$@"; }

# The victim's own files, in a folder only the victim may write: a database
# whose int32 at bytes 260-263 is 0 (below any score), and names not made yet.
own=$work/victim-own
mkdir "$own"; chown $victim:$victim "$own"; chmod 755 "$own"
python3 - "$own/scores.db" <<'EOF'
import sys
with open(sys.argv[1], "wb") as out:
    out.write(b"SQLite format 3\0" + bytes(4096 - 16))
EOF
printf 'the victim keeps this\n' >"$own/notes.txt"
chown $victim:$victim "$own/scores.db" "$own/notes.txt"; chmod 644 "$own/scores.db" "$own/notes.txt"
home=$work/victim-home  # where the victim's game keeps window.ini
mkdir "$home"; chown $victim:$victim "$home"
fingerprint() { (cd "$own" && ls -A | sort && sha256sum -- *); }
untouched=$(fingerprint)
ownIsUntouched() { [ "$(fingerprint)" = "$untouched" ]; }

# A group folder as the README's shared folders are: root:games 0775.
groupFolder() {
    local folder=$work/$1
    mkdir "$folder"; chown root:games "$folder"; chmod 775 "$folder"
    if [ "${2:-font}" = font ]; then cp "$build/zobl.fnt" "$folder/"; chmod 644 "$folder/zobl.fnt"; fi
    echo "$folder"
}

# The colour attribute at (x, y) of a shot the sim wrote.
pixel() { tail -c $((640 * 350)) "$1" | od -An -tu1 -j $(($3 * 640 + $2)) -N1 | tr -d ' '; }
shots=$work/shots
mkdir "$shots"; chmod 777 "$shots"

# The victim starts a game in folder and plays it to a qualifying save; an
# error box at start ends the game at the next key. Replies in $work/last.out.
playAsVictim() {
    local folder=$1 name=$2
    local script=$work/script-$name
    printf 'idle 60\nshot %s/%s.pgm\nkey Enter\nidle 10\nkey Enter\nrun 320\ntype %s\nkey Enter\nrun 2\nquit\n' \
        "$shots" "$name" "$name" >"$script"
    chmod 644 "$script"
    (cd "$folder" && timeout 60 setpriv --reuid=$victim --regid=$victim --init-groups "$sim" --seed 5 "$script") >"$work/last.out" 2>"$work/last.err"
    echo $?
}

# The table holds an entry of that name (the first 8 bytes of some record).
hasEntry() {
    local padded
    padded=$(printf '%-8s' "$2")
    for n in 0 1 2 3 4 5 6 7 8 9; do
        [ "$(dd if="$1" bs=1 skip=$((28 * n)) count=8 2>/dev/null | tr '\0' '@')" = "$padded" ] && return 0
    done
    return 1
}

# The screen of the file-access box (error 75), as a folder named Zobl.dat shows it.
f=$(groupFolder reference)
mkdir "$f/Zobl.dat"
printf 'idle 5\nshot %s/reference.pgm\nquit\n' "$shots" | (cd "$f" && timeout 30 "$sim") >/dev/null 2>&1
[ -s "$shots/reference.pgm" ] && [ "$(pixel "$shots/reference.pgm" 200 100)" = 4 ] || fail "no reference box"

# The game refused the attacker's link: the file-access box at start, the
# game ended at the next key, and one line on stderr naming the link and its owner.
refusedAtStart() {
    local name=$1
    [ "$(tail -1 "$work/last.out")" = "exited" ] && cmp -s "$shots/$name.pgm" "$shots/reference.pgm" &&
        grep -q "Zobl.dat is a link made by $attacker" "$work/last.err"
}

# --- 1. Zobl.dat a link to the victim's database.
f=$(groupFolder table-link)
as $attacker ln -s "$own/scores.db" "$f/Zobl.dat"
status=$(playAsVictim "$f" TABLINK)
if ownIsUntouched && refusedAtStart TABLINK && [ -L "$f/Zobl.dat" ]; then
    ok "Zobl.dat a link of $attacker's to the victim's database: refused ($(grep -m1 'is a link' "$work/last.err"))"
else fail "Zobl.dat a link to the victim's database (status $status: $(tr '\n' ' ' <"$work/last.err"))"; fi

# --- 2. Zobl.dat a dangling link into the victim's own folder.
f=$(groupFolder dangling)
as $attacker ln -s "$own/made-by-the-game" "$f/Zobl.dat"
status=$(playAsVictim "$f" DANGLING)
if ownIsUntouched && refusedAtStart DANGLING; then
    ok "Zobl.dat a dangling link of $attacker's: nothing made at its target, the file-access box"
else fail "Zobl.dat a dangling link (status $status: $(tr '\n' ' ' <"$work/last.err"))"; fi

# --- 3. The font copied into a new game folder, with links planted under the
# old temporary name and under the font's own name.
f=$(groupFolder font-copy nofont)
as $attacker ln -s "$own/notes.txt" "$f/zobl.fnt.part"
as $attacker ln -s "$own/made-by-the-copy" "$f/zobl.fnt"
# Without a display the game stops right after it has entered its folder.
(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY HOME="$work/victim-home" timeout 30 setpriv --reuid=$victim --regid=$victim --init-groups \
    "$game" --data-dir "$f") \
    >"$work/font.out" 2>"$work/font.err"
if ownIsUntouched && [ -f "$f/zobl.fnt" ] && [ ! -L "$f/zobl.fnt" ] && cmp -s "$f/zobl.fnt" "$build/zobl.fnt" &&
    [ "$(stat -c %U "$f/zobl.fnt")" = $victim ] && [ -z "$(ls -A "$f" | grep -vx -e zobl.fnt -e zobl.fnt.part)" ]; then
    ok "the font copy: the planted links wrote nothing, zobl.fnt is a new file of the victim's"
else fail "the font copy ($(ls -l "$f" | tr '\n' ' '); $(tr '\n' ' ' <"$work/font.err"))"; fi

# --- 4. Links planted under the names of the next seconds' screenshots.
f=$(groupFolder screenshots)
: >"$f/Zobl.dat"; chown root:games "$f/Zobl.dat"; chmod 664 "$f/Zobl.dat"
now=$(date +%s)
for s in $(seq 0 40); do
    stamp=$(date -d "@$((now + s))" +%Y%m%d-%H%M%S)
    as $attacker ln -s "$own/shot-$s" "$f/zorbelkan-$stamp.png"
    as $attacker ln -s "$own/notes.txt" "$f/zorbelkan-$stamp-2.png"
done
if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null || [ ! -x "$game" ]; then
    echo "skipped: screenshots (needs Xvfb, xdotool and the window build)"
else
    exec 3>"$work/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
    xvfb_pid=$!
    exec 3>&-
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    export DISPLAY=:$(head -1 "$work/display")
    for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
    (cd "$f" && exec env HOME="$work/victim-home" SDL_AUDIODRIVER=no-such-driver setpriv --reuid=$victim --regid=$victim \
        --init-groups "$game" --data-dir "$f") >"$work/window.out" 2>"$work/window.err" &
    game_pid=$!
    window=
    for _ in $(seq 100); do
        window=$(xdotool search --name '^Zorbelkan II$' 2>/dev/null | head -1)
        [ -n "$window" ] && break
        sleep 0.1
    done
    shot=
    if [ -n "$window" ]; then
        sleep 1
        xdotool key --window "$window" F12
        for _ in $(seq 50); do
            shot=$(cd "$f" && find . -maxdepth 1 -name 'zorbelkan-*.png' -type f | head -1)
            [ -n "$shot" ] && [ -s "$f/$shot" ] && break
            sleep 0.1
        done
    fi
    kill "$game_pid" 2>/dev/null; wait "$game_pid" 2>/dev/null; game_pid=
    if [ -n "$shot" ] && ownIsUntouched && [[ "$shot" =~ -3\.png$ ]] && [ "$(stat -c %U "$f/$shot")" = $victim ]; then
        ok "screenshots: the planted names were left alone, F12 saved ${shot#./}"
    else fail "screenshots (shot '${shot}', window '$window': $(ls "$own" | tr '\n' ' '); $(tr '\n' ' ' <"$work/window.err"))"; fi
fi

# --- The player's own link to the player's own table still takes the entry.
f=$(groupFolder own-link)
mine=$work/victim-table
mkdir "$mine"; chown $victim:$victim "$mine"
as $victim touch "$mine/Zobl.dat"
as $victim ln -s "$mine/Zobl.dat" "$f/Zobl.dat"
status=$(playAsVictim "$f" OWNLINK)
if [ "$status" -eq 0 ] && [ -L "$f/Zobl.dat" ] && hasEntry "$mine/Zobl.dat" OWNLINK && ownIsUntouched; then
    ok "the victim's own link to the victim's own table: the entry is in the table, the link stays a link"
else fail "the player's own link (status $status: $(tr '\n' ' ' <"$work/last.err"))"; fi

[ "$failures" -eq 0 ] || { echo "$failures case(s) failed"; exit 1; }
echo "all cases passed"
