#!/usr/bin/env python3
"""Writes the demo's sounds byte by byte: theme.mid, the Welcome page's background music (a
Standard MIDI File: a gentle tune on a music box over soft strings, some twenty seconds that loop
without a seam), and click.wav (a short wooden click for a button, 16-bit mono PCM). Not part of
the build; the files are committed. Usage: make-sounds.py [output folder]"""
import math
import os
import struct
import sys
import wave

TICKS_PER_QUARTER = 480
# 100 beats a minute.
MICROSECONDS_PER_QUARTER = 600000

# (note, length in quarters) of the tune; None rests.
TUNE = [
    (72, 1), (76, 1), (79, 1), (76, 1), (74, 1), (77, 1), (81, 2),
    (79, 1), (76, 1), (72, 1), (74, 1), (76, 2), (None, 2),
    (72, 1), (76, 1), (79, 1), (84, 1), (83, 1), (79, 1), (74, 2),
    (77, 1), (76, 1), (74, 1), (71, 1), (72, 3), (None, 1),
]
# One chord a bar (four quarters) under the tune.
CHORDS = [(48, 55, 64), (50, 57, 65), (48, 55, 64), (43, 50, 59),
          (48, 55, 64), (45, 52, 60), (41, 48, 57), (43, 50, 55)]


def variable_length(value):
    data = [value & 0x7F]
    value >>= 7
    while value:
        data.insert(0, (value & 0x7F) | 0x80)
        value >>= 7
    return bytes(data)


def track(events):
    """`events` are (tick, bytes) in any order; returns the MTrk chunk with its end."""
    body = b""
    now = 0
    for tick, message in sorted(events, key=lambda event: event[0]):
        body += variable_length(tick - now) + message
        now = tick
    body += variable_length(0) + b"\xff\x2f\x00"
    return b"MTrk" + struct.pack(">I", len(body)) + body


def notes(channel, start, length, pitches, velocity):
    off = start + length - 10
    events = []
    for pitch in pitches:
        events.append((start, bytes([0x90 | channel, pitch, velocity])))
        events.append((off, bytes([0x80 | channel, pitch, 64])))
    return events


def theme():
    tempo = [(0, b"\xff\x51\x03" + MICROSECONDS_PER_QUARTER.to_bytes(3, "big")),
             (0, b"\xff\x58\x04\x04\x02\x18\x08")]
    # Music box on channel 0, strings on channel 1.
    melody = [(0, b"\xc0\x0a"), (0, b"\xb0\x07\x64")]
    at = 0
    for pitch, quarters in TUNE:
        length = quarters * TICKS_PER_QUARTER
        if pitch is not None:
            melody += notes(0, at, length, [pitch], 90)
        at += length
    harmony = [(0, b"\xc1\x31"), (0, b"\xb1\x07\x46")]
    for bar, chord in enumerate(CHORDS):
        harmony += notes(1, bar * 4 * TICKS_PER_QUARTER, 4 * TICKS_PER_QUARTER, chord, 50)
    header = b"MThd" + struct.pack(">IHHH", 6, 1, 3, TICKS_PER_QUARTER)
    return header + track(tempo) + track(melody) + track(harmony)


def click(rate=22050):
    """Forty milliseconds: a falling 1.8 kHz tone struck hard, dying away fast."""
    samples = []
    for index in range(int(rate * 0.04)):
        t = index / rate
        envelope = math.exp(-t * 160)
        value = math.sin(2 * math.pi * 1800 * t * (1 - 4 * t)) * envelope
        samples.append(int(max(-1.0, min(1.0, value)) * 24000))
    return struct.pack("<%dh" % len(samples), *samples), rate


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(folder, "theme.mid"), "wb") as file:
        file.write(theme())
    frames, rate = click()
    with wave.open(os.path.join(folder, "click.wav"), "wb") as file:
        file.setnchannels(1)
        file.setsampwidth(2)
        file.setframerate(rate)
        file.writeframes(frames)


if __name__ == "__main__":
    main()
