#!/usr/bin/env python3
"""Writes the shop, the achievement screen and the task panel of IntoTheDark as prefab files
(assets/prefabs/shop_screen.json, achievements_screen.json, task_panel.json) from the tables below:
the bow catalogue, the three abilities and the achievement rows (the task panel's tasks are the
achievements, in the same order). Run it again after changing a table or the layout; the scene
places the screens under /Canvas and binds their Home buttons, and the panel on the play screen.

Row and bow names are saved data ("<row>_collected", "<ID>_Bought"): never rename them.
"""
import json
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "prefabs")

PANEL = [0.05, 0.06, 0.1, 0.78]
CARD = [0.1, 0.12, 0.18, 0.92]
BUTTON = [0.16, 0.2, 0.3, 0.95]
ACTION = [0.2, 0.42, 0.26, 0.98]
WHITE = [0.95, 0.95, 0.97, 1]
MUTED = [0.7, 0.72, 0.78, 1]
TITLE = [0.95, 0.55, 0.15, 1]
GOLD = [1.0, 0.8, 0.25, 1]
TEAL = [0.25, 0.85, 0.8, 1]
AMBER = [1.0, 0.7, 0.2, 1]
REFUSED = [1.0, 0.45, 0.4, 1]
# The most of the player's interface scale each screen takes (UiScaleLimit). Both screens are laid out
# for 1280x720 units (what 150 % leaves of any 16:9 window): the header along the top, anchored to its
# corners, and the panels in a block 1240 units wide at the top middle, so a larger canvas only
# spreads them apart (tests/game/content/UiScaleLayoutTest.cpp checks it).
SHOP_MAX_SCALE = 1.5
ACHIEVEMENTS_MAX_SCALE = 1.5
HEADER = 90  # the header's height: the Home button, the title and the counters, 20 units from the top
BLOCK = 1240  # the panels' width, centred; they hang from the middle, so a taller canvas centres them
BUTTON_COLOURS = {
    "normalColor": [1, 1, 1, 1],
    "pressedColor": [0.65, 0.65, 0.7, 1],
    "disabledColor": [0.45, 0.45, 0.45, 0.6],
}

# ID, price, upgrade cost, paid in Relics. Bow 0 is the hero's first bow and always owned.
BOWS = [
    (0, 0, 50, False),
    (1, 150, 60, False),
    (2, 300, 80, False),
    (3, 20, 5, True),
    (4, 600, 120, False),
    (5, 40, 8, True),
    (6, 1000, 180, False),
    (7, 1500, 250, False),
    (8, 80, 12, True),
]
BOW_NAMES = ["Training Bow", "Hunter's Longbow", "Crimson Recurve", "Tidecaller", "Ember Bow",
             "Moonlit Bow", "Thunder Bow", "Serpent Bow", "Sunfire Bow"]

ABILITIES = [("SpeedBoost", "Speed boost", "speedBoost"), ("TripleShot", "Triple shot", "tripleShot"),
             ("PowerShot", "Power shot", "powerShot")]

# name (saved), text, goal kind, goal, per run, Rudra, medal index or None
ACHIEVEMENTS = [
    ("FirstHunt", "Defeat 2 enemies", "killCount", 2, False, 50, 1),
    ("HundredFoes", "Defeat 100 enemies", "killCount", 100, False, 250, None),
    ("Rampage", "Defeat 30 enemies in one run", "killCount", 30, True, 300, 2),
    ("GiantSlayer", "Defeat a boss", "bossKillCount", 1, False, 150, None),
    ("BossHunter", "Defeat 3 bosses in one run", "bossKillCount", 3, True, 500, 3),
    ("RuneSeeker", "Collect 10 runes", "runeCollectCount", 10, False, 150, None),
    ("LongNight", "Play for 60 minutes", "playTime", 3600, False, 300, None),
    ("SkyFall", "Fall to a flying machine's bomb", "garudaKill", 0, False, 100, None),
    ("Champion", "Collect 5 achievement rewards", "completeAchievementCount", 5, False, 600, 4),
]
MEDALS = ["Initiate", "Bronze", "Silver", "Gold", "Amethyst"]


def rt(anchor, pos, size, pivot=None, anchor_max=None):
    r = {"type": "RectTransform", "anchorMin": anchor, "anchorMax": anchor_max or anchor,
         "anchoredPosition": pos, "sizeDelta": size}
    r["pivot"] = pivot or anchor
    return r


def fill():
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}


def image(colour, sprite=None, raycast=False, aspect=False):
    i = {"type": "Image", "color": colour, "raycastTarget": raycast}
    if sprite:
        i["sprite"] = sprite
    if aspect:
        i["preserveAspect"] = True
    return i


def text(value, size, colour=WHITE, align="MiddleCenter"):
    assert size >= 28, value
    return {"type": "Text", "text": value, "fontSize": size, "color": colour, "alignment": align,
            "raycastTarget": False}


def obj(name, components, children=None, active=None):
    o = {"name": name}
    if active is not None:
        o["active"] = active
    o["components"] = components
    if children:
        o["children"] = children
    return o


def label(name, value, size, anchor, pos, box, colour=WHITE, align="MiddleCenter", pivot=None):
    return obj(name, [rt(anchor, pos, box, pivot), text(value, size, colour, align)])


def button(name, anchor, pos, size, caption, colour=BUTTON, bindings=None, sound=True, font=34, extra=None):
    comps = [rt(anchor, pos, size, [0.5, 0.5])]
    if sound:
        comps.append({"type": "ButtonClickSound"})
    comps.append(image(colour, raycast=True))
    b = {"type": "Button", "colors": BUTTON_COLOURS}
    if bindings:
        b["onClick"] = bindings
    comps.append(b)
    kids = [obj("Label", [fill(), text(caption, font)])]
    return obj(name, comps, kids + (extra or []))


def counter(name, pos, icon, caption, colour, text_name):
    return obj(name, [rt([1, 1], pos, [380, HEADER]), image(PANEL)], [
        obj("Icon", [rt([0, 0.5], [16, 0], [72, 72]), image([1, 1, 1, 1], icon, aspect=True)]),
        label("Label", caption, 32, [0, 0.5], [100, 0], [140, 60], colour, "MiddleLeft"),
        swatched(label(text_name, "0", 44, [1, 0.5], [-20, 0], [160, 70], colour, "MiddleRight"),
                 "Rudra" if text_name == "RudraText" else "Relic"),
    ])


def swatched(o, role):
    # The currency's colour follows the player's palette (PaletteSwatch).
    o["components"].append({"type": "PaletteSwatch", "role": role})
    return o


def home_button():
    # Its bindings (click sound, back home) are set by the scene, which knows both objects.
    return button("HomeButton", [0, 1], [130, -20 - HEADER / 2], [220, HEADER], "Home", sound=False)


def pips(name, pos, colour, pitch=44):
    slot = [0.25, 0.27, 0.33, 1]
    def row(prefix, c):
        return [obj("%s%d" % (prefix, i + 1), [rt([0, 0.5], [i * pitch, 0], [34, 34], [0, 0.5]), image(c)])
                for i in range(6)]
    width = 5 * pitch + 34
    return [
        obj(name + "Slots", [rt([0, 0.5], pos, [width, 40], [0, 0.5])], row("Slot", slot)),
        obj(name, [rt([0, 0.5], pos, [width, 40], [0, 0.5])], row("Pip", colour)),
    ]


def cost(name, pos, sprite, colour, icon=48, box=(120, 50)):
    return [
        obj(name + "Icon", [rt([0, 0.5], pos, [icon, icon], [0, 0.5]), image([1, 1, 1, 1], sprite, aspect=True)]),
        label(name + "Text", "50", 34, [0, 0.5], [pos[0] + icon + 8, pos[1]], list(box), colour, "MiddleLeft",
              [0, 0.5]),
    ]


def shop():
    # At 1280x720 units: the header (20..110 from the top), the shown bow's panel (744 units, with
    # the model on its left and its upgrades or its price on its right) and the abilities (480) side
    # by side under it, and the row of nine bows along the bottom (16..168 from the bottom).
    body_h = 412
    body_y = 360 - 126 - body_h / 2  # the panels' centre above the middle: at 720 units, 126 from the top
    models = []
    for i, name in enumerate(BOW_NAMES):
        models.append(obj(str(i), [rt([0.5, 0.5], [0, 30], [280, 280], [0.5, 0.5]),
                                   image([1, 1, 1, 1], "bow_%d" % i, aspect=True)],
                          [label("Name", name, 32, [0.5, 0], [0, -36], [300, 50], WHITE, "MiddleCenter",
                                 [0.5, 0.5])], active=(i == 0)))

    def track(key, caption, y, field):
        # The caption and its Upgrade button on one line, the pips and the cost under them, then the
        # note saying why the button is greyed out.
        return [
            label(key + "Label", caption, 34, [0, 1], [16, y], [230, 44], WHITE, "MiddleLeft", [0, 0.5]),
        ] + [
            obj(key + "Track", [rt([0, 1], [16, y - 60], [372, 44], [0, 0.5])],
                pips(key + "Pips", [0, 0], AMBER, pitch=40) + cost(key + "Cost", [246, 0], "icon_rudra", WHITE,
                                                                   icon=40, box=(78, 44))),
            button(key + "Button", [0, 1], [326, y], [144, 60], "Upgrade", ACTION, font=30),
            label(key + "Note", "", 28, [0, 1], [16, y - 100], [372, 32], REFUSED, "MiddleLeft", [0, 0.5]),
        ]

    levels = obj("Levels", [rt([0, 1], [324, -16], [404, 380], [0, 1])],
                 [label("Equipped", "Equipped", 36, [0, 1], [16, -22], [372, 40], GOLD, "MiddleLeft", [0, 0.5])]
                 + track("Power", "Power", -76, "power") + track("AttackSpeed", "Attack speed", -244, "attackSpeed"),
                 active=False)
    buy = obj("Buy", [rt([0, 1], [324, -16], [404, 380], [0, 1])], [
        label("PriceLabel", "Price", 36, [0, 1], [16, -100], [130, 50], WHITE, "MiddleLeft", [0, 0.5]),
        obj("Price", [rt([0, 1], [150, -100], [240, 50], [0, 0.5])], cost("Cost", [0, 0], "icon_rudra", WHITE)),
        button("BuyButton", [0, 1], [136, -190], [240, 90], "Buy", ACTION),
        label("Note", "", 28, [0, 1], [16, -262], [372, 40], REFUSED, "MiddleLeft", [0, 0.5]),
    ], active=False)

    bows_panel = obj("Bows", [
        rt([0.5, 0.5], [-BLOCK / 2, body_y], [744, body_h], [0, 0.5]), image(CARD),
        {"type": "BowLevelManager",
         "bowModelsParent": "/Shop/Bows/Models",
         "levelsPanel": "/Shop/Bows/Levels",
         "upgradeCostImage": "/Shop/Bows/Levels/PowerTrack/PowerCostIcon:Image",
         "rudraIcon": "icon_rudra", "relicIcon": "icon_relic",
         "buyPanel": "/Shop/Bows/Buy",
         "buyCostImage": "/Shop/Bows/Buy/Price/CostIcon:Image",
         "buyCostText": "/Shop/Bows/Buy/Price/CostText:Text",
         "buyBtn": "/Shop/Bows/Buy/BuyButton:Button",
         "buyNoteText": "/Shop/Bows/Buy/Note:Text",
         "powerLvl": "/Shop/Bows/Levels/PowerTrack/PowerPips",
         "attackSpeedLvl": "/Shop/Bows/Levels/AttackSpeedTrack/AttackSpeedPips",
         "powerLvlBtn": "/Shop/Bows/Levels/PowerButton:Button",
         "attackSpeedBtn": "/Shop/Bows/Levels/AttackSpeedButton:Button",
         "powerLvlCostText": "/Shop/Bows/Levels/PowerTrack/PowerCostText:Text",
         "attackSpeedCostText": "/Shop/Bows/Levels/AttackSpeedTrack/AttackSpeedCostText:Text",
         "powerLvlNoteText": "/Shop/Bows/Levels/PowerNote:Text",
         "attackSpeedNoteText": "/Shop/Bows/Levels/AttackSpeedNote:Text"},
    ], [
        obj("Models", [rt([0, 1], [16, -16], [300, 380], [0, 1])], models),
        levels,
        buy,
    ])
    # The attack-speed track shows its icon beside its own cost too.
    bows_panel["components"][2]["upgradeCostImage"] = "/Shop/Bows/Levels/PowerTrack/PowerCostIcon:Image"

    # Nine cards of 128 units at a pitch of 136; a long price takes two lines.
    card_w, card_h, pitch = 128, 152, 136
    row = []
    for i, (bid, price, upgrade, relic) in enumerate(BOWS):
        colour = TEAL if relic else GOLD
        price_text = "Free" if price == 0 else "%d %s" % (price, "Relics" if relic else "Rudra")
        row.append(obj("Bow%d" % bid, [
            rt([0, 0.5], [i * pitch, 0], [card_w, card_h], [0, 0.5]),
            {"type": "ButtonClickSound"},
            image(CARD, raycast=True),
            {"type": "Toggle", "isOn": False, "graphic": "/Shop/BowRow/Bow%d/Selected:Image" % bid,
             "group": "/Shop/BowRow:ToggleGroup", "colors": BUTTON_COLOURS},
            {"type": "BowInfo", "ID": bid, "cost": price, "upgradeCost": upgrade, "isRelic": relic,
             "priceText": "/Shop/BowRow/Bow%d/Price:Text" % bid},
        ], [
            obj("Selected", [fill(), image([1.0, 0.8, 0.25, 0.35])]),
            obj("Picture", [rt([0.5, 1], [0, -6], [80, 80], [0.5, 1]), image([1, 1, 1, 1], "bow_%d" % bid, aspect=True)]),
            label("Price", price_text, 28, [0.5, 0], [0, 8], [124, 56], colour, "MiddleCenter", [0.5, 0]),
        ]))

    ability_rows = []
    for n, (key, caption, field) in enumerate(ABILITIES):
        y = -76 - n * 112
        ability_rows += [
            label(key + "Label", caption, 34, [0, 1], [20, y], [260, 40], WHITE, "MiddleLeft", [0, 0.5]),
            obj(key + "Cost", [rt([1, 1], [-190, y], [170, 40], [0, 0.5])],
                cost(key + "Cost", [0, 0], "icon_rudra", GOLD, icon=40, box=(120, 40))),
            obj(key + "Track", [rt([0, 1], [20, y - 50], [264, 44], [0, 0.5])], pips(key + "Pips", [0, 0], AMBER)),
            button(key + "Button", [1, 1], [-105, y - 50], [180, 60], "Upgrade", ACTION),
            label(key + "Note", "", 28, [0, 1], [20, y - 88], [260, 30], REFUSED, "MiddleLeft", [0, 0.5]),
        ]
    manager = {"type": "AbilityLevelManager", "upgradeCost": 50}
    for key, caption, field in ABILITIES:
        manager[field + "Lvl"] = "/Shop/Abilities/%sTrack/%sPips" % (key, key)
        manager[field + "Btn"] = "/Shop/Abilities/%sButton:Button" % key
        manager[field + "CostText"] = "/Shop/Abilities/%sCost/%sCostText:Text" % (key, key)
        manager[field + "NoteText"] = "/Shop/Abilities/%sNote:Text" % key
    abilities = obj("Abilities", [rt([0.5, 0.5], [BLOCK / 2, body_y], [480, body_h], [1, 0.5]), image(CARD), manager],
                    [label("Title", "Abilities", 40, [0.5, 1], [0, -24], [440, 44], TITLE, "MiddleCenter",
                           [0.5, 0.5])] + ability_rows)

    root = obj("Shop", [
        fill(), image(PANEL, raycast=True), {"type": "UiScaleLimit", "maxScale": SHOP_MAX_SCALE},
        {"type": "ShopRudraCount", "rudraText": "/Shop/RudraCounter/RudraText:Text"},
        {"type": "ShopRelicCount", "relicText": "/Shop/RelicCounter/RelicText:Text"},
    ], [
        # Beside the Home button: the two counters take the rest of the header at 1280 units.
        label("Title", "Shop", 72, [0, 1], [260, -20], [220, HEADER], TITLE, "MiddleLeft", [0, 1]),
        home_button(),
        counter("RudraCounter", [-20, -20], "icon_rudra", "Rudra", GOLD, "RudraText"),
        counter("RelicCounter", [-404, -20], "icon_relic", "Relics", TEAL, "RelicText"),
        bows_panel,
        abilities,
        obj("BowRow", [rt([0.5, 0], [0, 16], [9 * pitch - (pitch - card_w), card_h], [0.5, 0]),
                       {"type": "ToggleGroup", "allowSwitchOff": False}], row),
    ], active=False)
    return root


def achievements():
    # At 1280x720 units: the header, then the medals (300 units) and the nine rows (924) side by side,
    # the rows 58 units high at a pitch of 62.
    body_h = 556
    body_y = 360 - 126 - body_h / 2
    rows_w, row_h, row_pitch = 924, 58, 62
    rows = []
    for n, (name, caption, kind, goal, per_run, rudra, medal) in enumerate(ACHIEVEMENTS):
        a = {"type": "Achievement", "rudraAmount": rudra, "neededCount": goal, kind: True}
        if per_run:
            a["perMatch"] = True
        if medal is not None:
            a["medal"] = "/Achievements/Medals/MedalList/Medal%d:Button" % medal
        rows.append(obj(name, [rt([0, 1], [0, -n * row_pitch], [rows_w, row_h], [0, 1]), image(CARD), a], [
            label("Title", caption, 28, [0, 0.5], [16, 0], [446, 52], WHITE, "MiddleLeft", [0, 0.5]),
            label("ProgressText", "0/0", 28, [0, 0.5], [466, 0], [148, 52], MUTED, "MiddleCenter", [0, 0.5]),
            obj("MedalHolder", [rt([0, 0.5], [618, 0], [48, 48], [0, 0.5]), image([1, 1, 1, 1], aspect=True)]),
            obj("RudraIcon", [rt([0, 0.5], [672, 0], [36, 36], [0, 0.5]), image([1, 1, 1, 1], "icon_rudra", aspect=True)]),
            label("RudraText", str(rudra), 28, [0, 0.5], [712, 0], [58, 52], GOLD, "MiddleLeft", [0, 0.5]),
            # Collect plays the click itself.
            button("CollectButton", [1, 0.5], [-78, 0], [140, 48], "Collect", ACTION, sound=False, font=28),
            label("CollectedText", "Collected", 28, [1, 0.5], [-78, 0], [140, 48], AMBER, "MiddleCenter",
                  [0.5, 0.5]),
            obj("FloatIcon", [rt([0, 0.5], [672, 0], [44, 44], [0, 0.5]), image([1, 1, 1, 1], "icon_rudra", aspect=True)],
                active=False),
        ]))
    for r in rows:
        r["children"][6]["active"] = False

    # Two columns of medals, 130 units apart.
    medals = []
    for i, name in enumerate(MEDALS):
        medals.append(obj("Medal%d" % i, [
            rt([0, 1], [(i % 2) * 130, -(i // 2) * 98], [64, 64], [0, 1]),
            image([1, 1, 1, 1], "medal_%d" % i, raycast=True, aspect=True),
            {"type": "Button", "colors": {"normalColor": [1, 1, 1, 1], "pressedColor": [1, 1, 1, 1],
                                          "disabledColor": [0.3, 0.3, 0.35, 0.55]}},
        ], [label("Name", name, 28, [0.5, 0], [0, -16], [128, 32], MUTED, "MiddleCenter", [0.5, 0.5])]))

    root = obj("Achievements", [fill(), image(PANEL, raycast=True),
                                {"type": "UiScaleLimit", "maxScale": ACHIEVEMENTS_MAX_SCALE}], [
        label("Title", "Achievements", 64, [0.5, 1], [0, -20], [460, HEADER], TITLE, "MiddleCenter", [0.5, 1]),
        home_button(),
        obj("RudraCounter", [rt([1, 1], [-20, -20], [380, HEADER]), image(PANEL),
                             {"type": "AchievementRudraCount", "icon": "/Achievements/RudraCounter/Icon",
                              "rudraText": "/Achievements/RudraCounter/RudraText:Text"}], [
            obj("Icon", [rt([0, 0.5], [16, 0], [72, 72]), image([1, 1, 1, 1], "icon_rudra", aspect=True)]),
            label("Label", "Rudra", 32, [0, 0.5], [100, 0], [140, 60], GOLD, "MiddleLeft"),
            swatched(label("RudraText", "0", 44, [1, 0.5], [-20, 0], [160, 70], GOLD, "MiddleRight"), "Rudra"),
        ]),
        obj("Medals", [rt([0.5, 0.5], [-BLOCK / 2, body_y], [300, body_h], [0, 0.5]), image(CARD)], [
            label("BestLabel", "Best medal", 36, [0.5, 1], [0, -30], [280, 44], WHITE, "MiddleCenter", [0.5, 0.5]),
            obj("BestMedal", [rt([0.5, 1], [0, -58], [146, 146], [0.5, 1]), image([1, 1, 1, 1], "medal_0", aspect=True),
                              {"type": "CurrentMedal", "medalList": "/Achievements/Medals/MedalList"}]),
            label("ListLabel", "Medals", 32, [0.5, 1], [0, -230], [280, 44], MUTED, "MiddleCenter", [0.5, 0.5]),
            obj("MedalList", [rt([0.5, 1], [0, -262], [194, 280], [0.5, 1])], medals),
        ]),
        obj("Rows", [rt([0.5, 0.5], [BLOCK / 2, body_y], [rows_w, body_h], [1, 0.5])], rows),
    ], active=False)
    return root


def task_panel():
    """The play screen's task panel (TaskManager): the first achievement not yet earned, by the text
    of its entry's "Achievement_Title". The entries are data only and stay hidden."""
    tasks = []
    for name, caption, kind, goal, per_run, _rudra, _medal in ACHIEVEMENTS:
        a = {"type": "Achievement", "neededCount": goal, kind: True}
        if per_run:
            a["perMatch"] = True
        tasks.append(obj("Task" + name, [a], [obj("Achievement_Title", [text(caption, 36)])]))
    return obj("TaskPanel", [
        rt([0.5, 1], [0, -24], [820, 124], [0.5, 1]), image(PANEL),
        {"type": "Animator", "controller": "animators/task_panel"},
        {"type": "PanelSlide"},
        {"type": "TaskManager", "animator": "/TaskPanel:Animator", "taskListView": "/TaskPanel/TaskList",
         "taskText": "/TaskPanel/TaskText:Text", "taskButton": "/TaskPanel/TaskButton:Button",
         "completeMsg": "/TaskPanel/CompleteMsg"},
    ], [
        label("Header", "Current task", 28, [0, 1], [24, -8], [500, 40], MUTED, "MiddleLeft", [0, 1]),
        label("TaskText", "", 36, [0.5, 0], [0, 14], [780, 60], WHITE, "MiddleCenter", [0.5, 0]),
        obj("CompleteMsg", [rt([0, 1], [0, 0], [0, 52], [0.5, 1], [1, 1]), image(GOLD)], [
            obj("Label", [fill(), text("Task complete!", 32, [0.12, 0.09, 0.03, 1])]),
        ], active=False),
        # Hangs below the panel, so it still shows, as a tab at the top edge, while the panel is away.
        obj("TaskButton", [rt([0.5, 0], [0, -6], [200, 64], [0.5, 1]), {"type": "ButtonClickSound"},
                           image(BUTTON, raycast=True), {"type": "Button", "colors": BUTTON_COLOURS}],
            [obj("Label", [fill(), text("Task", 30)])]),
        obj("TaskList", [], tasks, active=False),
    ])


def dumps(value, indent=0):
    """JSON with short values on one line, so the files read like the hand-written scenes."""
    flat = json.dumps(value)
    if len(flat) + indent <= 110 or not isinstance(value, (dict, list)):
        return flat.replace('", "', '", "')
    pad = " " * (indent + 2)
    if isinstance(value, list):
        items = [pad + dumps(v, indent + 2) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"
    items = [pad + json.dumps(k) + ": " + dumps(v, indent + 2) for k, v in value.items()]
    return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"


def write(name, root, comment):
    with open(os.path.join(OUT, name), "w") as f:
        f.write(comment)
        f.write(dumps({"object": root}))
        f.write("\n")


def main():
    write("shop_screen.json", shop(),
          "// The shop: the bow row, the shown bow with its upgrades or its price, the three abilities and\n"
          "// both currency counters. Generated by tools/make_menu_screens.py.\n")
    write("achievements_screen.json", achievements(),
          "// The achievement screen: one row per achievement, the medal list and the best medal, and the\n"
          "// Rudra counter the collected rewards fly into. Generated by tools/make_menu_screens.py.\n")
    write("task_panel.json", task_panel(),
          "// The play screen's task panel: the next achievement to earn, sliding in at the start of a run\n"
          "// and when a task is done. Generated by tools/make_menu_screens.py.\n")


if __name__ == "__main__":
    main()
