#!/usr/bin/env python3
"""Writes greeting.swf, the demo's Flash movie, byte by byte: a 200 x 100 movie of one frame
whose actions send two FSCommands and stop. The first, "tomelet", hands the player a script to
run; the second, "greet", reaches the subroutine named after the Flash object. Not part of the
build; the movie is committed. Usage: make-flash-movie.py [output file]"""
import struct
import sys

VERSION = 6
WIDTH_TWIPS, HEIGHT_TWIPS = 200 * 20, 100 * 20
BACKGROUND = (0x2E, 0x86, 0xC1)
COMMANDS = [
    ("tomelet", 'SetVar "[FlashGreeting]" "Hello from Flash"'),
    ("greet", "world"),
]


def rect(xmin, xmax, ymin, ymax):
    """A RECT record: a 5-bit field size, then four signed fields of that size, padded."""
    values = (xmin, xmax, ymin, ymax)
    size = max(v.bit_length() for v in values) + 1
    bits = format(size, "05b") + "".join(format(v & ((1 << size) - 1), f"0{size}b") for v in values)
    bits += "0" * (-len(bits) % 8)
    return bytes(int(bits[i:i + 8], 2) for i in range(0, len(bits), 8))


def tag(code, body):
    """A tag with its short header (length below 63) or long header."""
    if len(body) < 63:
        return struct.pack("<H", code << 6 | len(body)) + body
    return struct.pack("<HI", code << 6 | 0x3F, len(body)) + body


def get_url(url, target):
    """ActionGetURL: fscommand(command, arguments) is a getURL of "FSCommand:" + command."""
    body = url.encode("latin-1") + b"\0" + target.encode("latin-1") + b"\0"
    return bytes([0x83]) + struct.pack("<H", len(body)) + body


def movie():
    actions = b"".join(get_url("FSCommand:" + command, arguments) for command, arguments in COMMANDS)
    actions += bytes([0x07, 0x00])  # ActionStop, end of actions
    tags = tag(9, bytes(BACKGROUND))  # SetBackgroundColor
    tags += tag(12, actions)  # DoAction
    tags += tag(1, b"")  # ShowFrame
    tags += tag(0, b"")  # End
    header = rect(0, WIDTH_TWIPS, 0, HEIGHT_TWIPS) + struct.pack("<HH", 12 << 8, 1)
    body = header + tags
    return b"FWS" + bytes([VERSION]) + struct.pack("<I", 8 + len(body)) + body


if __name__ == "__main__":
    output = sys.argv[1] if len(sys.argv) > 1 else "greeting.swf"
    with open(output, "wb") as file:
        file.write(movie())
