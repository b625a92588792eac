#!/usr/bin/env python3
"""Writes a menu scene with every panel of the upgrade menu (title, main menu, hero upgrades, skills,
quests, shop, lives), its counters, markers and buttons, wired to MainMenuControl, MissionControl,
IAPManager, AdsController, InitScript and LIFESAddCounter. Layouts are fractions of the screen
(anchors), so the panels fit wide and tall windows alike.

    tools/make_main_menu.py              content/scenes/MenuPreview.json (the menu on its own)
    tools/make_main_menu.py MainMenu     content/scenes/MainMenu.json (the scene levels return to)
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ui_nodes import DIM, GOLD, INK, WHITE, button, image, node, rect, text  # noqa: E402,F401


def panel(name, title, children, active=False, back=True):
    kids = [node("Backdrop", (0, 0, 1, 1), [image([0.07, 0.09, 0.13, 1])]),
            node("Rim", (0, 0.985, 1, 1), [image(GOLD)]),
            text("Title", (0.05, 0.88, 0.95, 0.98), title, 40, GOLD)]
    kids += children
    if back:
        kids.append(button("Back", (0.02, 0.015, 0.26, 0.1), "Back", "@Menu", "BackMenu"))
    return node(name, (0, 0, 1, 1), [], kids, active)


def markers(prefix, count, box):
    x0, y0, x1, y1 = box
    w = (x1 - x0) / count
    return [node("%s%d" % (prefix, i), (x0 + w * i + w * 0.12, y0, x0 + w * (i + 1) - w * 0.12, y1),
                 [image(GOLD, "white")], active=False) for i in range(count)]


def rows(count, top=0.86, bottom=0.12):
    h = (top - bottom) / count
    return [(top - h * (i + 1) + h * 0.08, top - h * i - h * 0.08) for i in range(count)]


# ---- the menu's own values ----
stat_prices = [0, 100, 200, 300, 450, 650, 900, 1200, 1600, 2200]
damage_values = [20, 24, 28, 32, 36, 40, 45, 50, 55, 60]        # the hero's tables (Hero.json)
health_values = [100, 120, 140, 160, 180, 200, 225, 250, 275, 300]
critical_values = [2.0, 2.1, 2.2, 2.3, 2.4, 2.5, 2.6, 2.7, 2.8, 3.0]
skill_prices = [0, 5, 10, 15, 20, 30, 40, 50, 65, 80, 100, 120, 150, 200]
skill_names = ["Iron Wrist", "Keen Edge", "Swift Step", "Stone Skin", "Battle Cry", "Last Stand"]
quests = [
    ("Buy hero upgrades", [1, 3, 5, 8, 12]), ("Win levels", [1, 2, 3, 5, 8]),
    ("Learn skills", [1, 3, 6, 10, 15]), ("Shop purchases", [1, 2, 3, 5, 8]),
    ("Secret deeds", [1, 2, 3, 4, 5]), ("Conquer stages", [3, 6, 9, 15, 24]),
    ("Watch ads", [1, 3, 5, 10, 20]), ("Hoard gems", [50, 100, 200, 500, 1000]),
    ("Hoard coins", [1000, 5000, 10000, 25000, 50000]), ("Start levels", [5, 10, 20, 40, 80]),
]
quest_gems = [5, 10, 15, 20, 30]
quest_coins = [200, 400, 600, 800, 1000]
packs = [("Gem50", "50 gems"), ("Gem120", "120 gems"), ("Gem280", "280 gems"), ("Gem1500", "1500 gems"),
         ("Coin5000", "5000 coins"), ("Coin12000", "12000 coins"), ("Coin28000", "28000 coins"),
         ("Coin150000", "150000 coins")]
prefix = "com.ryvane.game"

# ---- panels ----
title_bg = node("PanelMainBg", (0, 0, 1, 1), [], [
    node("Backdrop", (0, 0, 1, 1), [image([0.05, 0.06, 0.1, 1])]),
    text("Name", (0.05, 0.55, 0.95, 0.8), "RYVANE", 96, GOLD),
    text("Motto", (0.05, 0.45, 0.95, 0.55), "Steel, coin and courage", 30, DIM),
    button("Start", (0.3, 0.2, 0.7, 0.34), "Enter", "@Menu", "OpenPanelMenu", 34),
])

top = "@MenuCanvas/PanelMenu/TopBar/"
main_menu = panel("PanelMenu", "Camp", [
    node("TopBar", (0, 0.78, 1, 0.88), [], [
        node("CoinIcon", (0.02, 0.15, 0.07, 0.85), [image(WHITE, "icon_coin")]),
        text("Coins", (0.08, 0, 0.3, 1), "0", 28, GOLD, "MiddleLeft"),
        node("GemIcon", (0.32, 0.15, 0.37, 0.85), [image(WHITE, "icon_gem")]),
        text("Gems", (0.38, 0, 0.55, 1), "0", 28, [0.6, 0.85, 1, 1], "MiddleLeft"),
        node("HeartIcon", (0.57, 0.15, 0.62, 0.85), [image(WHITE, "icon_heart")]),
        text("Lives", (0.63, 0, 0.75, 1), "5/5", 28, WHITE, "MiddleLeft"),
        text("Countdown", (0.75, 0, 0.88, 1), "FULL", 24, DIM, "MiddleLeft",
             [{"type": "LIFESAddCounter", "text": top + "Countdown"}]),
        button("AddLives", (0.89, 0.1, 0.98, 0.9), "+", "@Menu", "OpenBuyLive", 32),
    ]),
    button("Hero", (0.08, 0.55, 0.48, 0.72), "Hero", "@Menu", "OpenPanelRyvane", 32),
    button("Skills", (0.52, 0.55, 0.92, 0.72), "Skills", "@Menu", "OpenPanelSkill", 32),
    button("Quests", (0.08, 0.35, 0.48, 0.52), "Quests", "@Menu", "OpenPanelQuest", 32),
    button("Shop", (0.52, 0.35, 0.92, 0.52), "Shop", "@Menu", "OpenPanelShop", 32),
    button("FreeCoins", (0.08, 0.15, 0.92, 0.32), "Watch an ad: 500 coins", "@Menu", "ClickRewardAds", 30,
           [0.55, 0.8, 0.45, 1]),
], active=False, back=False)

hero_rows = []
for (label, call, key), (y0, y1) in zip(
        [("Damage", "btnUpgradeDamage", "Damage"), ("Health", "btnUpgradeHealth", "Health"),
         ("Reach", "btnUpgradeCritical", "Critical")], rows(3)):
    hero_rows.append(node(key + "Row", (0.03, y0, 0.97, y1), [image([0.12, 0.15, 0.21, 1], "panel_light", True)], [
        text("Name", (0.02, 0.5, 0.3, 1), label, 30, GOLD, "MiddleLeft"),
        text("Value", (0.02, 0, 0.3, 0.5), "0", 26, WHITE, "MiddleLeft"),
        node("Markers", (0.32, 0.3, 0.7, 0.7), [], markers("Level", 10, (0, 0, 1, 1))),
        button("Upgrade", (0.73, 0.15, 0.98, 0.85), None, "@Menu", call,
               children=[node("CoinIcon", (0.05, 0.2, 0.25, 0.8), [image(WHITE, "icon_coin", raycast=False)]),
                         text("Price", (0.28, 0, 0.98, 1), "0", 28, INK)]),
    ]))
hero = panel("PanelRyvane", "Hero", hero_rows)

skill_rows = []
for i, (y0, y1) in enumerate(rows(6)):
    n = i + 1
    skill_rows.append(node("Skill%dRow" % n, (0.03, y0, 0.97, y1), [image([0.12, 0.15, 0.21, 1], "panel_light", True)], [
        text("Name", (0.02, 0, 0.28, 1), skill_names[i], 24, GOLD, "MiddleLeft"),
        node("Markers", (0.3, 0.3, 0.72, 0.7), [], markers("Level", 14, (0, 0, 1, 1))),
        button("Upgrade", (0.75, 0.1, 0.98, 0.9), None, "@Menu", "btnUpgradeSkill%d" % n,
               children=[node("GemIcon", (0.05, 0.15, 0.25, 0.85), [image(WHITE, "icon_gem", raycast=False)]),
                         text("Price", (0.28, 0, 0.98, 1), "0", 24, INK)]),
    ]))
skills = panel("PanelSkill", "Skills", skill_rows)

quest_rows = []
for i, (y0, y1) in enumerate(rows(10)):
    n = i + 1
    quest_rows.append(node("Quest%dRow" % n, (0.03, y0, 0.97, y1), [image([0.12, 0.15, 0.21, 1], "panel_light", True)], [
        text("Name", (0.02, 0, 0.3, 1), quests[i][0], 20, GOLD, "MiddleLeft"),
        node("Bar", (0.31, 0.2, 0.6, 0.8), [image([0.05, 0.05, 0.08, 1])], [
            node("Fill", (0, 0, 1, 1), [{"type": "Image", "color": [0.45, 0.75, 0.35, 1], "imageType": "Filled",
                                         "fillMethod": "Horizontal", "fillAmount": 0}]),
            text("Progress", (0, 0, 1, 1), "0/0", 18, WHITE),
        ]),
        button("Claim", (0.62, 0.08, 0.88, 0.92), None, "@Missions", "btnGetRewardQuest%d" % n, children=[
            node("GemIcon", (0.03, 0.2, 0.15, 0.8), [image(WHITE, "icon_gem", raycast=False)]),
            text("Gems", (0.16, 0, 0.42, 1), "0", 18, INK, "MiddleLeft"),
            node("CoinIcon", (0.45, 0.2, 0.57, 0.8), [image(WHITE, "icon_coin", raycast=False)]),
            text("Coins", (0.58, 0, 0.98, 1), "0", 18, INK, "MiddleLeft")]),
        button("Dev", (0.9, 0.15, 0.98, 0.85), "+", "@Missions", "HackMission%d" % n, 18, DIM),
    ]))
quest_panel = panel("PanelQuest", "Quests", quest_rows)

shop_buttons = []
for i, (suffix, label) in enumerate(packs):
    col, row = i % 2, i // 2
    x0 = 0.04 + col * 0.48
    (y0, y1) = rows(4)[row]
    path = "@MenuCanvas/PanelShop/%s" % suffix
    shop_buttons.append(node(suffix, (x0, y0, x0 + 0.44, y1), [
        image([0.55, 0.8, 1, 1] if suffix.startswith("Gem") else GOLD, "button", True),
        {"type": "Button"},
        {"type": "IAPButton", "productId": prefix + "." + suffix, "priceText": path + "/Price"}], [
        node("Icon", (0.03, 0.2, 0.15, 0.8), [image(WHITE, "icon_gem" if suffix.startswith("Gem") else "icon_coin",
                                                     raycast=False)]),
        text("Label", (0.17, 0.45, 0.97, 0.95), label, 26, INK, "MiddleLeft"),
        text("Price", (0.17, 0.05, 0.97, 0.5), "", 22, INK, "MiddleLeft"),
    ]))
shop = panel("PanelShop", "Shop", shop_buttons)

dialog = node("PanelDialog", (0, 0, 1, 1), [image([0, 0, 0, 0.6])], [], active=False)
buy_live = node("PanelBuyLive", (0, 0, 1, 1), [image([0, 0, 0, 0.7])], [
    node("Box", (0.15, 0.3, 0.85, 0.7), [image([0.1, 0.12, 0.18, 1], "panel", True)], [
        text("Question", (0.05, 0.45, 0.95, 0.95), "Out of lives? Refill all five for 1500 coins.", 28),
        button("Buy", (0.08, 0.08, 0.46, 0.4), "Refill", "@Menu", "BuyLife", 28),
        button("Close", (0.54, 0.08, 0.92, 0.4), "Not now", "@Menu", "CloseBuyLive", 28, DIM),
    ])], active=False)
tutorial = text("Tutorial", (0.3, 0.02, 0.98, 0.1), "Tip: win level 1 to open the road ahead", 22, DIM, "MiddleRight")
tutorial["active"] = False
cover = node("PanelTransition", (0, 0, 1, 1), [image([0.02, 0.02, 0.03, 1])], [], active=False)

canvas = {"name": "MenuCanvas", "components": [
    rect(0, 0, 1, 1),
    {"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5}],
    "children": [title_bg, main_menu, hero, skills, quest_panel, shop, dialog, buy_live, tutorial, cover]}

m = "@MenuCanvas/"
menu_fields = {
    "type": "MainMenuControl",
    "PanelMainBg": m + "PanelMainBg", "PanelTransition": m + "PanelTransition", "PanelMenu": m + "PanelMenu",
    "PanelRyvane": m + "PanelRyvane", "PanelSkill": m + "PanelSkill", "PanelQuest": m + "PanelQuest",
    "PanelShop": m + "PanelShop", "PanelDialog": m + "PanelDialog", "PanelBuyLive": m + "PanelBuyLive",
    "Tutorial": m + "Tutorial",
    "coinText": top + "Coins", "gemText": top + "Gems", "liveText": top + "Lives",
    "PriceUpgradeDamage": stat_prices, "PriceUpgradeHealth": stat_prices, "PriceUpgradeCritical": stat_prices,
    "DamageLevelValue": damage_values, "HealthLevelValue": health_values, "CriticalLevelValue": critical_values,
    "PriceUpgradeSkill": skill_prices,
}
for key, stat in (("Damage", "Damage"), ("Health", "Health"), ("Critical", "Critical")):
    row = m + "PanelRyvane/%sRow/" % key
    menu_fields["PriceText" + stat] = row + "Upgrade/Price"
    menu_fields["Avaible%sObj" % stat] = [row + "Markers/Level%d" % i for i in range(10)]
menu_fields["DamageTextLevel"] = m + "PanelRyvane/DamageRow/Value"
menu_fields["HealthTextValue"] = m + "PanelRyvane/HealthRow/Value"
menu_fields["CriticalTextValue"] = m + "PanelRyvane/CriticalRow/Value"
for n in range(1, 7):
    row = m + "PanelSkill/Skill%dRow/" % n
    menu_fields["PriceTextSkill_%d" % n] = row + "Upgrade/Price"
    menu_fields["AvaiableSkill_%d_Obj" % n] = [row + "Markers/Level%d" % i for i in range(14)]

missions = {"type": "MissionControl"}
for n in range(1, 11):
    row = m + "PanelQuest/Quest%dRow/" % n
    missions["gemTextQuest%d" % n] = row + "Claim/Gems"
    missions["coinTextQuest%d" % n] = row + "Claim/Coins"
    missions["RewardGemQuest%d" % n] = quest_gems
    missions["RewardCoinQuest%d" % n] = quest_coins
    missions["countQuest%d" % n] = quests[n - 1][1]
    missions["processText%d" % n] = row + "Bar/Progress"
    missions["progressFill%d" % n] = row + "Bar/Fill"

scene_name = sys.argv[1] if len(sys.argv) > 1 else "MenuPreview"
scene = {"name": scene_name, "objects": [
    {"name": "Coins", "components": [{"type": "CoinManager", "initialCoins": 0}]},
    {"name": "Gems", "components": [{"type": "GemManager", "initialGems": 0}]},
    {"name": "Ads", "components": [{"type": "AdsController"}]},
    {"name": "Lives", "components": [{"type": "InitScript"}]},
    {"name": "Missions", "components": [missions]},
    {"name": "Shop", "components": [{"type": "IAPManager", "productIdPrefix": prefix}]},
    {"name": "Menu", "components": [menu_fields]},
    {"name": "Camera", "position": [0, 2, -6], "components": [{"type": "Camera"}]},
    {"name": "NoFightControls", "components": [{"type": "TouchControlsOff"}]},
    canvas,
]}

root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
path = os.path.join(root, "content", "scenes", scene_name + ".json")
with open(path, "w") as f:
    json.dump(scene, f, indent=1)
    f.write("\n")
print("wrote", path)
