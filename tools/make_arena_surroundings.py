#!/usr/bin/env python3
"""Writes the land around the IntoTheDark arena (assets/prefabs/arena_surroundings.json): the
ground beyond the walls, a ring of rocks that closes the view at its far edge (tallest behind the boss
platform, where the boss-entry view looks over the wall) and dark trees between them.

The play view's follow camera may show the ground up to MARGIN units past the arena's floor (its
boundsMargin in the scene): the ground here covers that band with room to spare, so the picture never
reaches the empty world. Everything here is scenery: no colliders, nothing the navigation bakes.
Trees and rocks are placed from a fixed seed, so running this again writes the same file.
"""
import json
import math
import os
import random
import re

OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "prefabs", "arena_surroundings.json")

ARENA = 20.0      # half the floor's side
WALL = 21.0       # outer face of the walls
MARGIN = 16.0     # keep equal to the PlayView's boundsMargin in scenes/into_the_dark.json
GROUND_OUT = MARGIN + 4.0  # the ground reaches this far past the floor
GROUND_TOP = -0.03         # just under the floor's top, hidden by the walls where they meet
SHRUBS_SOUTH_OF = -12.0    # trees this far south are shrubs

EARTH = [0.1, 0.12, 0.085, 1]
ROCK = [0.22, 0.2, 0.23, 1]
ROCK_DARK = [0.16, 0.15, 0.18, 1]
TRUNK = [0.17, 0.11, 0.07, 1]
LEAVES = [0.08, 0.19, 0.12, 1]
LEAVES_DARK = [0.06, 0.14, 0.1, 1]


def r2(v):
    return [round(x, 2) for x in v]


def part(name, mesh, position, scale, colour, rotation=None):
    o = {"name": name, "position": r2(position), "scale": r2(scale)}
    if rotation:
        o["rotation"] = r2(rotation)
    o["components"] = [
        {"type": "MeshFilter", "mesh": mesh},
        {"type": "MeshRenderer", "material": {"color": colour}},
    ]
    return o


def ground():
    far = ARENA + GROUND_OUT
    band = GROUND_OUT
    y = GROUND_TOP - 0.5
    mid = ARENA + band / 2
    return {
        "name": "Ground",
        "children": [
            part("North", "cube", [0, y, mid], [2 * far, 1, band], EARTH),
            part("South", "cube", [0, y, -mid], [2 * far, 1, band], EARTH),
            part("East", "cube", [mid, y, 0], [band, 1, 2 * ARENA], EARTH),
            part("West", "cube", [-mid, y, 0], [band, 1, 2 * ARENA], EARTH),
        ],
    }


def ring_points(rng, inner, outer, step):
    """Points along the square ring between `inner` and `outer` (half sides), about `step` apart."""
    points = []
    side = 2 * outer
    count = int(side / step)
    for edge in range(4):
        for i in range(count):
            t = -outer + (i + 0.5) * step + rng.uniform(-0.3, 0.3) * step
            d = rng.uniform(inner, outer)
            x, z = [(t, d), (d, -t), (-t, -d), (-d, t)][edge]
            points.append((edge, x, z))
    return points


def cliffs(rng):
    children = []
    inner = ARENA + MARGIN - 3.5
    outer = ARENA + MARGIN + 1.0
    for n, (edge, x, z) in enumerate(ring_points(rng, inner, outer, 3.2)):
        north = edge == 0
        # Behind the boss platform the ridge rises well above the boss-entry view's horizon.
        height = rng.uniform(9.0, 14.0) if north else rng.uniform(3.5, 7.5)
        width = rng.uniform(3.5, 5.5)
        depth = rng.uniform(3.0, 5.0)
        tilt = [rng.uniform(-6, 6), rng.uniform(0, 90), rng.uniform(-6, 6)]
        colour = ROCK if n % 3 else ROCK_DARK
        children.append(part(f"Rock{n}", "cube", [x, height / 2 - 0.3, z], [width, height, depth], colour, tilt))
    return {"name": "Cliffs", "children": children}


def trees(rng):
    children = []
    placed = []
    inner = WALL + 1.5
    outer = ARENA + MARGIN - 4.0
    n = 0
    tries = 0
    while n < 80 and tries < 5000:
        tries += 1
        x = rng.uniform(-outer, outer)
        z = rng.uniform(-outer, outer)
        if max(abs(x), abs(z)) < inner:
            continue
        if any(math.hypot(x - px, z - pz) < 2.6 for px, pz in placed):
            continue
        placed.append((x, z))
        # The play view looks north from above the southern land: there only low shrubs, so nothing
        # looms up between the camera and the hero.
        shrub = z < SHRUBS_SOUTH_OF
        height = rng.uniform(1.2, 2.2) if shrub else rng.uniform(3.0, 5.5)
        trunk = height * 0.35
        crown = height - trunk * 0.6
        radius = rng.uniform(0.8, 1.2) if shrub else rng.uniform(1.1, 1.8)
        leaves = LEAVES if n % 2 else LEAVES_DARK
        children.append({
            "name": f"Tree{n}",
            "position": r2([x, 0, z]),
            "rotation": [0, round(rng.uniform(0, 360), 1), 0],
            "children": [
                part("Trunk", "cylinder", [0, trunk / 2, 0], [0.32, trunk / 2, 0.32], TRUNK),
                part("Crown", "cone", [0, trunk + crown / 2 - 0.3, 0], [radius * 2, crown, radius * 2], leaves),
            ],
        })
        n += 1
    return {"name": "Trees", "children": children}


def main():
    rng = random.Random(7)
    root = {
        "name": "ArenaSurroundings",
        "children": [ground(), cliffs(rng), trees(rng)],
    }
    header = (
        "// The land around the IntoTheDark arena: ground past the walls, a ring of rocks and trees.\n"
        "// Written by tools/make_arena_surroundings.py; change the script and run it again.\n"
    )
    with open(OUT, "w") as f:
        f.write(header)
        text = json.dumps({"object": root}, indent=2)
        # Vectors and colours on one line each.
        text = re.sub(r"\[\s+([-0-9.,\s]+?)\s+\]", lambda m: "[" + ", ".join(m.group(1).split()).replace(",,", ",") + "]", text)
        f.write(text + "\n")


if __name__ == "__main__":
    main()
