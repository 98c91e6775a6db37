#!/usr/bin/env python3
"""Writes the metafile fixtures of tests/imaging/metafiles/ and the pictures they draw.

An independent program: it writes the records of a placeable WMF and of an EMF byte by byte
from the Windows metafile specifications ([MS-WMF], [MS-EMF]), and works out what those
records draw by itself, sampling each shape 16 x 16 times a pixel, into a PNG written here
too (and at twice the size, as a metafile shown larger is drawn). The player's decoders are
never run. Both metafiles draw the same scene on a transparent
background of 64 x 48 pixels (one logical unit a pixel at 96 dpi):

  a red rectangle        (4, 4) - (28, 20)
  a blue ellipse         in the box (34, 4) - (60, 22)
  a green triangle       (6, 44), (30, 44), (18, 26)
  a yellow line          (34, 40) - (60, 40), 4 wide, flat ends
  a magenta line         (40, 26) - (40, 34), 2 wide, flat ends

Shapes are filled without an outline (the null pen) and lines drawn without a fill. Run it
from anywhere: python3 make-metafiles.py [folder] (default: beside this script).
"""

import os
import struct
import sys
import zlib

WIDTH, HEIGHT = 64, 48

RED = (255, 0, 0)
GREEN = (0, 160, 0)
BLUE = (0, 0, 255)
YELLOW = (255, 200, 0)
MAGENTA = (200, 0, 200)

RECTANGLE = (4, 4, 28, 20)
ELLIPSE = (34, 4, 60, 22)
TRIANGLE = [(6, 44), (30, 44), (18, 26)]
YELLOW_LINE = ((34, 40), (60, 40), 4)
MAGENTA_LINE = ((40, 26), (40, 34), 2)


def colorref(rgb):
    red, green, blue = rgb
    return red | (green << 8) | (blue << 16)


# --- WMF ([MS-WMF] 2.3): 16-bit words, record sizes in words ---------------------------------

def wmf_record(function, *words):
    """One record: its size in words, the function, then 16-bit parameters."""
    body = struct.pack("<%dh" % len(words), *words) if words else b""
    return struct.pack("<IH", 3 + len(words), function) + body


def wmf_words_of_colorref(rgb):
    value = colorref(rgb)
    return [value & 0xFFFF, value >> 16]


def signed(value):
    return value - 0x10000 if value >= 0x8000 else value


def make_wmf():
    META_SETBKMODE = 0x0102
    META_SETWINDOWORG = 0x020B
    META_SETWINDOWEXT = 0x020C
    META_CREATEPENINDIRECT = 0x02FA
    META_CREATEBRUSHINDIRECT = 0x02FC
    META_SELECTOBJECT = 0x012D
    META_DELETEOBJECT = 0x01F0
    META_RECTANGLE = 0x041B
    META_ELLIPSE = 0x0418
    META_POLYGON = 0x0324
    META_MOVETO = 0x0214
    META_LINETO = 0x0213
    PS_SOLID, PS_NULL, PS_ENDCAP_FLAT = 0, 5, 0x0200
    BS_SOLID, BS_NULL = 0, 1

    def pen(style, width, rgb):
        return wmf_record(META_CREATEPENINDIRECT, style, width, 0,
                          *[signed(w) for w in wmf_words_of_colorref(rgb)])

    def brush(style, rgb):
        return wmf_record(META_CREATEBRUSHINDIRECT, style,
                          *[signed(w) for w in wmf_words_of_colorref(rgb)], 0)

    records = [
        wmf_record(META_SETWINDOWORG, 0, 0),
        wmf_record(META_SETWINDOWEXT, HEIGHT, WIDTH),  # y first, then x
        wmf_record(META_SETBKMODE, 1),  # transparent
        # Objects take the lowest free slot: 0 the null pen, 1 a brush, freed and refilled.
        pen(PS_NULL, 0, (0, 0, 0)),
        wmf_record(META_SELECTOBJECT, 0),
    ]

    def filled(rgb, shape):
        return [brush(BS_SOLID, rgb), wmf_record(META_SELECTOBJECT, 1), shape,
                wmf_record(META_DELETEOBJECT, 1)]

    left, top, right, bottom = RECTANGLE
    records += filled(RED, wmf_record(META_RECTANGLE, bottom, right, top, left))
    left, top, right, bottom = ELLIPSE
    records += filled(BLUE, wmf_record(META_ELLIPSE, bottom, right, top, left))
    points = [c for point in TRIANGLE for c in point]
    records += filled(GREEN, wmf_record(META_POLYGON, len(TRIANGLE), *points))

    # Lines: a null brush in slot 1, then a pen in slot 2 for each line.
    records += [brush(BS_NULL, (0, 0, 0)), wmf_record(META_SELECTOBJECT, 1)]
    for (start, end, width), rgb in ((YELLOW_LINE, YELLOW), (MAGENTA_LINE, MAGENTA)):
        records += [pen(PS_SOLID | PS_ENDCAP_FLAT, width, rgb), wmf_record(META_SELECTOBJECT, 2),
                    wmf_record(META_MOVETO, start[1], start[0]),
                    wmf_record(META_LINETO, end[1], end[0]),
                    wmf_record(META_SELECTOBJECT, 0), wmf_record(META_DELETEOBJECT, 2)]
    records.append(wmf_record(0x0000))  # META_EOF

    body = b"".join(records)
    largest = max(struct.unpack_from("<I", r)[0] for r in records)
    objects = 3
    header_words = 9
    total_words = header_words + len(body) // 2
    header = struct.pack("<HHHIHIH", 1, header_words, 0x0300, total_words, objects, largest, 0)

    # The placeable header: key, handle, bounding box, units per inch, reserved, checksum.
    placeable = struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, 0, 0, WIDTH, HEIGHT, 96, 0)
    checksum = 0
    for (word,) in struct.iter_unpack("<H", placeable):
        checksum ^= word
    placeable += struct.pack("<H", checksum)
    return placeable + header + body


# --- EMF ([MS-EMF] 2.3): 32-bit records, sizes in bytes -----------------------------------------

def emf_record(kind, payload):
    assert len(payload) % 4 == 0
    return struct.pack("<II", kind, 8 + len(payload)) + payload


def make_emf():
    EMR_HEADER, EMR_EOF = 1, 14
    EMR_SETBKMODE = 18
    EMR_SELECTOBJECT, EMR_CREATEBRUSHINDIRECT, EMR_DELETEOBJECT = 37, 39, 40
    EMR_ELLIPSE, EMR_RECTANGLE = 42, 43
    EMR_MOVETOEX, EMR_LINETO = 27, 54
    EMR_POLYGON16 = 86
    EMR_EXTCREATEPEN = 95
    NULL_PEN, NULL_BRUSH = 0x80000008, 0x80000005
    PS_SOLID, PS_ENDCAP_FLAT, PS_JOIN_MITER, PS_GEOMETRIC = 0, 0x0200, 0x2000, 0x00010000
    BS_SOLID = 0

    def brush(handle, rgb):
        return emf_record(EMR_CREATEBRUSHINDIRECT, struct.pack("<IIII", handle, BS_SOLID,
                                                               colorref(rgb), 0))

    def select(handle):
        return emf_record(EMR_SELECTOBJECT, struct.pack("<I", handle))

    def delete(handle):
        return emf_record(EMR_DELETEOBJECT, struct.pack("<I", handle))

    def box(left, top, right, bottom):
        # GDI boxes leave out their right and bottom edge.
        return struct.pack("<iiii", left, top, right - 1, bottom - 1)

    def pen(handle, width, rgb):
        # EMR_EXTCREATEPEN: no brush bitmap (offsets and sizes 0), a LogPenEx without styles.
        style = PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT | PS_JOIN_MITER
        return emf_record(EMR_EXTCREATEPEN, struct.pack("<IIIII", handle, 0, 0, 0, 0) +
                          struct.pack("<IIIIII", style, width, BS_SOLID, colorref(rgb), 0, 0))

    records = [emf_record(EMR_SETBKMODE, struct.pack("<I", 1)), select(NULL_PEN)]
    records += [brush(1, RED), select(1), emf_record(EMR_RECTANGLE, box(*RECTANGLE)),
                delete(1)]
    # Ellipses have no such exception: the box is the ellipse's own.
    records += [brush(1, BLUE), select(1),
                emf_record(EMR_ELLIPSE, struct.pack("<iiii", *ELLIPSE)), delete(1)]
    xs = [x for x, _ in TRIANGLE]
    ys = [y for _, y in TRIANGLE]
    records += [brush(1, GREEN), select(1),
                emf_record(EMR_POLYGON16, struct.pack("<iiii", min(xs), min(ys), max(xs), max(ys)) +
                           struct.pack("<I", len(TRIANGLE)) +
                           b"".join(struct.pack("<hh", x, y) for x, y in TRIANGLE)),
                delete(1)]
    records.append(select(NULL_BRUSH))
    for (start, end, width), rgb in ((YELLOW_LINE, YELLOW), (MAGENTA_LINE, MAGENTA)):
        records += [pen(2, width, rgb), select(2),
                    emf_record(EMR_MOVETOEX, struct.pack("<ii", *start)),
                    emf_record(EMR_LINETO, struct.pack("<ii", *end)),
                    select(NULL_PEN), delete(2)]
    records.append(emf_record(EMR_EOF, struct.pack("<III", 0, 16, 20)))

    # The header: bounds in pixels and frame in 0.01 mm, both inclusive; a reference device
    # of 1024 x 768 pixels on 270.93 x 203.2 mm, 96 dots per inch.
    header_size = 108
    total = header_size + sum(len(r) for r in records)
    frame = (0, 0, round(WIDTH * 2540 / 96), round(HEIGHT * 2540 / 96))
    header = struct.pack("<iiii", 0, 0, WIDTH - 1, HEIGHT - 1)
    header += struct.pack("<iiii", *frame)
    header += struct.pack("<IIIIHHIIIIIII", 0x464D4520, 0x10000, total, len(records) + 1, 3, 0,
                          0, 0, 0, 1024, 768, 271, 203)
    header += struct.pack("<III", 0, 0, 0)  # no pixel format, no OpenGL
    header += struct.pack("<II", 270933, 203200)  # the reference device in micrometres
    return emf_record(EMR_HEADER, header) + b"".join(records)


# --- What the records draw ---------------------------------------------------------------------

SAMPLES = 16


def inside_rectangle(box):
    left, top, right, bottom = box
    return lambda x, y: left <= x < right and top <= y < bottom


def inside_ellipse(box):
    left, top, right, bottom = box
    cx, cy = (left + right) / 2, (top + bottom) / 2
    rx, ry = (right - left) / 2, (bottom - top) / 2
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1


def inside_triangle(points):
    (ax, ay), (bx, by), (cx, cy) = points

    def side(px, py, qx, qy, x, y):
        return (qx - px) * (y - py) - (qy - py) * (x - px)

    def inside(x, y):
        d1 = side(ax, ay, bx, by, x, y)
        d2 = side(bx, by, cx, cy, x, y)
        d3 = side(cx, cy, ax, ay, x, y)
        return (d1 >= 0 and d2 >= 0 and d3 >= 0) or (d1 <= 0 and d2 <= 0 and d3 <= 0)

    return inside


def line_box(line):
    (x1, y1), (x2, y2), width = line
    half = width / 2
    if y1 == y2:
        return (min(x1, x2), y1 - half, max(x1, x2), y1 + half)
    return (x1 - half, min(y1, y2), x1 + half, max(y1, y2))


def draw_scene(scale=1):
    """Premultiplied RGBA floats, shapes composed over a transparent background in order,
    at `scale` pixels a logical unit."""
    width, height = WIDTH * scale, HEIGHT * scale
    pixels = [[[0.0, 0.0, 0.0, 0.0] for _ in range(width)] for _ in range(height)]
    shapes = [(inside_rectangle(RECTANGLE), RED), (inside_ellipse(ELLIPSE), BLUE),
              (inside_triangle(TRIANGLE), GREEN),
              (inside_rectangle(line_box(YELLOW_LINE)), YELLOW),
              (inside_rectangle(line_box(MAGENTA_LINE)), MAGENTA)]
    for inside, rgb in shapes:
        for y in range(height):
            for x in range(width):
                hits = sum(1 for sy in range(SAMPLES) for sx in range(SAMPLES)
                           if inside((x + (sx + 0.5) / SAMPLES) / scale,
                                     (y + (sy + 0.5) / SAMPLES) / scale))
                if not hits:
                    continue
                coverage = hits / (SAMPLES * SAMPLES)
                pixel = pixels[y][x]
                for channel in range(3):
                    pixel[channel] = rgb[channel] / 255 * coverage + pixel[channel] * (1 - coverage)
                pixel[3] = coverage + pixel[3] * (1 - coverage)
    return pixels


def png(pixels):
    rows = b""
    for row in pixels:
        rows += b"\0"
        for red, green, blue, alpha in row:
            if alpha <= 0:
                rows += b"\0\0\0\0"
                continue
            rows += bytes(min(255, round(c / alpha * 255)) for c in (red, green, blue))
            rows += bytes([round(alpha * 255)])

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", len(pixels[0]), len(pixels), 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    outputs = {"shapes.wmf": make_wmf(), "shapes.emf": make_emf(),
               "shapes-expected.png": png(draw_scene()),
               "shapes-expected-2x.png": png(draw_scene(2))}
    for name, data in outputs.items():
        with open(os.path.join(folder, name), "wb") as file:
            file.write(data)


if __name__ == "__main__":
    main()
