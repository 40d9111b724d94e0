#!/usr/bin/env bash
# Makes the game's screenshots with zorbelkan-sim, for the AppStream metadata,
# the installed share/zorbelkan/screenshots and the README: the title, a
# round at Novice, a round at Advanced, and the top ten after three games.
# Usage: make_screenshots.sh SIM FONT OUTPUT_FOLDER. Every run gives the same
# pictures (fixed seeds, date and keys).
set -euo pipefail
sim=$1
font=$2
out=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$font" "$work/zobl.fnt"
mkdir -p "$out"
out=$(cd "$out" && pwd)
cd "$work"

# Plays SCRIPT (one command a line on standard input) with SEED; every reply
# must be ok, or the script's step is named.
play() {  # seed
    local replies
    replies=$("$sim" --seed "$1" --date 12-24-2026)
    if echo "$replies" | grep -qv '^ok'; then
        echo "make_screenshots: zorbelkan-sim did not take the script (seed $1): $replies" >&2
        exit 1
    fi
}

# Blocks placed column by column, some candidates picked and some columns
# filled twice, so that a round shows a board in play.
placing='key Enter Right Enter Right Space Enter Right Enter Right PgUp Enter Right Enter Right Space Enter Right Enter
key Home Left Left Left Left Left Left Left Enter Right Space Enter Right Right Enter Right Enter Right Right Enter
run 23'
advanced='key Down Enter
idle
key Down Down Enter
idle
key Home'

play 7 <<EOF2
run 4
shot $out/title.png
quit
EOF2

play 7 <<EOF2
idle
key Enter
idle
$placing
shot $out/round-novice.png
quit
EOF2

play 11 <<EOF2
idle
$advanced
key Enter
idle
$placing
shot $out/round-advanced.png
quit
EOF2

# Three games end on the timer and earn a place; the table is shown as the
# last name is typed.
game() {  # seed name [level keys]
    play "$1" <<EOF2
idle
${3:-}
key Enter
idle
$placing
run 400
idle
type $2
run 0.5
${4:-}
key Enter
run 1
quit
EOF2
}
game 3 ANN
game 5 BOB "$advanced"
game 9 CYD "" "shot $out/top-ten.png"
