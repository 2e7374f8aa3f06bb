#!/usr/bin/env python3
"""Writes the tower mode's menu (IndraTower, build index 4: the first screen, the archers, the level
buttons, the information panel, coins and the sound switch) and the tower tutorial scene ("tutorial":
the archer on the tower, the training target and the hint hand), with their animators, the menu's
icons and the target's sound. Run from the repository root after changing a value here:

    python3 tools/make_tower_menu.py

The files it writes are committed; edit this script, not them. The archers, arrows and levels are
tools/make_tower_level.py's.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_hud_textures as tex  # noqa: E402
import make_tower_level as level  # noqa: E402
from make_tower_level import (ROOT, rgba, mesh, node, rect, ui, image, text, music_and_sound,  # noqa: E402
                              CHARACTERS)
import json  # noqa: E402

# The menu's screens are laid out for 1280x720 canvas units, what the largest interface scale (150 %)
# leaves of any 16:9 window: each element anchored to its corner, edge or the model column, so a
# larger canvas only spreads them apart (tests/game/content/UiScaleLayoutTest.cpp checks it).

# The column of the archer's model, as a fraction of the width from the left: the middle of what the
# side panel leaves at 1280 units across. The stage stands where the camera shows it under the column.
MODEL_COLUMN = 0.25
STAGE_DISTANCE = 5.6  # in front of the camera
CAMERA_FOV = 50  # degrees, vertical
STAGE_X = round(-(0.5 - MODEL_COLUMN) * 2 * STAGE_DISTANCE * math.tan(math.radians(CAMERA_FOV / 2)) * 16 / 9, 3)

# Level n of the menu opens build index FIRST_LEVEL_INDEX - 1 + n (IndraTower1 is 9, ... IndraTower5 13).
FIRST_LEVEL_INDEX = 9
LEVELS = 5
MENU = "/Menu:MainMenu"

GOLD = rgba(1.0, 0.82, 0.3)
PANEL = rgba(0.04, 0.06, 0.12, 0.78)
BUTTON = rgba(0.16, 0.2, 0.3, 0.95)
ACCENT = rgba(0.85, 0.45, 0.1, 0.95)


def write(path, comment, data):
    level.write(path, comment, data, by="tools/make_tower_menu.py")


def bound_button(target, method, args=None, disabled=rgba(0.4, 0.4, 0.45, 1)):
    call = {"target": target, "method": method}
    if args is not None:
        call["args"] = args
    # The click sound first, so it is heard before the button's own reaction.
    return [{"type": "ButtonClickSound"},
            {"type": "Button", "onClick": [call],
             "colors": {"normalColor": rgba(1, 1, 1), "pressedColor": rgba(0.72, 0.72, 0.78),
                        "disabledColor": disabled}}]


def menu_button(name, label, r, method, args=None, color=BUTTON, size=48, label_name="Label"):
    return ui(name, r, [image(color)] + bound_button(MENU, method, args),
              [ui(label_name, rect(stretch=True), [text(label, size)])])


# ---------------------------------------------------------------------------------------------
# Icons (white, tinted by the Image colour).

def lock_icon(x, y, px):
    # A padlock: a shackle arch over a rounded body with a keyhole.
    body = 1.0 if (0.22 <= x <= 0.78 and 0.45 <= y <= 0.9) else 0.0
    d = math.hypot(x - 0.5, y - 0.45)
    shackle = 1.0 if 0.17 <= d <= 0.26 and y <= 0.45 else 0.0
    legs = 1.0 if (0.45 <= y <= 0.5) and (0.24 <= x <= 0.33 or 0.67 <= x <= 0.76) else 0.0
    hole = 1.0 if (math.hypot(x - 0.5, y - 0.62) < 0.06 or (abs(x - 0.5) < 0.025 and 0.62 <= y <= 0.78)) else 0.0
    a = max(body, shackle, legs)
    return (0.25 if hole and body else 1.0), a


def coin_icon(x, y, px):
    d = math.hypot(x - 0.5, y - 0.5)
    a = tex.disc_cover(d, 0.47, px)
    light = 0.75 + 0.25 * (1 - tex.smooth(0.0, 0.5, math.hypot(x - 0.4, y - 0.38)))
    light *= 1 - 0.3 * (tex.disc_cover(d, 0.38, px) - tex.disc_cover(d, 0.33, px))
    return light, a


def speaker(x, y):
    box = 0.18 <= x <= 0.32 and 0.38 <= y <= 0.62
    cone = 0.32 <= x <= 0.5 and abs(y - 0.5) <= 0.12 + (x - 0.32) * 1.0
    return 1.0 if box or cone else 0.0


def sound_on_icon(x, y, px):
    a = speaker(x, y)
    for r in (0.2, 0.32):
        d = math.hypot(x - 0.42, y - 0.5)
        if x > 0.55 and abs(d - r) < 0.035 and abs(y - 0.5) < r * 0.75:
            a = 1.0
    return 1.0, a


def sound_off_icon(x, y, px):
    a = speaker(x, y)
    u, v = x - 0.72, y - 0.5
    if abs(u) < 0.15 and abs(v) < 0.15 and (abs(u - v) < 0.04 or abs(u + v) < 0.04):
        a = 1.0
    return 1.0, a


def arrow_icon(direction):
    def shader(x, y, px):
        u = x if direction > 0 else 1 - x
        # A chevron pointing along +u.
        t = 0.09
        up = abs((y - 0.5) - (0.62 - u) * 1.0) < t and 0.28 <= u <= 0.66
        dn = abs((y - 0.5) + (0.62 - u) * 1.0) < t and 0.28 <= u <= 0.66
        return 1.0, 1.0 if (up or dn) and abs(y - 0.5) < 0.36 else 0.0
    return shader


ICONS = {
    "icon_lock": (96, lock_icon),
    "icon_coin": (96, coin_icon),
    "icon_sound_on": (96, sound_on_icon),
    "icon_sound_off": (96, sound_off_icon),
    "arrow_left": (96, arrow_icon(-1)),
    "arrow_right": (96, arrow_icon(1)),
}


# ---------------------------------------------------------------------------------------------
# Animators.

def scale_track(path, keys):
    return {"path": path, "scale": [{"time": t, "value": v} for t, v in keys]}


def menu_animator():
    shown, hidden = [1, 1, 1], [1, 0, 1]
    levels = "Character selection/Side panel/Level panel"
    info = "Character selection/Side panel/Info panel"
    pop = [(0, [0.92, 0.92, 1]), (0.15, shown)]
    return {
        "parameters": [{"name": "Main menu", "type": "int", "default": 0}],
        "layers": [{
            "name": "Base Layer", "weight": 1, "defaultState": "First screen",
            "states": [
                {"name": "First screen", "clip": {"length": 0.2, "tracks": [
                    scale_track("Title screen", [(0, shown)])]}},
                {"name": "Characters and levels", "clip": {"length": 0.2, "tracks": [
                    scale_track("Title screen", [(0, hidden)]), scale_track(levels, pop),
                    scale_track(info, [(0, hidden)])]}},
                {"name": "Information", "clip": {"length": 0.2, "tracks": [
                    scale_track("Title screen", [(0, hidden)]), scale_track(levels, [(0, hidden)]),
                    scale_track(info, pop)]}},
            ],
            "anyState": [
                {"destination": "Characters and levels",
                 "conditions": [{"parameter": "Main menu", "mode": "Equals", "threshold": 1}]},
                {"destination": "Information",
                 "conditions": [{"parameter": "Main menu", "mode": "Equals", "threshold": 2}]},
            ]}]}


TOUCH_SIZE = [0.05, 0.05, 0.01]  # the glow under the fingertip while it presses


def hand_animator():
    # The drag a shot needs: press at the top, pull down, let go; the ring marks the touch.
    def pos(keys):
        return {"path": "", "position": [{"time": t, "value": v} for t, v in keys]}
    top, bottom = [0.55, -0.05, 2.0], [0.55, -0.42, 2.0]
    return {
        "layers": [{
            "name": "Base Layer", "weight": 1, "defaultState": "Drag",
            "states": [{"name": "Drag", "clip": {"length": 2.4, "loop": True, "tracks": [
                pos([(0, top), (0.4, top), (1.4, bottom), (1.9, bottom), (2.4, top)]),
                scale_track("Touch", [(0, [0, 0, 0]), (0.3, [0, 0, 0]), (0.4, TOUCH_SIZE), (1.5, TOUCH_SIZE),
                                      (1.6, [0, 0, 0])]),
            ]}}]}]}


def target_animator():
    # Still until the hit wakes it: then the board spins on its post and keeps turning.
    return {
        "layers": [{
            "name": "Base Layer", "weight": 1, "defaultState": "Struck",
            "states": [
                {"name": "Struck", "clip": {"length": 0.8, "tracks": [
                    {"path": "Board", "rotation": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.8, "value": [0, 0, 720]}]},
                    scale_track("Board", [(0, [1, 1, 1]), (0.1, [1.15, 1.15, 1.15]), (0.4, [1, 1, 1])])]},
                 "transitions": [{"destination": "Spin", "hasExitTime": True, "exitTime": 1}]},
                {"name": "Spin", "clip": {"length": 1.5, "loop": True, "tracks": [
                    {"path": "Board", "rotation": [{"time": 0, "value": [0, 0, 0]}, {"time": 1.5, "value": [0, 0, 360]}]}]}},
            ]}]}


# ---------------------------------------------------------------------------------------------
# The menu scene.

def fraction_rect(lo, hi):
    """A box spanning fractions of its parent (a backdrop that grows with the screen)."""
    return {"type": "RectTransform", "anchorMin": list(lo), "anchorMax": list(hi), "sizeDelta": [0, 0]}


def title_screen():
    # The valley and the tower are backdrop, in fractions of the screen; the tower stands left of the
    # title, the two-line subtitle and the buttons, which keep to the middle.
    return ui("Title screen", rect(stretch=True), [image(rgba(0.12, 0.2, 0.42, 1))], [
        ui("Valley", fraction_rect((0, 0), (1, 0.26)), [image(rgba(0.3, 0.46, 0.24), raycast=False)]),
        ui("Tower", fraction_rect((0.06, 0.22), (0.148, 0.76)), [image(rgba(0.72, 0.68, 0.6), raycast=False)]),
        ui("Title", rect((0.5, 1), (0, -140), (880, 150), pivot=(0.5, 1)), [text("INDRA TOWER", 120, GOLD)]),
        ui("Subtitle", rect((0.5, 1), (0, -290), (800, 100), pivot=(0.5, 1)),
           [text("Hold the tower: shoot them down before they reach its walls.", 40)]),
        menu_button("Start button", "START", rect((0.5, 0.5), (0, -105), (480, 130)), "start", color=ACCENT, size=64),
        menu_button("Tutorial button", "HOW TO SHOOT", rect((0.5, 0.5), (0, -250), (480, 100)), "tutorial", size=44),
    ])


def level_button(n):
    lock = ui("Lock", rect((1, 1), (-6, -6), (44, 44), pivot=(1, 1)), [image(rgba(1, 1, 1), sprite="icon_lock", raycast=False)])
    return ui("Level button %d" % n, rect((0.5, 1), ((n - 3) * 112, -124), (100, 100), pivot=(0.5, 1)),
              [image(ACCENT)] + bound_button(MENU, "openSceneIndex", [FIRST_LEVEL_INDEX - 1 + n]),
              [ui("Label", rect(stretch=True), [text(str(n), 56)]), lock])


def character_selection():
    first = CHARACTERS[0]
    # On the right-hand edge, under the coins and clear of the model column at 1280 units across.
    side = ui("Side panel", rect((1, 0.5), (-40, -55), (600, 530), pivot=(1, 0.5)), [image(PANEL)], [
        ui("Level panel", rect(stretch=True), None, [
            ui("Caption", rect((0.5, 1), (0, -24), (560, 80), pivot=(0.5, 1)), [text("LEVELS", 60, GOLD)]),
        ] + [level_button(n) for n in range(1, LEVELS + 1)] + [
            ui("Hint", rect((0.5, 1), (0, -250), (560, 100), pivot=(0.5, 1)),
               [text("Choose an archer you own, then a level.", 36, rgba(1, 1, 1, 0.8))]),
        ]),
        ui("Info panel", rect(stretch=True), None, [
            ui("Name text", rect((0.5, 1), (0, -24), (560, 80), pivot=(0.5, 1)), [text(first[0], 64, GOLD)]),
            ui("Info", rect((0.5, 1), (0, -116), (560, 270), pivot=(0.5, 1)), [text(first[4], 38, rgba(1, 1, 1), "UpperCenter")]),
        ]),
        ui("Info button", rect((0.5, 0), (0, 30), (340, 90), pivot=(0.5, 0)), [image(BUTTON)] + bound_button(MENU, "archerInfo"),
           [ui("Info button text", rect(stretch=True), [text("Info", 48)])]),
    ])
    # Everything about the archer keeps to the model column, where the stage's model shows.
    centred = (0.5, 0.5)
    middle, bottom = (MODEL_COLUMN, 0.5), (MODEL_COLUMN, 0)
    return ui("Character selection", rect(stretch=True), None, [
        # The model shows through here; a press on it starts turning the model.
        ui("Model area", rect(middle, (0, 40), (400, 520), pivot=centred),
           [image(rgba(1, 1, 1, 0)),
            {"type": "PointerDownTrigger", "onPointerDown": [{"target": MENU, "method": "startRotating"}]}]),
        ui("left", rect(middle, (-260, 60), (100, 100), pivot=centred),
           [image(rgba(1, 1, 1, 0.95), sprite="arrow_left")] + bound_button(MENU, "characterLeft")),
        ui("right", rect(middle, (260, 60), (100, 100), pivot=centred),
           [image(rgba(1, 1, 1, 0.95), sprite="arrow_right")] + bound_button(MENU, "characterRight")),
        ui("Character name", rect(bottom, (0, 60), (520, 80), pivot=centred), [text(first[0], 64, GOLD)]),
        ui("Character lock", rect(middle, (0, 60), (200, 200), pivot=centred),
           [image(rgba(1, 1, 1, 0.85), sprite="icon_lock", raycast=False)]),
        # The price sits on the left half of the buy button, the coin beside it.
        ui("Buy button", rect(bottom, (0, 160), (460, 100), pivot=centred),
           [image(rgba(0.16, 0.45, 0.2, 0.95))] + bound_button(MENU, "buyCharacter"),
           [ui("Label", rect((1, 0.5), (-20, 0), (180, 90), pivot=(1, 0.5)), [text("BUY", 52)])]),
        ui("Price label", rect(bottom, (-60, 160), (140, 90), pivot=centred),
           [text("0", 52, GOLD, "MiddleRight")],
           [ui("Coin", rect((0, 0.5), (-66, 0), (60, 60), pivot=(0, 0.5)), [image(GOLD, sprite="icon_coin", raycast=False)])]),
        side,
        ui("Character warning", rect((0.5, 0), (0, 300), (1100, 100)),
           [image(rgba(0.5, 0.08, 0.05, 0.9), raycast=False), {"type": "CanvasGroup", "blocksRaycasts": False}],
           [ui("Text", rect(stretch=True), [text("Buy this archer before you take him into battle", 40)])]),
    ])


def menu_scene():
    top = [
        ui("Home button", rect((0, 1), (40, -40), (220, 100), pivot=(0, 1)),
           [image(rgba(0.1, 0.12, 0.18, 0.9)), {"type": "SceneButton", "sceneIndex": 1},
            {"type": "Button", "onClick": [{"target": "/Canvas/Home button:SceneButton", "method": "Open"}],
             "colors": {"normalColor": rgba(1, 1, 1), "pressedColor": rgba(0.72, 0.72, 0.78), "disabledColor": rgba(0.4, 0.4, 0.45)}}],
           [ui("Label", rect(stretch=True), [text("HOME", 44)])]),
        ui("Sound button", rect((1, 1), (-420, -40), (100, 100), pivot=(1, 1)),
           [image(rgba(1, 1, 1), sprite="icon_sound_off")] + bound_button(MENU, "changeMusicVolume")),
        ui("Coins panel", rect((1, 1), (-40, -40), (340, 100), pivot=(1, 1)), [image(PANEL, raycast=False)], [
            ui("Coin", rect((0, 0.5), (50, 0), (70, 70)), [image(GOLD, sprite="icon_coin", raycast=False)]),
            ui("Coins label", rect((1, 0.5), (-24, 0), (230, 90), pivot=(1, 0.5)), [text("0", 56, GOLD, "MiddleRight")]),
        ]),
    ]
    canvas_children = [title_screen(), character_selection()] + top + [
        ui("Screen transition", rect(stretch=True),
           [image(rgba(0.01, 0.01, 0.02, 1), raycast=False), {"type": "Animator", "controller": "animators/screen_transition"}]),
        ui("Loading text", rect((1, 0), (-60, 60), (500, 80), pivot=(1, 0)), [text("Loading...", 44, rgba(1, 1, 1), "MiddleRight")]),
    ]
    stage = [
        mesh("Plinth", "cylinder", rgba(0.62, 0.58, 0.5), position=[0, -0.1, 0], scale=[1.6, 0.1, 1.6]),
        mesh("Floor", "cube", rgba(0.28, 0.42, 0.24), position=[0, -0.3, 6], scale=[40, 0.2, 30], shadows=False),
    ]
    objs = [
        {"prefab": "prefabs/maps_canvas", "name": "MapsCanvas"},
        node("Sky", components=[{"type": "SceneLighting", "fog": False, "ambientLight": rgba(0.55, 0.58, 0.65),
                                 "ambientIntensity": 1}]),
        node("Sun", rotation=[35, -30, 0], components=[
            {"type": "Light", "lightType": "Directional", "color": rgba(1.0, 0.93, 0.8), "intensity": 1.1, "shadows": True}]),
        dict(node("Main Camera", position=[0, 1.3, -STAGE_DISTANCE], rotation=[4, 0, 0], components=[
            {"type": "Camera", "fieldOfView": CAMERA_FOV, "backgroundColor": rgba(0.2, 0.33, 0.7)}, {"type": "AudioListener"}]),
             tag="MainCamera"),
        # Seen under the model column, STAGE_DISTANCE in front of the camera.
        node("Stage", position=[STAGE_X, 0, 0], children=stage + [
            # Facing the camera, turned a little towards the side panel.
            node("Character position", rotation=[0, 60, 0])]),
        node("Menu", components=[{
            "type": "MainMenu", "data": "prefabs/tower/main_game_data:MainGameData",
            "characterPosition": "/Stage/Character position", "rotateSensitivity": 0.5,
            "characterWarningDuration": 1.5, "nonExistingSceneButtonColor": rgba(0.3, 0.3, 0.34, 1),
            "levelButtons": ["/Canvas/Character selection/Side panel/Level panel/Level button %d" % n for n in range(1, LEVELS + 1)],
            "musicButtonImage": "/Canvas/Sound button:Image",
            "musicEnabledSprite": "icon_sound_on", "musicDisabledSprite": "icon_sound_off"}]),
        {"name": "Canvas", "components": [{"type": "RectTransform"},
                                          {"type": "Canvas", "sortingOrder": 0},
                                          {"type": "Animator", "controller": "animators/tower_menu"}],
         "children": canvas_children},
    ] + music_and_sound()
    return {"objects": objs}


# ---------------------------------------------------------------------------------------------
# The tutorial scene: the tower top, one target down the valley, the hand that shows the drag.

# Far enough down the lane to show over the tower's merlons from the level's camera.
TARGET_DISTANCE = 28.0


def target():
    wood = rgba(0.5, 0.33, 0.16)
    rings = []
    for i, (r, c) in enumerate([(1.0, rgba(0.95, 0.95, 0.9)), (0.75, rgba(0.85, 0.15, 0.12)),
                                (0.5, rgba(0.95, 0.95, 0.9)), (0.25, rgba(0.95, 0.75, 0.1))]):
        rings.append(mesh("Ring%d" % i, "cylinder", c, position=[-0.02 * (i + 1), 0, 0], rotation=[0, 0, 90],
                          scale=[2.2 * r, 0.05, 2.2 * r]))
    return node("Target", position=[TARGET_DISTANCE, 0, 0], components=[
        {"type": "BoxCollider", "center": [0, 1.6, 0], "size": [0.4, 3.2, 2.4]},
        {"type": "Tutorial", "animator": "/Target:Animator", "hand": "/Spawner/Main Camera/Hint hand",
         "audioSource": "/Target:AudioSource"},
        {"type": "Animator", "controller": "animators/tower_target"},
        {"type": "AudioSource", "clip": "audio/target_hit", "playOnAwake": False}], children=[
        mesh("Post", "cube", wood, position=[0.15, 0.8, 0], scale=[0.2, 1.6, 0.2]),
        mesh("LegL", "cube", wood, position=[0.5, 0.5, 0.5], rotation=[-30, 0, 0], scale=[0.15, 1.2, 0.15]),
        mesh("LegR", "cube", wood, position=[0.5, 0.5, -0.5], rotation=[30, 0, 0], scale=[0.15, 1.2, 0.15]),
        node("Board", position=[0, 1.9, 0], children=rings),
    ])


def hint_hand():
    skin = rgba(0.0, 0.0, 0.0)
    glow = rgba(0.98, 0.86, 0.72)
    # Unlit (all emission), so it reads the same in any light; the camera looks along +z.
    return node("Hint hand", position=[0.55, -0.05, 2.0], scale=[1.5, 1.5, 1.5], components=[
        {"type": "Animator", "controller": "animators/tower_hint_hand"}], children=[
        mesh("Finger", "cube", skin, position=[0, 0.05, 0], scale=[0.035, 0.11, 0.035], emission=glow, shadows=False),
        mesh("Fist", "cube", skin, position=[0.01, -0.04, 0.01], scale=[0.09, 0.09, 0.05], emission=glow, shadows=False),
        mesh("Thumb", "cube", skin, position=[-0.05, -0.03, 0], rotation=[0, 0, 35], scale=[0.03, 0.06, 0.03],
             emission=glow, shadows=False),
        mesh("Touch", "sphere", skin, position=[0, 0.11, 0.01], scale=TOUCH_SIZE,
             emission=rgba(1.0, 0.85, 0.3), shadows=False),
    ])


def tutorial_scene():
    ground = rgba(0.36, 0.52, 0.26)
    stone = rgba(0.72, 0.68, 0.6)
    tower = [mesh("Base", "cylinder", stone, position=[0, 6, 0], scale=[6, 6, 6],
                  collider={"type": "CapsuleCollider", "radius": 0.5, "height": 2}),
             mesh("Top", "cylinder", rgba(0.66, 0.6, 0.52), position=[0, 12.3, 0], scale=[7, 0.3, 7])]
    for i in range(10):
        a = i * 36
        tower.append(mesh("Merlon%d" % i, "cube", stone, position=[3.3 * math.cos(math.radians(a)), 12.75,
                                                                  3.3 * math.sin(math.radians(a))],
                          rotation=[0, -a, 0], scale=[0.45, 0.6, 0.7]))
    world = [mesh("Ground", "cube", ground, position=[40, -0.5, 0], scale=[340, 1, 300], layer="Ground",
                  collider={"type": "BoxCollider"}),
             mesh("Lane", "cube", rgba(0.58, 0.47, 0.32), position=[TARGET_DISTANCE / 2 + 3, 0.01, 0],
                  rotation=[0, 90, 0], scale=[3.2, 0.02, TARGET_DISTANCE + 4], shadows=False)]
    for i, (x, z, r) in enumerate([(70, 40, 22), (90, -45, 26), (118, 0, 30), (60, -70, 24), (55, 75, 20)]):
        world.append(mesh("Hill%d" % i, "sphere", rgba(0.3, 0.45, 0.25), position=[x, -r * 0.35, z],
                          scale=[r * 2.4, r, r * 2.4]))
    for i, (x, z) in enumerate([(20, 10), (32, -12), (45, 14), (12, -11), (28, 15)]):
        world.append(node("Tree%d" % i, position=[x, 0, z], children=[
            mesh("Trunk", "cylinder", rgba(0.4, 0.27, 0.15), position=[0, 1.0, 0], scale=[0.35, 1.0, 0.35]),
            mesh("Crown", "sphere", rgba(0.22, 0.42, 0.2), position=[0, 2.8, 0], scale=[2.2, 2.6, 2.2])]))
    objs = [
        node("Sky", components=[{"type": "SceneLighting", "fog": True, "fogColor": rgba(0.72, 0.8, 0.9),
                                 "fogMode": "Linear", "fogStartDistance": 60, "fogEndDistance": 420,
                                 "ambientLight": rgba(0.55, 0.58, 0.65), "ambientIntensity": 1}]),
        node("Sun", rotation=[40, 60, 0], components=[
            {"type": "Light", "lightType": "Directional", "color": rgba(1.0, 0.93, 0.8), "intensity": 1.1, "shadows": True}]),
        node("World", children=world),
        node("Tower", children=tower),
        target(),
        node("Spawner", components=[
            {"type": "Manager", "data": "prefabs/tower/main_game_data:MainGameData", "tutorial": True}], children=[
            node("Character position", position=[1.6, 12.45, -0.22]),
            dict(node("Main Camera", position=[-6.0, 18.0, -2.6], rotation=[19, 90, 0], components=[
                {"type": "Camera", "fieldOfView": 55, "farClipPlane": 400, "backgroundColor": rgba(0.45, 0.62, 0.9)},
                {"type": "AudioListener"}], children=[hint_hand()]), tag="MainCamera"),
        ]),
        {"name": "Canvas", "components": [{"type": "RectTransform"},
                                          {"type": "Canvas", "sortingOrder": 1}], "children": [
            ui("Hint", rect((0.5, 1), (0, -60), (1200, 150), pivot=(0.5, 1)), [image(PANEL, raycast=False)], [
                ui("Text", rect(stretch=True), [text("Press, drag down to raise the bow, let go to shoot the target", 44)])]),
            ui("Screen transition", rect(stretch=True),
               [image(rgba(0.01, 0.01, 0.02, 1), raycast=False), {"type": "Animator", "controller": "animators/screen_transition"}]),
            ui("Loading text", rect((1, 0), (-60, 60), (500, 80), pivot=(1, 0)), [text("Loading...", 44, rgba(1, 1, 1), "MiddleRight")]),
        ]},
    ] + music_and_sound()
    return {"objects": objs}


TARGET_HIT = {
    "comment": "The tutorial target struck: a wooden knock and a bright bell over it.",
    "duration": 0.7,
    "volume": 0.8,
    "layers": [
        {"wave": "noise", "frequency": 20000, "volume": 0.5, "duration": 0.06, "lowpass": 1800,
         "envelope": {"attack": 0.001, "decay": 0.03, "sustain": 0.2, "release": 0.03}},
        {"wave": "sine", "frequency": 1568, "volume": 0.5,
         "envelope": {"attack": 0.002, "decay": 0.15, "sustain": 0.3, "release": 0.5}},
        {"wave": "sine", "frequency": 2349, "volume": 0.25,
         "envelope": {"attack": 0.002, "decay": 0.1, "sustain": 0.2, "release": 0.4}},
    ],
}


def main():
    ui_dir = os.path.join(ROOT, "ui")
    for name, (size, shader) in ICONS.items():
        tex.write_png(os.path.join(ui_dir, name + ".png"), size, tex.render(size, shader))
    with open(os.path.join(ROOT, "audio", "target_hit.json"), "w") as f:
        json.dump(TARGET_HIT, f, indent=2)
        f.write("\n")
    write("animators/tower_menu.json", "The tower menu's screens, by int \"Main menu\": 0 the first screen, 1 the archers and\nlevels, 2 the information panel.", menu_animator())
    write("animators/tower_hint_hand.json", "The tutorial's hint hand: press, drag down, let go, again.", hand_animator())
    write("animators/tower_target.json", "The tutorial target: enabled by the hit, the board spins.", target_animator())
    write("scenes/indra_tower.json", "IndraTower (build index 4): the tower menu.", menu_scene())
    write("scenes/tower_tutorial.json", "The tower tutorial (\"tutorial\", build index 8): one target to shoot.", tutorial_scene())


if __name__ == "__main__":
    main()
