#!/usr/bin/env python3
"""Builds the characters' bodies and the clips that move them, from one place.

Writes the "Model" subtree of the hero and of the three common enemies (assets/prefabs/hero.json,
enemy_melee.json, enemy_archer.json, enemy_mage.json) and the tracks of their animators
(assets/animators/*.json); the boss keeps its hand-made model and clips and only gains feet and the
angry layer's motion. Everything outside the Model subtree of a prefab is left byte for byte as it
is, and so is everything in an animator except the tracks (the states, transitions, parameters and
key-frame events belong to the game logic). The parts the game reaches by path are carried over
from the current files with their components: the hero's bow holder and arrow spawn, the melee's
blade with its Sword, the archer's arrow spawn, the mage's orb.

Joints: every limb hangs from a pivot object at its joint, so a clip turns the pivot and the limb
swings about the shoulder, hip, knee or elbow. The hero's arms are posed by a small two-bone solver
(the left hand on the bow's grip, the right hand on the string when drawing).

Run it again after changing a table. Standard library only.
"""
import json
import math
import os
import re
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")

# ---------------------------------------------------------------------------------------------
# Colours

SAFFRON = (0.97, 0.55, 0.1)
SAFFRON_DARK = (0.82, 0.4, 0.06)
WHITE = (0.95, 0.93, 0.88)
SKIN = (0.78, 0.55, 0.38)
LEATHER = (0.36, 0.22, 0.12)
GOLD = (1.0, 0.78, 0.25)

MELEE_RED = (0.62, 0.2, 0.12)
MELEE_DARK = (0.3, 0.14, 0.09)
IRON = (0.42, 0.42, 0.46)

ARCHER_GREEN = (0.22, 0.55, 0.2)
ARCHER_DARK = (0.12, 0.3, 0.12)
WOOD = (0.48, 0.3, 0.14)

MAGE_VIOLET = (0.42, 0.2, 0.66)
MAGE_DARK = (0.22, 0.1, 0.36)
ORB = (0.7, 0.4, 1.0)

# ---------------------------------------------------------------------------------------------
# Rotations in the engine's convention: Euler degrees applied z, then x, then y (R = Ry Rx Rz), with
# x right, y up, z forward; rotating about +x turns +y towards +z.


def rot_x(a):
    c, s = math.cos(math.radians(a)), math.sin(math.radians(a))
    return [[1, 0, 0], [0, c, -s], [0, s, c]]


def rot_y(a):
    c, s = math.cos(math.radians(a)), math.sin(math.radians(a))
    return [[c, 0, s], [0, 1, 0], [-s, 0, c]]


def rot_z(a):
    c, s = math.cos(math.radians(a)), math.sin(math.radians(a))
    return [[c, -s, 0], [s, c, 0], [0, 0, 1]]


def mul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]


def apply(m, v):
    return tuple(sum(m[i][k] * v[k] for k in range(3)) for i in range(3))


def transpose(m):
    return [[m[j][i] for j in range(3)] for i in range(3)]


def euler_matrix(e):
    return mul(rot_y(e[1]), mul(rot_x(e[0]), rot_z(e[2])))


def sub(a, b):
    return tuple(x - y for x, y in zip(a, b))


def add(a, b):
    return tuple(x + y for x, y in zip(a, b))


def scale(v, s):
    return tuple(x * s for x in v)


def length(v):
    return math.sqrt(sum(x * x for x in v))


def norm(v):
    n = length(v) or 1.0
    return tuple(x / n for x in v)


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def aim(d):
    """Euler (x, y, 0) that turns a limb hanging along -y to point along d."""
    d = norm(d)
    ax = math.degrees(math.acos(max(-1.0, min(1.0, -d[1]))))
    if abs(math.sin(math.radians(ax))) < 1e-6:
        return (round(ax, 2), 0.0, 0.0)
    ay = math.degrees(math.atan2(-d[0], -d[2]))
    # Of the two equal answers keep the one with the smaller turn about y (smoother to blend).
    if ay > 90:
        ax, ay = -ax, ay - 180
    elif ay < -90:
        ax, ay = -ax, ay + 180
    return (round(ax, 2), round(ay, 2), 0.0)


def two_bone(shoulder, hand, upper, fore, pole):
    """Shoulder and elbow Euler angles that put the hand at `hand` (both in the parent's frame),
    bending the elbow towards `pole`. The forearm's angles are local to the upper arm."""
    to_hand = sub(hand, shoulder)
    dist = min(length(to_hand), (upper + fore) * 0.999)
    dist = max(dist, abs(upper - fore) + 1e-3)
    axis = norm(to_hand)
    # Angle at the shoulder between the reach and the upper arm (law of cosines).
    cos_a = (upper * upper + dist * dist - fore * fore) / (2 * upper * dist)
    a = math.acos(max(-1.0, min(1.0, cos_a)))
    side = norm(sub(pole, scale(axis, sum(p * q for p, q in zip(pole, axis)))))
    upper_dir = add(scale(axis, math.cos(a)), scale(side, math.sin(a)))
    elbow = add(shoulder, scale(upper_dir, upper))
    fore_dir = norm(sub(add(shoulder, scale(axis, dist)), elbow))
    e_upper = aim(upper_dir)
    local_fore = apply(transpose(euler_matrix(e_upper)), fore_dir)
    return e_upper, aim(local_fore)


# ---------------------------------------------------------------------------------------------
# Objects


def r4(v):
    return [round(x, 4) + 0.0 for x in v]


def rgba(c, a=1):
    return [round(c[0], 3), round(c[1], 3), round(c[2], 3), a]


def part(name, mesh, position, size, colour, rotation=None, emission=None, alpha=1, children=None):
    o = {"name": name, "position": r4(position)}
    if rotation is not None:
        o["rotation"] = r4(rotation)
    o["scale"] = r4(size)
    material = {"color": rgba(colour, alpha)}
    if emission is not None:
        material["emissionColor"] = rgba(emission)
    o["components"] = [{"type": "MeshFilter", "mesh": mesh}, {"type": "MeshRenderer", "material": material}]
    if children:
        o["children"] = children
    return o


def pivot(name, position, children, rotation=None):
    o = {"name": name, "position": r4(position)}
    if rotation is not None and any(rotation):
        o["rotation"] = r4(rotation)
    o["children"] = children
    return o


def limb(name, length_, width, colour, mesh="capsule", offset=0.0):
    """A limb hanging from its pivot along -y, `length_` long."""
    return part(name, mesh, (0, -length_ / 2 - offset, 0), (width, length_ / 2, width), colour)


def limb_to(name, direction, length_, width, colour):
    """A limb from the pivot along `direction`, turned by aim()."""
    d = norm(direction)
    return part(name, "capsule", scale(d, length_ / 2), (width, length_ / 2, width), colour, rotation=aim(d))


def find_named(children, name):
    for c in children:
        if c.get("name") == name:
            return c
        found = find_named(c.get("children", []), name)
        if found:
            return found
    return None


# ---------------------------------------------------------------------------------------------
# Reading and writing the JSON-with-comments files


def strip_comments(text):
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if c == '"':
            j = i + 1
            while j < n and text[j] != '"':
                j += 2 if text[j] == "\\" else 1
            out.append(text[i:j + 1])
            i = j + 1
        elif text.startswith("//", i):
            while i < n and text[i] != "\n":
                i += 1
        elif text.startswith("/*", i):
            end = text.index("*/", i + 2)
            out.append("\n" * text.count("\n", i, end))
            i = end + 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def matching_bracket(text, start):
    """Index just past the bracket that closes the one at `start`, skipping strings and comments."""
    depth, i, n = 0, start, len(text)
    while i < n:
        c = text[i]
        if c == '"':
            i += 1
            while text[i] != '"':
                i += 2 if text[i] == "\\" else 1
        elif text.startswith("//", i):
            i = text.index("\n", i)
            continue
        elif text.startswith("/*", i):
            i = text.index("*/", i) + 2
            continue
        elif c in "[{":
            depth += 1
        elif c in "]}":
            depth -= 1
            if depth == 0:
                return i + 1
        i += 1
    raise ValueError("unbalanced brackets")


def model_children_span(text):
    """(start, end) of the Model object's "children" array in a prefab's text."""
    at = text.index('"name": "Model"')
    key = text.index('"children"', at)
    start = text.index("[", key)
    return start, matching_bracket(text, start)


def indent_of(text, pos):
    line_start = text.rfind("\n", 0, pos) + 1
    line = text[line_start:pos]
    return len(line) - len(line.lstrip(" "))


def splice_model(path, build):
    """Replaces the Model's children of the prefab at `path` with build(old_children)."""
    with open(path) as f:
        text = f.read()
    start, end = model_children_span(text)
    old = json.loads(strip_comments(text[start:end]))
    new = build(old)
    body = json.dumps(new, indent=2)
    pad = " " * indent_of(text, start)
    body = body.replace("\n", "\n" + pad)
    text = text[:start] + body + text[end:]
    with open(path, "w") as f:
        f.write(text)


def key(t, v):
    return {"time": round(t, 4) + 0.0, "value": r4(v)}


def track(path, rotation=None, position=None, scale_=None):
    t = {"path": path}
    for name, keys in (("position", position), ("rotation", rotation), ("scale", scale_)):
        if keys:
            t[name] = [key(time, value) for time, value in keys]
    return t


def write_animator(path, header, edit):
    with open(path) as f:
        data = json.loads(strip_comments(f.read()))
    edit(data)
    with open(path, "w") as f:
        for line in header.strip("\n").split("\n"):
            f.write("// " + line + "\n" if line else "//\n")
        json.dump(data, f, indent=2)
        f.write("\n")


def state(data, name, layer=0):
    for s in data["layers"][layer]["states"]:
        if s["name"] == name:
            return s
    raise KeyError(name)


def set_tracks(data, state_name, tracks, layer=0):
    s = state(data, state_name, layer)
    clip = s["clip"]
    if isinstance(clip, str):
        clip = data["clips"][clip]
    clip["tracks"] = tracks


def ensure_state(layer, definition, after=None):
    """Adds a state (or replaces the one of that name), keeping the others' order."""
    states = layer["states"]
    for i, s in enumerate(states):
        if s["name"] == definition["name"]:
            states[i] = definition
            return
    states.append(definition)


def ensure_transition(s, transition):
    """Appends a transition to state `s` unless one to the same destination is there (then replaced)."""
    for i, t in enumerate(s["transitions"]):
        if t["destination"] == transition["destination"] and t.get("conditions") == transition.get("conditions"):
            s["transitions"][i] = transition
            return
    s["transitions"].append(transition)


def cond(parameter, mode, threshold=None):
    c = {"parameter": parameter, "mode": mode}
    if threshold is not None:
        c["threshold"] = threshold
    return c


def loop_keys(period, values):
    """Evenly spaced keys over one loop, closing on the first value."""
    n = len(values)
    return [(period * i / n, v) for i, v in enumerate(values)] + [(period, values[0])]


# ---------------------------------------------------------------------------------------------
# The hero: saffron and white, a white hood, the bow in the left hand, a quiver on the back.

HERO_HIP = 0.95                     # the body pivot and the hip joints
HERO_SHOULDER = (0.33, 0.66, 0.0)   # right shoulder, relative to the body pivot (left: -x)
HERO_UPPER, HERO_FORE = 0.3, 0.3    # arm bones
HERO_THIGH, HERO_SHIN = 0.46, 0.46
HERO_HOOD = (0.0, 1.95, 0.0)        # the head (kept at /Player/Model/Hood: the bars follow it)
BOW_GRIP = (-0.35, 1.25, 0.35)      # where the bow holder puts the grip (model space)
STRING_REST = 0.22                  # the string's distance from the grip towards the body (bow 0)


def body_space(p):
    return sub(p, (0, HERO_HIP, 0))


def hero_arm(side, colour):
    sx = -1 if side == "L" else 1
    shoulder = (sx * HERO_SHOULDER[0], HERO_SHOULDER[1], HERO_SHOULDER[2])
    return pivot("Arm" + side, shoulder, [
        limb("UpperArm" + side, HERO_UPPER, 0.15, colour),
        pivot("ForeArm" + side, (0, -HERO_UPPER, 0), [
            limb("Fore" + side, HERO_FORE, 0.13, SKIN),
        ]),
    ])


def hero_leg(side):
    sx = -1 if side == "L" else 1
    return pivot("Leg" + side, (sx * 0.15, HERO_HIP, 0), [
        limb("Thigh" + side, HERO_THIGH, 0.22, WHITE),
        pivot("Knee" + side, (0, -HERO_THIGH, 0), [
            limb("Shin" + side, HERO_SHIN - 0.06, 0.15, SKIN),
            part("Foot" + side, "cube", (0, -HERO_SHIN + 0.02, 0.07), (0.15, 0.08, 0.28), LEATHER),
        ]),
    ])


def hero_model(old):
    holder = find_named(old, "BowHolder")
    # The bow goes to the left hand: the holder is mirrored across the body, and the arrow spawn
    # keeps its place in the middle in front of the chest (-0.35 mirrored is +0.35 from -0.35).
    holder["position"] = list(BOW_GRIP)
    holder["scale"] = [-1, 1, 1]
    body = pivot("Body", (0, HERO_HIP, 0), [
        part("Torso", "capsule", (0, 0.4, 0), (0.56, 0.42, 0.4), SAFFRON),
        part("Sash", "cube", (0, 0.42, 0), (0.1, 0.82, 0.43), WHITE, rotation=(0, 0, -35)),
        part("Belt", "cylinder", (0, 0.06, 0), (0.52, 0.06, 0.4), GOLD),
        part("Quiver", "cylinder", (0.1, 0.5, -0.24), (0.15, 0.3, 0.15), LEATHER, rotation=(0, 0, -18),
             children=[part("Fletching", "cube", (0, 1.05, 0), (1.1, 0.35, 1.1), WHITE)]),
        hero_arm("L", SAFFRON),
        hero_arm("R", SAFFRON),
    ])
    hood = part("Hood", "sphere", HERO_HOOD, (0.55, 0.55, 0.55), WHITE, children=[
        part("Face", "sphere", (0, -0.08, 0.25), (0.74, 0.74, 0.7), SKIN, children=[
            part("Topknot", "sphere", (0, 0.62, -0.3), (0.42, 0.42, 0.42), SAFFRON_DARK),
        ]),
    ])
    return [body, hood, hero_leg("L"), hero_leg("R"), holder]


def hero_arm_pose(side, hand, pole):
    sx = -1 if side == "L" else 1
    shoulder = (sx * HERO_SHOULDER[0], HERO_SHOULDER[1], HERO_SHOULDER[2])
    return two_bone(shoulder, body_space(hand), HERO_UPPER, HERO_FORE, pole)


# The arms' poses, as hand positions in model space.
GRIP_HAND = (BOW_GRIP[0] - 0.02, BOW_GRIP[1], BOW_GRIP[2] - 0.02)
STRING_HAND = (BOW_GRIP[0] + STRING_REST, BOW_GRIP[1] + 0.02, BOW_GRIP[2] - 0.02)


def drawn_hand(depth):
    """The right hand drawing the string `depth` metres towards the right shoulder."""
    return (STRING_HAND[0] + depth * 0.8, STRING_HAND[1] + depth * 0.35, STRING_HAND[2] - depth * 0.5)


OUT_AND_DOWN = (1, -0.6, -0.4)  # where the right elbow points
BOW_POLE = (-1, -0.5, -0.3)     # where the left elbow points


def right_arm(hand):
    return hero_arm_pose("R", hand, OUT_AND_DOWN)


def left_arm_bow():
    return hero_arm_pose("L", GRIP_HAND, BOW_POLE)


ARM_R_REST = ((4, 0, 8), (-12, 0, 0))  # hanging, a little out, elbow a little bent


def arm_tracks(side, keys):
    """keys: [(time, (upper euler, fore euler))]."""
    return [track("Body/Arm" + side, rotation=[(t, p[0]) for t, p in keys]),
            track("Body/Arm%s/ForeArm%s" % (side, side), rotation=[(t, p[1]) for t, p in keys])]


def hood_on_body(lean_x, body_pos=(0, HERO_HIP, 0), twist_y=0):
    """The hood's position when the body pivot leans by lean_x and sits at body_pos."""
    offset = apply(euler_matrix((lean_x, twist_y, 0)), sub(HERO_HOOD, (0, HERO_HIP, 0)))
    return add(body_pos, offset)


def leg_tracks(keys_l, keys_r):
    """keys: [(time, thigh x, knee x)]."""
    out = []
    for side, keys in (("L", keys_l), ("R", keys_r)):
        out.append(track("Leg" + side, rotation=[(t, (a, 0, 0)) for t, a, _ in keys]))
        out.append(track("Leg%s/Knee%s" % (side, side), rotation=[(t, (k, 0, 0)) for t, _, k in keys]))
    return out


def hero_shot(length_, reach, release, depth, lean_back=0.0):
    """A shot: reach for the string, draw it `depth` back until the release, let go, recover."""
    full = drawn_hand(depth)
    ease = release - 0.02
    keys = [(0, ARM_R_REST), (reach, right_arm(STRING_HAND)),
            (reach + (ease - reach) * 0.5, right_arm(drawn_hand(depth * 0.6))),
            (ease, right_arm(full)),
            (release + 0.04, right_arm(add(full, (0.22, 0.1, -0.2)))),
            (length_, ARM_R_REST)]
    left = left_arm_bow()
    # A slight turn of the left shoulder towards the shot; more would take the hands off the bow.
    body = [(0, (0, 0, 0)), (reach, (0, 3, 0)), (ease, (-lean_back, 5, 0)), (release + 0.06, (0, 2, 0)),
            (length_, (0, 0, 0))]
    return arm_tracks("R", keys) + arm_tracks("L", [(0, left)]) + [
        track("Body", rotation=body),
        track("Hood", position=[(t, hood_on_body(e[0], twist_y=e[1])) for t, e in body]),
    ]


def hero_clips():
    left = left_arm_bow()
    clips = {}
    clips["Idle"] = arm_tracks("L", [(0, left)]) + arm_tracks("R", [
        (0, ARM_R_REST), (1, ((2, 0, 10), (-16, 0, 0))), (2, ARM_R_REST)]) + [
        track("Body", scale_=[(0, (1, 1, 1)), (1, (1.02, 1.015, 1.02)), (2, (1, 1, 1))]),
        track("Hood", position=[(0, HERO_HOOD), (1, add(HERO_HOOD, (0, 0.015, 0))), (2, HERO_HOOD)]),
    ]

    def run(period, swing, knee, lean, arm_swing):
        h = period / 2
        q = period / 4
        legs = leg_tracks(
            [(0, -swing, 10), (q, 0, knee), (h, swing, 15), (h + q, 0, 20), (period, -swing, 10)],
            [(0, swing, 15), (q, 0, 20), (h, -swing, 10), (h + q, 0, knee), (period, swing, 15)])
        bob = [(0, (0, HERO_HIP, 0)), (q, (0, HERO_HIP + 0.05, 0)), (h, (0, HERO_HIP, 0)),
               (h + q, (0, HERO_HIP + 0.05, 0)), (period, (0, HERO_HIP, 0))]
        arms = arm_tracks("R", [(0, ((arm_swing, 0, 8), (-30, 0, 0))), (h, ((-arm_swing, 0, 8), (-60, 0, 0))),
                                (period, ((arm_swing, 0, 8), (-30, 0, 0)))]) + arm_tracks("L", [(0, left)])
        return legs + arms + [
            track("Body", position=bob, rotation=[(0, (lean, 0, 0))]),
            track("Hood", position=[(t, hood_on_body(lean, p)) for t, p in bob]),
        ]

    clips["Run"] = run(0.6, 32, 55, 8, 30)
    clips["Boost"] = run(0.6, 42, 75, 18, 45)

    # Dive: a low lunge along the facing, legs tucked, arms swept back, up again by the end.
    dive_body = [(0, 0, HERO_HIP), (0.25, 48, HERO_HIP - 0.25), (0.55, 40, HERO_HIP - 0.2), (0.8, 0, HERO_HIP)]
    clips["Dive"] = [
        track("Body", rotation=[(t, (a, 0, 0)) for t, a, _ in dive_body],
              position=[(t, (0, y, 0)) for t, _, y in dive_body]),
        track("Hood", position=[(t, hood_on_body(a, (0, y, 0))) for t, a, y in dive_body]),
    ] + leg_tracks(
        [(0, 0, 0), (0.25, -70, 100), (0.55, -50, 80), (0.8, 0, 0)],
        [(0, 0, 0), (0.25, 30, 60), (0.55, 20, 50), (0.8, 0, 0)]) + [
        track("LegL", position=[(t, (-0.15, y, 0)) for t, _, y in dive_body]),
        track("LegR", position=[(t, (0.15, y, 0)) for t, _, y in dive_body]),
    ] + arm_tracks("R", [(0, ARM_R_REST), (0.25, ((60, 0, 20), (-10, 0, 0))), (0.55, ((50, 0, 20), (-10, 0, 0))),
                         (0.8, ARM_R_REST)]) + arm_tracks("L", [(0, left)])

    clips["Shoot"] = hero_shot(0.4, 0.08, 0.25, 0.3)
    clips["TripleShoot"] = hero_shot(0.8, 0.15, 0.6, 0.34)
    clips["PowerShoot"] = hero_shot(1.0, 0.2, 0.8, 0.42, lean_back=8)

    # Death: he falls on his back, legs along the ground, arms thrown out.
    fall = [(0, 0, HERO_HIP), (0.35, -40, 0.7), (0.6, -85, 0.28), (0.75, -80, 0.3), (0.9, -85, 0.26)]
    clips["Dead"] = [
        track("Body", rotation=[(t, (a, 0, 0)) for t, a, _ in fall], position=[(t, (0, y, 0)) for t, _, y in fall]),
        track("Hood", position=[(t, hood_on_body(a, (0, y, 0))) for t, a, y in fall]),
        track("LegL", position=[(t, (-0.15, y, 0)) for t, _, y in fall],
              rotation=[(0, (0, 0, 0)), (0.35, (-30, 0, 0)), (0.6, (-82, 0, -8)), (0.9, (-85, 0, -10))]),
        track("LegR", position=[(t, (0.15, y, 0)) for t, _, y in fall],
              rotation=[(0, (0, 0, 0)), (0.35, (-20, 0, 0)), (0.6, (-80, 0, 8)), (0.9, (-84, 0, 12))]),
        track("LegL/KneeL", rotation=[(0, (0, 0, 0)), (0.35, (50, 0, 0)), (0.6, (10, 0, 0)), (0.9, (5, 0, 0))]),
        track("LegR/KneeR", rotation=[(0, (0, 0, 0)), (0.35, (40, 0, 0)), (0.6, (20, 0, 0)), (0.9, (15, 0, 0))]),
        # The bow falls from his hand and lies beside him (no shot is drawn from it while he is dead).
        track("BowHolder", position=[(0, BOW_GRIP), (0.45, (-0.6, 0.6, 0.3)), (0.7, (-0.8, 0.06, 0.25))],
              rotation=[(0, (0, 0, 0)), (0.45, (40, 0, 10)), (0.7, (90, 0, 15))]),
    ] + arm_tracks("R", [(0, ARM_R_REST), (0.6, ((-20, 0, 80), (-20, 0, 0))), (0.9, ((-10, 0, 95), (-10, 0, 0)))]) \
        + arm_tracks("L", [(0, left), (0.6, ((-20, 0, -80), (-20, 0, 0))), (0.9, ((-10, 0, -95), (-10, 0, 0)))])

    # Idle variations (their own layer, on the face only): a look around, a glance down at the bow.
    clips["LookAround"] = [track("Hood/Face", rotation=[
        (0, (0, 0, 0)), (0.5, (0, -40, 0)), (1.3, (0, -40, 0)), (1.8, (0, 0, 0)), (2.2, (0, 38, 0)),
        (3.0, (0, 38, 0)), (3.5, (0, 0, 0)), (4.0, (0, 0, 0))])]
    clips["CheckBow"] = [track("Hood/Face", rotation=[
        (0, (0, 0, 0)), (0.5, (22, -30, 0)), (1.0, (26, -34, 4)), (1.5, (22, -30, 0)), (2.0, (0, 0, 0)),
        (2.4, (-10, 0, 0)), (2.8, (0, 0, 0)), (4.0, (0, 0, 0))])]
    return clips


def edit_hero_animator(data):
    clips = hero_clips()
    layer = data["layers"][0]
    for name in ("Idle", "Run", "Dead", "Dive", "Shoot", "TripleShoot", "PowerShoot"):
        set_tracks(data, name, clips[name])
    shots = [t for t in state(data, "Run")["transitions"] if t["destination"] in ("Shoot", "TripleShoot", "PowerShoot")]
    # The boosted run leans further and swings wider; it is left the moment the boost ends. Its
    # shots come first and every change is instant, so a shot starts exactly when it would from Run.
    boost = {
        "name": "Boost",
        "clip": {"length": 0.6, "loop": True, "tracks": clips["Boost"]},
        "speedParameter": "RunSpeed",
        "transitions": [dict(t) for t in shots] + [
            {"destination": "Idle", "duration": 0.1, "conditions": [cond("Run", "IfNot")]},
            {"destination": "Run", "duration": 0, "conditions": [cond("RunSpeed", "Less", 1.2)]},
        ],
    }
    ensure_state(layer, boost)
    ensure_transition(state(data, "Run"),
                      {"destination": "Boost", "duration": 0, "conditions": [cond("RunSpeed", "Greater", 1.2)]})

    # The idle variations: "IdleIndex" 1 or 2 (drawn by Player_IdleSelection while he stands) turns
    # the face on a layer of its own, so the base layer's states and their timing stay as they are.
    def variation(name, index):
        standing = [cond("IdleIndex", "Equals", index), cond("Run", "IfNot"), cond("Shoot", "Equals", 0)]
        return name, standing, {
            "name": name,
            "clip": {"length": 4.0, "loop": True, "tracks": clips[name]},
            "transitions": [
                {"destination": "Still", "duration": 0.3, "conditions": [cond("IdleIndex", "NotEqual", index)]},
                {"destination": "Still", "duration": 0.2, "conditions": [cond("Run", "If")]},
                {"destination": "Still", "duration": 0.1, "conditions": [cond("Shoot", "NotEqual", 0)]},
            ],
        }

    looks = [variation("LookAround", 1), variation("CheckBow", 2)]
    still = {"name": "Still", "clip": {"length": 1.0, "loop": True}, "transitions": [
        {"destination": name, "duration": 0.3, "conditions": standing} for name, standing, _ in looks]}
    # The same layer winces when he is hit ("Hit", set by HitFlash), from a look or from rest.
    ensure_parameter(data, "Hit", "trigger")
    face = flinch_layer("Face", [still] + [s for _, _, s in looks], [track("Hood/Face", rotation=[
        (0, (0, 0, 0)), (0.06, (-22, 0, -10)), (0.2, (-8, 0, -4)), (0.35, (0, 0, 0))])])
    data["layers"] = [data["layers"][0], face]


# ---------------------------------------------------------------------------------------------
# Enemies


def enemy_leg(side, x, hip, length_, width, colour, boot):
    sx = -1 if side == "L" else 1
    return pivot("Leg" + side, (sx * x, hip, 0), [
        limb("Thigh" + side, length_ - 0.1, width, colour),
        part("Boot" + side, "cube", (0, -length_ + 0.06, 0.06), (width * 0.95, 0.12, width * 1.5), boot),
    ])


def walk_tracks(period, swing, arms, bob_path, bob_rest, bob, sway=0.0):
    """Legs (and the free arms) swinging in turn, the body bobbing twice a cycle."""
    h, q = period / 2, period / 4
    out = [track("LegL", rotation=[(0, (-swing, 0, 0)), (h, (swing, 0, 0)), (period, (-swing, 0, 0))]),
           track("LegR", rotation=[(0, (swing, 0, 0)), (h, (-swing, 0, 0)), (period, (swing, 0, 0))])]
    for path, rest, amount in arms:
        out.append(track(path, rotation=[(0, add(rest, (amount, 0, 0))), (h, add(rest, (-amount, 0, 0))),
                                         (period, add(rest, (amount, 0, 0)))]))
    up = add(bob_rest, (0, bob, 0))
    out.append(track(bob_path, position=[(0, bob_rest), (q, up), (h, bob_rest), (h + q, up), (period, bob_rest)],
                     rotation=[(0, (0, 0, sway)), (h, (0, 0, -sway)), (period, (0, 0, sway))]))
    return out


def breathe(path, period=2.0, amount=0.02):
    return track(path, scale_=[(0, (1, 1, 1)), (period / 2, (1 + amount, 1 + amount * 0.7, 1 + amount)),
                               (period, (1, 1, 1))])


# The melee: a broad red-brown brute; the sword swings in his right hand ("Arm", its wrist, which the
# game's Sword collider rides on, keeps the motion it always had) while the body winds up and lunges.

MELEE_HIP = 1.0
MELEE_HAND = (0.15, 1.3, 0.2)        # the sword's arm pivot (model space), unchanged
MELEE_SHOULDER_R = (0.5, 0.92, 0.0)  # body space


def melee_model(old):
    arm = find_named(old, "Arm")
    blade = find_named(arm["children"], "Blade")
    reach = sub(MELEE_HAND, add(MELEE_SHOULDER_R, (0, MELEE_HIP, 0)))
    arm["children"] = [
        blade,
        part("Fist", "sphere", (0, 0, -0.02), (0.26, 0.26, 0.26), MELEE_DARK),
        part("Guard", "cube", (0, 0, 0.12), (0.42, 0.09, 0.09), GOLD),
    ]
    body = pivot("Body", (0, MELEE_HIP, 0), [
        part("Torso", "capsule", (0, 0.55, 0), (0.95, 0.55, 0.7), MELEE_RED),
        part("Belt", "cube", (0, 0.12, 0), (0.88, 0.16, 0.64), MELEE_DARK),
        part("PadL", "sphere", (-0.5, 0.98, 0), (0.42, 0.36, 0.42), IRON),
        part("PadR", "sphere", (0.5, 0.98, 0), (0.42, 0.36, 0.42), IRON),
        part("Head", "sphere", (0, 1.12, 0.02), (0.5, 0.5, 0.5), (0.62, 0.42, 0.3), children=[
            part("Helm", "cylinder", (0, 0.32, 0), (1.06, 0.28, 1.06), IRON),
            part("Visor", "cube", (0, 0.02, 0.44), (0.8, 0.14, 0.2), (0.08, 0.06, 0.05)),
        ]),
        pivot("ArmL", (-0.55, 0.92, 0), [
            limb("UpperArmL", 0.8, 0.28, MELEE_RED),
        ], rotation=(0, 0, -8)),
        pivot("ShoulderR", MELEE_SHOULDER_R, [
            limb("UpperArmR", length(reach), 0.28, MELEE_RED),
        ], rotation=aim(reach)),
    ])
    return [body,
            enemy_leg("L", 0.24, MELEE_HIP, MELEE_HIP, 0.32, MELEE_DARK, (0.16, 0.1, 0.06)),
            enemy_leg("R", 0.24, MELEE_HIP, MELEE_HIP, 0.32, MELEE_DARK, (0.16, 0.1, 0.06)),
            arm]


def melee_clips():
    reach = sub(MELEE_HAND, add(MELEE_SHOULDER_R, (0, MELEE_HIP, 0)))
    rest = aim(reach)
    clips = {}
    clips["walk"] = walk_tracks(0.8, 24, [("Body/ArmL", (0, 0, -8), 22)], "Body", (0, MELEE_HIP, 0), 0.06,
                                sway=3)
    clips["Idle"] = [breathe("Body"), track("Body/ArmL", rotation=[(0, (0, 0, -8)), (1, (4, 0, -12)),
                                                                   (2, (0, 0, -8))])]
    # The swing: wind back and up, bring the blade down through the hero at 0.45 s with the whole
    # weight behind it (a lunge on the left foot), follow through, stand again.
    clips["Attack"] = [
        track("Body", rotation=[(0, (0, 0, 0)), (0.3, (-6, 22, 0)), (0.45, (14, -18, 0)), (0.6, (18, -24, 0)),
                                (1.0, (0, 0, 0))]),
        track("Body/ShoulderR", rotation=[(0, rest), (0.3, add(rest, (-25, 0, 0))), (0.45, add(rest, (15, 0, 0))),
                                          (0.6, add(rest, (20, 0, 0))), (1.0, rest)]),
        track("Body/ArmL", rotation=[(0, (0, 0, -8)), (0.3, (30, 0, -20)), (0.45, (-30, 0, -12)), (1.0, (0, 0, -8))]),
        track("LegL", rotation=[(0, (0, 0, 0)), (0.3, (-10, 0, 0)), (0.45, (-28, 0, 0)), (0.7, (-20, 0, 0)),
                                (1.0, (0, 0, 0))]),
        track("LegR", rotation=[(0, (0, 0, 0)), (0.45, (18, 0, 0)), (0.7, (12, 0, 0)), (1.0, (0, 0, 0))]),
    ]
    return clips


def ensure_parameter(data, name, type_):
    if not any(p["name"] == name for p in data["parameters"]):
        data["parameters"].append({"name": name, "type": type_})


def flinch_layer(name, states, flinch_tracks, length_=0.35):
    """A layer that flinches on "Hit" (set by HitFlash) from whatever it plays, then rests again.
    `states` are its other states, the first the rest."""
    rest = states[0]["name"]
    flinch = {"name": "Flinch", "clip": {"length": length_, "tracks": flinch_tracks},
              "transitions": [{"destination": rest, "hasExitTime": True, "exitTime": 1.0, "duration": 0.05}]}
    return {"name": name, "weight": 1, "defaultState": rest, "states": states + [flinch],
            "anyState": [{"destination": "Flinch", "canTransitionToSelf": True, "conditions": [cond("Hit", "If")]}]}


def head_flinch(path):
    return [track(path, rotation=[(0, (0, 0, 0)), (0.06, (-24, 0, 8)), (0.2, (-10, 0, 3)), (0.35, (0, 0, 0))])]


def edit_enemy_animator(clips, keep_arm):
    def edit(data):
        data["clips"]["walk"]["tracks"] = clips["walk"]
        set_tracks(data, "Idle", clips["Idle"])
        attack = state(data, "Attack")["clip"]
        arm = [t for t in attack.get("tracks", []) if t["path"] == keep_arm]
        attack["tracks"] = arm + clips["Attack"]
        # The head snaps back under a blow; only this layer moves the head, so walking and
        # attacking go on unchanged.
        ensure_parameter(data, "Hit", "trigger")
        still = {"name": "Steady", "clip": {"length": 1.0, "loop": True}}
        data["layers"] = [data["layers"][0], flinch_layer("Hit Reaction", [still], head_flinch("Body/Head"))]
    return edit


# The archer: slim, green, a hood; the bow in the right hand ("Arm", with the arrow's spawn point),
# the left hand draws the string back to the cheek and lets go at the release (0.5 s).

ARCHER_HIP = 1.0
ARCHER_BOW_HAND = (0.5, 1.35, 0.2)  # the bow arm's pivot (model space), unchanged
ARCHER_SHOULDER_L = (-0.26, 0.78, 0.0)
ARCHER_SHOULDER_R = (0.26, 0.78, 0.0)
ARCHER_UPPER, ARCHER_FORE = 0.36, 0.34
ARCHER_ELBOW = (-0.3, -1.0, -0.6)  # where the drawing elbow points


def archer_bow():
    """A bow in the arm's y-z plane: the grip ahead of the hand, the limbs bending back to the tips."""
    parts = [part("Grip", "cylinder", (0, 0, 0.3), (0.07, 0.1, 0.07), LEATHER)]
    pts = [(0.3, 0.0), (0.22, 0.38), (0.05, 0.62)]
    for sign, label in ((1, "Upper"), (-1, "Lower")):
        for i in range(len(pts) - 1):
            (z0, y0), (z1, y1) = pts[i], pts[i + 1]
            dz, dy = z1 - z0, (y1 - y0) * sign
            seg = math.hypot(dz, dy)
            angle = math.degrees(math.atan2(dz, dy))
            parts.append(part("%sLimb%d" % (label, i), "cylinder", ((0, (y0 + y1) / 2 * sign, (z0 + z1) / 2)),
                              (0.05, seg / 2 + 0.01, 0.05), WOOD, rotation=(angle, 0, 0)))
    parts.append(part("String", "cylinder", (0, 0, 0.05), (0.012, 0.62, 0.012), WHITE))
    return parts


def archer_draw_hand(pull):
    """Where the drawing hand is (body space) with the string `pull` of the way back."""
    nock = sub(add(ARCHER_BOW_HAND, (0, 0, 0.05)), (0, ARCHER_HIP, 0))
    cheek = (0.05, 0.9, -0.02)
    return add(nock, scale(sub(cheek, nock), pull))


def archer_model(old):
    arm = find_named(old, "Arm")
    spawn = find_named(arm["children"], "ArrowSpawn")
    to_shoulder = sub(add(ARCHER_SHOULDER_R, (0, ARCHER_HIP, 0)), ARCHER_BOW_HAND)
    arm["children"] = [spawn,
                       limb_to("ForeArmR", to_shoulder, length(to_shoulder), 0.13, ARCHER_GREEN)] + archer_bow()
    body = pivot("Body", (0, ARCHER_HIP, 0), [
        part("Torso", "capsule", (0, 0.45, 0), (0.5, 0.45, 0.36), ARCHER_GREEN),
        part("Quiver", "cylinder", (-0.08, 0.55, -0.22), (0.13, 0.28, 0.13), LEATHER, rotation=(0, 0, 20)),
        part("Head", "sphere", (0, 1.05, 0), (0.42, 0.44, 0.42), ARCHER_DARK, children=[
            part("Face", "sphere", (0, -0.05, 0.2), (0.72, 0.72, 0.7), (0.7, 0.52, 0.36)),
            part("HoodTip", "cone", (0, 0.55, -0.12), (0.6, 0.6, 0.6), ARCHER_DARK, rotation=(-25, 0, 0)),
        ]),
        pivot("DrawArm", ARCHER_SHOULDER_L, [
            limb("DrawArmUpper", ARCHER_UPPER, 0.13, ARCHER_GREEN),
            pivot("DrawFore", (0, -ARCHER_UPPER, 0), [
                limb("DrawForeArm", ARCHER_FORE - 0.04, 0.11, ARCHER_GREEN),
                part("DrawHand", "sphere", (0, -ARCHER_FORE, 0), (0.12, 0.12, 0.12), (0.7, 0.52, 0.36)),
            ]),
        ], rotation=(0, 0, -6)),
    ])
    return [body,
            enemy_leg("L", 0.14, ARCHER_HIP, ARCHER_HIP, 0.18, ARCHER_DARK, LEATHER),
            enemy_leg("R", 0.14, ARCHER_HIP, ARCHER_HIP, 0.18, ARCHER_DARK, LEATHER),
            arm]


def archer_clips():
    def draw_arm(pull):
        return two_bone(ARCHER_SHOULDER_L, archer_draw_hand(pull), ARCHER_UPPER, ARCHER_FORE, ARCHER_ELBOW)

    rest = ((0, 0, -6), (-10, 0, 0))
    clips = {}
    clips["walk"] = walk_tracks(0.8, 22, [("Body/DrawArm", rest[0], 20)], "Body", (0, ARCHER_HIP, 0), 0.05)
    clips["Idle"] = [breathe("Body", amount=0.015)]
    full = draw_arm(1.0)
    let_go = (add(full[0], (10, 0, -30)), add(full[1], (20, 0, 0)))
    poses = [(0, rest), (0.2, draw_arm(0.0)), (0.35, draw_arm(0.55)), (0.48, full), (0.55, let_go), (1.0, rest)]
    clips["Attack"] = [
        track("Body/DrawArm", rotation=[(t, p[0]) for t, p in poses]),
        track("Body/DrawArm/DrawFore", rotation=[(t, p[1]) for t, p in poses]),
        track("Body", rotation=[(0, (0, 0, 0)), (0.2, (0, 18, 0)), (0.48, (0, 26, 0)), (0.6, (0, 20, 0)),
                                (1.0, (0, 0, 0))]),
        track("LegR", rotation=[(0, (0, 0, 0)), (0.2, (-12, 0, 0)), (0.8, (-12, 0, 0)), (1.0, (0, 0, 0))]),
    ]
    return clips


# The mage: a violet robe (a cone), a pointed hat, the right hand a glowing orb ("Arm/Orb", the bolt's
# spawn point); the cast raises the left hand and thrusts the orb hand at the hero at 0.6 s.

MAGE_ORB = (0.45, 1.6, 0.3)          # the orb arm's pivot (model space), unchanged
MAGE_SHOULDER_R = (0.28, 1.62, 0.0)  # the body pivot stands on the ground
MAGE_SHOULDER_L = (-0.28, 1.62, 0.0)


def mage_model(old):
    arm = find_named(old, "Arm")
    orb = find_named(arm["children"], "Orb")
    colour = orb["components"][1]["material"]["color"]
    orb["components"][1]["material"] = {"color": colour, "emissionColor": rgba((0.55, 0.3, 0.9))}
    orb["children"] = [part("Halo", "sphere", (0, 0, 0), (1.7, 1.7, 1.7), (0.8, 0.6, 1.0), alpha=0.35,
                            emission=(0.4, 0.2, 0.7))]
    reach = sub(MAGE_ORB, MAGE_SHOULDER_R)
    body = pivot("Body", (0, 0, 0), [
        part("Robe", "cone", (0, 0.78, 0), (1.15, 1.56, 1.15), MAGE_VIOLET),
        part("Torso", "capsule", (0, 1.45, 0), (0.46, 0.3, 0.36), MAGE_DARK),
        part("Sash", "cylinder", (0, 1.18, 0), (0.5, 0.05, 0.42), GOLD),
        part("Head", "sphere", (0, 1.92, 0.02), (0.4, 0.4, 0.4), (0.66, 0.56, 0.6), children=[
            part("Hat", "cone", (0, 0.95, -0.05), (1.4, 1.5, 1.4), MAGE_DARK, rotation=(-8, 0, 0)),
            part("Brim", "cylinder", (0, 0.35, 0), (1.7, 0.05, 1.7), MAGE_DARK),
            part("EyeL", "sphere", (-0.17, 0.02, 0.44), (0.14, 0.1, 0.1), ORB, emission=ORB),
            part("EyeR", "sphere", (0.17, 0.02, 0.44), (0.14, 0.1, 0.1), ORB, emission=ORB),
        ]),
        pivot("ArmL", MAGE_SHOULDER_L, [
            part("SleeveL", "cone", (0, -0.26, 0), (0.24, 0.52, 0.24), MAGE_VIOLET),
            part("HandL", "sphere", (0, -0.56, 0), (0.11, 0.11, 0.11), (0.66, 0.56, 0.6)),
        ], rotation=(0, 0, -10)),
        pivot("CastArm", MAGE_SHOULDER_R, [
            part("SleeveR", "cone", (0, -length(reach) / 2, 0), (0.24, length(reach), 0.24), MAGE_VIOLET),
        ], rotation=aim(reach)),
    ])
    return [body, arm]


def mage_clips():
    rest = aim(sub(MAGE_ORB, MAGE_SHOULDER_R))
    clips = {}
    clips["walk"] = [
        track("Body", position=[(0, (0, 0, 0)), (0.4, (0, 0.06, 0)), (0.8, (0, 0, 0))],
              rotation=[(0, (3, 0, 2)), (0.4, (3, 0, -2)), (0.8, (3, 0, 2))]),
        track("Body/ArmL", rotation=[(0, (12, 0, -10)), (0.4, (-12, 0, -10)), (0.8, (12, 0, -10))]),
    ]
    clips["Idle"] = [
        track("Body", position=[(0, (0, 0, 0)), (1, (0, 0.04, 0)), (2, (0, 0, 0))]),
        track("Arm/Orb/Halo", scale_=[(0, (1.7, 1.7, 1.7)), (1, (2.0, 2.0, 2.0)), (2, (1.7, 1.7, 1.7))]),
    ]
    clips["Attack"] = [
        track("Body/CastArm", rotation=[(0, rest), (0.4, add(rest, (-60, 0, 0))), (0.6, add(rest, (12, 0, 0))),
                                        (0.8, add(rest, (8, 0, 0))), (1.2, rest)]),
        track("Body/ArmL", rotation=[(0, (0, 0, -10)), (0.4, (-100, 0, -25)), (0.6, (-40, 0, -30)),
                                     (1.2, (0, 0, -10))]),
        track("Body", rotation=[(0, (0, 0, 0)), (0.4, (-10, 0, 0)), (0.6, (12, 0, 0)), (1.2, (0, 0, 0))]),
        track("Arm/Orb/Halo", scale_=[(0, (1.7, 1.7, 1.7)), (0.5, (2.6, 2.6, 2.6)), (0.62, (1.2, 1.2, 1.2)),
                                      (1.2, (1.7, 1.7, 1.7))]),
    ]
    return clips


# ---------------------------------------------------------------------------------------------
# The boss keeps its model; it gains feet and, while angry, a bobbing red mark and pulsing red eyes.

BOSS_FOOT = {"name": "Foot", "position": [0, -0.95, 0.32], "scale": [1.05, 0.32, 1.5]}


def boss_model(old):
    for side in ("L", "R"):
        leg = find_named(old, "Leg" + side)
        foot = part("Foot" + side, "cube", BOSS_FOOT["position"], BOSS_FOOT["scale"], (0.16, 0.11, 0.07))
        leg["children"] = [c for c in leg.get("children", []) if c["name"] != "Foot" + side] + [foot]
    return old


def edit_boss_animator(data):
    mood = data["layers"][1]
    angry = state(data, "Angry", 1)
    angry["clip"]["tracks"] = [
        track("Head/AngryMark/Arrow", position=[(0, (0, 1.3, 0)), (0.25, (0, 1.5, 0)), (0.5, (0, 1.3, 0)),
                                                (0.75, (0, 1.5, 0)), (1.0, (0, 1.3, 0)), (8, (0, 1.3, 0))]),
        track("Head/AngryMark/RedEyeL", scale_=[(0, (0.24, 0.15, 0.15)), (0.3, (0.3, 0.2, 0.18)),
                                                (0.6, (0.24, 0.15, 0.15)), (8, (0.24, 0.15, 0.15))]),
        track("Head/AngryMark/RedEyeR", scale_=[(0, (0.24, 0.15, 0.15)), (0.3, (0.3, 0.2, 0.18)),
                                                (0.6, (0.24, 0.15, 0.15)), (8, (0.24, 0.15, 0.15))]),
    ]
    assert mood["name"] == "Mood"


# ---------------------------------------------------------------------------------------------

HEADERS = {
    "hero": """The hero's model: idle (with its variations), run and the boosted run, the three shots, dive,
death and revive. Every shooting state ends by exit time and carries Player_ShootEnd, which puts "Shoot"
back to 0. The shots reach for the string, draw it and let go at the arrow's moment (0.25, 0.6 and
0.8 s). The "Face" layer turns the face while he stands: a look around ("IdleIndex" 1) or a glance at
the bow (2); and it winces at a hit ("Hit", set by HitFlash). Tracks generated by
tools/make_characters.py; states and timing by hand.""",
    "enemy_melee": """Walk and attack of the enemy melee. The sword rests upright; the attack clip draws it back, brings
it down level through the one in front at 0.45 s, where it calls AttackEvent, follows through
and returns it upright, so the blade enters the hero once a swing. The body winds up and lunges
with it. Tracks generated by tools/make_characters.py.""",
    "enemy_archer": """Walk and attack of the enemy archer. The attack clip lifts the bow arm while drawing and holds it
level from 0.35 s to 0.65 s, around the release at 0.5 s, where it calls AttackEvent; the other hand
draws the string to the cheek and lets go. Tracks generated by tools/make_characters.py.""",
    "enemy_mage": """Walk and attack of the enemy mage; the attack clip raises the hands and thrusts the orb hand at
the hero, calling AttackEvent when the bolt leaves (0.6 s). Tracks generated by
tools/make_characters.py.""",
}


def main():
    prefabs = os.path.join(ROOT, "prefabs")
    animators = os.path.join(ROOT, "animators")
    splice_model(os.path.join(prefabs, "hero.json"), hero_model)
    splice_model(os.path.join(prefabs, "enemy_melee.json"), melee_model)
    splice_model(os.path.join(prefabs, "enemy_archer.json"), archer_model)
    splice_model(os.path.join(prefabs, "enemy_mage.json"), mage_model)
    splice_model(os.path.join(prefabs, "boss.json"), boss_model)
    write_animator(os.path.join(animators, "hero.json"), HEADERS["hero"], edit_hero_animator)
    write_animator(os.path.join(animators, "enemy_melee.json"), HEADERS["enemy_melee"],
                   edit_enemy_animator(melee_clips(), "Arm"))
    write_animator(os.path.join(animators, "enemy_archer.json"), HEADERS["enemy_archer"],
                   edit_enemy_animator(archer_clips(), "Arm"))
    write_animator(os.path.join(animators, "enemy_mage.json"), HEADERS["enemy_mage"],
                   edit_enemy_animator(mage_clips(), "Arm"))
    # The boss's animator keeps its own comments: only its angry state's tracks are rewritten.
    path = os.path.join(animators, "boss.json")
    with open(path) as f:
        text = f.read()
    head = []
    for line in text.splitlines():
        if not line.startswith("//"):
            break
        head.append(line[3:] if line.startswith("// ") else line[2:])
    write_animator(path, "\n".join(head), edit_boss_animator)
    return 0


if __name__ == "__main__":
    sys.exit(main())
