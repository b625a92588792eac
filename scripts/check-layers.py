#!/usr/bin/env python3
"""Checks that includes point down the layers (the order is written in README.md, "Layers").

  engine/   never includes game/ (or app/)
  game/     each folder includes only itself and folders below it in LAYERS; a folder on one
            rank never includes another folder of the same rank; the files at the top of game/
            (Game.h, the registration) may include any folder
  app/      includes of the game go through game/Game.h only

Usage: check-layers.py [ROOT]   (ROOT defaults to the repository). Exits 1 and names every climbing
include, with the file and line, when there is one.
"""
import os
import re
import sys

# Lowest first. Folders on one line share a rank and may not include each other.
LAYERS = [
    ["agent"],                       # the agent model: blackboard, world state, orders, actions
    ["combat"],                      # combat events, the hero's strike set, strikeable props
    ["progress"],                    # saved progress, coins, lives, quests, store: needs no actor
    ["anim"],                        # animation states and machines: they decide, and raise events
    ["audio", "camera", "effects"],  # they listen and show
    ["player"],                      # the hero, its HUD and its button table
    ["enemies"],                     # enemy brains, arrows, hazards
    ["ui"],                          # menus, panels, transitions
    ["level"],                       # zones, barriers, levers, teleports: they put everything together
    ["bot"],                         # the scripted player: it plays the whole game
]

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE = (".h", ".hpp", ".cpp", ".cc", ".inl")


def rank_table():
    ranks = {}
    for rank, folders in enumerate(LAYERS):
        for folder in folders:
            ranks[folder] = rank
    return ranks


def sources(root, top):
    base = os.path.join(root, top)
    for directory, _, files in os.walk(base):
        for name in sorted(files):
            if name.endswith(SOURCE):
                path = os.path.join(directory, name)
                yield os.path.relpath(path, root)


def includes(root, path):
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if m:
                yield number, m.group(1)


def folder_of(path):
    """'game/anim/AnimState.h' -> 'anim'; 'game/Game.h' -> None (the top of game/)."""
    parts = path.replace(os.sep, "/").split("/")
    return parts[1] if len(parts) > 2 else None


def check(root):
    ranks = rank_table()
    faults = []

    for path in sources(root, "engine"):
        for number, target in includes(root, path):
            if target.startswith(("game/", "app/")):
                faults.append(f"{path}:{number}: the engine includes {target}")

    for path in sources(root, "app"):
        for number, target in includes(root, path):
            if target.startswith("game/") and target != "game/Game.h":
                faults.append(f"{path}:{number}: the program includes {target}; it sees the game through game/Game.h")

    for path in sources(root, "game"):
        own = folder_of(path)
        if own is not None and own not in ranks:
            faults.append(f"{path}: folder game/{own}/ has no place in the layer table of scripts/check-layers.py")
            continue
        for number, target in includes(root, path):
            if not target.startswith("game/"):
                continue
            if own is None:
                continue  # the top of game/ sees everything
            other = folder_of(target)
            if other == own:
                continue
            if other is None:
                faults.append(f"{path}:{number}: game/{own}/ includes {target} from the top of game/")
            elif other not in ranks:
                faults.append(f"{path}:{number}: includes {target}, whose folder has no place in the layer table")
            elif ranks[other] > ranks[own]:
                faults.append(f"{path}:{number}: game/{own}/ includes {target}: game/{other}/ is a higher layer")
            elif ranks[other] == ranks[own]:
                faults.append(f"{path}:{number}: game/{own}/ includes {target}: game/{other}/ is on the same layer")
    return faults


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    faults = check(root)
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) against the layers (order: README.md, Layers)")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
