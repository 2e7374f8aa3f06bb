#!/usr/bin/env python3
"""Brings MayaMahal's screens and hero in step with IntoTheDark's, in assets/scenes/maya_mahal.json.

The palace plays with the main map's canvas (home, tutorial, play, revive, score and pause screens)
and the main map's hero: the scene format cannot instance a part of another scene, so they are
copies. This script takes IntoTheDark's /Canvas and its hero and writes them over the palace's, with
what is the palace's own:
  - the home screen's title ("MAYA MAHAL" in the palace's violet),
  - the play screen's round counter, RoundText, at the top right under the pause button,
  - where the hero stands at the start.
Only those two objects of the palace's scene are rewritten; the rest of the file (and its comments)
is kept as it is. PalaceContentTest fails when the copies drift: run this again after changing
IntoTheDark's screens or hero, and commit both scenes.
"""
import copy
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from make_menu_screens import dumps  # noqa: E402
from make_training_scene import MAIN_MAP, child, load_main_map, root, strip_comments  # noqa: E402

ASSETS = os.path.join(os.path.dirname(__file__), "..", "assets")
PALACE = os.path.join(ASSETS, "scenes", "maya_mahal.json")
HERO = "prefabs/hero"
# The round counter: at the top right, under the pause button and above the item buttons, where the
# task panel (top centre) never covers it, open or closed, even at 150 % (1280x720 units).
ROUND_TEXT_RECT = {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
                   "anchoredPosition": [-24, -150], "sizeDelta": [260, 56]}


def top_level_spans(source):
    """(start, end) of each element of the scene's "objects" list in the file's text."""
    spans, depth, i, n, start = [], 0, 0, len(source), None
    in_string = False
    while i < n:
        c = source[i]
        if in_string:
            if c == "\\":
                i += 1
            elif c == '"':
                in_string = False
        elif c == '"':
            in_string = True
        elif source.startswith("//", i):
            i = source.index("\n", i)
            continue
        elif source.startswith("/*", i):
            i = source.index("*/", i) + 2
            continue
        elif c in "{[":
            depth += 1
            # depth 1: the scene, 2: its "objects" list, 3: one object
            if depth == 3:
                start = i
        elif c in "}]":
            if depth == 3:
                spans.append((start, i + 1))
            depth -= 1
        i += 1
    return spans


def hero_of(scene):
    return next(o for o in scene["objects"] if o.get("prefab") == HERO)


def palace_canvas(main, palace):
    canvas = copy.deepcopy(root(main, "Canvas"))
    old = next(o for o in palace["objects"] if o.get("name") == "Canvas")
    home = child(canvas, "Home")
    home["children"] = [copy.deepcopy(child(child(old, "Home"), "Title")) if c.get("name") == "Title" else c
                        for c in home["children"]]
    round_text = copy.deepcopy(child(child(old, "Play"), "RoundText"))
    round_text["components"][0] = copy.deepcopy(ROUND_TEXT_RECT)
    round_text["components"][1]["alignment"] = "MiddleRight"
    play = child(canvas, "Play")
    after = [i for i, c in enumerate(play["children"]) if c.get("name") == "RelicText"][0]
    play["children"].insert(after + 1, round_text)
    return canvas


def palace_hero(main, palace):
    h = copy.deepcopy(hero_of(main))
    h["position"] = hero_of(palace)["position"]
    return h


def main():
    with open(PALACE) as f:
        source = f.read()
    palace = json.loads(strip_comments(source))
    main_map = load_main_map()
    replacements = {"Canvas": palace_canvas(main_map, palace), HERO: palace_hero(main_map, palace)}
    out, last = [], 0
    for start, end in top_level_spans(source):
        o = json.loads(strip_comments(source[start:end]))
        key = o.get("prefab") if o.get("prefab") == HERO else o.get("name")
        if key in replacements:
            out += [source[last:start], dumps(replacements.pop(key), 4)]
            last = end
    if replacements:
        raise SystemExit("%s: no %s to replace" % (PALACE, ", ".join(replacements)))
    out.append(source[last:])
    with open(PALACE, "w") as f:
        f.write("".join(out))
    print("%s: canvas and hero taken from %s" % (os.path.relpath(PALACE), os.path.relpath(MAIN_MAP)))


if __name__ == "__main__":
    main()
