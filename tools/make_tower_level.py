#!/usr/bin/env python3
"""Writes the tower mode's content: the shared settings, the archers, the arrows and their effects,
the enemies, the special-arrow button, the animators and the IndraTower levels (the tower menu is
tools/make_tower_menu.py's). Run from the repository root after changing a value here:

    python3 tools/make_tower_level.py

The files it writes are committed; edit this script, not them.
"""
import json
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")


def write(path, comment, data, by="tools/make_tower_level.py"):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        for line in comment.strip().splitlines():
            f.write("// " + line + "\n")
        f.write("// Written by %s.\n" % by)
        json.dump(data, f, indent=2)
        f.write("\n")


def rgba(r, g, b, a=1.0):
    return [r, g, b, a]


def mesh(name, mesh_name, color, position=None, scale=None, rotation=None, emission=None, layer=None,
         collider=None, children=None, extra=None, shadows=True):
    mat = {"color": color}
    if emission:
        mat["emissionColor"] = emission
    o = {"name": name, "components": [{"type": "MeshFilter", "mesh": mesh_name},
                                      {"type": "MeshRenderer", "material": mat, "castShadows": shadows}]}
    if position is not None:
        o["position"] = position
    if scale is not None:
        o["scale"] = scale
    if rotation is not None:
        o["rotation"] = rotation
    if layer is not None:
        o["layer"] = layer
    if collider:
        o["components"].append(collider)
    if extra:
        o["components"].extend(extra)
    if children:
        o["children"] = children
    return o


def node(name, position=None, rotation=None, scale=None, components=None, children=None, active=None):
    o = {"name": name}
    if position is not None:
        o["position"] = position
    if rotation is not None:
        o["rotation"] = rotation
    if scale is not None:
        o["scale"] = scale
    if active is not None:
        o["active"] = active
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def particles(color, rate=0, burst=0, lifetime=0.6, speed=2.0, size=0.2, gravity=0.0, loop=False,
              duration=0.5, shape="Sphere", radius=0.2, world=True, end_size=None, fade=None):
    p = {"type": "ParticleSystem",
         "main": {"duration": duration, "loop": loop, "startLifetime": lifetime, "startSpeed": speed,
                  "startSize": size, "startColor": color, "gravityModifier": gravity,
                  "simulationSpace": "World" if world else "Local", "maxParticles": 300},
         "emission": {"enabled": True, "rateOverTime": rate,
                      "bursts": ([{"time": 0, "count": burst}] if burst else [])},
         "shape": {"enabled": True, "shapeType": shape, "radius": radius}}
    if end_size is not None:
        p["sizeOverLifetime"] = {"enabled": True, "endSize": end_size}
    if fade is not None:
        p["colorOverLifetime"] = {"enabled": True, "endColor": fade}
    return p


# UI helpers: a rect by anchor, position and size, in 1920 x 1080 reference pixels.
def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=None, stretch=False):
    r = {"type": "RectTransform"}
    if stretch:
        r.update({"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]})
        return r
    r.update({"anchorMin": list(anchor), "anchorMax": list(anchor),
              "pivot": list(pivot if pivot else anchor), "anchoredPosition": list(pos), "sizeDelta": list(size)})
    return r


def ui(name, r, components=None, children=None, active=None):
    o = {"name": name, "components": [r] + (components or [])}
    if children:
        o["children"] = children
    if active is not None:
        o["active"] = active
    return o


def image(color, sprite=None, raycast=True, filled=False):
    i = {"type": "Image", "color": color, "raycastTarget": raycast}
    if sprite:
        i["sprite"] = sprite
    if filled:
        i.update({"imageType": "Filled", "fillMethod": "Horizontal"})
    return i


def text(value, size=40, color=rgba(1, 1, 1), align="MiddleCenter"):
    return {"type": "Text", "text": value, "fontSize": size, "color": color, "alignment": align,
            "raycastTarget": False}


def button(target, method, args=None, disabled=rgba(0.45, 0.45, 0.5, 1)):
    call = {"target": target, "method": method}
    if args is not None:
        call["args"] = args
    return {"type": "Button", "onClick": [call],
            "colors": {"normalColor": rgba(1, 1, 1), "pressedColor": rgba(0.75, 0.75, 0.8),
                       "disabledColor": disabled}}


def text_button(name, label, r, target, method, color=rgba(0.16, 0.2, 0.3, 0.95), args=None, size=44):
    return ui(name, r, [image(color), button(target, method, args)],
              [ui("Label", rect(stretch=True), [text(label, size)])])


# ---------------------------------------------------------------------------------------------
# Animators.

def rot_track(path, keys):
    return {"path": path, "rotation": [{"time": t, "value": v} for t, v in keys]}


def pos_track(path, keys):
    return {"path": path, "position": [{"time": t, "value": v} for t, v in keys]}


def scale_track(path, keys):
    return {"path": path, "scale": [{"time": t, "value": v} for t, v in keys]}


def archer_animator():
    still = [rot_track("Model/Spine", [(0, [0, 0, 0])]), rot_track("Model/Spine/Chest", [(0, [0, 0, 0])])]
    return {
        "parameters": [{"name": "Aiming", "type": "bool", "default": False}],
        "layers": [{
            "name": "Base Layer", "weight": 1, "defaultState": "Idle",
            "states": [
                {"name": "Idle", "clip": {"length": 2, "loop": True, "tracks": still + [
                    scale_track("Model", [(0, [1, 1, 1]), (1, [1, 1.02, 1]), (2, [1, 1, 1])]),
                    rot_track("Model/Spine/Chest/BowArm", [(0, [0, 0, 0])])]},
                 "transitions": [{"destination": "Aim", "duration": 0.1,
                                  "conditions": [{"parameter": "Aiming", "mode": "If"}]}]},
                {"name": "Aim", "clip": {"length": 0.3, "loop": True, "tracks": still + [
                    rot_track("Model/Spine/Chest/BowArm", [(0, [0, 0, 0])]),
                    pos_track("Model/Spine/Chest/DrawHand", [(0, [-0.55, 0.05, 0.0])])]},
                 "transitions": [{"destination": "Reloading", "duration": 0.05,
                                  "conditions": [{"parameter": "Aiming", "mode": "IfNot"}]}]},
                # After each release: the bow arm drops and comes back with a new arrow.
                {"name": "Reloading", "clip": {"length": 0.45, "tracks": still + [
                    rot_track("Model/Spine/Chest/BowArm", [(0, [0, 0, -25]), (0.45, [0, 0, 0])]),
                    pos_track("Model/Spine/Chest/DrawHand", [(0, [-0.1, -0.2, 0.0]), (0.45, [-0.2, 0.0, 0.0])])]},
                 "transitions": [{"destination": "Idle", "hasExitTime": True, "exitTime": 1, "duration": 0.05}]},
            ]}]}


def enemy_animator():
    def legs(period, swing):
        h = period / 2
        return [rot_track("Model/LegL", [(0, [swing, 0, 0]), (h, [-swing, 0, 0]), (period, [swing, 0, 0])]),
                rot_track("Model/LegR", [(0, [-swing, 0, 0]), (h, [swing, 0, 0]), (period, [-swing, 0, 0])]),
                rot_track("Model/ArmL", [(0, [-swing, 0, 0]), (h, [swing, 0, 0]), (period, [-swing, 0, 0])]),
                rot_track("Model/ArmR", [(0, [swing, 0, 0]), (h, [-swing, 0, 0]), (period, [swing, 0, 0])])]
    rest = [rot_track("Model/LegL", [(0, [0, 0, 0])]), rot_track("Model/LegR", [(0, [0, 0, 0])]),
            rot_track("Model/ArmL", [(0, [0, 0, 0])]), rot_track("Model/ArmR", [(0, [0, 0, 0])])]
    to = lambda dest, param, mode="If": {"destination": dest, "duration": 0.1,
                                         "conditions": [{"parameter": param, "mode": mode}]}
    return {
        "parameters": [{"name": n, "type": "bool", "default": False}
                       for n in ("Idle", "Walking", "Leg Hit", "Headshot")],
        "layers": [{
            "name": "Base Layer", "weight": 1, "defaultState": "Run",
            "states": [
                {"name": "Run", "clip": {"length": 0.5, "loop": True, "tracks": legs(0.5, 40)},
                 "transitions": [to("Idle", "Idle"), to("Leg hit", "Leg Hit"), to("Walk", "Walking")]},
                {"name": "Walk", "clip": {"length": 0.9, "loop": True, "tracks": legs(0.9, 22)},
                 "transitions": [to("Idle", "Idle"), to("Leg hit", "Leg Hit")]},
                {"name": "Leg hit", "clip": {"length": 0.6, "loop": True, "tracks": [
                    rot_track("Model/LegL", [(0, [-30, 0, 0])]), rot_track("Model/LegR", [(0, [10, 0, 0])]),
                    rot_track("Model/ArmL", [(0, [-60, 0, 0])]), rot_track("Model/ArmR", [(0, [-60, 0, 0])])]},
                 "transitions": [to("Idle", "Idle"), to("Walk", "Leg Hit", "IfNot")]},
                {"name": "Idle", "clip": {"length": 1.0, "loop": True, "tracks": rest}},
            ]}]}


def transition_animator():
    return {
        "parameters": [{"name": "Transition", "type": "bool", "default": False}],
        "layers": [{
            "name": "Base Layer", "weight": 1, "defaultState": "Open",
            "states": [
                {"name": "Open", "clip": {"length": 0.5, "tracks": [
                    scale_track("", [(0, [1, 1, 1]), (0.5, [1, 0, 1])])]},
                 "transitions": [{"destination": "Close", "duration": 0,
                                  "conditions": [{"parameter": "Transition", "mode": "If"}]}]},
                {"name": "Close", "clip": {"length": 0.6, "tracks": [
                    scale_track("", [(0, [1, 0, 1]), (0.6, [1, 1, 1])])]}},
            ]}]}


# ---------------------------------------------------------------------------------------------
# Archers.

CHARACTERS = [
    # name, robe colour, trim colour, shooting force, description
    ("Arjun", rgba(0.95, 0.6, 0.15), rgba(0.98, 0.95, 0.85), 34.0,
     "A steady hand with the frost arrow. Fast enough to hold the near lanes."),
    ("Karna", rgba(0.75, 0.15, 0.15), rgba(0.95, 0.8, 0.3), 38.0,
     "Draws harder than any archer of the valley and carries the fire arrow."),
    ("Ekalavya", rgba(0.2, 0.45, 0.3), rgba(0.85, 0.75, 0.55), 42.0,
     "Self-taught and deadly at range: his arrows fly flattest of all."),
]


def archer_model(robe, trim, skin=rgba(0.85, 0.65, 0.5)):
    # Facing +x (the lanes): the bow arm reaches forward along +x.
    bow_wood = rgba(0.45, 0.28, 0.12)
    bow = [mesh("BowUpper", "cube", bow_wood, position=[0, 0.45, 0], rotation=[0, 0, 12], scale=[0.05, 0.9, 0.05]),
           mesh("BowLower", "cube", bow_wood, position=[0, -0.45, 0], rotation=[0, 0, -12], scale=[0.05, 0.9, 0.05]),
           mesh("String", "cube", rgba(0.95, 0.95, 0.9), position=[-0.1, 0, 0], scale=[0.01, 1.7, 0.01])]
    chest_children = [
        mesh("Torso", "cube", robe, position=[0, 0.15, 0], scale=[0.38, 0.55, 0.5]),
        mesh("Sash", "cube", trim, position=[0.01, 0.2, 0], rotation=[40, 0, 0], scale=[0.4, 0.1, 0.56]),
        mesh("Head", "sphere", skin, position=[0, 0.62, 0], scale=[0.32, 0.32, 0.32], children=[
            mesh("Turban", "sphere", trim, position=[0, 0.3, 0], scale=[1.05, 0.7, 1.05])]),
        node("BowArm", position=[0.1, 0.3, 0.22], children=[
            mesh("Arm", "cube", robe, position=[0.3, 0, 0], scale=[0.6, 0.1, 0.1]),
            node("Bow", position=[0.62, 0, 0], children=bow)]),
        mesh("DrawHand", "sphere", skin, position=[-0.2, 0.3, 0.22], scale=[0.12, 0.12, 0.12]),
        mesh("Quiver", "cylinder", rgba(0.35, 0.2, 0.1), position=[-0.25, 0.3, -0.15], rotation=[0, 0, 25],
             scale=[0.16, 0.3, 0.16]),
        # The shot leaves along this object's right axis; it sits under the chest, so it follows the aim.
        node("Arrow pointer", position=[0.6, 0.3, 0.22]),
        mesh("IdleArrow", "cube", rgba(0.95, 0.9, 0.6), position=[0.25, 0.3, 0.22], scale=[0.8, 0.03, 0.03],
             shadows=False),
    ]
    return node("Model", children=[
        mesh("Legs", "cube", trim, position=[0, 0.45, 0], scale=[0.34, 0.9, 0.42]),
        node("Spine", position=[0, 0.95, 0], children=[node("Chest", position=[0, 0.2, 0], children=chest_children)]),
    ])


def archer_prefab(i, name, robe, trim, force):
    return {"object": {
        "name": "Archer" + name,
        "components": [
            {"type": "PlayerArcher", "shootingForce": force,
             "idleArrow": "/Archer%s/Model/Spine/Chest/IdleArrow" % name,
             "spine": "/Archer%s/Model/Spine" % name, "chest": "/Archer%s/Model/Spine/Chest" % name,
             "bowPullAudio": "/Archer%s/DrawSound:AudioSource" % name,
             "bowShootAudio": "/Archer%s/ReleaseSound:AudioSource" % name,
             "animator": "/Archer%s:Animator" % name},
            {"type": "Animator", "controller": "animators/tower_archer"},
            {"type": "LineRenderer", "startWidth": 0.16, "endWidth": 0.07, "material": {"color": rgba(1.0, 0.85, 0.2, 1)}},
        ],
        "children": [
            archer_model(robe, trim),
            node("DrawSound", components=[{"type": "AudioSource", "clip": "audio/bow_draw", "playOnAwake": False}]),
            node("ReleaseSound", components=[{"type": "AudioSource", "clip": "audio/bow_release", "playOnAwake": False}]),
        ]}}


def archer_ragdoll(name, robe, trim):
    return {"object": {
        "name": "Archer%sRagdoll" % name,
        "components": [{"type": "Rigidbody", "mass": 60, "angularDrag": 0.5},
                       {"type": "BoxCollider", "center": [0, 0.9, 0], "size": [0.4, 1.8, 0.5]},
                       {"type": "Ragdoll", "randomRotation": 50, "lifetime": 20}],
        "children": [archer_model(robe, trim)]}}


# ---------------------------------------------------------------------------------------------
# Arrows and what they leave.

HIT_NAMES = {"legColliderNames": ["legs collider"], "chestBoneNames": ["chest"], "headBoneNames": ["head_end"]}


def arrow_prefab(name, kind, shaft, head, trail=None, extra=None):
    comp = {"type": "TowerArrow", "arrowType": kind, "hit": "audio/arrow_hit", "iceHit": "audio/ice_hit"}
    comp.update(HIT_NAMES)
    if extra:
        comp.update(extra)
    children = [mesh("Shaft", "cube", shaft, position=[0, 0, -0.45], scale=[0.05, 0.05, 0.9], shadows=False),
                mesh("Head", "cube", head, position=[0, 0, 0.02], scale=[0.1, 0.1, 0.14], shadows=False),
                mesh("Fletching", "cube", rgba(0.95, 0.95, 0.95), position=[0, 0, -0.85], scale=[0.14, 0.02, 0.16],
                     shadows=False)]
    if trail:
        children.append(node("effect", position=[0, 0, -0.5], components=[trail]))
    return {"object": {
        "name": name, "layer": "Arrow",
        "components": [{"type": "Rigidbody", "mass": 0.1},
                       {"type": "SphereCollider", "isTrigger": True, "radius": 0.08},
                       {"type": "AudioSource", "playOnAwake": False, "spatialBlend": 1},
                       comp],
        "children": children}}


def freeze_area():
    return {"object": {
        "name": "FreezeArea",
        "components": [{"type": "Rigidbody", "isKinematic": True, "useGravity": False},
                       {"type": "SphereCollider", "isTrigger": True, "radius": 3.0},
                       {"type": "FreezeArea", "lifetime": 5.0}],
        "children": [
            node("Mist", components=[particles(rgba(0.75, 0.92, 1.0, 0.7), rate=60, lifetime=1.2, speed=0.8,
                                               size=0.5, loop=True, duration=1, radius=2.6, end_size=0.1)]),
            node("Frost", position=[0, -0.05, 0], scale=[5.6, 0.05, 5.6], children=[
                mesh("Disc", "cylinder", rgba(0.7, 0.9, 1.0, 0.55), emission=rgba(0.15, 0.3, 0.4, 1), shadows=False)]),
            # Settles the area on the ground when it was left up on a body.
            node("Foot", components=[{"type": "SphereCollider", "isTrigger": True, "radius": 0.1},
                                     {"type": "PlaceOnGround"}]),
        ]}}


def explosion():
    return {"object": {
        "name": "Explosion",
        "components": [{"type": "SphereCollider", "isTrigger": True, "radius": 0.5},
                       {"type": "Explosion", "killRange": 6.0},
                       {"type": "AudioSource", "clip": "audio/tower_blast", "playOnAwake": True},
                       {"type": "DestroyAfterTime", "lifetime": 2.5}],
        "children": [
            node("Fire", components=[particles(rgba(1.0, 0.55, 0.1, 1), burst=80, lifetime=0.7, speed=9,
                                               size=0.7, end_size=0.1, fade=rgba(0.3, 0.1, 0.05, 0))]),
            node("Smoke", components=[particles(rgba(0.25, 0.22, 0.2, 0.8), burst=40, lifetime=1.6, speed=3,
                                                size=1.2, gravity=-0.1, end_size=2.0)]),
            node("Flash", components=[{"type": "Light", "lightType": "Point", "color": rgba(1, 0.6, 0.2),
                                       "intensity": 3, "range": 14}, {"type": "DestroyAfterTime", "lifetime": 0.2}]),
        ]}}


def simple_effect(name, comp, life, extra=None):
    comps = [comp, {"type": "DestroyAfterTime", "lifetime": life}] + (extra or [])
    return {"object": {"name": name, "components": comps}}


# ---------------------------------------------------------------------------------------------
# Enemies.

# The walkers: every kind shares one skeleton (the animator's Model/LegL, LegR, ArmL, ArmR) and the
# arrows' collider names ("legs collider", "chest", "head_end"); each part has a name of its own, as
# the ragdoll takes the dead walker's pose part by part, by name.

ENEMIES = {
    # file: name, skin, cloth, runSpeed, walkSpeed, lives, head, chest, leg damage, coins, scale, look,
    # description (for the new-enemy popup)
    "enemy_raider": dict(name="Raider", skin=rgba(0.55, 0.3, 0.2), cloth=rgba(0.65, 0.12, 0.1), run=3.2, walk=1.6,
                         lives=3, head=3, chest=2, leg=1, coins=10, scale=1.0, look="raider",
                         text="A spearman of the hill clans. Quick on his feet but lightly dressed: one "
                              "arrow to the head drops him."),
    "enemy_brute": dict(name="Brute", skin=rgba(0.45, 0.25, 0.18), cloth=rgba(0.3, 0.3, 0.35), run=2.2, walk=1.2,
                        lives=5, head=5, chest=2, leg=1, coins=25, scale=1.1, look="brute",
                        text="Slow and broad. Body shots only slow him down; aim for the head."),
    "enemy_scout": dict(name="Scout", skin=rgba(0.62, 0.42, 0.28), cloth=rgba(0.22, 0.5, 0.28), run=5.2, walk=2.8,
                        lives=2, head=2, chest=2, leg=1, coins=15, scale=0.85, look="scout",
                        text="Small, hooded and fast. Any clean hit stops a scout, but he is on the tower "
                             "before you know it."),
    "enemy_juggernaut": dict(name="Juggernaut", skin=rgba(0.5, 0.32, 0.24), cloth=rgba(0.62, 0.64, 0.7), run=1.6,
                             walk=1.0, lives=9, head=5, chest=2, leg=1, coins=50, scale=1.35, look="juggernaut",
                             text="Plated in iron from helm to greaves. It takes two head shots, or frost and "
                                  "fire, to bring one down."),
    "enemy_berserker": dict(name="Berserker", skin=rgba(0.6, 0.36, 0.26), cloth=rgba(0.85, 0.4, 0.1), run=4.2,
                            walk=2.6, lives=4, head=4, chest=2, leg=1, coins=30, scale=1.05, look="berserker",
                            text="Runs at the walls with two axes and shrugs off a chest wound. A leg shot "
                                 "holds him for a moment."),
    "enemy_warlord": dict(name="Warlord", skin=rgba(0.4, 0.24, 0.18), cloth=rgba(0.42, 0.3, 0.12), run=1.3,
                          walk=0.9, lives=14, head=5, chest=3, leg=2, coins=100, scale=1.6, look="warlord",
                          text="The clans' chief in bronze and gold, taller than the gate. Three head shots, "
                               "and he is still walking after the first two."),
}

IRON = rgba(0.55, 0.57, 0.62)
GOLD_TRIM = rgba(0.95, 0.75, 0.25)
DARK = rgba(0.15, 0.1, 0.08)
WOOD = rgba(0.5, 0.35, 0.2)
EYES = rgba(1, 0.85, 0.2)


def enemy_parts(e):
    """The visible pieces of each part, by part: head, chest, hips, legs L/R, arms L/R."""
    skin, cloth, look = e["skin"], e["cloth"], e["look"]
    eyes = [mesh("EyeL", "sphere", EYES, position=[-0.07, 0.02, 0.15], scale=[0.05, 0.04, 0.035], emission=rgba(0.6, 0.4, 0.0)),
            mesh("EyeR", "sphere", EYES, position=[0.07, 0.02, 0.15], scale=[0.05, 0.04, 0.035], emission=rgba(0.6, 0.4, 0.0))]
    head = [mesh("Face", "sphere", skin, scale=[0.34, 0.34, 0.34])] + eyes
    chest = [mesh("Torso", "cube", skin, scale=[0.55, 0.7, 0.35])]
    arm_l = [mesh("UpperArmL", "cube", skin, position=[0, -0.3, 0], scale=[0.14, 0.6, 0.14])]
    arm_r = [mesh("UpperArmR", "cube", skin, position=[0, -0.3, 0], scale=[0.14, 0.6, 0.14])]
    leg_l = [mesh("ThighL", "cube", cloth, position=[0, -0.45, 0], scale=[0.2, 0.9, 0.22])]
    leg_r = [mesh("ThighR", "cube", cloth, position=[0, -0.45, 0], scale=[0.2, 0.9, 0.22])]
    hips = [mesh("Belt", "cube", DARK, scale=[0.58, 0.12, 0.38])]
    if look in ("raider", "brute"):
        head.append(mesh("Helmet", "sphere", cloth, position=[0, 0.085, 0], scale=[0.36, 0.2, 0.36]))
        chest.append(mesh("Tunic", "cube", cloth, position=[0, -0.12, 0], scale=[0.57, 0.46, 0.37]))
        arm_r.append(mesh("Spear", "cube", WOOD, position=[0, -0.55, 0.3], rotation=[80, 0, 0], scale=[0.05, 1.6, 0.05]))
        if look == "brute":
            head.append(mesh("Beard", "sphere", DARK, position=[0, -0.1, 0.09], scale=[0.22, 0.14, 0.14]))
            arm_r[-1] = mesh("Club", "cylinder", WOOD, position=[0, -0.62, 0.2], rotation=[70, 0, 0], scale=[0.14, 0.45, 0.14])
    elif look == "scout":
        head.append(mesh("Hood", "cone", cloth, position=[0, 0.12, -0.02], scale=[0.4, 0.3, 0.4]))
        chest.append(mesh("Cloak", "cube", cloth, position=[0, 0.02, -0.05], scale=[0.6, 0.74, 0.32]))
        arm_r.append(mesh("Dagger", "cube", IRON, position=[0, -0.62, 0.12], rotation=[70, 0, 0], scale=[0.04, 0.35, 0.06]))
    elif look == "juggernaut":
        head.append(mesh("Helm", "sphere", cloth, position=[0, 0.03, 0], scale=[0.39, 0.37, 0.39]))
        head.append(mesh("Visor", "cube", DARK, position=[0, 0.02, 0.17], scale=[0.26, 0.05, 0.04]))
        head.append(mesh("Plume", "sphere", rgba(0.8, 0.15, 0.15), position=[0, 0.22, 0], scale=[0.08, 0.16, 0.2]))
        chest.append(mesh("Breastplate", "cube", cloth, position=[0, 0.02, 0.02], scale=[0.6, 0.72, 0.37]))
        chest.append(mesh("Trim", "cube", GOLD_TRIM, position=[0, -0.3, 0.02], scale=[0.62, 0.06, 0.39]))
        arm_l.append(mesh("PauldronL", "sphere", cloth, position=[0, 0.02, 0], scale=[0.26, 0.18, 0.26]))
        arm_r.append(mesh("PauldronR", "sphere", cloth, position=[0, 0.02, 0], scale=[0.26, 0.18, 0.26]))
        arm_l.append(mesh("Shield", "cube", IRON, position=[-0.08, -0.4, 0.12], scale=[0.06, 0.7, 0.5], children=[
            mesh("Boss", "sphere", GOLD_TRIM, position=[-0.6, 0, 0], scale=[0.5, 0.15, 0.2])]))
        arm_r.append(mesh("Mace", "cylinder", IRON, position=[0, -0.62, 0.2], rotation=[70, 0, 0], scale=[0.08, 0.4, 0.08]))
        leg_l.append(mesh("GreaveL", "cube", cloth, position=[0, -0.7, 0.02], scale=[0.23, 0.4, 0.25]))
        leg_r.append(mesh("GreaveR", "cube", cloth, position=[0, -0.7, 0.02], scale=[0.23, 0.4, 0.25]))
    elif look == "berserker":
        head.append(mesh("Hair", "sphere", rgba(0.85, 0.5, 0.15), position=[0, 0.1, -0.03], scale=[0.3, 0.22, 0.34]))
        head.append(mesh("Paint", "cube", rgba(0.8, 0.1, 0.1), position=[0, 0.02, 0.15], scale=[0.28, 0.05, 0.04]))
        chest.append(mesh("Strap", "cube", DARK, position=[0, 0, 0], rotation=[0, 0, 35], scale=[0.1, 0.85, 0.37]))
        for side, arm in (("L", arm_l), ("R", arm_r)):
            arm.append(mesh("Axe" + side, "cube", WOOD, position=[0, -0.6, 0.16], rotation=[70, 0, 0], scale=[0.05, 0.5, 0.05],
                            children=[mesh("Blade" + side, "cube", IRON, position=[0, 0.42, 1.2], scale=[0.6, 0.3, 3.0])]))
    elif look == "warlord":
        head.append(mesh("Crown", "cylinder", GOLD_TRIM, position=[0, 0.12, 0], scale=[0.34, 0.06, 0.34]))
        head.append(mesh("Beard", "sphere", DARK, position=[0, -0.1, 0.09], scale=[0.24, 0.16, 0.14]))
        chest.append(mesh("Cuirass", "cube", cloth, position=[0, 0.02, 0.02], scale=[0.6, 0.72, 0.37]))
        chest.append(mesh("Sash", "cube", GOLD_TRIM, position=[0, 0.05, 0.02], rotation=[0, 0, -35], scale=[0.1, 0.85, 0.39]))
        chest.append(mesh("Cape", "cube", rgba(0.45, 0.05, 0.08), position=[0, -0.15, -0.2], scale=[0.6, 1.0, 0.04]))
        arm_l.append(mesh("PauldronL", "sphere", GOLD_TRIM, position=[0, 0.02, 0], scale=[0.27, 0.18, 0.27]))
        arm_r.append(mesh("PauldronR", "sphere", GOLD_TRIM, position=[0, 0.02, 0], scale=[0.27, 0.18, 0.27]))
        arm_r.append(mesh("Glaive", "cube", WOOD, position=[0, -0.55, 0.3], rotation=[80, 0, 0], scale=[0.06, 1.8, 0.06],
                          children=[mesh("GlaiveBlade", "cube", GOLD_TRIM, position=[0, 0.55, 0], scale=[2.5, 0.15, 1.2])]))
    return dict(head=head, chest=chest, hips=hips, legL=leg_l, legR=leg_r, armL=arm_l, armR=arm_r)


def enemy_model(e):
    """The living walker: kinematic, with the arrows' hit colliders."""
    parts = enemy_parts(e)
    return node("Model", children=[
        {"name": "legs collider", "layer": "Enemy", "position": [0, 0.45, 0],
         "components": [{"type": "BoxCollider", "size": [0.5, 0.9, 0.4]}]},
        node("Hips", position=[0, 0.95, 0], children=parts["hips"]),
        node("LegL", position=[-0.12, 0.9, 0], children=parts["legL"]),
        node("LegR", position=[0.12, 0.9, 0], children=parts["legR"]),
        {"name": "chest", "layer": "Enemy", "position": [0, 1.25, 0],
         "components": [{"type": "BoxCollider", "size": [0.55, 0.7, 0.35]}], "children": parts["chest"]},
        node("ArmL", position=[-0.36, 1.5, 0], children=parts["armL"]),
        node("ArmR", position=[0.36, 1.5, 0], children=parts["armR"]),
        {"name": "head_end", "layer": "Enemy", "position": [0, 1.8, 0],
         "components": [{"type": "SphereCollider", "radius": 0.17}], "children": parts["head"]},
    ])


# The ragdoll's bodies: (part, position, mass share, collider, the part it hangs from, the joint's
# anchor in the part, its axis, swing and twist limits). Hips carry the rest.
RAGDOLL_BODIES = [
    ("Hips", [0, 0.95, 0], 0.2, {"type": "BoxCollider", "size": [0.5, 0.3, 0.36]}, None, None, None, 0, 0),
    ("chest", [0, 1.25, 0], 0.3, {"type": "BoxCollider", "size": [0.55, 0.7, 0.35]}, "Hips", [0, -0.3, 0], [0, 1, 0], 30, 15),
    ("head_end", [0, 1.8, 0], 0.08, {"type": "SphereCollider", "radius": 0.17}, "chest", [0, -0.18, 0], [0, 1, 0], 40, 30),
    ("LegL", [-0.12, 0.9, 0], 0.13, {"type": "BoxCollider", "center": [0, -0.45, 0], "size": [0.2, 0.9, 0.22]}, "Hips",
     [0, 0, 0], [0, -1, 0], 55, 10),
    ("LegR", [0.12, 0.9, 0], 0.13, {"type": "BoxCollider", "center": [0, -0.45, 0], "size": [0.2, 0.9, 0.22]}, "Hips",
     [0, 0, 0], [0, -1, 0], 55, 10),
    ("ArmL", [-0.36, 1.5, 0], 0.08, {"type": "BoxCollider", "center": [0, -0.3, 0], "size": [0.14, 0.6, 0.14]}, "chest",
     [0, 0, 0], [0, -1, 0], 80, 20),
    ("ArmR", [0.36, 1.5, 0], 0.08, {"type": "BoxCollider", "center": [0, -0.3, 0], "size": [0.14, 0.6, 0.14]}, "chest",
     [0, 0, 0], [0, -1, 0], 80, 20),
]
RAGDOLL_MASS = 70.0


def enemy_ragdoll_model(e, root):
    parts = enemy_parts(e)
    visible = {"Hips": parts["hips"], "chest": parts["chest"], "head_end": parts["head"], "LegL": parts["legL"],
               "LegR": parts["legR"], "ArmL": parts["armL"], "ArmR": parts["armR"]}
    mass = RAGDOLL_MASS * e["scale"] ** 3
    bodies = []
    for name, pos, share, collider, parent, anchor, axis, swing, twist in RAGDOLL_BODIES:
        comps = [{"type": "Rigidbody", "mass": round(mass * share, 2), "drag": 0.05, "angularDrag": 0.8}, collider]
        if parent:
            comps.append({"type": "CharacterJoint", "connectedBody": "%s/Model/%s:Rigidbody" % (root, parent),
                          "anchor": anchor, "axis": axis, "swingLimit": swing, "twistLimit": twist})
        bodies.append({"name": name, "position": pos, "components": comps, "children": visible[name]})
    return node("Model", children=bodies)


def enemy_prefab(key):
    e = ENEMIES[key]
    root = "/" + e["name"]
    sc = e["scale"]
    return {"object": {
        "name": e["name"],
        "components": [
            {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
            {"type": "Animator", "controller": "animators/tower_enemy"},
            {"type": "TowerEnemy", "runSpeed": e["run"], "walkSpeed": e["walk"], "attackingDistance": 6.0,
             "legHitWaitTime": 1.5, "ragdoll": "prefabs/tower/%s_ragdoll" % key,
             "healthBar": root + "/HealthBar", "healthBarFill": root + "/HealthBar/Fill",
             "towerPosition": [0, 0, 0], "startLives": e["lives"], "headDamage": e["head"], "chestDamage": e["chest"],
             "legDamage": e["leg"], "freezeDamage": 0.4, "bloodEffect": "prefabs/tower/blood",
             "iceFractured": "prefabs/tower/ice_shards", "coins": e["coins"], "leg": root + "/Model/legs collider",
             "coinEffect": "prefabs/tower/coin_effect"},
        ],
        "scale": [sc, sc, sc],
        "children": [
            enemy_model(e),
            node("HealthBar", position=[0, 2.35, 0], components=[{"type": "BillBoard"}], children=[
                mesh("Back", "cube", rgba(0.1, 0.1, 0.1), scale=[0.9, 0.12, 0.02], shadows=False),
                mesh("Fill", "cube", rgba(0.9, 0.15, 0.1), position=[0, 0, -0.02], scale=[0.86, 0.09, 0.02],
                     emission=rgba(0.4, 0.05, 0.0), shadows=False)]),
        ]}}


def enemy_ragdoll(key):
    e = ENEMIES[key]
    name = e["name"] + "Ragdoll"
    root = "/" + name
    sc = e["scale"]
    return {"object": {
        "name": name,
        "scale": [sc, sc, sc],
        "components": [{"type": "Ragdoll", "head": root + "/Model/head_end", "legs": root + "/Model/LegL",
                        "chest": root + "/Model/chest", "randomRotation": 60, "lifetime": 6}],
        "children": [enemy_ragdoll_model(e, root)]}}


def ice_shards():
    kids = []
    for i in range(9):
        a = i * 40.0
        kids.append({"name": "ice cell", "position": [0.35 * math.cos(math.radians(a)), 0.3 + 0.18 * i,
                                                        0.35 * math.sin(math.radians(a))],
                     "rotation": [a, a * 0.5, 15], "scale": [0.3, 0.25, 0.28],
                     "components": [{"type": "MeshFilter", "mesh": "cube"},
                                    {"type": "MeshRenderer", "material": {"color": rgba(0.7, 0.9, 1.0)}},
                                    {"type": "Rigidbody", "mass": 2},
                                    {"type": "BoxCollider"}]})
    return {"object": {"name": "IceShards", "components": [{"type": "DestroyAfterTime", "lifetime": 4},
                                                           {"type": "AudioSource", "clip": "audio/ice_hit"}],
                       "children": kids}}


# ---------------------------------------------------------------------------------------------
# The special-arrow button (children "button", "deselect icon", "loading bar").

def special_button():
    return {"object": ui("SpecialArrowButton", rect((0, 0), (0, 0), (150, 150), pivot=(0, 0)),
                         [image(rgba(0.1, 0.1, 0.14, 0.9), raycast=False)], [
        ui("loading bar", rect((0.5, 0), (0, 8), (134, 14), pivot=(0.5, 0)),
           [image(rgba(0.45, 0.45, 0.5), raycast=False, filled=True)]),
        ui("button", rect((0.5, 0.5), (0, 10), (118, 118)),
           [image(rgba(1, 1, 1), sprite="ring"),
            {"type": "Button", "colors": {"normalColor": rgba(1, 1, 1), "pressedColor": rgba(0.7, 0.7, 0.75),
                                          "disabledColor": rgba(0.4, 0.4, 0.45)}}]),
        ui("deselect icon", rect((1, 1), (-6, -6), (44, 44), pivot=(1, 1)),
           [image(rgba(0.9, 0.2, 0.15, 1), raycast=False)],
           [ui("X", rect(stretch=True), [text("X", 32)])]),
    ])}


# ---------------------------------------------------------------------------------------------
# Shared settings.

def main_game_data():
    chars = []
    for i, (name, robe, trim, force, desc) in enumerate(CHARACTERS):
        chars.append({"character": "prefabs/tower/archer_%d" % i,
                      "characterRagdoll": "prefabs/tower/archer_%d_ragdoll" % i,
                      "characterName": name, "price": [0, 1500, 4000][i], "description": desc})
    return {"object": {"name": "MainGameData", "components": [{
        "type": "MainGameData",
        "defaultArrow": "prefabs/tower/arrow_normal",
        "iceColor": rgba(0.62, 0.86, 1.0),
        "camRotationSpeed": 3.5,
        "sensitivity": 2.0,
        "maxAimRotation": 60,
        "maxPredictionLineSteps": 90,
        "fadeDelay": 2.0,
        "fadeSpeed": 1.5,
        "killCamTimescale": 0.2,
        "killCamDuration": 2.0,
        "killCamChance": 3,
        "characters": chars,
        "buttonLoadingColor": rgba(0.5, 0.5, 0.55),
        "buttonReadyColor": rgba(0.3, 0.9, 0.4),
        "buttonOutlineColor": rgba(0.1, 0.1, 0.14, 0.9),
        "selectedButtonOutlineColor": rgba(1.0, 0.8, 0.2),
        # Every archer has the frost arrow; Karna and Ekalavya also carry the fire arrow.
        "specialArrows": [
            {"arrow": "prefabs/tower/arrow_freeze", "image": "icon_shield", "requiredCharacter": 0,
             "delay": 8.0, "lineColor": rgba(0.45, 0.8, 1.0, 0.9)},
            {"arrow": "prefabs/tower/arrow_explode", "image": "icon_brahmastra", "requiredCharacter": 1,
             "delay": 12.0, "lineColor": rgba(1.0, 0.45, 0.15, 0.9)},
        ]}]}}


# ---------------------------------------------------------------------------------------------
# The first level of IndraTower.

LANE_HEADINGS = [70, 83, 97, 110]  # degrees from +z; the valley runs along +x
LANE_LENGTH = 54.0


def lane_point(h, r):
    return [round(r * math.sin(math.radians(h)), 3), 0, round(r * math.cos(math.radians(h)), 3)]


SPAWN_LIST = [
    # (lane, prefab, delay): three waves, a pause between them; the last entry's delay gives the
    # player time to finish the field before the list starts again.
    (1, "enemy_raider", 3.0), (2, "enemy_raider", 3.0), (0, "enemy_raider", 3.0), (3, "enemy_raider", 9.0),
    (1, "enemy_raider", 2.0), (2, "enemy_brute", 2.5), (0, "enemy_raider", 2.0), (3, "enemy_raider", 2.0),
    (2, "enemy_raider", 10.0),
    (0, "enemy_brute", 2.5), (1, "enemy_raider", 2.0), (3, "enemy_raider", 2.0), (2, "enemy_raider", 2.0),
    (1, "enemy_brute", 40.0),
]


def waves(lane_count, groups, gap, pause, last):
    """A spawn list from waves: each group is a string of kinds (r raider, b brute, s scout, j juggernaut,
    k berserker, w warlord), sent `gap` seconds apart down the lanes in turn, `pause` between waves and
    `last` seconds after the final entry."""
    kinds = {"r": "enemy_raider", "b": "enemy_brute", "s": "enemy_scout", "j": "enemy_juggernaut",
             "k": "enemy_berserker", "w": "enemy_warlord"}
    out = []
    n = 0
    for g, group in enumerate(groups):
        for i, k in enumerate(group):
            lane = (n * 3 + g) % lane_count  # a step of three lanes, so neighbours rarely follow
            n += 1
            delay = pause if i == len(group) - 1 else gap
            out.append((lane, kinds[k], delay))
    lane, kind, _ = out[-1]
    out[-1] = (lane, kind, last)
    return out


# Each level: lanes, spawn list, the kind it introduces (its first entry is marked newEnemy) and a
# line for the scene's comment. Level n unlocks the menu's "Level" + n and leads on to level n + 1.
LEVELS = [
    dict(lanes=LANE_HEADINGS, spawns=SPAWN_LIST, new=["enemy_raider", "enemy_brute"],
         about="four lanes, three waves of raiders and brutes"),
    dict(lanes=LANE_HEADINGS, spawns=waves(4, ["rrsr", "srrbs", "rsbsrs", "ssrbsr"], 2.2, 8.0, 35.0),
         new=["enemy_scout"], about="four lanes, scouts join the raiders"),
    dict(lanes=[70, 80, 90, 100, 110], spawns=waves(5, ["rsrj", "srjsr", "bsjrsr", "jsrsbsj"], 2.0, 7.5, 35.0),
         new=["enemy_juggernaut"], about="five lanes, the first juggernauts"),
    dict(lanes=[70, 80, 90, 100, 110], spawns=waves(5, ["skrs", "ksrjk", "rkskbs", "jksrks", "kskjsrk"], 1.8, 7.0, 35.0),
         new=["enemy_berserker"], about="five lanes, berserkers at a run"),
    dict(lanes=[70, 78, 86, 94, 102, 110],
         spawns=waves(6, ["kssrk", "jskwsr", "ksrkjsk", "swkskjr", "kjswksrk", "wsksjkws"], 1.5, 6.5, 40.0),
         new=["enemy_warlord"], about="six lanes, everything at once and the warlord"),
]


def new_enemy_popup():
    """The information panel a new-enemy button opens: hidden at scale 0 until "visible". The panel
    fits in 1280x720 canvas units (the largest interface scale): the picture and the button that
    closes it in the left-hand column, the name, the description and the figures in the right-hand one."""
    gold = rgba(1.0, 0.8, 0.35)
    return ui("New enemy popup", rect(stretch=True), [{"type": "Animator", "controller": "animators/new_enemy_popup"}], [
        ui("Dim", rect(stretch=True), [image(rgba(0, 0, 0, 0.6))]),
        ui("Panel", rect((0.5, 0.5), (0, 0), (1240, 680)), [image(rgba(0.06, 0.08, 0.13, 0.96))], [
            ui("Header", rect((0.5, 1), (0, -14), (1200, 60), pivot=(0.5, 1)), [text("A NEW ENEMY", 40, rgba(1, 1, 1, 0.7))]),
            ui("Frame", rect((0, 1), (40, -84), (380, 380), pivot=(0, 1)), [image(gold, raycast=False)], [
                ui("big image", rect((0.5, 0.5), (0, 0), (360, 360)), [image(rgba(1, 1, 1), raycast=False)])]),
            ui("name", rect((0, 1), (460, -80), (740, 90), pivot=(0, 1)), [text("", 80, gold, "MiddleLeft")]),
            ui("description", rect((0, 1), (460, -176), (740, 140), pivot=(0, 1)), [text("", 34, rgba(1, 1, 1), "UpperLeft")]),
            ui("stats", rect((0, 1), (460, -326), (740, 270), pivot=(0, 1)), [text("", 30, rgba(0.75, 0.9, 1.0), "UpperLeft")]),
            text_button("CloseButton", "FIGHT ON", rect((0, 0), (40, 36), (380, 100), pivot=(0, 0)),
                        "/Spawner:Spawner", "closeNewEnemyPopup", color=rgba(0.85, 0.45, 0.1, 0.95)),
        ]),
    ])


def new_enemy_button():
    """The button that announces a new walker; Spawner.NewEnemy fills its picture and its popup."""
    return {"object": ui("NewEnemyButton", rect((0, 1), (0, 0), (170, 200), pivot=(0, 1)),
                         [image(rgba(1.0, 0.8, 0.35)), {"type": "NewEnemyPopup"},
                          button("/NewEnemyButton:NewEnemyPopup", "openPopup")], [
        ui("Character image", rect((0.5, 1), (0, -8), (154, 154), pivot=(0.5, 1)), [image(rgba(1, 1, 1), raycast=False)]),
        ui("New label", rect((0.5, 0), (0, 2), (170, 40), pivot=(0.5, 0)), [text("NEW!", 32, rgba(0.1, 0.06, 0.02))]),
    ])}


def new_enemy_popup_animator():
    grow = [(0, [0, 0, 1]), (0.2, [1.06, 1.06, 1]), (0.3, [1, 1, 1])]
    return {
        "parameters": [{"name": "visible", "type": "bool", "default": False}],
        "layers": [{
            "name": "Base Layer", "weight": 1, "defaultState": "Hidden",
            "states": [
                {"name": "Hidden", "clip": {"length": 0.2, "tracks": [scale_track("", [(0, [0, 0, 1])])]},
                 "transitions": [{"destination": "Shown", "duration": 0,
                                  "conditions": [{"parameter": "visible", "mode": "If"}]}]},
                {"name": "Shown", "clip": {"length": 0.3, "tracks": [scale_track("", grow)]},
                 "transitions": [{"destination": "Hidden", "duration": 0,
                                  "conditions": [{"parameter": "visible", "mode": "IfNot"}]}]},
            ]}]}


def level_scene(number):
    level = LEVELS[number - 1]
    lane_headings = level["lanes"]
    g = "/GameInterface"
    ground = rgba(0.36, 0.52, 0.26)
    objs = []
    objs.append(node("Sky", components=[{"type": "SceneLighting", "fog": True, "fogColor": rgba(0.72, 0.8, 0.9),
                                         "fogMode": "Linear", "fogStartDistance": 60, "fogEndDistance": 420,
                                         "ambientLight": rgba(0.55, 0.58, 0.65), "ambientIntensity": 1}]))
    objs.append(node("Sun", rotation=[40, 60, 0], components=[
        {"type": "Light", "lightType": "Directional", "color": rgba(1.0, 0.93, 0.8), "intensity": 1.1,
         "shadows": True}]))
    # The sky: bands from a pale horizon to deep blue, far beyond the valley's end.
    bands = [(rgba(0.93, 0.86, 0.72), 0, 10), (rgba(0.78, 0.83, 0.88), 10, 22), (rgba(0.58, 0.7, 0.88), 22, 38),
             (rgba(0.42, 0.58, 0.85), 38, 58), (rgba(0.3, 0.46, 0.8), 58, 85), (rgba(0.22, 0.36, 0.72), 85, 140)]
    sky = []
    for i, (c, lo, hi) in enumerate(bands):
        # Unlit: the band's colour is all emission, so the sun does not wash it out.
        sky.append(mesh("Band%d" % i, "cube", rgba(0, 0, 0), position=[0, (lo + hi) / 2.0, 0], scale=[1, hi - lo, 560],
                        emission=c, shadows=False))
    objs.append(node("SkyBands", position=[205, -2, 0], children=sky))
    # Ground, lanes and water.
    world = [mesh("Ground", "cube", ground, position=[40, -0.5, 0], scale=[340, 1, 300], layer="Ground",
                  collider={"type": "BoxCollider"})]
    for i, h in enumerate(lane_headings):
        mid = lane_point(h, LANE_LENGTH / 2 + 3)
        mid[1] = 0.01
        world.append(mesh("Lane%d" % i, "cube", rgba(0.58, 0.47, 0.32), position=mid, rotation=[0, h, 0],
                          scale=[3.2, 0.02, LANE_LENGTH + 2], shadows=False))
    for side, z in (("North", 26), ("South", -26)):
        world.append(node("Water" + side, position=[34, 0.03, z], children=[
            mesh("Surface", "cube", rgba(0.2, 0.45, 0.7, 0.9), scale=[50, 0.06, 14], layer="Ground",
                 emission=rgba(0.02, 0.06, 0.12, 1), collider={"type": "BoxCollider"},
                 extra=[{"type": "WaterSplash", "splashEffect": "prefabs/tower/splash"},
                        {"type": "WaterEffect", "water": "/World/Water%s/Surface:MeshRenderer" % side}])]))
        world.append(mesh("Bank" + side, "cube", rgba(0.45, 0.4, 0.3), position=[34, 0.08, z - 7.5 * (1 if z > 0 else -1)],
                          scale=[52, 0.16, 1.2]))
    # Hills closing the valley, and a few trees.
    hills = [(70, 58, 22), (90, -60, 26), (118, 0, 30), (105, 42, 20), (100, -40, 18), (60, -70, 24), (55, 75, 20)]
    for i, (x, z, r) in enumerate(hills):
        world.append(mesh("Hill%d" % i, "sphere", rgba(0.3, 0.45, 0.25), position=[x, -r * 0.35, z],
                          scale=[r * 2.4, r, r * 2.4]))
    trees = [(20, 12), (32, -14), (45, 15), (12, -12), (50, -12), (28, 16), (40, 4)]
    # None stands on a lane, where the walkers would go through it.
    trees = [(x, z) for x, z in trees
             if all(abs(x * math.cos(math.radians(h)) - z * math.sin(math.radians(h))) > 2.5 for h in lane_headings)]
    for i, (x, z) in enumerate(trees):
        world.append(node("Tree%d" % i, position=[x, 0, z], children=[
            mesh("Trunk", "cylinder", rgba(0.4, 0.27, 0.15), position=[0, 1.0, 0], scale=[0.35, 1.0, 0.35]),
            mesh("Crown", "sphere", rgba(0.22, 0.42, 0.2), position=[0, 2.8, 0], scale=[2.2, 2.6, 2.2])]))
    objs.append(node("World", children=world))
    # The tower.
    stone = rgba(0.72, 0.68, 0.6)
    tower = [mesh("Base", "cylinder", stone, position=[0, 6, 0], scale=[6, 6, 6],
                  collider={"type": "CapsuleCollider", "radius": 0.5, "height": 2}),
             mesh("Top", "cylinder", rgba(0.66, 0.6, 0.52), position=[0, 12.3, 0], scale=[7, 0.3, 7])]
    for i in range(10):
        a = i * 36
        tower.append(mesh("Merlon%d" % i, "cube", stone, position=[3.3 * math.cos(math.radians(a)), 12.75,
                                                                  3.3 * math.sin(math.radians(a))],
                          rotation=[0, -a, 0], scale=[0.45, 0.6, 0.7]))
    objs.append(node("Tower", children=tower))
    # Manager and spawner, turning towards the lane of the target; the archer's place and the camera
    # turn with them.
    spawn_points = [{"spawnPoint": "/Lanes/SpawnPoint%d" % i, "warning": "/Lanes/Warning%d" % i}
                    for i in range(len(lane_headings))]
    lanes = []
    for i, h in enumerate(lane_headings):
        lanes.append(node("SpawnPoint%d" % i, position=lane_point(h, LANE_LENGTH), rotation=[0, h + 180, 0]))
        w = lane_point(h, 16.0)
        w[1] = 0.05
        lanes.append(node("Warning%d" % i, position=w, rotation=[0, h, 0], children=[
            mesh("Mark", "cube", rgba(1.0, 0.3, 0.1, 0.8), scale=[3.0, 0.03, 0.4], emission=rgba(0.6, 0.12, 0.0),
                 shadows=False)]))
    # The lanes stay where they are while the spawner turns.
    objs.append(node("Lanes", children=lanes))
    entries = []
    announced = set()
    for lane, p, d in level["spawns"]:
        entry = {"spawnPointIndex": lane, "enemyPrefab": "prefabs/tower/" + p, "delay": d}
        if p in level["new"] and p not in announced:
            announced.add(p)
            e = ENEMIES[p]
            kind = p[len("enemy_"):]
            entry.update({"newEnemy": True, "bigImage": "enemy_%s_big" % kind, "smallImage": "enemy_%s_small" % kind,
                          "name": e["name"].upper(), "description": e["text"]})
        entries.append(entry)
    next_scene = "IndraTower%d" % (number + 1) if number < len(LEVELS) else ""
    objs.append(node("Spawner", components=[
        {"type": "Manager", "data": "prefabs/tower/main_game_data:MainGameData", "tower": "/Tower",
         "towerFractured": "prefabs/tower/tower_fractured", "pauseImage": "", "resumeImage": "",
         "defeatPanel": "/Canvas/DefeatPanel", "victoryPanel": "/Canvas/VictoryPanel",
         "button": "prefabs/tower/special_arrow_button", "nextLevelButtonIndex": number, "nextScene": next_scene},
        {"type": "Spawner", "spawnpoints": spawn_points, "enemies": entries, "towerPosition": [0, 0, 0],
         "startWait": 2.0, "showRangeWarning": True, "newEnemyButton": "prefabs/tower/new_enemy_button",
         "newEnemyPopupAnimator": "/Canvas/New enemy popup:Animator"}],
        children=[
            node("Character position", position=[1.6, 12.45, -0.22]),
            node("Main Camera", position=[-6.0, 18.0, -2.6], rotation=[19, 90, 0], components=[
                {"type": "Camera", "fieldOfView": 55, "farClipPlane": 400, "backgroundColor": rgba(0.2, 0.33, 0.7)},
                {"type": "AudioListener"},
                {"type": "FollowArrow", "distance": 3.0, "height": 0.8, "heightDamping": 3.0, "rotationDamping": 4.0}]),
        ]))
    objs[-1]["children"][1]["tag"] = "MainCamera"
    objs.append(node("SoundEffects", components=[{"type": "AudioSource", "playOnAwake": False}]))
    # The interface.
    canvas_children = [
        ui("GameInterface", rect(stretch=True), None, [
            ui("Game interface", rect(stretch=True), None, [
                ui("KillsPanel", rect((0, 1), (40, -40), (300, 90), pivot=(0, 1)), [image(rgba(0, 0, 0, 0.45), raycast=False)], [
                    ui("KillsTitle", rect((0, 0.5), (20, 0), (140, 80), pivot=(0, 0.5)), [text("KILLS", 30, rgba(1, 0.8, 0.4), "MiddleLeft")]),
                    ui("spawned enemies label", rect((1, 0.5), (-20, 0), (130, 80), pivot=(1, 0.5)), [text("0", 56, rgba(1, 1, 1), "MiddleRight")])]),
                ui("Pause button", rect((1, 1), (-40, -40), (110, 110), pivot=(1, 1)),
                   [image(rgba(0.1, 0.12, 0.18, 0.85)), button("/Spawner:Manager", "pauseGame")],
                   [ui("Bars", rect(stretch=True), [text("II", 56)])]),
                ui("special arrow buttons", rect((0, 0), (60, 60), (600, 170), pivot=(0, 0))),
                # The announcement of a new kind of walker, under the kills counter.
                ui("new enemy buttons", rect((0, 1), (40, -150), (170, 200), pivot=(0, 1))),
                # Bottom right, clear of the special-arrow buttons at the bottom left at every scale.
                ui("Hint", rect((1, 0), (-40, 30), (760, 60), pivot=(1, 0)),
                   [text("Drag up or down anywhere and let go to shoot", 30, rgba(1, 1, 1, 0.7))]),
            ]),
        ]),
        new_enemy_popup(),
        ui("Skip text", rect((0.5, 0), (0, 80), (800, 70), pivot=(0.5, 0)), [text("Tap to skip", 44, rgba(1, 0.9, 0.6))]),
        ui("Pause screen", rect(stretch=True), [image(rgba(0, 0, 0, 0.6))], [
            # Above the hint at the bottom right at every scale.
            ui("Title", rect((0.5, 0.5), (0, 240), (900, 140)), [text("PAUSED", 110, rgba(1, 0.8, 0.4))]),
            text_button("ResumeButton", "RESUME", rect((0.5, 0.5), (0, 70), (420, 110)), "/Spawner:Manager", "pauseGame"),
            text_button("RetryButton", "RETRY", rect((0.5, 0.5), (0, -60), (420, 110)), "/Spawner:Manager", "retry"),
            text_button("HomeButton", "HOME", rect((0.5, 0.5), (0, -190), (420, 110)), "/Spawner:Manager", "home"),
        ]),
    ]
    for kind, title, color, buttons in (
            ("DefeatPanel", "THE TOWER HAS FALLEN", rgba(0.95, 0.35, 0.25), [("HomeButton", "HOME", "home"), ("RetryButton", "RETRY", "retry")]),
            ("VictoryPanel", "THE VALLEY IS HELD", rgba(1.0, 0.8, 0.3), [("HomeButton", "HOME", "home"), ("RetryButton", "RETRY", "retry"), ("NextButton", "NEXT", "next")])):
        # The panel dims the game interface, which stays under it: the title, the stars, the coins
        # and the buttons keep above the special-arrow buttons at the bottom left at every scale.
        path = "/Canvas/" + kind
        stars = []
        for i in range(3):
            stars.append(ui("Star%d" % i, rect((0.5, 0.5), ((i - 1) * 150, 130 + (20 if i == 1 else 0)), (130, 130)),
                            [image(rgba(1.0, 0.75, 0.2), sprite="star"),
                             {"type": "Button", "colors": {"normalColor": rgba(1, 1, 1), "disabledColor": rgba(0.25, 0.25, 0.28)}}]))
        n = len(buttons)
        row = [text_button(b, label, rect((0.5, 0.5), ((i - (n - 1) / 2.0) * 300, -65), (260, 100)), "/Spawner:Manager", m)
               for i, (b, label, m) in enumerate(buttons)]
        canvas_children.append(ui(kind, rect(stretch=True),
                                  [image(rgba(0.02, 0.03, 0.06, 0.8)), {"type": "CanvasGroup"},
                                   {"type": "ArcheryStars", "manager": "/Spawner:Manager",
                                    "starsList": ["%s/Stars/Star%d:Button" % (path, i) for i in range(3)]}],
                                  [ui("Title", rect((0.5, 0.5), (0, 270), (1200, 110)), [text(title, 90, color)]),
                                   ui("Stars", rect(stretch=True), None, stars)] + row, active=False))
    canvas_children.append(ui("Coins text", rect((0.5, 0.5), (0, 30), (700, 70)), [text("0", 60, rgba(1, 0.85, 0.3))]))
    canvas_children.append(ui("Screen transition", rect(stretch=True),
                              [image(rgba(0.01, 0.01, 0.02, 1), raycast=False),
                               {"type": "Animator", "controller": "animators/screen_transition"}]))
    canvas_children.append(ui("Loading text", rect((1, 0), (-60, 60), (500, 80), pivot=(1, 0)),
                              [text("Loading...", 44, rgba(1, 1, 1), "MiddleRight")]))
    objs.append({"name": "Canvas", "components": [{"type": "RectTransform"},
                                                  {"type": "Canvas", "sortingOrder": 1}],
                 "children": canvas_children})
    # The coins text sits between the panels and the curtain.
    objs.extend(music_and_sound())
    return {"objects": objs}


def music_and_sound():
    """The tower's music loop and the scene's one-shot sound player."""
    return [{"name": "Music", "components": [{"type": "AudioSource", "clip": "audio/tower_loop", "loop": True,
                                              "playOnAwake": True, "volume": 0.6}]},
            {"prefab": "prefabs/sound_manager", "name": "SoundManager"}]


def tower_fractured():
    stone = rgba(0.68, 0.64, 0.56)
    kids = [mesh("Stump", "cylinder", stone, position=[0, 1.5, 0], scale=[6.2, 1.5, 6.2],
                 collider={"type": "CapsuleCollider", "radius": 0.5, "height": 2})]
    for i in range(14):
        a = i * 26.0
        r = 2.0 + (i % 3)
        kids.append({"name": "Block%d" % i, "position": [r * math.cos(math.radians(a)), 3.5 + (i % 5) * 1.6,
                                                            r * math.sin(math.radians(a))],
                     "rotation": [a, a * 0.7, i * 11], "scale": [1.6, 1.2, 1.4],
                     "components": [{"type": "MeshFilter", "mesh": "cube"},
                                    {"type": "MeshRenderer", "material": {"color": stone}},
                                    {"type": "Rigidbody", "mass": 40}, {"type": "BoxCollider"}]})
    kids.append(node("Dust", position=[0, 4, 0], components=[
        particles(rgba(0.7, 0.65, 0.55, 0.8), burst=120, lifetime=2.5, speed=4, size=1.5, radius=3, end_size=3)]))
    return {"object": {"name": "TowerFractured",
                       "components": [{"type": "AudioSource", "clip": "audio/tower_collapse", "playOnAwake": True}],
                       "children": kids}}


def main():
    write("animators/tower_archer.json", "The tower archer: idle, aiming while the pointer is down, and the reload after each\nrelease (no shot while it plays).", archer_animator())
    write("animators/tower_enemy.json", "The tower walkers: run, walk after a chest hit, stagger after a leg hit, idle at the tower.", enemy_animator())
    write("animators/screen_transition.json", "The curtain of the tower scenes: it opens when a scene starts and closes on \"Transition\".", transition_animator())
    write("prefabs/tower/main_game_data.json", "The tower mode's shared settings (MainGameData).", main_game_data())
    for i, (name, robe, trim, force, _) in enumerate(CHARACTERS):
        write("prefabs/tower/archer_%d.json" % i, "Tower archer %s." % name, archer_prefab(i, name, robe, trim, force))
        write("prefabs/tower/archer_%d_ragdoll.json" % i, "What is left of %s when the tower falls." % name,
              archer_ragdoll(name, robe, trim))
    write("prefabs/tower/arrow_normal.json", "The normal tower arrow.",
          arrow_prefab("ArrowNormal", "Normal", rgba(0.85, 0.75, 0.5), rgba(0.6, 0.6, 0.65)))
    write("prefabs/tower/arrow_freeze.json", "The frost arrow: leaves a freeze area where it sticks.",
          arrow_prefab("ArrowFreeze", "Freeze", rgba(0.6, 0.85, 1.0), rgba(0.8, 0.95, 1.0),
                       trail=particles(rgba(0.7, 0.9, 1.0, 0.8), rate=60, lifetime=0.4, speed=0.2, size=0.15, loop=True, duration=1),
                       extra={"freezeArea": "prefabs/tower/freeze_area"}))
    write("prefabs/tower/arrow_explode.json", "The fire arrow: explodes where it sticks.",
          arrow_prefab("ArrowExplode", "Explode", rgba(0.5, 0.2, 0.1), rgba(1.0, 0.5, 0.1),
                       trail=particles(rgba(1.0, 0.6, 0.2, 0.9), rate=80, lifetime=0.35, speed=0.3, size=0.2, loop=True, duration=1),
                       extra={"explosion": "prefabs/tower/explosion"}))
    write("prefabs/tower/freeze_area.json", "Where a frost arrow struck: freezes the walkers in reach.", freeze_area())
    write("prefabs/tower/explosion.json", "Where a fire arrow struck: kills every walker in reach.", explosion())
    write("prefabs/tower/blood.json", "A hit's spray.", simple_effect("Blood", particles(
        rgba(0.7, 0.05, 0.05), burst=25, lifetime=0.5, speed=2.5, size=0.12, gravity=0.8), 1.0))
    write("prefabs/tower/coin_effect.json", "The coins a kill earns, rising in a gold spark.", simple_effect("CoinEffect", particles(
        rgba(1.0, 0.82, 0.2), burst=20, lifetime=0.8, speed=1.5, size=0.2, gravity=-0.3, fade=rgba(1, 0.8, 0.2, 0)), 1.2,
        [{"type": "AudioSource", "clip": "audio/coin_tick", "playOnAwake": True}]))
    write("prefabs/tower/splash.json", "A body falling into the water.", simple_effect("Splash", particles(
        rgba(0.8, 0.9, 1.0, 0.9), burst=40, lifetime=0.8, speed=4, size=0.3, gravity=1.0, shape="Hemisphere", radius=0.6), 1.5))
    write("prefabs/tower/ice_shards.json", "A walker that died frozen.", ice_shards())
    for key in ENEMIES:
        write("prefabs/tower/%s.json" % key, "Tower walker %s: head, chest and leg colliders named as the arrows expect." % ENEMIES[key]["name"],
              enemy_prefab(key))
        write("prefabs/tower/%s_ragdoll.json" % key, "The fallen %s: hips, chest, head, legs and arms as bodies held by\njoints, posed as the walker was when it died." % ENEMIES[key]["name"],
              enemy_ragdoll(key))
    write("prefabs/tower/special_arrow_button.json", "One special-arrow button: frame, icon button, recharge bar, deselect mark.", special_button())
    write("prefabs/tower/tower_fractured.json", "The tower after an enemy reached it.", tower_fractured())
    write("animators/new_enemy_popup.json", "The new-enemy popup: hidden (scale 0) until \"visible\", when it springs open.",
          new_enemy_popup_animator())
    write("prefabs/tower/new_enemy_button.json", "The button announcing a new kind of walker; it opens the popup.", new_enemy_button())
    for n, level in enumerate(LEVELS, 1):
        write("scenes/indra_tower_%d.json" % n, "IndraTower, level %d: the tower at the head of a valley, %s." % (n, level["about"]),
              level_scene(n))


if __name__ == "__main__":
    main()
