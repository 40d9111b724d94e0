#!/usr/bin/env python3
"""Measures the tones in a recording of the game's speaker.

    tools/measure_tones.py RECORDING.wav [--expect HZ TICKS --count N]

The recording is WAV, 16- or 32-bit integer or 32-bit float samples (mono
or more channels; the first is used), as ALSA's file device writes it.
Its length fields may be unfinished, as a recording cut short leaves them:
the samples run to the end of the file. A tone is a stretch of sound between
stretches of silence of at least 3 ms; each is printed as its pitch in Hz
(from the rising zero crossings: the game's tones are square waves), its
length in clock ticks of 1/18.2 s and where it starts in seconds.

With --expect, at least N of the tones within 3 % of HZ must last TICKS,
within 0.02 tick (about 1 ms: a tone's fade-out held back until the next
tone comes, as a sound device paused too early does, fails it), and so must
every tone of that pitch that stands alone, with at least 10 ms of silence
on either side; the status says whether they do. Tones of that pitch of
another length that touch a neighbour are listed and let pass: a tone that
runs into the next one with no silence between them (a placing tone
straight before a column's wipe-out, say) is measured as one piece or cut
where the next one's fade begins, and which tones stand alone depends on
the round's blocks.
"""
import argparse
import struct
import sys

TICKS_PER_SECOND = 18.2
SILENCE_LEVEL = 40          # of 32767: the fade's first steps are above it
SILENCE_GAP_SECONDS = 0.003
PITCH_TOLERANCE = 0.03
LENGTH_TOLERANCE_TICKS = 0.02
ALONE_SECONDS = 0.010


# (format tag, bits): the struct code and the factor to a 16-bit scale.
SAMPLE_FORMATS = {(1, 16): ("h", 1), (1, 32): ("i", 1 / 65536), (3, 32): ("f", 32767)}


def read_wav(path):
    """The first channel's samples and the sample rate."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise ValueError(f"{path}: not a WAV file")
    pos, rate, channels, bits, tag = 12, None, None, None, None
    while pos + 8 <= len(data):
        chunk, size = data[pos:pos + 4], struct.unpack_from("<I", data, pos + 4)[0]
        body = pos + 8
        if chunk == b"fmt ":
            tag, channels, rate, _, _, bits = struct.unpack_from("<HHIIHH", data, body)
        elif chunk == b"data":
            code, scale = SAMPLE_FORMATS.get((tag, bits), (None, 0))
            if rate is None or code is None:
                raise ValueError(f"{path}: not 16- or 32-bit integer PCM nor 32-bit float")
            end = len(data) if size == 0 or body + size > len(data) else body + size
            width = bits // 8
            end -= (end - body) % (width * channels)
            samples = struct.unpack_from(f"<{(end - body) // width}{code}", data, body)
            return [s * scale for s in samples[::channels]], rate
        pos = body + size + (size & 1)
    raise ValueError(f"{path}: no data chunk")


def find_tones(samples, rate):
    """(start, end) sample ranges of sound between silences."""
    gap = max(1, int(SILENCE_GAP_SECONDS * rate))
    tones, start, last_loud = [], None, None
    for i, s in enumerate(samples):
        if abs(s) > SILENCE_LEVEL:
            if start is None:
                start = i
            elif i - last_loud > gap:
                tones.append((start, last_loud + 1))
                start = i
            last_loud = i
    if start is not None:
        tones.append((start, last_loud + 1))
    return tones


def pitch(samples, start, end, rate):
    """Hz from the first to the last rising zero crossing (interpolated)."""
    rising = []
    for i in range(start + 1, end):
        a, b = samples[i - 1], samples[i]
        if a < 0 <= b:
            rising.append(i - 1 + (-a) / (b - a))
    if len(rising) < 2:
        return 0.0
    return (len(rising) - 1) * rate / (rising[-1] - rising[0])


def measure(path):
    samples, rate = read_wav(path)
    found = []
    ranges = find_tones(samples, rate)
    for n, (start, end) in enumerate(ranges):
        before = start - ranges[n - 1][1] if n > 0 else start
        after = ranges[n + 1][0] - end if n + 1 < len(ranges) else len(samples) - end
        found.append({"hz": pitch(samples, start, end, rate),
                      "ticks": (end - start) / rate * TICKS_PER_SECOND,
                      "at": start / rate,
                      "alone": min(before, after) >= ALONE_SECONDS * rate})
    return found, rate


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("recording")
    parser.add_argument("--expect", nargs=2, type=float, metavar=("HZ", "TICKS"))
    parser.add_argument("--count", type=int, default=1)
    args = parser.parse_args()
    tones, rate = measure(args.recording)
    print(f"{args.recording}: {rate} Hz, {len(tones)} tone(s)")
    for t in tones:
        print(f"  {t['hz']:8.1f} Hz {t['ticks']:6.3f} ticks at {t['at']:7.3f} s{'' if t['alone'] else ' (touches a neighbour)'}")
    if not args.expect:
        return 0
    hz, ticks = args.expect
    matching = [t for t in tones if abs(t["hz"] - hz) <= PITCH_TOLERANCE * hz]
    wrong = [t for t in matching if abs(t["ticks"] - ticks) > LENGTH_TOLERANCE_TICKS]
    wrong_alone = [t for t in wrong if t["alone"]]
    print(f"expected {hz:g} Hz for {ticks:g} ticks: {len(matching)} tone(s) at that pitch"
          f" ({len(wrong)} of the wrong length, {len(wrong_alone)} of them alone)")
    if len(matching) - len(wrong) < args.count:
        print(f"FAIL: fewer than {args.count} tone(s) of {hz:g} Hz lasting {ticks:g} ticks", file=sys.stderr)
        return 1
    if wrong_alone:
        print(f"FAIL: a tone of {hz:g} Hz standing alone lasts {wrong_alone[0]['ticks']:.3f} ticks", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
