#!/usr/bin/env bash
# The source folders include one another one way only, as the layout
# picture in docs/developing.md stands them on floors; and the check itself finds an include that
# runs back up and a circle between two folders of one floor.
# Usage: include_floors_test.sh BUILD_DIR SOURCE_DIR.
set -u
src=$2
check=$src/tools/check_include_floors.py
fail=0

echo "== the game's own folders"
python3 "$check" "$src/src" "$src/docs/developing.md" || fail=1

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/README.md" <<'PICTURE'
    floor 2  game            the top
    floor 1  screens scores  beside each other
    floor 0  platform        the machine
PICTURE
mkdir -p "$work/src/game" "$work/src/screens" "$work/src/scores" "$work/src/platform"
echo '#include "platform/clock.h"' > "$work/src/screens/menu.cpp"
echo '#include "scores/table.h"' >> "$work/src/screens/menu.cpp"
: > "$work/src/scores/table.h"
: > "$work/src/platform/clock.h"
echo '#include "screens/menu.h"' > "$work/src/game/loop.cpp"

echo "== a tree that keeps the floors passes"
python3 "$check" "$work/src" "$work/README.md" || { echo "FAIL: a clean tree was refused"; fail=1; }

echo "== an include that runs back up is found"
echo '#include "game/loop.h"' > "$work/src/platform/clock.cpp"
out=$(python3 "$check" "$work/src" "$work/README.md")
if [ $? -eq 0 ] || ! grep -q 'platform/clock.cpp:1: platform (floor 0) includes game/loop.h' <<<"$out"; then
    echo "FAIL: the upward include was not reported: $out"; fail=1
fi
rm "$work/src/platform/clock.cpp"

echo "== a circle on one floor is found"
echo '#include "screens/menu.h"' > "$work/src/scores/table.cpp"
out=$(python3 "$check" "$work/src" "$work/README.md")
if [ $? -eq 0 ] || ! grep -Eq 'circle: (scores -> screens -> scores|screens -> scores -> screens)' <<<"$out"; then
    echo "FAIL: the circle was not reported: $out"; fail=1
fi
rm "$work/src/scores/table.cpp"

echo "== a folder on no floor is found"
mkdir -p "$work/src/extra" && : > "$work/src/extra/x.cpp"
out=$(python3 "$check" "$work/src" "$work/README.md")
if [ $? -eq 0 ] || ! grep -q 'extra/x.cpp: its folder stands on no floor' <<<"$out"; then
    echo "FAIL: the folder on no floor was not reported: $out"; fail=1
fi

exit $fail
