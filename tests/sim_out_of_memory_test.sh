#!/usr/bin/env bash
# The sim run out of memory (ulimit -v) at every limit from "cannot even
# start" to "plenty": it never aborts with an exception of its own uncaught.
# Where memory runs out, the replies it had made still come out, as the first
# of the full run's, and one line on standard error says why; status 1.
# Usage: sim_out_of_memory_test.sh BUILD_DIR SOURCE_DIR. Exit 77: skipped.
set -u
build=$(cd "$1" && pwd)
sim=$build/zorbelkan-sim
skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAILED: $*"; exit 1; }
grep -qs '^ZORBELKAN_SANITIZE:BOOL=ON' "$build/CMakeCache.txt" &&
    skip "the sanitizers' shadow memory does not fit under a ulimit -v"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$build/zobl.fnt" "$work/"
cd "$work" || exit 1
printf 'idle\nshot x.png\nstate\n' >script
"$sim" --seed 3 script >full.out 2>full.err || fail "the sim fails with no limit: $(cat full.err)"
[ "$(wc -l <full.out)" = 3 ] || fail "the full run gave $(wc -l <full.out) replies"

stopped=0 stoppedWithReplies=0
for limit in $(seq 4000 40 12000); do
    rm -f x.png
    ( ulimit -v "$limit"; exec "$sim" --seed 3 script >out 2>err )
    status=$?
    case $status in
        0)  # the shot may fail as a full disk would, the rest as ever
            sed '2s/^error: cannot write x.png$/ok/' out | cmp -s - full.out ||
                fail "at $limit KiB the replies differ from the full run's: $(cat out err)"
            ;;
        127) ;;  # too little to load the program at all
        1)
            grep -q '^zorbelkan-sim: stopped: ' err || fail "at $limit KiB status 1 without saying why: $(cat err)"
            [ "$(wc -l <err)" = 1 ] || fail "at $limit KiB more than one line on stderr: $(cat err)"
            head -c "$(stat -c %s out)" full.out | cmp -s - out || fail "at $limit KiB the replies written are not the full run's first"
            stopped=$((stopped + 1))
            [ -s out ] && stoppedWithReplies=$((stoppedWithReplies + 1))
            ;;
        134)
            # The C++ runtime itself finding no room to make the exception
            # ends the program at once; an exception thrown and not caught
            # is the fault this test is for.
            grep -q 'after throwing' err && fail "at $limit KiB an uncaught exception: $(cat err)"
            ;;
        *) fail "at $limit KiB status $status: $(cat err)" ;;
    esac
done
[ "$stoppedWithReplies" -gt 0 ] || skip "no limit ran the sim out of memory after its first reply ($stopped stopped before)"
echo "ok: $stopped limits ran the sim out of memory, $stoppedWithReplies after replies it then wrote"
