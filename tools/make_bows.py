#!/usr/bin/env python3
"""Builds the nine bows from one table: the 3D models the hero carries (assets/prefabs/bows/bow_N.json,
children "0" to "8" of his bow holder) and the shop's pictures of the same shapes
(assets/ui/bow_N.png), plus the medal pictures of the achievement screen (assets/ui/medal_N.png).

A bow is a curve in its own plane: the grip forward, the limbs bending back towards the tips, with
optional recurved tips, a wave along the limbs, ornaments on the tips and a band on the grip. The
model lays cylinders along the curve; the picture draws the same curve seen from the side.
Run it again after changing the table. Standard library only.
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import make_reward_icons as icons  # noqa: E402  (its PNG writer and shape helpers)

ROOT = os.path.join(os.path.dirname(__file__), "..", "assets")

# length: tip to tip; bend: how far the grip stands before the tips; recurve: the tips' flick
# forward; wave: a ripple along the limbs; width: limb thickness (all in metres).
BOWS = [
    dict(name="Training Bow", length=1.35, bend=0.22, recurve=0.0, wave=0.0, width=0.045,
         colour=(0.55, 0.36, 0.18), accent=(0.35, 0.22, 0.1), grip=(0.25, 0.15, 0.08), tip=None),
    dict(name="Hunter's Longbow", length=1.8, bend=0.2, recurve=0.0, wave=0.0, width=0.04,
         colour=(0.32, 0.42, 0.2), accent=(0.78, 0.7, 0.5), grip=(0.45, 0.3, 0.16), tip="sphere"),
    dict(name="Crimson Recurve", length=1.5, bend=0.2, recurve=0.14, wave=0.0, width=0.05,
         colour=(0.72, 0.12, 0.1), accent=(0.95, 0.8, 0.3), grip=(0.2, 0.08, 0.06), tip="sphere"),
    dict(name="Tidecaller", length=1.55, bend=0.3, recurve=0.08, wave=0.0, width=0.055,
         colour=(0.1, 0.62, 0.66), accent=(0.75, 0.98, 0.95), grip=(0.05, 0.25, 0.32), tip="cone"),
    dict(name="Ember Bow", length=1.45, bend=0.26, recurve=0.0, wave=0.035, width=0.055,
         colour=(0.95, 0.42, 0.08), accent=(1.0, 0.85, 0.2), grip=(0.3, 0.08, 0.04), tip="cone"),
    dict(name="Moonlit Bow", length=1.6, bend=0.34, recurve=0.12, wave=0.0, width=0.045,
         colour=(0.82, 0.86, 0.94), accent=(0.55, 0.62, 0.95), grip=(0.2, 0.22, 0.35), tip="sphere"),
    dict(name="Thunder Bow", length=1.65, bend=0.24, recurve=0.06, wave=0.0, width=0.06,
         colour=(0.42, 0.18, 0.62), accent=(1.0, 0.84, 0.2), grip=(0.15, 0.06, 0.25), tip="cube"),
    dict(name="Serpent Bow", length=1.7, bend=0.22, recurve=0.1, wave=0.05, width=0.05,
         colour=(0.18, 0.6, 0.22), accent=(0.85, 0.95, 0.3), grip=(0.08, 0.2, 0.08), tip="cone"),
    dict(name="Sunfire Bow", length=1.9, bend=0.32, recurve=0.16, wave=0.0, width=0.065,
         colour=(1.0, 0.74, 0.16), accent=(1.0, 0.4, 0.1), grip=(0.5, 0.22, 0.05), tip="sphere"),
]

SEGMENTS = 6  # per limb
MODEL_THICKNESS = 1.4  # the models' limbs are drawn thicker than the table, to read at a distance


def curve(bow, u):
    """Forward offset of the limb at u in [-1, 1] (0 is the grip), relative to the grip."""
    a = abs(u)
    z = bow["bend"] * (1 - u * u)
    if bow["recurve"]:
        z += bow["recurve"] * max(0.0, (a - 0.7) / 0.3) ** 2
    if bow["wave"]:
        z += bow["wave"] * math.sin(3 * math.pi * a)
    return z - bow["bend"]


def points(bow):
    half = bow["length"] / 2
    us = [i / SEGMENTS for i in range(-SEGMENTS, SEGMENTS + 1)]
    return [(curve(bow, u), u * half) for u in us]  # (z, y)


def rgba(c):
    return [round(c[0], 3), round(c[1], 3), round(c[2], 3), 1]


def part(name, mesh, position, scale, colour, rotation=None):
    o = {"name": name, "position": [round(v, 4) for v in position], "scale": [round(v, 4) for v in scale]}
    if rotation is not None:
        o["rotation"] = [round(rotation, 3), 0, 0]
    o["components"] = [{"type": "MeshFilter", "mesh": mesh},
                       {"type": "MeshRenderer", "material": {"color": rgba(colour)}}]
    return o


def model(index, bow):
    pts = points(bow)
    w = bow["width"] * MODEL_THICKNESS
    children = []
    for i in range(len(pts) - 1):
        (z0, y0), (z1, y1) = pts[i], pts[i + 1]
        dz, dy = z1 - z0, y1 - y0
        length = math.hypot(dz, dy)
        # Rotating about +x turns +y towards +z: the cylinder's axis follows the segment.
        angle = math.degrees(math.atan2(dz, dy))
        # The limbs thin towards the tips.
        taper = 1.0 - 0.35 * abs((i + 0.5) / SEGMENTS - 1.0)
        children.append(part("Limb%d" % i, "cylinder", (0, (y0 + y1) / 2, (z0 + z1) / 2),
                             (w * taper, length / 2 + w * 0.15, w * taper), bow["colour"], angle))
    top, bottom = pts[-1], pts[0]
    children.append(part("String", "cylinder", (0, 0, top[0]), (0.012, (top[1] - bottom[1]) / 2, 0.012),
                         (0.92, 0.9, 0.82)))
    children.append(part("Grip", "cylinder", (0, 0, 0), (w * 1.5, 0.11, w * 1.5), bow["grip"]))
    children.append(part("Band", "cylinder", (0, 0, 0), (w * 1.65, 0.025, w * 1.65), bow["accent"]))
    if bow["tip"]:
        size = w * 1.9
        for label, (z, y) in (("TipTop", top), ("TipBottom", bottom)):
            mesh = bow["tip"]
            rot = 0.0 if y > 0 else 180.0
            children.append(part(label, mesh, (0, y, z), (size, size, size), bow["accent"], rot))
    # Turned a quarter about y: the curve faces the cameras, which look at the hero from behind
    # and from the front, instead of showing them its edge.
    return {
        "object": {"name": str(index), "rotation": [0, 90, 0], "children": children},
    }


def picture(bow):
    """The bow from its side, leaning, on a transparent square."""
    pts = points(bow)
    half = max(b["length"] for b in BOWS) / 2 + 0.12
    lean = math.radians(-38)

    def to_px(z, y):
        # Model metres to the unit square: the forward axis to the right, up to the top.
        x, yy = z + bow["bend"] * 0.5, y
        xr = x * math.cos(lean) - yy * math.sin(lean)
        yr = x * math.sin(lean) + yy * math.cos(lean)
        return 0.5 + xr / (2 * half), 0.5 - yr / (2 * half)

    def stroke(a, b, width):
        (ax, ay), (bx, by) = a, b
        dx, dy = bx - ax, by - ay
        d2 = dx * dx + dy * dy or 1e-9
        r2 = (width / 2) ** 2

        def inside(x, y):
            t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / d2))
            px, py = ax + t * dx - x, ay + t * dy - y
            return px * px + py * py <= r2
        return inside

    def c255(c):
        return tuple(int(max(0, min(1, v)) * 255) for v in c) + (255,)

    scale = 1 / (2 * half)
    shapes = []
    top, bottom = pts[-1], pts[0]
    shapes.append((stroke(to_px(*top), to_px(*bottom), 0.012 * scale * 2.2), (235, 230, 210, 255)))
    w = bow["width"] * scale
    outline = icons.shade(c255(bow["colour"]), 0.55)
    for i in range(len(pts) - 1):
        taper = 1.0 - 0.35 * abs((i + 0.5) / SEGMENTS - 1.0)
        shapes.append((stroke(to_px(*pts[i]), to_px(*pts[i + 1]), w * taper * 1.9), outline))
    for i in range(len(pts) - 1):
        taper = 1.0 - 0.35 * abs((i + 0.5) / SEGMENTS - 1.0)
        shapes.append((stroke(to_px(*pts[i]), to_px(*pts[i + 1]), w * taper * 1.3), c255(bow["colour"])))
    gx, gy = to_px(0, 0)
    g0, g1 = to_px(0, 0.11), to_px(0, -0.11)
    shapes.append((stroke(g0, g1, w * 2.2), c255(bow["grip"])))
    shapes.append((stroke(to_px(0, 0.025), to_px(0, -0.025), w * 2.5), c255(bow["accent"])))
    if bow["tip"]:
        for z, y in (top, bottom):
            cx, cy = to_px(z, y)
            r = bow["width"] * scale * 1.3
            if bow["tip"] == "cube":
                shapes.append((icons.rect(cx - r, cy - r, cx + r, cy + r), c255(bow["accent"])))
            elif bow["tip"] == "cone":
                up = -1 if y > 0 else 1
                shapes.append((icons.polygon([(cx - r, cy - up * r * 0.6), (cx + r, cy - up * r * 0.6),
                                              (cx, cy + up * r * 1.6)]), c255(bow["accent"])))
            else:
                shapes.append((icons.circle(cx, cy, r), c255(bow["accent"])))
    return shapes


MEDALS = [  # ring, face, highlight
    ((90, 96, 110), (58, 62, 74), (120, 126, 140)),
    ((140, 80, 40), (196, 120, 64), (236, 170, 110)),
    ((130, 136, 150), (200, 206, 218), (245, 248, 252)),
    ((176, 120, 20), (255, 196, 54), (255, 236, 150)),
    ((120, 60, 170), (186, 120, 240), (235, 210, 255)),
]


def medal(ring, face, light):
    ribbon = (170, 40, 50, 255)
    return [
        (icons.polygon([(0.3, 0.02), (0.44, 0.02), (0.56, 0.4), (0.42, 0.4)]), ribbon),
        (icons.polygon([(0.7, 0.02), (0.56, 0.02), (0.44, 0.4), (0.58, 0.4)]), icons.shade(ribbon, 0.8)),
        (icons.circle(0.5, 0.62, 0.34), ring + (255,)),
        (icons.circle(0.5, 0.62, 0.28), face + (255,)),
        (icons.polygon(icons.star_points(0.5, 0.63, 0.2, 0.085)), light + (255,)),
    ]


def main():
    prefabs = os.path.join(ROOT, "prefabs", "bows")
    ui = os.path.join(ROOT, "ui")
    os.makedirs(prefabs, exist_ok=True)
    for i, bow in enumerate(BOWS):
        with open(os.path.join(prefabs, "bow_%d.json" % i), "w") as f:
            f.write("// %s, bow %d: generated by tools/make_bows.py.\n" % (bow["name"], i))
            json.dump(model(i, bow), f, indent=2)
            f.write("\n")
    if "--models-only" in sys.argv:
        return
    icons.SIZE = 256
    for i, bow in enumerate(BOWS):
        icons.write_png(os.path.join(ui, "bow_%d.png" % i), icons.render(picture(bow)))
        print("bow_%d" % i)
    icons.SIZE = 160
    for i, colours in enumerate(MEDALS):
        icons.write_png(os.path.join(ui, "medal_%d.png" % i), icons.render(medal(*colours)))
        print("medal_%d" % i)


if __name__ == "__main__":
    main()
