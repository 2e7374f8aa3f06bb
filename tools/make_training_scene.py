#!/usr/bin/env python3
"""Writes the training run's scene, assets/scenes/training.json (build index 7, "Training").

The play screen (/Canvas/Play: the hero's bars, counters, sticks, dive, boost, items and pause) is
copied from IntoTheDark's scene, without the task panel, so the training plays with exactly the
controls of the main map. The content test TrainingContentTest fails when the two differ: run this
again after changing IntoTheDark's play screen (or its SoundManager, music or hero), and commit
both files. Everything else of the training yard is laid out below.
"""
import copy
import json
import os
import re
import sys

sys.path.insert(0, os.path.dirname(__file__))
from make_menu_screens import (ACTION, AMBER, BUTTON, BUTTON_COLOURS, CARD, GOLD, MUTED, PANEL, TITLE,  # noqa: E402
                               WHITE, dumps, fill, image, label, obj, rt, text)

ASSETS = os.path.join(os.path.dirname(__file__), "..", "assets")
# The most of the player's interface scale the training canvas takes (Canvas.maxUserScale): as much
# as leaves every element clear of the others at 1280x720 units (tests/game/content/UiScaleLayoutTest.cpp).
TRAINING_MAX_SCALE = 1.5
MAIN_MAP = os.path.join(ASSETS, "scenes", "into_the_dark.json")
OUT = os.path.join(ASSETS, "scenes", "training.json")
TASK_PANEL = "prefabs/task_panel"
HOME_INDEX = 2  # IntoTheDark: the training comes back to its home screen
HERO_START = [0, 0, -6]
TARGETS = [[-4, 0, 3.5], [0, 0, 4], [4, 0, 3.5]]
GREEN = [0.45, 0.9, 0.5, 1]


def strip_comments(source):
    """The scene reader allows // and /* */ comments; json does not."""
    out, i, n, in_string = [], 0, len(source), False
    while i < n:
        c = source[i]
        if in_string:
            out.append(c)
            if c == "\\":
                out.append(source[i + 1])
                i += 1
            elif c == '"':
                in_string = False
        elif c == '"':
            in_string = True
            out.append(c)
        elif source.startswith("//", i):
            while i < n and source[i] != "\n":
                i += 1
            continue
        elif source.startswith("/*", i):
            i = source.index("*/", i) + 2
            continue
        else:
            out.append(c)
        i += 1
    return "".join(out)


def load_main_map():
    with open(MAIN_MAP) as f:
        return json.loads(strip_comments(f.read()))


def root(scene, name):
    for o in scene["objects"]:
        if o.get("name") == name:
            return o
    raise SystemExit("%s: no root object %r" % (MAIN_MAP, name))


def child(o, name):
    for c in o.get("children", []):
        if c.get("name") == name:
            return c
    raise SystemExit("%s: no child %r under %r" % (MAIN_MAP, name, o.get("name")))


def play_screen(main):
    """IntoTheDark's play screen without its task panel (the training has drills instead)."""
    play = copy.deepcopy(child(root(main, "Canvas"), "Play"))
    play["children"] = [c for c in play.get("children", []) if c.get("prefab") != TASK_PANEL]
    return play


def hero(main):
    h = copy.deepcopy(next(o for o in main["objects"] if o.get("prefab") == "prefabs/hero"))
    h["position"] = HERO_START
    # The main map enlarges him for its home view; the training starts in the play view.
    h.pop("scale", None)
    return h


def box(name, pos, scale, colour, layer=None, tag=None, collider=True):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if layer:
        o["layer"] = layer
    o["position"] = pos
    o["scale"] = scale
    comps = [{"type": "BoxCollider"}] if collider else []
    comps += [{"type": "MeshFilter", "mesh": "cube"}, {"type": "MeshRenderer", "material": {"color": colour}}]
    o["components"] = comps
    return o


def yard():
    wall = [0.42, 0.33, 0.24, 1]
    parts = [
        box("Floor", [0, -0.5, 0], [24, 1, 24], [0.36, 0.31, 0.22, 1], layer="Ground"),
        box("WallNorth", [0, 0.6, 12.5], [26, 1.2, 1], wall, "Obstacle", "Terrain"),
        box("WallSouth", [0, 0.6, -12.5], [26, 1.2, 1], wall, "Obstacle", "Terrain"),
        box("WallEast", [12.5, 0.6, 0], [1, 1.2, 24], wall, "Obstacle", "Terrain"),
        box("WallWest", [-12.5, 0.6, 0], [1, 1.2, 24], wall, "Obstacle", "Terrain"),
        # A worn path from the start to the targets and a chalk line to shoot from.
        box("Path", [0, 0.005, -1], [2.2, 0.01, 12], [0.45, 0.39, 0.28, 1], collider=False),
        box("ShootingLine", [0, 0.01, -1.5], [9, 0.02, 0.18], [0.92, 0.9, 0.82, 1], collider=False),
    ]
    # Straw bales in the corners, for something to walk around.
    for i, (x, z) in enumerate([(-9, -9), (9, -9), (-9, 8), (9, 8)]):
        parts.append(box("Bale%d" % i, [x, 0.45, z], [1.6, 0.9, 1.1], [0.78, 0.66, 0.33, 1], "Obstacle", "Terrain"))
    return {"name": "Yard", "children": parts}


def bar(name, anchor, pos, size, colour):
    return obj(name, [rt(anchor, pos, size, [0.5, 0.5]), image(colour)])


def click_button(name, anchor, pos, size, caption, colour, bindings, font=34):
    return obj(name, [rt(anchor, pos, size, [0.5, 0.5]), image(colour, raycast=True),
                      {"type": "Button", "colors": BUTTON_COLOURS, "onClick": bindings}],
               [obj("Label", [fill(), text(caption, font)])])


def click_sound():
    return {"target": "/SoundManager:SoundManager", "method": "PlayButtonClickSound"}


def training_overlay():
    """The drill card, the opening and closing cards, "well done" and the Skip button."""
    # At 1280x720 units the cards keep 980 units wide, between the play screen's counters (top left)
    # and its pause button (top right), and clear of the Skip button under the pause button, above
    # the item column.
    prompt = obj("Prompt", [rt([0.5, 1], [0, -20], [980, 164], [0.5, 1]), image(PANEL)], [
        label("StepText", "Drill 1 of 6", 28, [0, 1], [28, -8], [400, 40], AMBER, "MiddleLeft", [0, 1]),
        label("ProgressText", "", 30, [1, 1], [-28, -8], [400, 40], GOLD, "MiddleRight", [1, 1]),
        label("PromptText", "", 46, [0.5, 1], [0, -44], [940, 62], WHITE, "MiddleCenter", [0.5, 1]),
        label("ControlText", "", 30, [0.5, 0], [0, 10], [940, 46], MUTED, "MiddleCenter", [0.5, 0]),
    ], active=False)
    briefing = obj("Briefing", [rt([0.5, 0.5], [0, 0], [980, 260], [0.5, 0.5]), image(PANEL)], [
        label("Title", "Training Ground", 72, [0.5, 1], [0, -24], [940, 100], TITLE, "MiddleCenter", [0.5, 1]),
        label("Line", "Six short drills. Each ends when you have done it.", 36, [0.5, 0], [0, 36], [940, 60],
              WHITE, "MiddleCenter", [0.5, 0]),
    ])
    well_done = obj("WellDone", [rt([0.5, 1], [0, -200], [600, 90], [0.5, 1]), image(CARD)], [
        obj("Label", [fill(), text("Well done!", 48, GREEN)]),
    ], active=False)
    complete = obj("Complete", [rt([0.5, 0.5], [0, 0], [980, 300], [0.5, 0.5]), image(PANEL)], [
        label("Title", "Tutorial complete!", 72, [0.5, 1], [0, -30], [940, 100], GOLD, "MiddleCenter", [0.5, 1]),
        label("Line", "You are ready for IntoTheDark. Back to the map...", 36, [0.5, 0], [0, 50], [940, 60],
              WHITE, "MiddleCenter", [0.5, 0]),
    ], active=False)
    skip = click_button("SkipButton", [1, 1], [-75, -172], [130, 80], "Skip", BUTTON,
                        [click_sound(), {"target": "/TrainingGround:TrainingCourse", "method": "Skip"}])
    return obj("Training", [fill()], [prompt, briefing, well_done, complete, skip])


def pause_screen():
    leave = obj("LeaveButton", [rt([0.5, 0.5], [0, -90], [360, 110], [0.5, 0.5]), image(BUTTON, raycast=True),
                                {"type": "Button", "colors": BUTTON_COLOURS, "onClick": [
                                    # The game runs again first: the loading screen waits in game time.
                                    {"target": "/UIManager:UIManager", "method": "Resume"},
                                    {"target": "/TrainingCanvas/Pause/LeaveButton:SceneButton", "method": "Open"}]},
                                {"type": "SceneButton", "sceneIndex": HOME_INDEX}],
                [obj("Label", [fill(), text("Leave training", 34)])])
    return obj("Pause", [fill(), image([0.02, 0.03, 0.05, 0.6], raycast=True)], [
        label("Title", "Paused", 72, [0.5, 1], [0, -60], [800, 110], TITLE, "MiddleCenter", [0.5, 1]),
        click_button("ResumeButton", [0.5, 0.5], [0, 60], [360, 110], "Resume", ACTION,
                     [click_sound(), {"target": "/UIManager:UIManager", "method": "Resume"}]),
        leave,
    ], active=False)


def target(i, pos):
    return {"prefab": "prefabs/training_target", "name": "Target%d" % i, "position": pos}


def scene(main):
    music = copy.deepcopy(root(main, "Music"))
    sound = copy.deepcopy(root(main, "SoundManager"))
    camera = copy.deepcopy(root(main, "Main Camera"))
    follow_offset = [0, 12, -9]
    rigs = {"name": "CameraRigs", "children": [
        # The whole yard while the briefing shows, then the main map's follow view.
        {"name": "YardView", "position": [0, 15, -19], "rotation": [40, 0, 0],
         "components": [{"type": "CameraRig", "fieldOfView": 50}]},
        {"name": "PlayView", "active": False,
         "position": [HERO_START[i] + follow_offset[i] for i in range(3)], "rotation": [50.7, 0, 0],
         "components": [{"type": "CameraRig", "fieldOfView": 50},
                        {"type": "CameraFollow", "target": "/Player:Transform"}]},
    ]}
    objects = [
        sound,
        {"name": "GameManager", "components": [
            # No enemies, bosses, drops or runes: the training targets are placed below.
            {"type": "GameManager", "killScoreText": "/Canvas/Play/KillText:Text", "backgroundMusic": "/Music"}]},
        music,
        camera,
        rigs,
        {"name": "DuskAir", "components": [
            {"type": "SceneLighting", "fog": True, "fogColor": [0.36, 0.3, 0.34, 1], "fogMode": "ExponentialSquared",
             "fogDensity": 0.012, "ambientLight": [0.42, 0.38, 0.4, 1], "ambientIntensity": 1}]},
        {"name": "Sun", "rotation": [48, -30, 0], "components": [
            {"type": "Light", "lightType": "Directional", "color": [1.0, 0.86, 0.7, 1], "intensity": 1.1,
             "shadows": True}]},
        yard(),
        {"name": "UIManager", "components": [
            {"type": "UIManager", "virtualCameras": ["/CameraRigs/YardView", "/CameraRigs/PlayView"],
             "pauseCanvas": "/TrainingCanvas/Pause", "gamePlayCanvas": "/Canvas/Play"}]},
        {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
         "children": [play_screen(main)]},
        # Over the targets' health bars (their canvases sort at 1); the pause screen covers it all.
        {"name": "TrainingCanvas",
         "components": [{"type": "RectTransform"},
                        {"type": "Canvas", "sortingOrder": 2, "maxUserScale": TRAINING_MAX_SCALE}],
         "children": [training_overlay(), pause_screen()]},
        {"name": "TrainingGround", "components": [
            {"type": "TutorialManager"},
            {"type": "TrainingCourse",
             "promptPanel": "/TrainingCanvas/Training/Prompt",
             "stepText": "/TrainingCanvas/Training/Prompt/StepText:Text",
             "promptText": "/TrainingCanvas/Training/Prompt/PromptText:Text",
             "controlText": "/TrainingCanvas/Training/Prompt/ControlText:Text",
             "progressText": "/TrainingCanvas/Training/Prompt/ProgressText:Text",
             "wellDone": "/TrainingCanvas/Training/WellDone",
             "briefingPanel": "/TrainingCanvas/Training/Briefing",
             "completePanel": "/TrainingCanvas/Training/Complete",
             "targets": ["/Targets/Target%d:TutorialEnemy" % i for i in range(len(TARGETS))],
             "moveDistance": 6,
             "homeSceneIndex": HOME_INDEX}]},
        {"name": "Targets", "children": [target(i, p) for i, p in enumerate(TARGETS)]},
        hero(main),
        {"prefab": "prefabs/desktop_controls"},
    ]
    return {"objects": objects}


def main():
    body = dumps(scene(load_main_map()))
    with open(OUT, "w") as f:
        f.write("// The training run (TrainingCourse): a small walled yard with three training targets, the\n"
                "// main map's play screen and the drill cards. Generated by tools/make_training_scene.py.\n")
        f.write(body)
        f.write("\n")


if __name__ == "__main__":
    main()
