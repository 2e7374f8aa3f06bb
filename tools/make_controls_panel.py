#!/usr/bin/env python3
"""Writes the settings' Controls sub-panel (assets/prefabs/controls_panel.json): a row per action of the
desktop controls with its two keys and two controller buttons, the size and hand of the on-screen
controls, the interface scale, a reset and the way back. Run it again after changing the table or
the layout; settings_panel.json places the panel and opens it from its Controls button.

Everything sits in one block of 1240 x 680 units around the middle of the screen, so the panel fits
whole on the smallest canvas the interface scale makes (1280 x 720 units at 150 %).

Row names are the actions' ids (ControlBindings::ActionId) and the cell names are what ControlsMenu
looks for: keep them in step with game/controls/ControlBindings.cpp.
"""
import json
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "prefabs", "controls_panel.json")

BACKDROP = [0.05, 0.06, 0.1, 1]
BUTTON = [0.16, 0.2, 0.3, 0.95]
CELL = [0.12, 0.15, 0.22, 0.95]
WHITE = [0.95, 0.95, 0.97, 1]
MUTED = [0.7, 0.72, 0.78, 1]
TITLE = [0.95, 0.55, 0.15, 1]
AMBER = [1.0, 0.7, 0.2, 1]
BUTTON_COLOURS = {
    "normalColor": [1, 1, 1, 1],
    "pressedColor": [0.65, 0.65, 0.7, 1],
    "disabledColor": [0.45, 0.45, 0.45, 0.6],
}

# (id, label) in ControlAction order: the index is the action's number in Listen.
ACTIONS = [
    ("MoveUp", "Move up"),
    ("MoveDown", "Move down"),
    ("MoveLeft", "Move left"),
    ("MoveRight", "Move right"),
    ("NormalAttack", "Attack"),
    ("TripleAttack", "Triple shot"),
    ("PowerAttack", "Power shot"),
    ("Dive", "Dive"),
    ("Boost", "Speed boost"),
    ("HealthItem", "Health"),
    ("ShieldItem", "Shield"),
    ("BrahmastraItem", "Brahmastra"),
    ("Pause", "Pause"),
]

ROOT = "/Controls"
MENU = ROOT + ":ControlsMenu"

# Two columns of rows, 600 units wide each, either side of the middle.
COLUMN_X = [-620, 20]
ROWS_PER_COLUMN = 7
ROW_TOP = 205
ROW_PITCH = 50
ROW_HEIGHT = 44
LABEL_WIDTH = 150
CELL_WIDTH = 108
CELL_GAP = 4


def rect(x, y, w, h, anchor=(0.5, 0.5)):
    """A box of w x h units centred at (x, y) from the anchor point."""
    return {
        "type": "RectTransform",
        "anchorMin": list(anchor),
        "anchorMax": list(anchor),
        "anchoredPosition": [x, y],
        "sizeDelta": [w, h],
    }


def stretch():
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}


def text(value, size, colour=WHITE, align="MiddleCenter"):
    return {"type": "Text", "text": value, "fontSize": size, "color": colour, "alignment": align,
            "raycastTarget": False}


def label(name, x, y, w, h, value, size, colour=WHITE, align="MiddleCenter"):
    return {"name": name, "components": [rect(x, y, w, h), text(value, size, colour, align)]}


def button(name, x, y, w, h, caption, size, method, args=None, colour=BUTTON):
    call = {"target": MENU, "method": method}
    if args is not None:
        call["args"] = args
    return {
        "name": name,
        "components": [
            rect(x, y, w, h),
            {"type": "Image", "color": colour, "raycastTarget": True},
            {"type": "ButtonClickSound"},
            {"type": "Button", "colors": BUTTON_COLOURS, "onClick": [call]},
        ],
        "children": [{"name": "Label", "components": [stretch(), text(caption, size)]}],
    }


def action_row(index, action_id, caption):
    column, line = divmod(index, ROWS_PER_COLUMN)
    left = COLUMN_X[column]
    y = ROW_TOP - line * ROW_PITCH
    width = LABEL_WIDTH + 4 * (CELL_WIDTH + CELL_GAP)
    children = [label("Label", -width / 2 + LABEL_WIDTH / 2, 0, LABEL_WIDTH, ROW_HEIGHT, caption, 24, WHITE,
                      "MiddleLeft")]
    for n, (cell, device, slot) in enumerate([("Key1", 0, 0), ("Key2", 0, 1), ("Pad1", 1, 0), ("Pad2", 1, 1)]):
        x = -width / 2 + LABEL_WIDTH + CELL_GAP + n * (CELL_WIDTH + CELL_GAP) + CELL_WIDTH / 2
        children.append(button(cell, x, 0, CELL_WIDTH, ROW_HEIGHT, "-", 20, "Listen", [index, device, slot], CELL))
    return {"name": action_id, "components": [rect(left + width / 2, y, width, ROW_HEIGHT)], "children": children}


def headers():
    out = []
    for column, left in enumerate(COLUMN_X):
        keys_x = left + LABEL_WIDTH + CELL_GAP + CELL_WIDTH + CELL_GAP / 2
        pads_x = keys_x + 2 * (CELL_WIDTH + CELL_GAP)
        out.append(label("KeysHeader%d" % (column + 1), keys_x, 255, 2 * CELL_WIDTH, 36, "Keys", 22, MUTED))
        out.append(label("PadHeader%d" % (column + 1), pads_x, 255, 2 * CELL_WIDTH, 36, "Controller", 22, MUTED))
    return out


def panel():
    children = [label("Title", 0, 305, 600, 60, "Controls", 44, TITLE)]
    children += headers()
    children.append({
        "name": "Rows",
        "components": [stretch()],
        "children": [action_row(i, a, c) for i, (a, c) in enumerate(ACTIONS)],
    })
    children.append(label("Message", 0, -150, 1200, 40, "", 24, AMBER))
    # The on-screen controls and the interface scale.
    children += [
        label("SizeCaption", -510, -205, 220, 44, "Controls size", 24, WHITE, "MiddleLeft"),
        button("SizeDown", -360, -205, 60, 44, "-", 30, "SizeDown"),
        label("SizeValue", -260, -205, 120, 44, "100%", 26),
        button("SizeUp", -160, -205, 60, 44, "+", 30, "SizeUp"),
        label("HandCaption", 130, -205, 220, 44, "Hand", 24, WHITE, "MiddleLeft"),
        button("HandButton", 350, -205, 200, 44, "Right", 24, "SwitchHand"),
        label("ScaleCaption", -510, -260, 220, 44, "Interface scale", 24, WHITE, "MiddleLeft"),
        button("ScaleDown", -360, -260, 60, 44, "-", 30, "ScaleDown"),
        label("ScaleValue", -260, -260, 120, 44, "100%", 26),
        button("ScaleUp", -160, -260, 60, 44, "+", 30, "ScaleUp"),
        button("ResetButton", 210, -260, 380, 44, "Reset to defaults", 24, "ResetDefaults"),
        button("BackButton", 0, -310, 260, 50, "Back", 28, "Close"),
    ]
    return {
        "name": "Panel",
        "active": False,
        "components": [stretch(), {"type": "Image", "color": BACKDROP, "raycastTarget": True}],
        "children": children,
    }


def main():
    root = {
        "object": {
            "name": "Controls",
            "components": [
                stretch(),
                # The block fits whole at 150 %: the panel takes the full scale, also over a home
                # screen that takes less.
                {"type": "UiScaleLimit", "maxScale": 1.5},
                {
                    "type": "ControlsMenu",
                    "panel": ROOT + "/Panel",
                    "rows": ROOT + "/Panel/Rows",
                    "message": ROOT + "/Panel/Message:Text",
                    "sizeText": ROOT + "/Panel/SizeValue:Text",
                    "handText": ROOT + "/Panel/HandButton/Label:Text",
                    "scaleText": ROOT + "/Panel/ScaleValue:Text",
                },
            ],
            "children": [panel()],
        }
    }
    header = (
        "// Written by tools/make_controls_panel.py: change the table or the layout there and run it again.\n"
        "// The settings' Controls sub-panel: every key and controller button of the desktop controls (press\n"
        "// a cell, then the new key or button), the size and hand of the on-screen controls, the interface\n"
        "// scale and a reset to the defaults. Opened by the settings panel's Controls button.\n"
    )
    with open(OUT, "w") as f:
        f.write(header)
        json.dump(root, f, indent=2)
        f.write("\n")


if __name__ == "__main__":
    main()
