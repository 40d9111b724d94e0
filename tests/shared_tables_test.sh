#!/usr/bin/env bash
# The top-10 table where players and admins keep it: real accounts, real
# permissions, links, mounts and a full disk. Each case plays one game in
# zorbelkan-sim as a player and checks that the entry is in "Zobl.dat", that
# nothing but "zobl.fnt" and "Zobl.dat" stands in the folder, and that the
# table's owner, mode and links are as they were.
# Usage: shared_tables_test.sh BUILD_DIR SOURCE_DIR. Needs root (exit 77 otherwise).
set -u
build=$(cd "$1" && pwd)
sim=$build/zorbelkan-sim

skip() { echo "SKIPPED: $*"; exit 77; }
[ "$(id -u)" -eq 0 ] || skip "needs root: it makes players, mounts and full disks"
command -v setpriv >/dev/null || skip "setpriv is not installed"

work=$(mktemp -d /tmp/zorbelkan-shared-XXXXXX)
chmod 755 "$work"
shots=$work/shots  # where the players' sims write their screenshots
mkdir "$shots"; chmod 777 "$shots"
mounts=()
cleanup() {
    for m in "${mounts[@]}"; do umount -l "$m" 2>/dev/null; done
    [ -n "${KEEP_WORK:-}" ] && echo "kept $work" || rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }
ok() { echo "ok: $*"; }

# Two players besides root, both in the group games.
for player in zorbelkan-p1 zorbelkan-p2; do
    id "$player" >/dev/null 2>&1 || useradd --system --no-create-home --shell /usr/sbin/nologin "$player" ||
        skip "useradd could not make $player"
    usermod -aG games "$player" || skip "cannot put $player into the group games"
done

# A game to the name entry and the save, as the player in folder; the name is
# typed when the table waits for it. Extra lines follow the save.
# play PLAYER FOLDER NAME [SIM OPTION]... ; the replies are in $folder.out
play() {
    local player=$1 folder=$2 name=$3
    shift 3
    local script=$work/script-$name
    {
        printf 'idle 60\nkey Enter\nidle 10\nkey Enter\nrun 320\n'
        printf 'type %s\nkey Enter\nrun 2\n' "$name"
        [ -n "${AFTER:-}" ] && printf '%b' "$AFTER"
        printf 'state\nquit\n'
    } >"$script"
    chmod 644 "$script"
    (cd "$folder" && timeout 60 ${MEASURE:-} setpriv --reuid="$player" --regid="$player" --init-groups \
        "$sim" --seed 5 "$@" "$script") >"$work/last.out" 2>"$work/last.err"
    echo $?
}

# The table holds an entry of that name (the first 8 bytes of some record).
hasEntry() {
    local table=$1 name=$2
    local padded
    padded=$(printf '%-8s' "$name")
    for n in 0 1 2 3 4 5 6 7 8 9; do
        [ "$(dd if="$table" bs=1 skip=$((28 * n)) count=8 2>/dev/null | tr '\0' '@')" = "$padded" ] && return 0
    done
    return 1
}

# Nothing but the font and the table in the folder.
onlyTwoFiles() {
    local left
    left=$(ls -A "$1" | grep -vx -e zobl.fnt -e Zobl.dat -e "${2:-^$}")
    [ -z "$left" ] || { echo "    left in $1: $left"; return 1; }
}

ownerAndMode() { stat -c '%U:%G %a %h' "$1"; }

# The colour attribute at (x, y) of a shot the sim wrote.
pixel() { tail -c $((640 * 350)) "$1" | od -An -tu1 -j $(($3 * 640 + $2)) -N1 | tr -d ' '; }

newFolder() {
    local folder=$work/$1
    mkdir -p "$folder"
    cp "$build/zobl.fnt" "$folder/"
    chmod 644 "$folder/zobl.fnt"
    echo "$folder"
}

# --- A shared install: the folder is root's, the table writable by all.
f=$(newFolder install)
: >"$f/Zobl.dat"; chmod 666 "$f/Zobl.dat"; chmod 755 "$f"
before=$(ownerAndMode "$f/Zobl.dat")
status=$(play zorbelkan-p1 "$f" INSTALL)
if [ "$status" -eq 0 ] && hasEntry "$f/Zobl.dat" INSTALL && onlyTwoFiles "$f" &&
    [ "$(ownerAndMode "$f/Zobl.dat")" = "$before" ] && [ "$(stat -c %s "$f/Zobl.dat")" -eq 280 ]; then
    ok "folder not writable, table writable: saved ($before)"
else fail "folder not writable, table writable (status $status, $(ownerAndMode "$f/Zobl.dat"))"; fi

# --- A shared group folder: root:games 0775, the table root:games 0664.
f=$(newFolder group)
: >"$f/Zobl.dat"; chown root:games "$f" "$f/Zobl.dat"; chmod 775 "$f"; chmod 664 "$f/Zobl.dat"
s1=$(play zorbelkan-p1 "$f" GROUPA)
s2=$(play zorbelkan-p2 "$f" GROUPB)
if [ "$s1" -eq 0 ] && [ "$s2" -eq 0 ] && hasEntry "$f/Zobl.dat" GROUPA && hasEntry "$f/Zobl.dat" GROUPB &&
    onlyTwoFiles "$f" && [ "$(ownerAndMode "$f/Zobl.dat")" = "root:games 664 1" ]; then
    ok "group folder: both players saved, the table stays root:games 664"
else fail "group folder (status $s1 $s2, $(ownerAndMode "$f/Zobl.dat"))"; fi

# --- A sticky world-writable folder, the table 0666 of another player.
f=$(newFolder sticky)
chmod 1777 "$f"
: >"$f/Zobl.dat"; chown zorbelkan-p1:zorbelkan-p1 "$f/Zobl.dat"; chmod 666 "$f/Zobl.dat"
s1=$(play zorbelkan-p2 "$f" STICKYB)
s2=$(play zorbelkan-p1 "$f" STICKYA)
if [ "$s1" -eq 0 ] && [ "$s2" -eq 0 ] && hasEntry "$f/Zobl.dat" STICKYA && hasEntry "$f/Zobl.dat" STICKYB &&
    onlyTwoFiles "$f" && [ "$(ownerAndMode "$f/Zobl.dat")" = "zorbelkan-p1:zorbelkan-p1 666 1" ]; then
    ok "sticky folder: the other player's table took both entries, its owner and mode kept"
else fail "sticky folder (status $s1 $s2, $(ownerAndMode "$f/Zobl.dat"))"; fi

# --- The table a symbolic link, and a hard link, to a table elsewhere.
f=$(newFolder links)
mkdir -p "$work/elsewhere"; chmod 777 "$work/elsewhere"
: >"$work/elsewhere/real.dat"; chmod 666 "$work/elsewhere/real.dat"
ln -s "$work/elsewhere/real.dat" "$f/Zobl.dat"; chmod 777 "$f"
status=$(play zorbelkan-p1 "$f" SYMLINK)
if [ "$status" -eq 0 ] && [ -L "$f/Zobl.dat" ] && hasEntry "$work/elsewhere/real.dat" SYMLINK && onlyTwoFiles "$f"; then
    ok "symbolic link: the real table has the entry, the link is still a link"
else fail "symbolic link (status $status)"; fi
rm "$f/Zobl.dat"; ln "$work/elsewhere/real.dat" "$f/Zobl.dat"
status=$(play zorbelkan-p2 "$f" HARDLINK)
if [ "$status" -eq 0 ] && [ "$(stat -c %h "$work/elsewhere/real.dat")" -eq 2 ] &&
    [ "$(stat -c %i "$f/Zobl.dat")" = "$(stat -c %i "$work/elsewhere/real.dat")" ] &&
    hasEntry "$work/elsewhere/real.dat" HARDLINK && hasEntry "$work/elsewhere/real.dat" SYMLINK; then
    ok "hard link: both names still one table, with both entries"
else fail "hard link (status $status)"; fi

# --- A folder named Zobl.dat.new beside the table stops nothing.
f=$(newFolder leftover)
mkdir "$f/Zobl.dat.new"; chmod 777 "$f"
status=$(play zorbelkan-p1 "$f" LEFTOVER)
if [ "$status" -eq 0 ] && hasEntry "$f/Zobl.dat" LEFTOVER && [ -d "$f/Zobl.dat.new" ] && onlyTwoFiles "$f" Zobl.dat.new; then
    ok "a folder Zobl.dat.new: saved, the folder left alone"
else fail "a folder Zobl.dat.new (status $status)"; fi

# --- A full disk with a table of 280 bytes: the ten records fit where they are.
f=$work/full
mkdir "$f"
mount -t tmpfs -o size=256k,mode=777 tmpfs "$f" && mounts+=("$f")
if [ -n "$(findmnt -n "$f")" ]; then
    cp "$build/zobl.fnt" "$f/"; chmod 644 "$f/zobl.fnt"
    head -c 280 /dev/zero >"$f/Zobl.dat"; chmod 666 "$f/Zobl.dat"
    dd if=/dev/zero of="$f/filler" bs=4k 2>/dev/null
    free=$(df --output=avail -B1 "$f" | tail -1)
    status=$(play zorbelkan-p1 "$f" FULLDISK)
    if [ "$status" -eq 0 ] && hasEntry "$f/Zobl.dat" FULLDISK && [ "$free" -lt 4096 ] && onlyTwoFiles "$f" filler &&
        [ "$(stat -c %s "$f/Zobl.dat")" -eq 280 ]; then
        ok "full disk ($free bytes free): the 280-byte table took the entry"
    else fail "full disk (status $status, $free bytes free)"; fi
else fail "no tmpfs could be mounted for the full disk"; fi

# --- Saves cut short: the table is whole (old or new) and stands alone.
for fault in sync:1:61 close:2:61 write:1:61 lock:2:57; do
    f=$(newFolder "cut-${fault//:/-}")
    chmod 777 "$f"
    AFTER='key x\nidle 5\n' play zorbelkan-p1 "$f" CUT "--fail-file" "$fault" >/dev/null
    size=$(stat -c %s "$f/Zobl.dat")
    if [ "$(tail -1 "$work/last.out")" = "exited" ] && onlyTwoFiles "$f" &&
        { { [ "$size" -eq 280 ] && hasEntry "$f/Zobl.dat" CUT; } || [ "$size" -eq 0 ]; }; then
        ok "save cut short by $fault: the game ended after the box, the table is whole ($size bytes), no other file"
    else fail "save cut short by $fault (size $size, last reply $(tail -1 "$work/last.out"))"; fi
done
# Written before the failure, the entry is in the table; failed at the write, it is not.
hasEntry "$work/cut-sync-1-61/Zobl.dat" CUT || fail "the flush failed after the write: the entry is missing"
[ "$(stat -c %s "$work/cut-write-1-61/Zobl.dat")" -eq 0 ] || fail "the write failed: the table changed"

# --- A 1 GB sparse table, on a disk of 1 MB: only its first 280 bytes count.
f=$work/sparse
mkdir "$f"
mount -t tmpfs -o size=1m,mode=777 tmpfs "$f" && mounts+=("$f")
cp "$build/zobl.fnt" "$f/"; chmod 644 "$f/zobl.fnt"
truncate -s 1G "$f/Zobl.dat"; chmod 666 "$f/Zobl.dat"
printf 'TAIL' | dd of="$f/Zobl.dat" bs=1 seek=$((1024 * 1024 * 1024 - 4)) conv=notrunc 2>/dev/null
start=$(date +%s%N)
status=$(play zorbelkan-p1 "$f" SPARSE)
elapsed=$((($(date +%s%N) - start) / 1000000))
blocks=$(stat -c %b "$f/Zobl.dat")
if [ "$status" -eq 0 ] && hasEntry "$f/Zobl.dat" SPARSE && [ "$(stat -c %s "$f/Zobl.dat")" -eq 1073741824 ] &&
    [ "$(tail -c 4 "$f/Zobl.dat")" = "TAIL" ] && [ "$blocks" -le 64 ] && [ "$elapsed" -lt 3000 ]; then
    ok "1 GB sparse table on a 1 MB disk: saved in $elapsed ms, $blocks blocks used, its tail kept"
else fail "1 GB sparse table (status $status, $elapsed ms, $blocks blocks)"; fi

# --- A table the player may read but not write: the game starts and plays;
# the save shows the write-protected box until the table is made writable.
f=$(newFolder readonly)
python3 - "$f/Zobl.dat" <<'EOF'
import struct, sys
with open(sys.argv[1], "wb") as out:
    for n in range(10):
        out.write(b"OLDENTRY" + struct.pack("<ih", 9 - n, 1) + b"01-01-2026" + struct.pack("<hh", 1, 0))
EOF
chmod 444 "$f/Zobl.dat"; chmod 755 "$f"
before=$(ownerAndMode "$f/Zobl.dat")
pipe=$work/ro-in
mkfifo "$pipe"
(cd "$f" && exec setpriv --reuid=zorbelkan-p1 --regid=zorbelkan-p1 --init-groups "$sim" --seed 5 <"$pipe" >"$work/ro.out" 2>&1) &
simpid=$!
exec 5>"$pipe"
printf 'idle 60\nshot %s/ro-menu.pgm\nkey Enter\nidle 10\nkey Enter\nrun 320\ntype rdonly\nkey Enter\nidle 5\nshot %s/ro-box.pgm\nkey x\nidle 5\nshot %s/ro-box2.pgm\nstate\n' "$shots" "$shots" "$shots" >&5
# The player makes the table writable once the box has come up twice.
for _ in $(seq 200); do grep -q '^{' "$work/ro.out" 2>/dev/null && break; sleep 0.05; done
chmod 666 "$f/Zobl.dat"
printf 'key x\nrun 2\nquit\n' >&5
exec 5>&-
wait "$simpid"
if [ -s "$shots/ro-menu.pgm" ] && [ "$(pixel "$shots/ro-menu.pgm" 180 100)" != 4 ] &&
    [ "$(pixel "$shots/ro-box.pgm" 180 100)" = 4 ] && [ "$(pixel "$shots/ro-box2.pgm" 180 100)" = 4 ] &&
    hasEntry "$f/Zobl.dat" RDONLY && hasEntry "$f/Zobl.dat" OLDENTRY && onlyTwoFiles "$f"; then
    ok "read-only table ($before): the game reached its menu, the save showed the box until the table was writable"
else fail "read-only table ($(cat "$work/ro.out" | tr '\n' ' ' | cut -c1-200))"; fi

# --- zobl.fnt a pipe: the bad-file box at once, no waiting; 8 GB: no more read than its header asks.
f=$(newFolder fontpipe)
rm "$f/zobl.fnt"; mkfifo "$f/zobl.fnt"; chmod 777 "$f"
printf 'idle 5\nshot %s/pipe.pgm\nkey x\nidle 5\n' "$shots" >"$work/pipe-script"
chmod 644 "$work/pipe-script"
(cd "$f" && timeout 10 setpriv --reuid=zorbelkan-p1 --regid=zorbelkan-p1 --init-groups "$sim" "$work/pipe-script") >"$work/pipe.out" 2>&1
status=$?
if [ "$status" -eq 0 ] && [ "$(tail -1 "$work/pipe.out")" = "exited" ] && [ "$(pixel "$shots/pipe.pgm" 200 100)" = 4 ]; then
    ok "zobl.fnt a pipe: the error box at once, any key ends"
else fail "zobl.fnt a pipe (status $status: $(tr '\n' ' ' <"$work/pipe.out"))"; fi
f=$(newFolder fonthuge)
truncate -s 8G "$f/zobl.fnt"; : >"$f/Zobl.dat"; chmod 666 "$f/Zobl.dat"; chmod 777 "$f"
cp "$build/zobl.fnt" "$work/font-head"; dd if="$work/font-head" of="$f/zobl.fnt" conv=notrunc 2>/dev/null
# The peak memory through GNU time where it is installed.
measure=; [ -x /usr/bin/time ] && measure="/usr/bin/time -f %M -o $work/peak"
status=$(MEASURE=$measure play zorbelkan-p1 "$f" HUGEFONT)
peak=$(tail -1 "$work/peak" 2>/dev/null || echo "(not measured)")
if [ "$status" -eq 0 ] && hasEntry "$f/Zobl.dat" HUGEFONT && { [ -z "$measure" ] || [ "$peak" -lt 300000 ]; }; then
    ok "an 8 GB zobl.fnt: the game played and saved, at most $peak KB in memory"
else fail "an 8 GB zobl.fnt (status $status: $(tail -3 "$work/last.err"))"; fi

[ "$failures" -eq 0 ] || { echo "$failures case(s) failed"; exit 1; }
echo "all cases passed"
