#!/usr/bin/env python3
"""Compares a window's F12 screenshot (1280 x 960, the screen at 4:3) with the
sim's PNG shot of the same screen (640 x 350): every game pixel must have its
very colour at the middle of the part of the screenshot it covers.

Usage: compare_screens.py F12.png SIM.png [X,Y,W,H ...]
Each X,Y,W,H is a box of game pixels left out (a clock that ran on).
Prints the count of pixels that differ; exits 1 when any does.
"""
import struct
import sys
import zlib


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"{path}: not a PNG file")
    at, idat, palette = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"IDAT":
            idat += body
    if interlace or depth not in (1, 2, 4, 8) or colour not in (2, 3, 6):
        raise SystemExit(f"{path}: a kind of PNG this reader does not take")
    channels = {2: 3, 3: 1, 6: 4}[colour]
    bits = depth * channels
    stride = (width * bits + 7) // 8
    step = max(1, bits // 8)
    raw = zlib.decompress(idat)
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - step] if i >= step else 0
            up = previous[i]
            upleft = previous[i - step] if i >= step else 0
            if kind == 1: line[i] = (line[i] + left) & 255
            elif kind == 2: line[i] = (line[i] + up) & 255
            elif kind == 3: line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - upleft
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - upleft)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else upleft)) & 255
        rows.append(bytes(line))
        previous = line
    def pixel(x, y):
        row = rows[y]
        if colour == 3:
            per = 8 // depth
            index = (row[x // per] >> (8 - depth * (x % per + 1))) & ((1 << depth) - 1)
            return palette[index]
        return tuple(row[x * channels:x * channels + 3])
    return width, height, pixel


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    sw, sh, shot = read_png(argv[1])
    gw, gh, game = read_png(argv[2])
    if (sw, sh, gw, gh) != (1280, 960, 640, 350):
        raise SystemExit(f"sizes {sw} x {sh} and {gw} x {gh}, not 1280 x 960 and 640 x 350")
    boxes = [tuple(int(v) for v in box.split(",")) for box in argv[3:]]
    differ = 0
    for y in range(gh):
        sy = (2 * y + 1) * sh // (2 * gh)
        for x in range(gw):
            if any(bx <= x < bx + bw and by <= y < by + bh for bx, by, bw, bh in boxes):
                continue
            if shot(2 * x + 1, sy) != game(x, y):
                differ += 1
    print(f"{differ} of {gw * gh} game pixels differ")
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
