#!/usr/bin/env python3
"""Writes Ryvane's menu content: the in-level panel templates, the menu sounds prefab and the
front-end scenes, as JSON under content/ (the training room "dojo" is the Sandbox under that name:
run this again after changing the Sandbox).

The layouts are made for a canvas of reference 1280x720 matched halfway between width and height,
which on a phone held upright (1080x2340) is about 652 canvas units wide and 1413 high, and on one
held sideways (2340x1080) about 1413 by 652. So every panel keeps inside 600 x 600 units around the
centre, and corner controls keep a safe margin from the screen's edges.

    python3 tools/make_menus.py            # every file
    python3 tools/make_menus.py --list     # what it writes

Standard library only. The files are committed; run this again after changing a layout here.
"""

import argparse
import json
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")

MARGIN = 24  # safe margin from the screen's edges, canvas units
WHITE = [1, 1, 1, 1]
DIM = [0, 0, 0, 0.62]
TITLE = [1, 0.86, 0.45, 1]
LABEL = [0.94, 0.94, 0.9, 1]


# ---- building blocks --------------------------------------------------------------------------


def rect(anchor_min=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5), pos=(0, 0), size=(100, 100)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min),
            "anchorMax": list(anchor_max if anchor_max is not None else anchor_min),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch():
    return rect((0, 0), (1, 1), (0.5, 0.5), (0, 0), (0, 0))


def node(name, transform, components=(), children=(), active=None):
    o = {"name": name, "components": [transform] + list(components)}
    if children:
        o["children"] = list(children)
    if active is not None:
        o["active"] = active
    return o


def image(sprite=None, color=WHITE, sliced=False, raycast=True):
    c = {"type": "Image", "color": list(color)}
    if sprite:
        c["sprite"] = "sprite:" + sprite
    if sliced:
        c["imageType"] = "Sliced"
    if not raycast:
        c["raycastTarget"] = False
    return c


def text(value, size=30, color=LABEL, align="MiddleCenter"):
    return {"type": "Text", "text": value, "fontSize": size, "color": list(color), "alignment": align}


def label(name, value, size=30, color=LABEL, align="MiddleCenter", transform=None):
    return node(name, transform or stretch(), [text(value, size, color, align)])


def button(name, caption, transform, call=None, target=None, sprite="button", caption_size=32, extra=()):
    b = {"type": "Button"}
    if call:
        b["onClick"] = {"target": "@" + target, "call": call}
    children = [label("Label", caption, caption_size)] if caption is not None else []
    return node(name, transform, [image(sprite, sliced=True), b] + list(extra), children)


def icon_button(name, sprite, transform, call=None, target=None):
    b = {"type": "Button"}
    if call:
        b["onClick"] = {"target": "@" + target, "call": call}
    return node(name, transform, [image("panel", [0.1, 0.1, 0.14, 0.8], sliced=True), b],
                [node("Icon", rect((0.5, 0.5), None, (0.5, 0.5), (0, 0), (56, 56)), [image(sprite, raycast=False)])])


def column_button(name, caption, y, width=440, height=92, call=None, target=None):
    return button(name, caption, rect((0.5, 1), None, (0.5, 1), (0, y), (width, height)), call, target)


def box(width, height, children, name="Box"):
    return node(name, rect((0.5, 0.5), None, (0.5, 0.5), (0, 0), (width, height)),
                [image("panel", [0.13, 0.13, 0.18, 0.96], sliced=True)], children)


def title(value, y=-24):
    return label("Title", value, 40, TITLE, transform=rect((0.5, 1), None, (0.5, 1), (0, y), (480, 56)))


# ---- in-level panels ----------------------------------------------------------------------------


def main_panel():
    # The pause button in the top-right corner; the hero button under the HUD's health box.
    return node("MainPanel", stretch(), [{"type": "UIMainPanel"}], [
        icon_button("StopBtn", "icon_pause", rect((1, 1), None, (1, 1), (-MARGIN, -MARGIN), (88, 88))),
        icon_button("playerBtn", "icon_player", rect((0, 1), None, (0, 1), (16, -132), (88, 88))),
    ])


def stop_panel():
    return node("StopPanel", stretch(), [image(None, DIM), {"type": "UIStopPanel"}], [
        box(520, 520, [
            title("Paused"),
            column_button("BackToGame", "Resume", -112),
            column_button("SettingGame", "Settings", -224),
            column_button("LeaveGame", "Leave level", -336),
            label("Hint", "Esc / Start: resume", 22, [0.7, 0.7, 0.7, 1],
                  transform=rect((0.5, 0), None, (0.5, 0), (0, 20), (440, 40))),
        ]),
    ])


def volume_row(name, caption, y, root, down, up):
    base = root + "/Box/" + name
    return node(name, rect((0.5, 1), None, (0.5, 1), (0, y), (500, 76)), [], [
        label("Caption", caption, 28, LABEL, "MiddleLeft", rect((0, 0.5), None, (0, 0.5), (0, 0), (130, 60))),
        button("Down", "-", rect((0, 0.5), None, (0, 0.5), (136, 0), (64, 64)), down, root, caption_size=40),
        node("Bar", rect((0, 0.5), None, (0, 0.5), (212, 0), (176, 28)),
             [image("hp_bar_bg", sliced=True, raycast=False),
              {"type": "Slider", "value": 1, "fillRect": "@" + base + "/Bar/FillArea/Fill"}],
             [node("FillArea", rect((0, 0), (1, 1), (0.5, 0.5), (0, 0), (-8, -8)), [], [
                 node("Fill", stretch(), [image("hp_bar_fill", [0.45, 0.8, 1, 1], sliced=True, raycast=False)])])]),
        button("Up", "+", rect((0, 0.5), None, (0, 0.5), (400, 0), (64, 64)), up, root, caption_size=40),
        label("Value", "100%", 22, LABEL, "MiddleRight", rect((1, 0.5), None, (1, 0.5), (0, 0), (40, 60))),
    ])


def toggle_row(name, caption, y, root, call):
    return node(name, rect((0.5, 1), None, (0.5, 1), (0, y), (500, 76)), [], [
        label("Caption", caption, 28, LABEL, "MiddleLeft", rect((0, 0.5), None, (0, 0.5), (0, 0), (220, 60))),
        button("Toggle", "On", rect((1, 0.5), None, (1, 0.5), (0, 0), (200, 64)), call, root),
    ])


def settings_box(root):
    return box(560, 560, [
        title("Settings"),
        volume_row("Music", "Music", -100, root, "MusicDown", "MusicUp"),
        volume_row("Effects", "Effects", -184, root, "EffectsDown", "EffectsUp"),
        toggle_row("Fullscreen", "Fullscreen", -268, root, "ToggleFullscreen"),
        toggle_row("Vsync", "Vsync", -352, root, "ToggleVsync"),
        column_button("BackBtn", "Back", -448, width=300, height=84),
    ])


def settings_ctrl(root):
    b = "@" + root + "/Box/"
    return {"type": "SettingsPanelCtrl", "MusicBar": b + "Music/Bar", "EffectsBar": b + "Effects/Bar",
            "MusicValue": b + "Music/Value", "EffectsValue": b + "Effects/Value",
            "FullscreenValue": b + "Fullscreen/Toggle/Label", "VsyncValue": b + "Vsync/Toggle/Label"}


def setting_panel():
    root = "SettingPanel"
    return node(root, stretch(), [image(None, DIM), {"type": "UISettingPanel"}, settings_ctrl(root)],
                [settings_box(root)])


def buy_button(name, caption, price, y, call, root):
    b = button(name, None, rect((0.5, 1), None, (0.5, 1), (0, y), (440, 84)), call, root)
    b["children"] = [
        label("Label", caption, 30, LABEL, "MiddleLeft", rect((0, 0.5), None, (0, 0.5), (24, 0), (300, 60))),
        node("Price", rect((1, 0.5), None, (1, 0.5), (-24, 0), (100, 60)), [text(price, 30, TITLE, "MiddleRight")]),
    ]
    return b


def player_panel():
    root = "PlayerPanel"
    b = "@" + root + "/Box/"
    skills = []
    for i in range(6):
        x = -200 + i * 80
        skills.append(node("Skill%d" % i, rect((0.5, 0.5), None, (0.5, 0.5), (x, 0), (72, 72)), [], [
            node("Locked", stretch(), [image("icon_lock", [0.8, 0.8, 0.8, 1], raycast=False)]),
            node("Learned", stretch(), [image("skill_%d" % i, raycast=False)], active=False),
        ]))
    return node(root, stretch(), [image(None, DIM), {"type": "UIPlayerPanel"},
                                  {"type": "PlayerPanelCtrl", "CurCoin": b + "Coins/Value",
                                   "UpLevelCoin": b + "UpLevel/Price", "NewSkillCoin": b + "NewSkill/Price",
                                   "SkillList": b + "Skills"}], [
        box(560, 540, [
            title("Hero"),
            node("Coins", rect((0.5, 1), None, (0.5, 1), (0, -92), (440, 56)), [], [
                node("Icon", rect((0, 0.5), None, (0, 0.5), (0, 0), (44, 44)), [image("icon_coin", raycast=False)]),
                node("Value", rect((0, 0.5), None, (0, 0.5), (60, 0), (380, 56)), [text("0", 32, TITLE, "MiddleLeft")]),
            ]),
            buy_button("UpLevel", "Level up", "50", -160, "OnUpLevelBtnDown", root),
            buy_button("NewSkill", "New skill", "100", -256, "OnNewSkillBtnDown", root),
            node("Skills", rect((0.5, 1), None, (0.5, 1), (0, -356), (480, 80)), [], skills),
            column_button("CancelBtn", "Back", -448, width=300, height=76),
        ]),
    ])


# ---- sounds -----------------------------------------------------------------------------------

# (type, sound, volume, delay, loop): every MusicType of the menus.
MENU_SOUNDS = [
    ("MT_MenuBackground", "menu_music", 0.7, 0.5, True),
    ("MT_MainmenuIn", "menu_in", 0.8, 0.0, False),
    ("MT_MainmenuOut", "menu_out", 0.8, 0.0, False),
    ("MT_MainmenuBtn", "mainmenu_btn", 0.9, 0.0, False),
    ("MT_MenuBtn", "click", 0.9, 0.0, False),
    ("MT_MenuLogoIn", "logo_in", 0.8, 0.2, False),
    ("MT_MenuLogoOut", "logo_out", 0.8, 0.0, False),
    ("MT_SubmenuIn", "submenu_in", 0.7, 0.05, False),
    ("MT_SubmenuOut", "submenu_out", 0.7, 0.0, False),
]
PANEL_SOUNDS = ("MT_MenuBtn", "MT_SubmenuIn", "MT_SubmenuOut")


def sound_manager(name, entries, play_on_start=()):
    children = []
    musics = []
    for kind, sound, volume, delay, loop in entries:
        child = kind[3:]
        source = {"type": "AudioSource", "clip": "sound:" + sound, "spatial": False}
        if kind == "MT_MenuBackground":
            source["bus"] = "Music"
        children.append({"name": child, "components": [source]})
        musics.append({"type": kind, "sound": "@%s/%s" % (name, child), "soundVolume": volume,
                       "soundFadeInTime": delay, "isLoop": loop})
    ctrl = {"type": "MainMenuMusicCtrl"}
    if play_on_start:
        ctrl["PlayOnStart"] = list(play_on_start)
    return {"name": name, "components": [{"type": "UISoundManager", "musics": musics}, ctrl], "children": children}


def menu_sounds():
    return sound_manager("MenuSounds", MENU_SOUNDS, ["MT_MenuBackground"])


def panel_manager():
    # The level's panel root: a canvas above the HUD with the manager that shows the panels, and
    # the panels' button sounds.
    sounds = sound_manager("Sounds", [e for e in MENU_SOUNDS if e[0] in PANEL_SOUNDS])
    for m in sounds["components"][0]["musics"]:
        m["sound"] = m["sound"].replace("@Sounds/", "@UIPanels/Sounds/")
    return node("UIPanels", stretch(), [{"type": "Canvas", "referenceResolution": [1280, 720],
                                         "matchWidthOrHeight": 0.5, "sortingOrder": 10},
                                        {"type": "UIPanelManager"}], [sounds])


def menu_settings():
    # The settings in the front end: the same controls, closed by their back button.
    root = "MenuSettings"
    return node(root, stretch(), [image(None, DIM), settings_ctrl(root)], [settings_box(root)])


# ---- front-end scenes ---------------------------------------------------------------------------


def canvas_root(name, children, order=0):
    return node(name, stretch(), [{"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5,
                                   "sortingOrder": order}], children)


def camera(color=(0.07, 0.07, 0.1, 1)):
    return {"name": "Camera", "position": [0, 1, -10], "tag": "MainCamera",
            "components": [{"type": "Camera", "fieldOfView": 60, "backgroundColor": list(color)},
                           {"type": "AudioListener"}]}


def grid_button(name, caption, col, row, call, target, extra=()):
    x = {0: -150, 1: 150, None: 0}[col]
    return button(name, caption, rect((0.5, 1), None, (0.5, 1), (x, -108 - row * 80), (280, 68)), call, target,
                  caption_size=30, extra=extra)


def link(show, hide, back=False, scene=None):
    c = {"type": "ScreenLink"}
    if show:
        c["show"] = "@" + show
    if hide:
        c["hide"] = "@" + hide
    if back:
        c["back"] = True
    if scene:
        c["scene"] = scene
    return c


def screen(name, title_text, children, active=True):
    # Everything of a screen sits in a 600 x 520 group around the centre: on a phone upright or
    # sideways it is whole on screen.
    group = node("Group", rect((0.5, 0.5), None, (0.5, 0.5), (0, 0), (600, 520)), [], [
        label("Title", title_text, 56, TITLE, transform=rect((0.5, 1), None, (0.5, 1), (0, -10), (600, 90)))] + children)
    return node(name, stretch(), [], [group], active=active)


def start_menu():
    m = "Menu"
    start = m + "/Start"
    g = start + "/Group/"
    buttons = [
        grid_button("Continue", "Continue", 0, 0, "OnContinueBtnDown", start),
        grid_button("Easy", "Easy", 1, 0, "OnEasyBtnDown", start),
        grid_button("Normal", "Normal", 0, 1, "OnMidBtnDown", start),
        grid_button("Hard", "Hard", 1, 1, "OnHardBtnDown", start),
        grid_button("Chapters", "Chapters", 0, 2, "Go", g + "Chapters", [link(m + "/Chapters", start)]),
        grid_button("Training", "Training", 1, 2, "Go", g + "Training", [link(m + "/Dojo", start)]),
        grid_button("Settings", "Settings", 0, 3, "Open", m + "/MenuSettings"),
        grid_button("Quit", "Quit", 1, 3, "ExitBtnDown", start),
        grid_button("HowToPlay", "How to play", None, 4, "Go", g + "HowToPlay", [link(None, None, scene="Tutorial")]),
    ]
    start_screen = screen("Start", "RYVANE", buttons)
    start_screen["components"] += [{"type": "startPaneCtrl"}, {"type": "exitGame"}]

    chapters = []
    for i in (1, 2, 3):
        name = "Chapter%d" % i
        path = m + "/Chapters/Group/" + name
        b = button(name, None, rect((0.5, 1), None, (0.5, 1), (-180 + (i - 1) * 180, -160), (150, 150)),
                   "OnSelectBtnDown", path, extra=[{"type": "selectBtnDown", "text": "@" + path + "/Number"}])
        b["children"] = [label("Number", str(i), 64, TITLE)]
        chapters.append(b)
    back_chapters = button("Back", "Back", rect((0.5, 1), None, (0.5, 1), (0, -380), (280, 72)), "Go",
                           m + "/Chapters/Group/Back", extra=[link(start, m + "/Chapters", True)])
    chapter_screen = screen("Chapters", "Chapters", chapters + [back_chapters], active=False)

    d = m + "/Dojo"
    dojo_screen = screen("Dojo", "Training", [
        column_button("Continue", "Continue training", -130, width=420, height=80, call="OnContinueBtnDown", target=d),
        column_button("Start", "New training", -230, width=420, height=80, call="OnStartBtnDown", target=d),
        button("Back", "Back", rect((0.5, 1), None, (0.5, 1), (0, -380), (280, 72)), "Go", d + "/Group/Back",
               extra=[link(start, d, True)]),
    ], active=False)
    dojo_screen["components"].append({"type": "dojoPanelCtrl"})

    settings = {"name": "MenuSettings", "prefab": "Prefabs/UI/MenuSettings", "active": False}
    backdrop = node("Backdrop", stretch(), [image(None, [0.08, 0.09, 0.13, 1], raycast=False)])
    return {"name": "StartMenu", "objects": [
        camera(),
        {"name": "MenuSounds", "prefab": "Prefabs/UI/MenuSounds"},
        canvas_root(m, [backdrop, start_screen, chapter_screen, dojo_screen, settings]),
    ]}


def comic_page(i, chapter, heading, body):
    return node("Page%d" % i, rect((0.5, 0.5), None, (0.5, 0.5), ((i - 1) * 1280, 0), (560, 380)),
                [image("panel", [0.16, 0.15, 0.2, 0.97], sliced=True, raycast=False)], [
        label("Heading", heading, 36, TITLE, transform=rect((0.5, 1), None, (0.5, 1), (0, -20), (520, 56))),
        node("Body", rect((0.5, 1), None, (0.5, 1), (0, -90), (500, 260)), [text(body, 28, LABEL, "UpperLeft")]),
    ])


COMIC_PAGES = {
    1: [("The road to the dojo", "Bandits hold the valley road. Walk from camp to camp and clear each one: "
                                 "the gates close behind you until every enemy of the camp is down."),
        ("Blades", "X and O are your two strikes. Five presses in the right order make a combo; "
                   "the icons under the hit counter show what you have typed so far."),
        ("Stay alive", "Roll out of a swing with the roll button. A swordsman who faces you may "
                       "block: strike him from behind and he falls at once.")],
}


def comics_scene(chapter):
    name = "Comics%02d" % chapter
    v = "Comics/Viewer"
    strip = v + "/Frame/Strip"
    pages = COMIC_PAGES[chapter]
    strip_node = node("Strip", rect((0.5, 0.5), None, (0.5, 0.5), (0, 0), (560, 380)),
                      [{"type": "tipPageCtrl",
                        "pages": ["sprite:digit_%d" % (i + 1) for i in range(len(pages))],
                        "curPageImage": "@" + v + "/Bar/PageNumber/Digit",
                        "playPanel": "@" + v + "/Bar/PlayPanel",
                        "backBtn": "@" + v + "/Bar/First", "lastBtn": "@" + v + "/Bar/Previous",
                        "nextBtn": "@" + v + "/Bar/Next", "curLevelText": "@" + v + "/Chapter/Number"}],
                      [comic_page(i + 1, chapter, h, b) for i, (h, b) in enumerate(pages)])
    frame = node("Frame", rect((0.5, 0.5), None, (0.5, 0.5), (0, 40), (600, 400)), [], [strip_node])
    bar_y = -230
    bar = node("Bar", rect((0.5, 0.5), None, (0.5, 0.5), (0, bar_y), (600, 84)), [], [
        icon_button("First", "icon_back", rect((0.5, 0.5), None, (0.5, 0.5), (-255, 0), (84, 84)), "FirstPage", strip),
        button("Previous", "<", rect((0.5, 0.5), None, (0.5, 0.5), (-160, 0), (84, 84)), "LastPage", strip,
               caption_size=44),
        node("PageNumber", rect((0.5, 0.5), None, (0.5, 0.5), (-70, 0), (72, 84)), [], [
            node("Digit", rect((0.5, 0.5), None, (0.5, 0.5), (0, 0), (48, 66)),
                 [image("digit_1", raycast=False)])]),
        button("Next", ">", rect((0.5, 0.5), None, (0.5, 0.5), (20, 0), (84, 84)), "NextPage", strip,
               caption_size=44),
        node("PlayPanel", rect((0.5, 0.5), None, (0.5, 0.5), (190, 0), (220, 84)), [], [
            button("Play", "Play", stretch(), "LoadLevel", strip, caption_size=34)]),
    ])
    chapter_label = node("Chapter", rect((0.5, 0.5), None, (0.5, 0.5), (0, 285), (400, 50)), [], [
        label("Caption", "Chapter", 32, TITLE, "MiddleRight", rect((0.5, 0.5), None, (1, 0.5), (10, 0), (200, 50))),
        label("Number", str(chapter), 32, TITLE, "MiddleLeft", rect((0.5, 0.5), None, (0, 0.5), (20, 0), (80, 50))),
    ])
    viewer = node("Viewer", rect((0.5, 0.5), None, (0.5, 0.5), (0, 0), (600, 640)), [], [chapter_label, frame, bar])
    backdrop = node("Backdrop", stretch(), [image(None, [0.05, 0.05, 0.07, 1], raycast=False)])
    root = canvas_root("Comics", [backdrop, viewer])
    return {"name": name, "objects": [camera((0.05, 0.05, 0.07, 1)), {"name": "MenuSounds", "prefab": "Prefabs/UI/MenuSounds"},
                                       root]}


TUTORIAL_STEPS = [
    ("Move", "Walk with the stick at the bottom left (or W, A, S, D). The hero turns where you lead."),
    ("Strike", "X and O strike (J and K on a keyboard). Five strikes in the right order make a combo."),
    ("Roll", "The roll button (space) dodges. Roll away from a swing you cannot block."),
    ("Pause", "The pause button at the top right, Escape or the gamepad's Start stop the fight."),
]


def tutorial_scene():
    t = "Tutorial"
    steps = []
    for i, (heading, body) in enumerate(TUTORIAL_STEPS):
        last = i == len(TUTORIAL_STEPS) - 1
        call = "Finish" if last else "Next%d" % (i + 1)
        caption = "Done" if last else "Next"
        steps.append(node("Step%d" % i, rect((0.5, 0.5), None, (0.5, 0.5), (0, 0), (560, 420)),
                          [image("panel", [0.13, 0.13, 0.18, 0.96], sliced=True)], [
            label("Title", "%s  (%d/%d)" % (heading, i + 1, len(TUTORIAL_STEPS)), 38, TITLE,
                  transform=rect((0.5, 1), None, (0.5, 1), (0, -24), (520, 56))),
            node("Body", rect((0.5, 1), None, (0.5, 1), (0, -100), (500, 200)), [text(body, 30, LABEL, "UpperLeft")]),
            button("Next", caption, rect((0.5, 0), None, (0.5, 0), (0, 28), (280, 76)), call, t),
        ], active=(i == 0)))
    root = node(t, stretch(), [{"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5},
                               {"type": "Tutorials", "step": ["@%s/Step%d" % (t, i) for i in range(len(steps))],
                                "loadscene": "StartMenu", "duration": 1.0, "color": [0, 0, 0, 1]}],
                [node("Backdrop", stretch(), [image(None, [0.07, 0.08, 0.11, 1], raycast=False)])] + steps)
    return {"name": "Tutorial", "objects": [camera(), {"name": "MenuSounds", "prefab": "Prefabs/UI/MenuSounds"}, root]}


def dojo_scene():
    # The training room the training panel opens: the Sandbox (the hero, a zone of standing enemies
    # of every kind with PlayerTrainingGround, the HUD and the pause panels) under the name "dojo".
    with open(os.path.join(ROOT, "scenes", "Sandbox.json"), encoding="utf-8") as f:
        scene = json.load(f)
    scene["name"] = "dojo"
    return scene


FILES = {
    "prefabs/Prefabs/UIPanelPrefabs/MainPanel.json": main_panel,
    "prefabs/Prefabs/UIPanelPrefabs/StopPanel.json": stop_panel,
    "prefabs/Prefabs/UIPanelPrefabs/PlayerPanel.json": player_panel,
    "prefabs/Prefabs/UIPanelPrefabs/SettingPanel.json": setting_panel,
    "prefabs/Prefabs/UI/UIPanels.json": panel_manager,
    "prefabs/Prefabs/UI/MenuSounds.json": menu_sounds,
    "prefabs/Prefabs/UI/MenuSettings.json": menu_settings,
    "scenes/StartMenu.json": start_menu,
    "scenes/Comics01.json": lambda: comics_scene(1),
    "scenes/Tutorial.json": tutorial_scene,
    "scenes/dojo.json": dojo_scene,
}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--list", action="store_true")
    args = parser.parse_args()
    if args.list:
        print("\n".join(sorted(FILES)))
        return 0
    for path, make in sorted(FILES.items()):
        full = os.path.join(ROOT, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as out:
            json.dump(make(), out, indent=1, ensure_ascii=False)
            out.write("\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
