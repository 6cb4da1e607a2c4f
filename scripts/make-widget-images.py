#!/usr/bin/env python3
"""Draws the widget extension's pictures (app icon, plus signs) into its asset catalogue.

Run from the repository root; the PNGs are committed, so this is needed only to change them.
"""
import math
import struct
import zlib
from pathlib import Path

ASSETS = Path("KavelinWidgetExtension/resources/Assets")
SIZE = 96
RED = (235, 64, 75)
BLUE = (52, 120, 246)
WHITE = (255, 255, 255)


def png(path, pixels):
    raw = b"".join(b"\0" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", len(pixels[0]), len(pixels), 8, 6, 0, 0, 0)
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                     + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def coverage(distance):
    """Anti-aliased coverage of a pixel whose centre lies `distance` inside an edge."""
    return max(0.0, min(1.0, distance + 0.5))


def draw(shape):
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            px, py = (x + 0.5) / SIZE * 2 - 1, (y + 0.5) / SIZE * 2 - 1
            row.append(shape(px, py))
        rows.append(row)
    return rows


def plus_inside(px, py, arm=0.55, half=0.11):
    """Signed distance in pixels into a plus sign centred at 0, 0."""
    scale = SIZE / 2
    horizontal = min(arm - abs(px), half - abs(py))
    vertical = min(half - abs(px), arm - abs(py))
    return max(horizontal, vertical) * scale


def disc_inside(px, py, radius=0.96):
    return (radius - math.hypot(px, py)) * SIZE / 2


def mix(colour, alpha):
    return (*colour, round(255 * alpha))


def plus_template(px, py):
    return mix(WHITE, coverage(plus_inside(px, py)))


def plus_on_disc(colour):
    def shape(px, py):
        disc = coverage(disc_inside(px, py))
        cross = coverage(plus_inside(px, py, arm=0.5, half=0.1))
        rgb = tuple(round(c * (1 - cross) + w * cross) for c, w in zip(colour, WHITE))
        return mix(rgb, disc)
    return shape


PULSE = [(-0.62, 0.0), (-0.28, 0.0), (-0.12, -0.38), (0.08, 0.36), (0.24, 0.0), (0.62, 0.0)]


def segment_distance(px, py, a, b):
    (ax, ay), (bx, by) = a, b
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def heart_drop(px, py):
    """A red disc with a white pulse line: the app's icon."""
    near = min(segment_distance(px, py, a, b) for a, b in zip(PULSE, PULSE[1:]))
    line = coverage((0.06 - near) * SIZE / 2)
    rgb = tuple(round(r * (1 - line) + w * line) for r, w in zip(RED, WHITE))
    return mix(rgb, coverage(disc_inside(px, py)))


def clear_heart_drop(px, py):
    """The icon's pulse line and rim in its red on a clear ground: a glyph that shows on the
    widget background in full colour and vibrant, and that accented rendering tints."""
    near = min(segment_distance(px, py, a, b) for a, b in zip(PULSE, PULSE[1:]))
    line = coverage((0.06 - near) * SIZE / 2)
    rim = coverage((0.05 - abs(math.hypot(px, py) - 0.88)) * SIZE / 2)
    return mix(RED, max(line, rim))


def main():
    ASSETS.mkdir(parents=True, exist_ok=True)
    png(ASSETS / "plus.png", draw(plus_template))
    png(ASSETS / "plusRed.png", draw(plus_on_disc(RED)))
    png(ASSETS / "plusBlue.png", draw(plus_on_disc(BLUE)))
    png(ASSETS / "appIcon.png", draw(heart_drop))
    png(ASSETS / "clearAppIcon.png", draw(clear_heart_drop))


if __name__ == "__main__":
    main()
