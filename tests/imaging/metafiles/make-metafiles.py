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


# --- Metafiles of many kinds of record, for the fuzzers' seeds and the tests that play them -----
# (text, bitmaps, regions, arcs, dashed pens, clipping, paths, transforms): what they draw is
# not worked out here, only that they play.

def dib(width, height, rgb_rows):
    """A 24-bit BITMAPINFOHEADER DIB, rows given top to bottom."""
    stride = (width * 3 + 3) // 4 * 4
    pixels = b""
    for row in reversed(rgb_rows):
        line = b"".join(bytes((b, g, r)) for r, g, b in row)
        pixels += line + b"\0" * (stride - len(line))
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return header + pixels


def checker(width, height):
    return [[RED if (x + y) % 2 else BLUE for x in range(width)] for y in range(height)]


def make_wmf_features():
    def rec(function, *words):
        return wmf_record(function, *[signed(w & 0xFFFF) for w in words])

    def raw(function, payload):
        if len(payload) % 2:
            payload += b"\0"
        return struct.pack("<IH", 3 + len(payload) // 2, function) + payload

    red = wmf_words_of_colorref(RED)
    blue = wmf_words_of_colorref(BLUE)
    green = wmf_words_of_colorref(GREEN)
    font = struct.pack("<hhhhhBBBBBBBB", -12, 0, 0, 0, 700, 1, 0, 0, 0, 0, 0, 0, 0) + b"Arial\0"
    text = b"Tomelet <&>\xe9"
    region = struct.pack("<hhihhhhhhh", 0, 6, 0, 0, 2, 0, 10, 30, 40, 50)  # header + bbox
    region += struct.pack("<hhhhhh", 2, 30, 35, 10, 40, 2) + struct.pack("<hhhhhh", 2, 35, 40, 12, 38, 2)
    region = region[:6] + struct.pack("<h", len(region)) + region[8:]
    records = [
        rec(0x020B, 0, 0), rec(0x020C, HEIGHT, WIDTH), rec(0x001E),
        rec(0x02FA, 1, 1, 0, *green),              # dashed pen, slot 0
        rec(0x02FC, 2, *blue, 3),                   # hatched brush, slot 1
        rec(0x012D, 0), rec(0x012D, 1),
        rec(0x061C, 30, 40, 4, 4, 8, 8),            # round rectangle
        rec(0x0817, 40, 60, 10, 40, 10, 60, 25, 50),  # arc
        rec(0x081A, 44, 30, 30, 2, 37, 30, 30, 16),   # pie
        rec(0x0830, 46, 62, 34, 44, 40, 44, 40, 62),  # chord
        rec(0x0416, 46, 62, 2, 2),                  # intersect clip rectangle
        rec(0x0538, 2, 3, 3, 2, 2, 12, 2, 7, 10, 20, 20, 26, 20, 23, 28),  # polypolygon
        rec(0x0127, 0xFFFF),
        raw(0x02FB, font),                          # font, slot 2
        rec(0x012D, 2), rec(0x0209, *red), rec(0x012E, 24),
        raw(0x0521, struct.pack("<h", len(text)) + text + (b"\0" if len(text) % 2 else b"") +
            struct.pack("<hh", 30, 4)),
        raw(0x0A32, struct.pack("<hhhh", 44, 4, 4, 2) + struct.pack("<hhhh", 2, 40, 30, 47) + b"Wxyz"),
        raw(0x06FF, region),                        # region, slot 3
        rec(0x012B, 3),
        rec(0x01F0, 1), rec(0x02FC, 0, *red, 0), rec(0x0228, 3, 1),  # fill the region
        raw(0x0F43, struct.pack("<IHhhhhhhhh", 0x00CC0020, 0, 4, 4, 0, 0, 8, 8, 36, 52) +
            dib(4, 4, checker(4, 4))),
        raw(0x0142, struct.pack("<HH", 5, 0) + dib(2, 2, checker(2, 2))),  # pattern brush
        rec(0x012D, 4), rec(0x041B, 46, 30, 40, 20),
        rec(0x061D, 0x0021, 0x00F0, 4, 4, 56, 2),   # PATBLT
        rec(0x0419, 0, 0, 5, 5),                    # flood fill, left out
        rec(0x041F, 0, 255, 1, 1),                  # pixel
        rec(0x0325, 4, 1, 47, 10, 40, 20, 47, 30, 40),
        wmf_record(0x0000),
    ]
    body = b"".join(records)
    largest = max(struct.unpack_from("<I", r)[0] for r in records)
    header = struct.pack("<HHHIHIH", 1, 9, 0x0300, 9 + len(body) // 2, 5, largest, 0)
    placeable = struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, 0, 0, WIDTH, HEIGHT, 96, 0)
    checksum = 0
    for (word,) in struct.iter_unpack("<H", placeable):
        checksum ^= word
    return placeable + struct.pack("<H", checksum) + header + body


def make_emf_features():
    def rec(kind, fmt, *values):
        return emf_record(kind, struct.pack("<" + fmt, *values))

    def padded(data):
        return data + b"\0" * (-len(data) % 4)

    text = "Tomelet <&> \u00e9\u4e2d".encode("utf-16-le")
    chars = len(text) // 2
    textout = struct.pack("<iiiiIff", 0, 0, 64, 48, 1, 1.0, 1.0)
    text_at = 8 + len(textout) + 40
    textout += struct.pack("<iiIIIiiiiI", 4, 30, chars, text_at, 0, 0, 0, 0, 0, 0)
    textout = padded(textout + text)
    logfont = struct.pack("<iiiiiBBBBBBBB", -12, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0)
    logfont += "DejaVu Sans".encode("utf-16-le").ljust(64, b"\0")
    bits = dib(4, 4, checker(4, 4))
    stretch = struct.pack("<iiiiiiiiiiIIIIIIii", 0, 0, 64, 48, 40, 4, 0, 0, 4, 4, 80, 40, 120,
                          len(bits) - 40, 0, 0x00CC0020, 16, 16) + bits
    vertices = struct.pack("<iiHHHH", 2, 2, 0xFF00, 0, 0, 0xFF00) + struct.pack("<iiHHHH", 20, 12, 0, 0, 0xFF00, 0xFF00)
    region = struct.pack("<IIIIiiii", 32, 1, 2, 32, 40, 30, 60, 46) + struct.pack("<iiii", 40, 30, 50, 38) + struct.pack("<iiii", 50, 38, 60, 46)
    records = [
        rec(33, ""),
        emf_record(95, struct.pack("<IIIII", 1, 0, 0, 0, 0) + struct.pack("<IIIIII", 0x00010000 | 7, 2, 0, colorref(GREEN), 0, 2) + struct.pack("<II", 6, 3)),
        rec(37, "I", 1),
        rec(39, "IIII", 2, 2, colorref(BLUE), 4), rec(37, "I", 2),
        rec(44, "iiiiii", 4, 4, 30, 20, 8, 8),            # round rectangle
        rec(45, "iiiiiiii", 40, 10, 60, 40, 60, 25, 50, 10),   # arc
        rec(47, "iiiiiiii", 2, 30, 30, 44, 30, 37, 16, 30),    # pie
        rec(46, "iiiiiiii", 44, 34, 62, 46, 44, 40, 62, 40),   # chord
        rec(30, "iiii", 2, 2, 62, 46),                     # intersect clip rectangle
        emf_record(91, struct.pack("<iiiiII", 0, 0, 30, 30, 2, 6) + struct.pack("<II", 3, 3) +
                   struct.pack("<hhhhhhhhhhhh", 2, 2, 12, 2, 7, 10, 20, 20, 26, 20, 23, 28)),
        rec(34, "i", -1),
        rec(35, "ffffff", 1.0, 0.1, -0.1, 1.0, 2.0, 1.0),  # a slanted world
        rec(59, ""), rec(27, "ii", 40, 2), rec(54, "ii", 60, 2), rec(54, "ii", 50, 14), rec(61, ""),
        rec(60, ""), rec(63, "iiii", 0, 0, 64, 48),         # path, stroked and filled
        rec(36, "ffffffI", 1, 0, 0, 1, 0, 0, 1),            # back to the identity
        emf_record(82, struct.pack("<I", 3) + logfont), rec(37, "I", 3),
        rec(24, "I", colorref(RED)), rec(22, "I", 24),
        emf_record(84, textout),
        emf_record(81, stretch),
        emf_record(118, struct.pack("<iiiiIII", 0, 0, 20, 12, 2, 1, 0) + vertices + struct.pack("<II", 0, 1)),
        rec(39, "IIII", 4, 0, colorref(YELLOW), 0),
        emf_record(71, struct.pack("<iiiiII", 40, 30, 60, 46, len(region), 4) + region),
        emf_record(75, struct.pack("<II", 0, 5)),           # clipping off
        rec(15, "iiI", 1, 1, colorref(MAGENTA)),
        emf_record(87, struct.pack("<iiiiI", 0, 0, 64, 48, 4) + struct.pack("<hhhhhhhh", 10, 47, 20, 40, 30, 47, 40, 40)),
        rec(40, "I", 1), rec(40, "I", 2), rec(40, "I", 3), rec(40, "I", 4),
        emf_record(70, struct.pack("<I", 8) + b"EMF+\0\0\0\0"),
        emf_record(14, struct.pack("<III", 0, 16, 20)),
    ]
    total = 108 + sum(len(r) for r in records)
    frame = (0, 0, round(WIDTH * 2540 / 96), round(HEIGHT * 2540 / 96))
    header = struct.pack("<iiii", 0, 0, WIDTH - 1, HEIGHT - 1) + struct.pack("<iiii", *frame)
    header += struct.pack("<IIIIHHIIIIIII", 0x464D4520, 0x10000, total, len(records) + 1, 5, 0,
                          0, 0, 0, 1024, 768, 271, 203)
    header += struct.pack("<III", 0, 0, 0) + struct.pack("<II", 270933, 203200)
    return emf_record(1, header) + b"".join(records)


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
               "shapes-expected-2x.png": png(draw_scene(2)),
               "features.wmf": make_wmf_features(), "features.emf": make_emf_features()}
    for name, data in outputs.items():
        with open(os.path.join(folder, name), "wb") as file:
            file.write(data)


if __name__ == "__main__":
    main()
