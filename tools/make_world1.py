#!/usr/bin/env python3
"""Writes the scenes of world 1 that are not written by other tools: the first-run screen
(content/scenes/SplashScreen.json), the menu "MainMenu" (the upgrade menu of tools/make_main_menu.py
with the world-1 map on its main panel) and the three levels (Level1.json, Level2.json, Level3.json).
The training ground "dojo" comes from tools/make_menus.py.

Every level is one walled corridor that the hero walks north through. Its pieces, in order:
  start -> combat zones behind barriers -> a lever that raises a gate (the camera rises to show it)
  -> a camera trigger whose game zone holds breakable crates, beside a spike trap
  -> a teleport past a wall -> the last combat zone (rounds; clearing it wins the level).

Difficulty grows from level to level (see content/scenes/README.md for the numbers and why):
  Level1  peasants and easy swordsmen, one zone in rounds whose important enemy is a swordsman.
  Level2  swordsmen, bowmen and a two-sword fighter; two zones in rounds.
  Level3  every kind; the mini-boss is the important enemy of the last zone, Orochi its last round.

Run from the repository root: python3 tools/make_world1.py
"""
import json
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_test_level as lv  # noqa: E402  (shares the corridor pieces with the test level)
from ui_nodes import DIM, GOLD, INK, WHITE, button, image, node, rect, text  # noqa: E402

HALF_WIDTH = lv.HALF_WIDTH
WIDTH = 2 * HALF_WIDTH


def zone(name, z, lock_in, lock_out, points, rounds=None, last=False, depth=6):
    comp = {"type": "SpawnZone", "LockIn": "@" + lock_in,
            "SpawnPoints": ["@%s/%s" % (name, p["name"]) for p in points]}
    if lock_out:
        comp["LockOut"] = "@" + lock_out
    if rounds:
        comp["SpawnRounds"] = rounds
    if last:
        comp.update({"nextLevel": True, "duration": 1.0, "color": [0, 0, 0, 1]})
    return {"name": name, "position": [0, 0, z],
            "components": [
                {"type": "BoxCollider", "size": [WIDTH, 4, depth], "center": [0, 2, 0], "isTrigger": True},
                comp],
            "children": points}


def round_(delay, min_left, spawns):
    return {"SpawnDelay": delay, "MinEnemiesFomLastRound": min_left, "Spawns": spawns}


def lever(z, gate_z):
    return {"name": "LeverWorks",
            "components": [{"type": "Animation", "clips": ["clip:level/lever_gate"]}],
            "children": [
                {"name": "Lever", "position": [4.5, 0, z],
                 "components": [
                     {"type": "SphereCollider", "isTrigger": True, "radius": 0.8, "center": [0, 0.9, 0]},
                     {"type": "TriggerObject", "entryTransform": "@LeverWorks/Lever/Entry",
                      "InteractionObject": "@LeverWorks", "ObjectAnim": "clip:level/lever_gate",
                      "CameraAnimation": "clip:camera/leverReveal"}],
                 "children": [
                     {"name": "Base", "position": [0, 0.3, 0.6], "components": [
                         {"type": "MeshRenderer", "mesh": "Box", "size": [0.6, 0.6, 0.4],
                          "material": "material:stone"}]},
                     {"name": "Handle", "position": [0, 0.6, 0.6], "rotation": [-30, 0, 0], "components": [
                         {"type": "MeshRenderer", "mesh": "Box", "size": [0.08, 0.8, 0.08], "offset": [0, 0.4, 0],
                          "material": "material:metal"}]},
                     {"name": "Entry", "position": [0, 0, -0.4]}]},
                {"name": "Gate", "position": [0, 0, gate_z],
                 "children": [
                     {"name": "Door", "components": [
                         {"type": "BoxCollider", "size": [WIDTH, 3, 0.6], "center": [0, 1.5, 0]},
                         {"type": "MeshRenderer", "mesh": "Box", "size": [WIDTH, 3, 0.6], "offset": [0, 1.5, 0],
                          "material": "material:wood"}]}]}]}


def crates(name, z, xs):
    children = []
    for i, x in enumerate(xs):
        crate = "Crate%d" % (i + 1)
        children.append(
            {"name": crate, "position": [x, 0, 0], "components": [
                {"type": "BreakableObject", "BreakableModel": "@%s/%s/Model" % (name, crate),
                 "AnimBreak": "clip:level/crate_break"}],
             "children": [
                 {"name": "Model", "position": [0, 0.4, 0], "components": [
                     {"type": "BoxCollider", "size": [0.8, 0.8, 0.8]},
                     {"type": "MeshRenderer", "mesh": "Box", "size": [0.8, 0.8, 0.8], "material": "material:wood"},
                     {"type": "Animation", "clips": ["clip:level/crate_break"]}]}]})
    camera = {"name": "Camera" + name, "position": [0, 0, z - 2.5],
              "components": [
                  {"type": "BoxCollider", "size": [WIDTH, 4, 3], "center": [0, 2, 0], "isTrigger": True},
                  {"type": "TriggerCamera", "currentGameZone": "@" + name}]}
    return [camera, {"name": name, "position": [-3.5, 0, z], "children": children}]


def spikes(name, pos):
    return {"name": name, "position": pos,
            "components": [
                {"type": "BoxCollider", "size": [1.6, 1.2, 1.6], "center": [0, 0.6, 0], "isTrigger": True},
                {"type": "DamageObject"}],
            "children": [
                {"name": "Look", "components": [
                    {"type": "MeshRenderer", "mesh": "Box", "size": [1.6, 0.25, 1.6], "offset": [0, 0.125, 0],
                     "material": "material:metal"}]}]}


def teleport(z, wall_z, exit_z):
    return [
        lv.box("WallAcross", [0, 1.5, wall_z], [WIDTH, 3, 1]),
        {"name": "Teleport1", "position": [0, 0, z],
         "components": [
             {"type": "BoxCollider", "size": [2.5, 3, 1.5], "center": [0, 1.5, 0], "isTrigger": True},
             {"type": "Teleport", "Destination": "@TeleportExit", "TeleportDelay": 0.3, "Sound": "sound:roll"},
             {"type": "MeshRenderer", "mesh": "Box", "size": [2.5, 0.05, 1.5], "material": "material:metal"}]},
        {"name": "TeleportExit", "position": [0, 0, exit_z]}]


def corridor(name, length, music):
    center = length / 2 - 6
    return [
        {"name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "Light", "intensity": 1.0}]},
        lv.box("Ground", [0, -0.5, center], [WIDTH, 1, length], material="ground", layer=10),
        lv.box("WallWest", [-HALF_WIDTH - 0.5, 1, center], [1, 2, length]),
        lv.box("WallEast", [HALF_WIDTH + 0.5, 1, center], [1, 2, length]),
        lv.box("WallSouth", [0, 1, center - length / 2 - 0.5], [WIDTH + 2, 2, 1]),
        lv.box("WallNorth", [0, 1, center + length / 2 + 0.5], [WIDTH + 2, 2, 1]),
        {"name": "PlayerStart", "position": [0, 0, 0], "components": [{"type": "SpawnPointPlayer", "player": "@Hero"}]},
        {"name": "Hero", "prefab": "Prefabs/Player/Hero", "position": [0, 0, 0],
         "components": [{"type": "AudioSource", "clip": "sound:" + music, "loop": True, "playOnAwake": True,
                         "volume": 0.5}]},
        {"name": "CameraRig", "prefab": "Prefabs/Camera/CameraRig",
         "components": [{"type": "CameraBehaviour", "Target": "@Hero"}]},
        {"name": "HUD", "prefab": "Prefabs/UI/HUD"},
        {"name": "UIPanels", "prefab": "Prefabs/UI/UIPanels"},
        {"name": "CombatEffects", "prefab": "Prefabs/Effects/CombatEffectsManager"},
        {"name": "CoinManager", "components": [{"type": "CoinManager", "initialCoins": 0}]},
        {"name": "GameController", "components": [{"type": "GameController"}]},
        {"name": "LevelManager", "components": [{"type": "LevelManager", "LevelName": name,
                                                 "nextLevelName": "MainMenu"}]},
        {"name": "Enemy"},
    ]


P = lv.point
S = lv.spawn


def level1():
    o = corridor("Level1", 96, "music_loop")
    o += [lv.barrier("Barrier1", 4), lv.barrier("Barrier2", 17),
          zone("Zone1", 10, "Barrier1", "Barrier2",
               [P("P1", [-3, 0, 4], "PeasantLow"), P("P2", [3, 0, 4.5], "Peasant")]),
          lever(20, 23)]
    o += crates("GameZone1", 29.5, [0, 1.2])
    o += [spikes("Spikes", [4.5, 0, 30.5])]
    o += teleport(33, 36, 39)
    o += [lv.barrier("Barrier3", 42), lv.barrier("Barrier4", 56),
          zone("Zone2", 49, "Barrier3", "Barrier4",
               [P("P1", [-3, 0, 4], "SwordsManLow"), P("P2", [3, 0, 4], "Peasant"),
                P("P3", [0, 0, 5], "PeasantLow")]),
          lv.barrier("Barrier5", 62),
          zone("Zone3", 70, "Barrier5", None,
               [P("P1", [-3, 0, 3]), P("P2", [3, 0, 3]), P("P3", [0, 0, 6])],
               rounds=[round_(0, 0, [S("PeasantLow"), S("SwordsManLow", 0.5)]),
                       round_(3, 1, [S("SwordsMan", 0.2, important=True), S("Peasant", 0.5)])],
               last=True, depth=8)]
    return {"name": "Level1", "objects": o}


def level2():
    o = corridor("Level2", 110, "music_loop")
    o += [lv.barrier("Barrier1", 4), lv.barrier("Barrier2", 18),
          zone("Zone1", 10, "Barrier1", "Barrier2",
               [P("P1", [-3, 0, 4], "SwordsMan"), P("P2", [3, 0, 4.5], "Peasant"),
                P("P3", [0, 0, 6], "Bowman")]),
          lever(21, 24)]
    o += crates("GameZone1", 30.5, [0, 1.2, 2.4])
    o += [spikes("Spikes", [4.5, 0, 31.5]), spikes("Spikes2", [-4.5, 0, 46])]
    o += teleport(34, 37, 40)
    o += [lv.barrier("Barrier3", 43), lv.barrier("Barrier4", 60),
          zone("Zone2", 51, "Barrier3", "Barrier4",
               [P("P1", [-3, 0, 4]), P("P2", [3, 0, 4]), P("P3", [0, 0, 6])],
               rounds=[round_(0, 0, [S("SwordsMan"), S("Peasant", 0.5)]),
                       round_(3, 1, [S("TwoSwordsMan", 0.2, important=True), S("Bowman", 0.5)])]),
          lv.barrier("Barrier5", 66),
          zone("Zone3", 75, "Barrier5", None,
               [P("P1", [-3, 0, 3]), P("P2", [3, 0, 3]), P("P3", [0, 0, 6]), P("P4", [-4, 0, 0], yaw=90)],
               rounds=[round_(0, 0, [S("SwordsMan"), S("Bowman", 0.5)]),
                       round_(3, 1, [S("TwoSwordsMan", 0.2, important=True), S("Peasant", 0.5)]),
                       round_(4, 1, [S("SwordsMan"), S("PeasantLow", 0.5)])],
               last=True, depth=8)]
    return {"name": "Level2", "objects": o}


def level3():
    o = corridor("Level3", 124, "music_loop")
    o += [lv.barrier("Barrier1", 4), lv.barrier("Barrier2", 18),
          zone("Zone1", 10, "Barrier1", "Barrier2",
               [P("P1", [-3, 0, 4], "TwoSwordsMan"), P("P2", [3, 0, 4.5], "SwordsMan"),
                P("P3", [0, 0, 6], "Bowman")]),
          lever(21, 24)]
    o += crates("GameZone1", 30.5, [0, 1.2])
    o += [spikes("Spikes", [4.5, 0, 31.5]), spikes("Spikes2", [-4.5, 0, 47])]
    o += teleport(34, 37, 40)
    o += [lv.barrier("Barrier3", 43), lv.barrier("Barrier4", 61),
          zone("Zone2", 51, "Barrier3", "Barrier4",
               [P("P1", [-3, 0, 4]), P("P2", [3, 0, 4]), P("P3", [0, 0, 6])],
               rounds=[round_(0, 0, [S("SwordsMan"), S("Bowman", 0.5)]),
                       round_(3, 1, [S("MiniBoss01", 0.2, important=True), S("Peasant", 0.5)]),
                       round_(4, 1, [S("Peasant"), S("Bowman", 0.5)])]),
          lv.barrier("Barrier5", 67),
          zone("Zone3", 80, "Barrier5", None,
               [P("P1", [-3, 0, 3]), P("P2", [3, 0, 3]), P("P3", [0, 0, 6]), P("P4", [-4, 0, 0], yaw=90)],
               rounds=[round_(0, 0, [S("Peasant"), S("SwordsManLow", 0.5)]),
                       round_(3, 0, [S("BossOrochi", 0.2)])],
               last=True, depth=8)]
    return {"name": "Level3", "objects": o}


def splash_screen():
    """The first scene of the game. A first start asks whether to begin a new journey (Yes writes
    the starting values and fades into the menu; No goes to the menu without keeping them); every
    later start goes straight on to the menu."""
    dialog = node("Dialog", (0, 0, 1, 1), [image([0, 0, 0, 0.55])], [
        node("Box", (0.12, 0.2, 0.88, 0.62), [image([0.1, 0.12, 0.18, 1], "panel", True)], [
            text("Question", (0.05, 0.45, 0.95, 0.95),
                 "Welcome, swordsman. Begin your journey with 5 lives and the hero's first training?", 28),
            button("Yes", (0.08, 0.08, 0.46, 0.4), "Begin", "@Splash", "Yes", size=30),
            button("No", (0.54, 0.08, 0.92, 0.4), "Not now", "@Splash", "No", size=30, color=DIM),
        ])], active=False)
    canvas = {"name": "SplashCanvas", "components": [
        rect(0, 0, 1, 1), {"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5}],
        "children": [
            node("Backdrop", (0, 0, 1, 1), [image([0.05, 0.06, 0.1, 1])]),
            text("Name", (0.05, 0.66, 0.95, 0.9), "RYVANE", 96, GOLD),
            text("Motto", (0.05, 0.6, 0.95, 0.68), "Steel, coin and courage", 30, DIM),
            dialog]}
    return {"name": "SplashScreen", "objects": [
        {"name": "Camera", "position": [0, 2, -6], "components": [{"type": "Camera"}]},
        {"name": "NoFightControls", "components": [{"type": "TouchControlsOff"}]},
        {"name": "Splash", "components": [
            {"type": "SplashScreen", "NextScreen": "MainMenu", "dialog": "@SplashCanvas/Dialog",
             "duration": 1.0, "color": [0, 0, 0, 1]}]},
        canvas]}


LEVELS = [(1, "Level1"), (2, "Level2"), (3, "Level3")]


def level_button(number, scene):
    """A button of the world map. `Locked` is the plate that shows the level open (it covers the
    lock); it turns white once the level is done, and `FinishObj` (a star) shows beside it."""
    x0 = 0.04 + (number - 1) * 0.32
    path = "@MenuCanvas/PanelMenu/Map/Level%d/" % number
    return node("Level%d" % number, (x0, 0.05, x0 + 0.28, 0.95), [
        image([0.3, 0.32, 0.38, 1], "button", True),
        {"type": "Button", "onClick": {"target": "@MenuCanvas/PanelMenu/Map/Level%d" % number, "call": "LoadScene"}},
        {"type": "MainMenu_Level", "worldNumber": 1, "levelNumber": number, "loadscene": scene,
         "Locked": path + "Locked", "FinishObj": path + "FinishObj", "duration": 1.0,
         "color": [0, 0, 0, 1]}], [
        node("LockIcon", (0.3, 0.15, 0.7, 0.85), [image(DIM, "icon_lock", raycast=False, aspect=True)]),
        node("Locked", (0, 0, 1, 1), [image([0.85, 0.66, 0.3, 1], "button", True, raycast=False)], [
            text("Label", (0, 0, 1, 1), "Level %d" % number, 30, INK)], active=False),
        node("FinishObj", (0.8, 0.55, 0.97, 0.97), [image(WHITE, "icon_star", raycast=False, aspect=True)],
             active=False),
    ])


def find(obj, name):
    for child in obj.get("children", []):
        if child["name"] == name:
            return child
    raise KeyError(name)


def set_box(obj, box):
    r = obj["components"][0]
    r["anchorMin"], r["anchorMax"] = [box[0], box[1]], [box[2], box[3]]


def main_menu(root):
    """The upgrade menu with the world map: written by tools/make_main_menu.py under the name
    "MainMenu", then the map goes on the main panel under the counters and buttons."""
    subprocess.run([sys.executable, os.path.join(root, "tools", "make_main_menu.py"), "MainMenu"], check=True,
                   stdout=subprocess.DEVNULL)
    path = os.path.join(root, "content", "scenes", "MainMenu.json")
    with open(path) as f:
        scene = json.load(f)
    canvas = next(o for o in scene["objects"] if o["name"] == "MenuCanvas")
    menu = find(canvas, "PanelMenu")
    for name, box in (("Hero", (0.08, 0.62, 0.48, 0.75)), ("Skills", (0.52, 0.62, 0.92, 0.75)),
                      ("Quests", (0.08, 0.47, 0.48, 0.6)), ("Shop", (0.52, 0.47, 0.92, 0.6)),
                      ("FreeCoins", (0.08, 0.35, 0.92, 0.45))):
        set_box(find(menu, name), box)
    menu["children"].append(text("MapTitle", (0.08, 0.28, 0.92, 0.34), "World 1", 26, GOLD))
    menu["children"].append(node("Map", (0.06, 0.11, 0.94, 0.28), [], [level_button(n, s) for n, s in LEVELS]))
    return scene


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    scenes = [splash_screen(), level1(), level2(), level3()]
    if os.path.exists(os.path.join(root, "tools", "make_main_menu.py")):
        scenes.append(main_menu(root))
    for scene in scenes:
        path = os.path.join(root, "content", "scenes", scene["name"] + ".json")
        with open(path, "w") as f:
            json.dump(scene, f, indent=1, ensure_ascii=False)
            f.write("\n")
        print("wrote", os.path.relpath(path, root))


if __name__ == "__main__":
    main()
