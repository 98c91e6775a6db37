#!/usr/bin/env python3
"""Compares two PNG pictures as the player saves them (8-bit RGB or RGBA, not interlaced).

Exits 0 when they have the same size and at most LIMIT of their pixels (a clock's digits)
differ by more than the tolerance in a channel; else says how they differ and exits 1.
"""
import struct
import sys
import zlib

TOLERANCE = 24
LIMIT = 0.005


def pixels(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path} is no PNG picture")
    position, chunks, header = 8, [], None
    while position < len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        body = data[position + 8:position + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            chunks.append(body)
        position += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        sys.exit(f"{path}: only 8-bit RGB or RGBA pictures without interlacing are compared")
    step = 3 if colour == 2 else 4
    raw = zlib.decompress(b"".join(chunks))
    stride = width * step
    rows, previous = [], bytearray(stride)
    for row in range(height):
        kind = raw[row * (stride + 1)]
        line = bytearray(raw[row * (stride + 1) + 1:(row + 1) * (stride + 1)])
        for index in range(stride):
            left = line[index - step] if index >= step else 0
            up = previous[index]
            corner = previous[index - step] if index >= step else 0
            if kind == 1:
                line[index] = (line[index] + left) & 0xFF
            elif kind == 2:
                line[index] = (line[index] + up) & 0xFF
            elif kind == 3:
                line[index] = (line[index] + (left + up) // 2) & 0xFF
            elif kind == 4:
                guess = left + up - corner
                near = min((abs(guess - left), 0, left), (abs(guess - up), 1, up),
                           (abs(guess - corner), 2, corner))
                line[index] = (line[index] + near[2]) & 0xFF
        rows.append([tuple(line[x * step:x * step + 3]) for x in range(width)])
        previous = line
    return width, height, rows


def main():
    first, second = pixels(sys.argv[1]), pixels(sys.argv[2])
    if first[:2] != second[:2]:
        sys.exit(f"sizes differ: {first[0]}x{first[1]} and {second[0]}x{second[1]}")
    width, height = first[:2]
    differing = sum(
        1
        for a, b in zip(first[2], second[2])
        for pa, pb in zip(a, b)
        if max(abs(x - y) for x, y in zip(pa, pb)) > TOLERANCE)
    if differing > LIMIT * width * height:
        sys.exit(f"{differing} of {width * height} pixels differ")


main()
