#!/usr/bin/env python3
"""Draws the chest scene's reward icons and the score screen's star into assets/ui/ as PNGs.

The icons are flat shapes in the currency colours (Rudra gold, Relic teal, stars amber), so they
are generated here rather than painted; run this again after changing a shape. Standard library only.
"""
import math
import os
import struct
import sys
import zlib

SIZE = 160
SS = 3  # samples per pixel along each axis


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r0, r1):
    return lambda x, y: r0 * r0 <= (x - cx) ** 2 + (y - cy) ** 2 <= r1 * r1


def rect(x0, y0, x1, y1, radius=0.0):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        if radius <= 0:
            return True
        cx = min(max(x, x0 + radius), x1 - radius)
        cy = min(max(y, y0 + radius), y1 - radius)
        return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius
    return inside


def polygon(points):
    def inside(x, y):
        hit = False
        n = len(points)
        for i in range(n):
            xa, ya = points[i]
            xb, yb = points[(i + 1) % n]
            if (ya > y) != (yb > y) and x < (xb - xa) * (y - ya) / (yb - ya) + xa:
                hit = not hit
        return hit
    return inside


def star_points(cx, cy, r_out, r_in, n=5):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = -math.pi / 2 + i * math.pi / n
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def shade(c, f):
    return tuple(min(255, max(0, int(v * f))) for v in c[:3]) + (c[3] if len(c) > 3 else 255,)


GOLD = (255, 196, 54)
GOLD_DARK = (196, 128, 20)
TEAL = (64, 218, 204)
TEAL_DARK = (24, 128, 128)
AMBER = (255, 176, 32)
RED = (222, 48, 52)
WHITE = (248, 246, 240)
WOOD = (132, 74, 34)
WOOD_DARK = (92, 48, 22)
BLUE = (52, 110, 200)

# Each icon: shapes painted in order (later on top). Coordinates in a 0..1 box, y down.
ICONS = {
    "icon_rudra": [
        (circle(0.5, 0.5, 0.44), GOLD_DARK),
        (circle(0.5, 0.5, 0.38), GOLD),
        (ring(0.5, 0.5, 0.30, 0.33), GOLD_DARK),
        (polygon([(0.5, 0.24), (0.62, 0.5), (0.5, 0.76), (0.38, 0.5)]), GOLD_DARK),
        (polygon([(0.5, 0.32), (0.57, 0.5), (0.5, 0.68), (0.43, 0.5)]), (255, 236, 150)),
    ],
    "icon_relic": [
        (polygon([(0.5, 0.06), (0.8, 0.32), (0.68, 0.9), (0.32, 0.9), (0.2, 0.32)]), TEAL_DARK),
        (polygon([(0.5, 0.14), (0.72, 0.34), (0.62, 0.82), (0.5, 0.82)]), TEAL),
        (polygon([(0.5, 0.14), (0.5, 0.82), (0.38, 0.82), (0.28, 0.34)]), (140, 240, 230)),
        (polygon([(0.28, 0.34), (0.5, 0.42), (0.72, 0.34), (0.5, 0.14)]), (200, 255, 250)),
    ],
    "icon_health": [
        (rect(0.4, 0.08, 0.6, 0.2, 0.03), (150, 100, 60)),
        (rect(0.42, 0.18, 0.58, 0.42), (230, 225, 235)),
        (circle(0.5, 0.64, 0.3), (230, 225, 235)),
        (circle(0.5, 0.64, 0.26), RED),
        (rect(0.45, 0.5, 0.55, 0.78), WHITE),
        (rect(0.36, 0.59, 0.64, 0.69), WHITE),
    ],
    "icon_shield": [
        (polygon([(0.5, 0.06), (0.86, 0.18), (0.8, 0.6), (0.5, 0.94), (0.2, 0.6), (0.14, 0.18)]), GOLD_DARK),
        (polygon([(0.5, 0.13), (0.78, 0.23), (0.73, 0.58), (0.5, 0.85), (0.27, 0.58), (0.22, 0.23)]), BLUE),
        (polygon([(0.5, 0.13), (0.5, 0.85), (0.27, 0.58), (0.22, 0.23)]), (84, 146, 230)),
        (polygon(star_points(0.5, 0.47, 0.16, 0.07)), GOLD),
    ],
    "icon_brahmastra": [
        (polygon(star_points(0.5, 0.5, 0.46, 0.2, 8)), (255, 226, 120)),
        (circle(0.5, 0.5, 0.2), WHITE),
        (polygon([(0.14, 0.8), (0.2, 0.86), (0.74, 0.32), (0.68, 0.26)]), (240, 120, 30)),
        (polygon([(0.86, 0.14), (0.62, 0.22), (0.78, 0.38)]), (240, 120, 30)),
        (polygon([(0.1, 0.76), (0.24, 0.9), (0.18, 0.94), (0.06, 0.82)]), WHITE),
    ],
    "icon_chest": [
        (rect(0.12, 0.44, 0.88, 0.86, 0.04), WOOD_DARK),
        (rect(0.16, 0.48, 0.84, 0.82), WOOD),
        (rect(0.12, 0.2, 0.88, 0.46, 0.12), WOOD_DARK),
        (rect(0.16, 0.24, 0.84, 0.44, 0.09), (156, 90, 42)),
        (rect(0.24, 0.2, 0.32, 0.86), GOLD_DARK),
        (rect(0.68, 0.2, 0.76, 0.86), GOLD_DARK),
        (rect(0.12, 0.43, 0.88, 0.49), GOLD),
        (rect(0.43, 0.4, 0.57, 0.6, 0.03), GOLD),
        (circle(0.5, 0.5, 0.035), WOOD_DARK),
    ],
    "star": [
        (polygon(star_points(0.5, 0.53, 0.47, 0.2)), shade(AMBER, 0.7)),
        (polygon(star_points(0.5, 0.54, 0.38, 0.16)), AMBER),
        (polygon([(0.5, 0.2), (0.56, 0.44), (0.5, 0.54), (0.44, 0.44)]), (255, 226, 140)),
    ],
}


def render(shapes):
    rows = []
    for py in range(SIZE):
        row = bytearray()
        for px in range(SIZE):
            r = g = b = a = 0
            for sy in range(SS):
                for sx in range(SS):
                    x = (px + (sx + 0.5) / SS) / SIZE
                    y = (py + (sy + 0.5) / SS) / SIZE
                    colour = None
                    for inside, c in reversed(shapes):
                        if inside(x, y):
                            colour = c
                            break
                    if colour is not None:
                        r += colour[0]; g += colour[1]; b += colour[2]; a += 1
            n = SS * SS
            if a:
                row += bytes((r // a, g // a, b // a, 255 * a // n))
            else:
                row += bytes((0, 0, 0, 0))
        rows.append(bytes(row))
    return rows


def write_png(path, rows):
    raw = b"".join(b"\x00" + r for r in rows)

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets", "ui")
    os.makedirs(out, exist_ok=True)
    for name, shapes in ICONS.items():
        write_png(os.path.join(out, name + ".png"), render(shapes))
        print(name)


if __name__ == "__main__":
    main()
