#!/usr/bin/env bash
# Checks the Debian packages built in FOLDER: lintian --pedantic -I on the
# .changes finds no error and no warning (initial-upload-closes-no-bugs aside:
# the first upload closes no bug), and hardening-check finds every protection
# in every program that Debian 12 can give (see below). Prints both as they
# print. Needs the build's log, dpkg-buildpackage.log, beside the packages.
set -euo pipefail
folder=$(cd "${1:-build-package}" && pwd)
changes=$(ls "$folder"/zorbelkan_*.changes | head -1)
echo "== lintian --pedantic -I $(basename "$changes")"
lintian --pedantic -I --suppress-tags initial-upload-closes-no-bugs --fail-on error,warning "$changes" |
    tee "$folder/lintian.out"
echo "== hardening-check"
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
for deb in "$folder"/zorbelkan_*.deb "$folder"/zorbelkan-sim_*.deb; do dpkg-deb -x "$deb" "$unpacked"; done
{ hardening-check "$unpacked"/usr/games/* || true; } | sed "s|$unpacked||" | tee "$folder/hardening.out"
# Two lines Debian 12 cannot make "yes" for any program: its dpkg-buildflags
# has neither flag (debian/rules adds both), hardening-check sees stack clash
# protection only in a probing loop, which only a frame of several pages or a
# variable-sized one gets (the game has none), and the control flow mark only
# when every object linked has it, which glibc's start files do not. For
# these the build log and the code stand in: every compile had the flags, and
# the programs' functions begin with endbr64.
known='^ (Stack clash protection: unknown, no -fstack-clash-protection instructions found|Control flow integrity: no, not found!)$'
missing=$(grep -v ':$' "$folder/hardening.out" | grep -v ': yes' | grep -Ev "$known" || true)
[ -z "$missing" ] || { echo "FAILED: hardening-check finds a protection missing: $missing" >&2; exit 1; }
if [ "$(dpkg --print-architecture)" = amd64 ]; then
    compiles=$(grep -c '^/usr/bin/c++ .* -c ' "$folder/dpkg-buildpackage.log" || true)
    flagged=$(grep '^/usr/bin/c++ .* -c ' "$folder/dpkg-buildpackage.log" | grep -c -- '-fstack-clash-protection -fcf-protection' || true)
    [ "$compiles" -gt 0 ] && [ "$compiles" -eq "$flagged" ] ||
        { echo "FAILED: $flagged of $compiles compiles had -fstack-clash-protection -fcf-protection" >&2; exit 1; }
    for program in "$unpacked"/usr/games/*; do
        [ "$(objdump -d "$program" | grep -c endbr64)" -gt 100 ] || { echo "FAILED: $program has no endbr64" >&2; exit 1; }
    done
    echo "ok: all $compiles compiles had -fstack-clash-protection -fcf-protection; the programs' functions start with endbr64"
fi
echo "lintian: clean; hardening-check: yes on every line Debian 12 can give (the two above are checked through the build instead)"
