#!/usr/bin/env python3
"""Plays the start of a recorded game again in the Linux sim and shoots its
screen, to compare with a picture the recording game took meanwhile.

    tools/replay_screens.py REPLAY.zrp SIM FOLDER [--before-key NAME] [--after S ...]

A replay holds the clock at start-up, the random generator's state at Start
and each key with its moment. The game seeds its generator from the time of
day in milliseconds, and the title draws from it as many numbers as its
shuffle takes: the sim is given the seed near the recorded clock that leads
to the recorded state (each likely one is tried), goes from its main menu to
Start at the recorded level (the level menu's bar starting on Novice, as at
a fresh start) and takes the same keys at the same moments from Start. Keys are fed up to (not counting)
the first NAME (default focus-lost: the round's pause the window asked for,
recorded as FF FF and fed as the sim's focus-lost command), then the screen is shot S seconds after the last of them, for
each S given (default 0.5), into FOLDER/after-S.png. FOLDER needs zobl.fnt.
Prints the keys fed and the shots; exits 1 when the sim's generator cannot
be made to stand where the recording's did, 2 on a bad replay.
"""
import argparse
import os
import struct
import subprocess
import sys

SEED_MASK = 0x5DEECE6D  # the game's seeding: state = seed ^ mask
LCG_A, LCG_C, LCG_M = 1664525, 1013904223, 1 << 32  # its generator: state = a * state + c
MOST_DRAWS = 3000  # before Start: the title's shuffle and colours
TICKS_PER_SECOND = 18.2
SEED_WINDOW_MS = 120000  # how far from the recorded clock the seed is looked for
NAMED = {8: "Backspace", 9: "Tab", 13: "Enter", 27: "Esc", 32: "Space"}
EXTENDED = {59: "F1", 60: "F2", 61: "F3", 62: "F4", 63: "F5", 64: "F6", 65: "F7", 66: "F8",
            67: "F9", 68: "F10", 133: "F11", 134: "F12", 71: "Home", 72: "Up", 73: "PgUp",
            75: "Left", 77: "Right", 79: "End", 80: "Down", 81: "PgDn", 82: "Insert", 83: "Delete",
            255: "focus-lost"}  # FF FF: no key, the pause the platform asked for


def read_replay(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] != b"ZBRP" or data[4] != 1:
        raise ValueError(f"{path}: not a replay of format version 1")
    at = 6 + data[5]
    level, switches = data[at], data[at + 1]
    date = data[at + 2:at + 12].decode("ascii")
    ticks, start_ms, state = struct.unpack_from("<III", data, at + 12)
    at += 24
    ending, score, rounds = data[at], struct.unpack_from("<i", data, at + 1)[0], data[at + 5]
    at += 6 + 8
    at += 1 + (280 if data[at] else 0)
    count = struct.unpack_from("<I", data, at)[0]
    at += 4
    keys, moment = [], 0
    for _ in range(count):
        delta, shift = 0, 0
        while True:
            byte = data[at]
            at += 1
            delta |= (byte & 0x7F) << shift
            shift += 7
            if byte < 0x80:
                break
        moment += delta
        code = data[at]
        at += 1
        if code == 0x00 or code == 0xFF:
            key = (code == 0xFF, data[at])
            at += 1
        else:
            key = (code >= 0x80, code - 0x80 if code >= 0x80 else code)
        keys.append((moment, key))
    return {"level": level, "switches": switches, "date": date, "state": state, "score": score,
            "ending": ending, "round": rounds, "keys": keys, "start_ms": start_ms, "ticks": ticks}


def key_name(key):
    extended, code = key
    if extended:
        return EXTENDED[code]
    if code in NAMED:
        return NAMED[code]
    if 33 <= code < 127:
        return chr(code)
    raise ValueError(f"a key the sim cannot type: {code}")


def recorded_seeds(replay):
    """Seeds the recording game may have taken from its clock at start-up
    (the time of day in milliseconds, near the recorded clock): those from
    which as many draws as the title's shuffle takes lead to the recorded
    state at Start, the likeliest first."""
    inverse = pow(LCG_A, -1, LCG_M)
    earlier, state = {}, replay["state"]
    for n in range(MOST_DRAWS):
        earlier[state] = n
        state = (state - LCG_C) * inverse % LCG_M
    around = int(replay["ticks"] / TICKS_PER_SECOND * 1000)
    found = [seed for seed in range(max(0, around - SEED_WINDOW_MS), around + SEED_WINDOW_MS)
             if seed ^ SEED_MASK in earlier]
    return sorted(found, key=lambda seed: abs(seed - around))


def sim_options(seed, replay):
    options = ["--seed", str(seed), "--date", replay["date"]]
    if replay["switches"] & 2:
        options.append("--symbols")
    return options


def menu_to_start(level):
    """From a fresh start's main menu to Start at the level."""
    lines = ["idle 60"]
    if level != 1:
        lines += ["key Down Enter", "idle", "key " + " ".join(["Down"] * (level - 1)) + " Enter", "idle", "key Up Enter"]
    else:
        lines.append("key Enter")
    return lines


def run_sim(sim, folder, options, lines):
    result = subprocess.run([sim, *options], input="\n".join(lines) + "\n", cwd=folder,
                            capture_output=True, text=True, check=True)
    return result.stdout.splitlines()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("replay")
    parser.add_argument("sim")
    parser.add_argument("folder")
    parser.add_argument("--before-key", default="focus-lost")
    parser.add_argument("--after", type=float, nargs="+", default=[0.5])
    args = parser.parse_args()
    try:
        replay = read_replay(args.replay)
    except (ValueError, IndexError, struct.error) as e:
        print(f"replay_screens: {e}", file=sys.stderr)
        return 2
    if not replay["switches"] & 1:
        print("replay_screens: the game was recorded with the sound off, which this does not set", file=sys.stderr)
        return 2
    sim = os.path.abspath(args.sim)
    prefix = menu_to_start(replay["level"])
    # Runs ended at the quit prompt, one for each seed that could lead to the
    # recorded state, until the sim's generator stands there at Start; that
    # run gives the moments of the sim's Start and of its last reply before
    # it (the game is deterministic: the run that shoots meets the same).
    calibration = os.path.abspath(os.path.join(args.folder, "calibration.zrp"))
    quit_lines = prefix + ["run 4", "key Esc", "run 1", "key y", "run 5"]
    def calibrate(seed):
        replies = run_sim(sim, args.folder, sim_options(seed, replay) + ["--record", calibration], quit_lines)
        return replies, read_replay(calibration)
    for seed in recorded_seeds(replay):
        replies, own = calibrate(seed)
        if own["state"] == replay["state"]:
            break
    else:
        print(f"replay_screens: no seed near the recorded clock brings the sim's generator to the recorded "
              f"state at Start ({replay['state']:#x})", file=sys.stderr)
        return 1
    os.remove(calibration)
    options = sim_options(seed, replay)
    idles = len([p for p in prefix if p.startswith("idle")])
    before_start = float([r for r in replies if r.startswith("ok t=")][idles - 1][5:])
    start = own["start_ms"] / 1000.0
    lines, now, fed = list(prefix), before_start, []
    for moment, key in replay["keys"]:
        name = key_name(key)
        if name == args.before_key:
            break
        at = start + moment / 1000.0
        lines += [f"run {at - now:.3f}", name if name == "focus-lost" else f"key {name}"]
        now, fed = at, fed + [name]
    last = now
    shots = []
    for after in sorted(args.after):
        target = last + after
        lines += [f"run {target - now:.3f}", f"shot after-{after:g}.png"]
        now = target
        shots.append(os.path.join(args.folder, f"after-{after:g}.png"))
    lines.append("state")
    state = run_sim(sim, args.folder, options, lines)[-1]
    print(f"fed {len(fed)} key(s) from Start: {' '.join(fed)}")
    print(f"the sim's state then: {state[:160]}")
    for shot in shots:
        print(shot)
    return 0


if __name__ == "__main__":
    sys.exit(main())
