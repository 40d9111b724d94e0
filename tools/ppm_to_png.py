#!/usr/bin/env python3
"""Turns binary PPM pictures (P6, 8 bits) into PNG files, with nothing but
Python's own zlib: the browser build has no libpng.
Usage: ppm_to_png.py IN.ppm OUT.png [IN.ppm OUT.png ...]"""
import struct
import sys
import zlib


def read_ppm(path):
    with open(path, 'rb') as f:
        data = f.read()
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        start = at
        while not data[at:at + 1].isspace():
            at += 1
        fields.append(data[start:at])
    if fields[0] != b'P6' or fields[3] != b'255':
        raise ValueError(f'{path}: not an 8-bit binary PPM')
    width, height = int(fields[1]), int(fields[2])
    pixels = data[at + 1:at + 1 + 3 * width * height]
    if len(pixels) != 3 * width * height:
        raise ValueError(f'{path}: cut short')
    return width, height, pixels


def chunk(kind, body):
    return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body) & 0xFFFFFFFF)


def write_png(path, width, height, pixels):
    stride = 3 * width
    rows = b''.join(b'\0' + pixels[y * stride:(y + 1) * stride] for y in range(height))
    png = (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0))
           + chunk(b'IDAT', zlib.compress(rows, 9)) + chunk(b'IEND', b''))
    with open(path, 'wb') as f:
        f.write(png)


def main(args):
    if not args or len(args) % 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    for source, target in zip(args[::2], args[1::2]):
        write_png(target, *read_ppm(source))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
