#!/usr/bin/env python3
"""Draws the tower walkers' portraits into assets/ui/: a large one for the new-enemy popup
(enemy_<kind>_big.png, 256 px) and a small one for the button that announces it
(enemy_<kind>_small.png, 128 px). Head, headgear and shoulders in each walker's own colours, as
tools/make_tower_level.py dresses them; run this again after changing a look. Standard library only.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_hud_textures import write_png  # noqa: E402
from make_reward_icons import polygon, rect  # noqa: E402

SS = 2  # samples per pixel along each axis


def ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0


def c8(rgb):
    return tuple(int(round(v * 255)) for v in rgb[:3])


def shade(c, f):
    return tuple(min(255, max(0, int(v * f))) for v in c)


EYE = (255, 217, 51)

# kind: (skin, cloth, headgear, extra); colours as in make_tower_level.py's ENEMIES.
LOOKS = {
    "raider": ((0.55, 0.3, 0.2), (0.65, 0.12, 0.1), "cap", None),
    "brute": ((0.45, 0.25, 0.18), (0.3, 0.3, 0.35), "cap", "beard"),
    "scout": ((0.62, 0.42, 0.28), (0.22, 0.5, 0.28), "hood", None),
    "juggernaut": ((0.5, 0.32, 0.24), (0.62, 0.64, 0.7), "helm", "plume"),
    "berserker": ((0.6, 0.36, 0.26), (0.85, 0.4, 0.1), "mane", "paint"),
    "warlord": ((0.4, 0.24, 0.18), (0.42, 0.3, 0.12), "crown", "beard"),
}


def shapes_for(kind):
    skin, cloth, gear, extra = LOOKS[kind]
    skin, cloth = c8(skin), c8(cloth)
    s = [
        (rect(0, 0, 1, 1, 0.12), (24, 28, 40)),                         # the frame's dark ground
        (ellipse(0.5, 1.05, 0.46, 0.36), shade(cloth, 0.8)),            # shoulders
        (rect(0.4, 0.62, 0.6, 0.8), shade(skin, 0.85)),                  # neck
        (ellipse(0.5, 0.48, 0.25, 0.27), skin),                          # head
    ]
    if gear == "cap":
        s.append((ellipse(0.5, 0.34, 0.27, 0.17), cloth))
        s.append((rect(0.22, 0.34, 0.78, 0.4), shade(cloth, 0.75)))
    elif gear == "hood":
        s.append((polygon([(0.5, 0.08), (0.8, 0.45), (0.76, 0.75), (0.68, 0.5), (0.32, 0.5), (0.24, 0.75),
                           (0.2, 0.45)]), cloth))
    elif gear == "helm":
        s.append((ellipse(0.5, 0.38, 0.29, 0.24), cloth))
        s.append((rect(0.2, 0.4, 0.8, 0.47), shade(cloth, 0.7)))
        s.append((rect(0.47, 0.4, 0.53, 0.62), shade(cloth, 0.7)))       # the nose guard
        s.append((ellipse(0.2, 0.95, 0.18, 0.14), shade(cloth, 1.1)))    # pauldrons
        s.append((ellipse(0.8, 0.95, 0.18, 0.14), shade(cloth, 1.1)))
    elif gear == "mane":
        s.append((ellipse(0.5, 0.3, 0.27, 0.16), (217, 128, 38)))
    elif gear == "crown":
        s.append((polygon([(0.27, 0.32), (0.27, 0.14), (0.36, 0.24), (0.43, 0.1), (0.5, 0.22), (0.57, 0.1),
                           (0.64, 0.24), (0.73, 0.14), (0.73, 0.32)]), (242, 191, 64)))
        s.append((ellipse(0.2, 0.95, 0.18, 0.14), (242, 191, 64)))
        s.append((ellipse(0.8, 0.95, 0.18, 0.14), (242, 191, 64)))
    if extra == "paint":
        s.append((rect(0.28, 0.47, 0.72, 0.53), (204, 26, 26)))
    if extra == "plume":
        s.append((ellipse(0.5, 0.12, 0.07, 0.12), (200, 40, 40)))
    if extra == "beard":
        s.append((ellipse(0.5, 0.68, 0.17, 0.1), (40, 28, 22)))
    s.append((ellipse(0.4, 0.5, 0.045, 0.035), EYE))
    s.append((ellipse(0.6, 0.5, 0.045, 0.035), EYE))
    return s


def render(shapes, size):
    rows = []
    for py in range(size):
        row = bytearray()
        for px in range(size):
            r = g = b = a = 0
            for sy in range(SS):
                for sx in range(SS):
                    x = (px + (sx + 0.5) / SS) / size
                    y = (py + (sy + 0.5) / SS) / size
                    for inside, c in reversed(shapes):
                        if inside(x, y):
                            r += c[0]; g += c[1]; b += c[2]; a += 1
                            break
            n = SS * SS
            row += bytes((r // a, g // a, b // a, 255 * a // n)) if a else bytes((0, 0, 0, 0))
        rows.append(bytes(row))
    return rows


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets", "ui")
    os.makedirs(out, exist_ok=True)
    for kind in LOOKS:
        shapes = shapes_for(kind)
        for suffix, size in (("big", 256), ("small", 128)):
            write_png(os.path.join(out, "enemy_%s_%s.png" % (kind, suffix)), size, render(shapes, size))


if __name__ == "__main__":
    main()
