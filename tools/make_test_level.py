#!/usr/bin/env python3
"""Writes content/scenes/TestLevel.json: a short level that shows every piece of a level.

The hero walks north along a walled corridor:
  start (z 0) -> Zone1 (z 10, one enemy per spawn point, barriers behind and ahead)
  -> a lever (z 20) that raises the gate across the corridor (z 23)
  -> a camera trigger (z 27) whose game zone holds a breakable crate, beside a hazard
  -> a teleport (z 33) past the wall across the corridor (z 36)
  -> Zone2 (z 50, three rounds; the two-sword fighter of round two is the important enemy; the
     last zone of the level: clearing it wins; its third round comes only while that enemy lives).

Run from the repository root: python3 tools/make_test_level.py
"""
import json
import os

HALF_WIDTH = 6.0
LENGTH = 84.0
CENTER_Z = 36.0


def box(name, pos, size, material="stone", layer=None, collider=True, trigger=False, extra=None, children=None):
    comps = []
    if collider:
        c = {"type": "BoxCollider", "size": size}
        if trigger:
            c["isTrigger"] = True
        comps.append(c)
    if material:
        comps.append({"type": "MeshRenderer", "mesh": "Box", "size": size, "material": "material:" + material})
    comps += extra or []
    o = {"name": name, "position": pos, "components": comps}
    if layer is not None:
        o["layer"] = layer
    if children:
        o["children"] = children
    return o


def barrier(name, z):
    """A PadLock across the corridor: a low rail that rises out of the floor (low, so that the camera
    behind the hero sees over it), and the blocking box."""
    width = 2 * HALF_WIDTH
    return {
        "name": name, "position": [0, 0, z],
        "components": [
            {"type": "Animation", "clips": ["clip:level/barrier_on", "clip:level/barrier_loop",
                                             "clip:level/barrier_off"]},
            {"type": "AudioSource", "playOnAwake": False},
            {"type": "PadLock", "Collision": "@" + name + "/Block", "AnimON": "clip:level/barrier_on",
             "AnimOFF": "clip:level/barrier_off", "AnimLoop": "clip:level/barrier_loop",
             "SoundOn": "sound:weapon_on", "SoundOff": "sound:weapon_off"}],
        "children": [
            {"name": "Bars", "components": [
                {"type": "MeshRenderer", "mesh": "Box", "size": [width, 1.1, 0.3], "offset": [0, 0.55, 0],
                 "material": "material:metal"}]},
            {"name": "Block", "components": [
                {"type": "BoxCollider", "size": [width, 3, 0.6], "center": [0, 1.5, 0]}]}]}


def point(name, pos, enemy=None, yaw=180):
    c = {"type": "SpawnPointEnemy"}
    if enemy:
        c["EnemyType"] = enemy
    return {"name": name, "position": pos, "rotation": [0, yaw, 0], "components": [c]}


def spawn(kind, delay=0.0, important=False):
    s = {"EnemyType": kind, "SpawnDelay": delay}
    if important:
        s["WhenKilledStopSpawn"] = True
    return s


def scene():
    width = 2 * HALF_WIDTH
    objects = [
        {"name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "Light", "intensity": 1.0}]},
        box("Ground", [0, -0.5, CENTER_Z], [width, 1, LENGTH], material="ground", layer=10),
        box("WallWest", [-HALF_WIDTH - 0.5, 1, CENTER_Z], [1, 2, LENGTH]),
        box("WallEast", [HALF_WIDTH + 0.5, 1, CENTER_Z], [1, 2, LENGTH]),
        box("WallSouth", [0, 1, CENTER_Z - LENGTH / 2 - 0.5], [width + 2, 2, 1]),
        box("WallNorth", [0, 1, CENTER_Z + LENGTH / 2 + 0.5], [width + 2, 2, 1]),
        # past the teleport the corridor is walled off: the only way on is the teleport
        box("WallAcross", [0, 1.5, 36], [width, 3, 1]),
        {"name": "PlayerStart", "position": [0, 0, 0], "components": [{"type": "SpawnPointPlayer", "player": "@Hero"}]},
        {"name": "Hero", "prefab": "Prefabs/Player/Hero", "position": [0, 0, 0],
         "components": [{"type": "AudioSource", "clip": "sound:music_loop", "loop": True, "playOnAwake": True,
                         "volume": 0.5}]},
        {"name": "CameraRig", "prefab": "Prefabs/Camera/CameraRig",
         "components": [{"type": "CameraBehaviour", "Target": "@Hero"}]},
        {"name": "HUD", "prefab": "Prefabs/UI/HUD"},
        {"name": "UIPanels", "prefab": "Prefabs/UI/UIPanels"},
        {"name": "CombatEffects", "prefab": "Prefabs/Effects/CombatEffectsManager"},
        {"name": "CoinManager", "components": [{"type": "CoinManager", "initialCoins": 0}]},
        {"name": "GameController", "components": [{"type": "GameController"}]},
        {"name": "LevelManager", "components": [{"type": "LevelManager", "LevelName": "TestLevel",
                                                 "nextLevelName": "MainMenu"}]},
        {"name": "Enemy"},

        # ---- zone 1: one enemy per spawn point ----
        barrier("Barrier1", 4),
        barrier("Barrier2", 17),
        {"name": "Zone1", "position": [0, 0, 10],
         "components": [
             {"type": "BoxCollider", "size": [width, 4, 6], "center": [0, 2, 0], "isTrigger": True},
             {"type": "SpawnZone", "LockIn": "@Barrier1", "LockOut": "@Barrier2",
              "SpawnPoints": ["@Zone1/P1", "@Zone1/P2"]}],
         "children": [point("P1", [-3, 0, 4], "Peasant"), point("P2", [3, 0, 4.5], "SwordsMan")]},

        # ---- the lever that raises the gate ----
        {"name": "LeverWorks",
         "components": [{"type": "Animation", "clips": ["clip:level/lever_gate"]}],
         "children": [
             {"name": "Lever", "position": [4.5, 0, 20],
              "components": [
                  {"type": "SphereCollider", "isTrigger": True, "radius": 0.8, "center": [0, 0.9, 0]},
                  {"type": "TriggerObject", "entryTransform": "@LeverWorks/Lever/Entry",
                   "InteractionObject": "@LeverWorks", "ObjectAnim": "clip:level/lever_gate"}],
              "children": [
                  {"name": "Base", "position": [0, 0.3, 0.6], "components": [
                      {"type": "MeshRenderer", "mesh": "Box", "size": [0.6, 0.6, 0.4], "material": "material:stone"}]},
                  {"name": "Handle", "position": [0, 0.6, 0.6], "rotation": [-30, 0, 0], "components": [
                      {"type": "MeshRenderer", "mesh": "Box", "size": [0.08, 0.8, 0.08], "offset": [0, 0.4, 0],
                       "material": "material:metal"}]},
                  {"name": "Entry", "position": [0, 0, -0.4]}]},
             {"name": "Gate", "position": [0, 0, 23],
              "children": [
                  {"name": "Door", "components": [
                      {"type": "BoxCollider", "size": [width, 3, 0.6], "center": [0, 1.5, 0]},
                      {"type": "MeshRenderer", "mesh": "Box", "size": [width, 3, 0.6], "offset": [0, 1.5, 0],
                       "material": "material:wood"}]}]}]},

        # ---- a camera trigger and its game zone with a crate; a hazard beside the way ----
        {"name": "CameraZone1", "position": [0, 0, 27],
         "components": [
             {"type": "BoxCollider", "size": [width, 4, 3], "center": [0, 2, 0], "isTrigger": True},
             {"type": "TriggerCamera", "currentGameZone": "@GameZone1"}]},
        {"name": "GameZone1", "position": [-3.5, 0, 29.5],
         "children": [
             {"name": "Crate", "components": [
                 {"type": "BreakableObject", "BreakableModel": "@GameZone1/Crate/Model",
                  "AnimBreak": "clip:level/crate_break"}],
              "children": [
                  {"name": "Model", "position": [0, 0.4, 0], "components": [
                      {"type": "BoxCollider", "size": [0.8, 0.8, 0.8]},
                      {"type": "MeshRenderer", "mesh": "Box", "size": [0.8, 0.8, 0.8], "material": "material:wood"},
                      {"type": "Animation", "clips": ["clip:level/crate_break"]}]}]}]},
        {"name": "Spikes", "position": [4.5, 0, 30.5],
         "components": [
             {"type": "BoxCollider", "size": [1.6, 1.2, 1.6], "center": [0, 0.6, 0], "isTrigger": True},
             {"type": "DamageObject"}],
         "children": [
             {"name": "Look", "components": [
                 {"type": "MeshRenderer", "mesh": "Box", "size": [1.6, 0.25, 1.6], "offset": [0, 0.125, 0],
                  "material": "material:metal"}]}]},

        # ---- the teleport past the wall ----
        {"name": "Teleport1", "position": [0, 0, 33],
         "components": [
             {"type": "BoxCollider", "size": [2.5, 3, 1.5], "center": [0, 1.5, 0], "isTrigger": True},
             {"type": "Teleport", "Destination": "@TeleportExit", "TeleportDelay": 0.3, "Sound": "sound:roll"},
             {"type": "MeshRenderer", "mesh": "Box", "size": [2.5, 0.05, 1.5], "material": "material:metal"}]},
        {"name": "TeleportExit", "position": [0, 0, 39]},

        # ---- zone 2: rounds with an important enemy; the last zone of the level ----
        barrier("Barrier3", 42),
        {"name": "Zone2", "position": [0, 0, 50],
         "components": [
             {"type": "BoxCollider", "size": [width, 4, 8], "center": [0, 2, 0], "isTrigger": True},
             {"type": "SpawnZone", "LockIn": "@Barrier3", "nextLevel": True, "duration": 1.0,
              "color": [0, 0, 0, 1],
              "SpawnPoints": ["@Zone2/P1", "@Zone2/P2", "@Zone2/P3", "@Zone2/P4"],
              "SpawnRounds": [
                  {"SpawnDelay": 0, "MinEnemiesFomLastRound": 0,
                   "Spawns": [spawn("Peasant"), spawn("SwordsMan", 0.5)]},
                  {"SpawnDelay": 3, "MinEnemiesFomLastRound": 1,
                   "Spawns": [spawn("TwoSwordsMan", 0.2, important=True), spawn("Peasant", 0.5)]},
                  {"SpawnDelay": 5, "MinEnemiesFomLastRound": 0,
                   "Spawns": [spawn("PeasantLow")]}]}],
         "children": [point("P1", [-3, 0, 3]), point("P2", [3, 0, 3]), point("P3", [0, 0, 6]),
                      point("P4", [-4, 0, 0], yaw=90)]},
    ]
    return {"name": "TestLevel", "objects": objects}


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    path = os.path.join(root, "content", "scenes", "TestLevel.json")
    with open(path, "w") as f:
        json.dump(scene(), f, indent=1, ensure_ascii=False)
        f.write("\n")
    print("wrote", os.path.relpath(path, root))


if __name__ == "__main__":
    main()
