#!/usr/bin/env python3
"""Draws the play screen's round textures into assets/ui/ as PNGs: the stick bases and knobs, the
round button face, the dive icon, the revive countdown's ring, the red edge of the hurt flash and
the shape cues the colour-safe palette shows beside its colours (a cross for health, a drop for
mana, a warning triangle for danger).

All are white (or white with alpha) so the scene's Image colour tints them; run this again after
changing a shape. Standard library only.
"""
import math
import os
import struct
import sys
import zlib


def smooth(e0, e1, x):
    t = min(max((x - e0) / (e1 - e0), 0.0), 1.0)
    return t * t * (3 - 2 * t)


def disc_cover(d, r, px):
    """Coverage of a disc edge at distance d for radius r, antialiased over one pixel."""
    return min(max((r - d) / px + 0.5, 0.0), 1.0)


def stick_base(x, y, px):
    # A faint filled disc with a bright rim: the stick's reach reads at a glance.
    d = math.hypot(x - 0.5, y - 0.5)
    outer = disc_cover(d, 0.49, px)
    rim_inner = disc_cover(d, 0.445, px)
    rim = outer - rim_inner
    fill = rim_inner * (0.28 + 0.12 * smooth(0.2, 0.445, d))
    return 1.0, rim + fill


def stick_knob(x, y, px):
    # A solid disc, lighter towards the top left, with a darker edge.
    d = math.hypot(x - 0.5, y - 0.5)
    a = disc_cover(d, 0.48, px)
    light = 0.78 + 0.22 * (1 - smooth(0.0, 0.5, math.hypot(x - 0.42, y - 0.4)))
    light *= 1 - 0.25 * smooth(0.38, 0.48, d)
    return light, a


def button_round(x, y, px):
    d = math.hypot(x - 0.5, y - 0.5)
    a = disc_cover(d, 0.49, px)
    light = 0.86 + 0.14 * (1 - smooth(0.0, 0.55, math.hypot(x - 0.5, y - 0.35)))
    light *= 1 - 0.3 * smooth(0.43, 0.49, d)
    return light, a


def countdown_ring(x, y, px):
    d = math.hypot(x - 0.5, y - 0.5)
    return 1.0, disc_cover(d, 0.49, px) - disc_cover(d, 0.39, px)


def vignette(x, y, px):
    # Clear in the middle, rising to the edges and strongest in the corners.
    dx, dy = abs(x - 0.5) * 2, abs(y - 0.5) * 2
    edge = max(dx, dy) * 0.6 + math.hypot(dx, dy) * 0.4 / math.sqrt(2) * 1.0
    return 1.0, smooth(0.55, 1.0, edge) * 0.95


def chevron(cx, w, h, t):
    """A right-pointing chevron of stroke t centred at (cx, 0.5)."""
    def inside(x, y):
        yy = abs(y - 0.5)
        if yy > h:
            return False
        tip = cx + w / 2 - yy * (w / h)
        return tip - t <= x <= tip
    return inside


def dive_icon(x, y, px):
    shapes = [chevron(0.36, 0.3, 0.26, 0.12), chevron(0.62, 0.3, 0.26, 0.12)]
    hit = 0.0
    n = 3
    for sy in range(n):
        for sx in range(n):
            xx = x + (sx - 1) * px / n
            yy = y + (sy - 1) * px / n
            if any(s(xx, yy) for s in shapes):
                hit += 1
    return 1.0, hit / (n * n)


def supersample(inside, x, y, px, n=4):
    hit = 0
    for sy in range(n):
        for sx in range(n):
            if inside(x + (sx + 0.5 - n / 2) * px / n, y + (sy + 0.5 - n / 2) * px / n):
                hit += 1
    return hit / (n * n)


def cue_cross(x, y, px):
    # A plus, its arms a third of the width, with a dark rim so it reads on any colour.
    def arm(w):
        return lambda xx, yy: (abs(xx - 0.5) <= w and abs(yy - 0.5) <= 0.44) or (
            abs(yy - 0.5) <= w and abs(xx - 0.5) <= 0.44)
    outer = supersample(arm(0.17), x, y, px)
    inner = supersample(lambda xx, yy: arm(0.11)(xx, yy) and max(abs(xx - 0.5), abs(yy - 0.5)) <= 0.38, x, y, px)
    return 0.15 + 0.85 * (inner / outer if outer > 0 else 0), outer


def cue_drop(x, y, px):
    # A drop: a disc below, narrowing to a point at the top (image y grows downwards).
    def drop(r):
        def inside(xx, yy):
            cx, cy = 0.5, 0.62
            if math.hypot(xx - cx, yy - cy) <= r:
                return True
            tip = cy - r * 2.1
            if tip <= yy <= cy:
                half = r * (yy - tip) / (cy - tip)
                return abs(xx - cx) <= half
            return False
        return inside
    outer = supersample(drop(0.33), x, y, px)
    inner = supersample(drop(0.26), x, y, px)
    return 0.15 + 0.85 * (inner / outer if outer > 0 else 0), outer


def cue_warning(x, y, px):
    # A triangle standing on its base with an exclamation mark cut out of it.
    def triangle(m):
        def inside(xx, yy):
            top, bottom = 0.06 + m * 1.8, 0.92 - m
            if not top <= yy <= bottom:
                return False
            half = 0.46 * (yy - 0.06) / 0.86 - m * 1.1
            return abs(xx - 0.5) <= half
        return inside

    def mark(xx, yy):
        return (abs(xx - 0.5) <= 0.05 and 0.34 <= yy <= 0.66) or math.hypot(xx - 0.5, yy - 0.77) <= 0.055

    outer = supersample(triangle(0.0), x, y, px)
    inner = supersample(lambda xx, yy: triangle(0.05)(xx, yy) and not mark(xx, yy), x, y, px)
    return 0.15 + 0.85 * (inner / outer if outer > 0 else 0), outer


TEXTURES = {
    "stick_base": (256, stick_base),
    "stick_knob": (128, stick_knob),
    "button_round": (160, button_round),
    "icon_dive": (128, dive_icon),
    "countdown_ring": (256, countdown_ring),
    "vignette": (256, vignette),
    "cue_cross": (64, cue_cross),
    "cue_drop": (64, cue_drop),
    "cue_warning": (64, cue_warning),
}


def render(size, shader):
    px = 1.0 / size
    rows = []
    for py in range(size):
        row = bytearray()
        for pxi in range(size):
            light, a = shader((pxi + 0.5) / size, (py + 0.5) / size, px)
            a = min(max(a, 0.0), 1.0)
            v = int(round(255 * min(max(light, 0.0), 1.0)))
            row += bytes((v, v, v, int(round(255 * a))))
        rows.append(bytes(row))
    return rows


def write_png(path, size, rows):
    raw = b"".join(b"\x00" + r for r in rows)

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets", "ui")
    os.makedirs(out, exist_ok=True)
    for name, (size, shader) in TEXTURES.items():
        write_png(os.path.join(out, name + ".png"), size, render(size, shader))
        print(name)


if __name__ == "__main__":
    main()
