#!/usr/bin/env python3
"""make_figures.py - writes Ryvane's character figures, their animation clips and the sword-trail
template into content/ (python3, standard library only; run it from anywhere, it is idempotent).

What it writes
  content/prefabs/Prefabs/Figures/<Kind>.json   one figure per character kind: Hero, Swordsman,
                                                Peasant, DoubleSwordsman, Archer, and the bigger
                                                enemies' MiniBoss and BossOrochi (VARIANTS)
  content/clips/<kind>/<clip>.json              every clip of that kind (kind folder in lower case:
                                                hero, swordsman, peasant, doubleswordsman, archer)
  content/clips/fx/Anim_Dust.json               the dust puff of the heavy strikes
  content/prefabs/trails_combo01.json           the hero's sword trails, one child per trail name
  content/materials/figure.json, trail.json, trail_dust.json

How a character uses a figure
  Place the figure as the ROOT of the character prefab ("prefab": "Prefabs/Figures/Hero" on the
  top object, then add Agent, AnimComponent, the AnimSet, CharacterController... beside it). The
  figure's root carries the Animation player with every clip of the kind, so the animation player
  sits on the character's own object, as the animation component and the set expect. Below it is
  the skeleton root "root" (the SkinnedMeshRenderer of the figure: swap its material to fade the
  whole body) and the bones.

Bones (identical for every kind; clips name them by these paths below the character object)
  root                                   skeleton root, at the feet; never animated
    Hips                                 pelvis; the only bone with a position track
      Spine
        Chest
          Neck
            Head
          ShoulderL / ShoulderR          shoulder joints (left is -X)
            ArmL / ArmR                  upper arms, hanging along -Y at rest
              ForearmL / ForearmR
                HandL / HandR
                  Sword   (HandR)        the weapon in the right hand; its blade runs along the
                                         hand's +Z (forward while the arm hangs)
                  SwordL  (HandL)        two-sword fighter only: the second sword
                  Bow     (HandL)        bowman only: limbs along the hand's +-Z
                  Arrow   (HandR)        bowman only: shown while an arrow is nocked
          SwordBack                      the sheathed weapon on the back (sword kinds)
          Quiver                         bowman only
      ThighL / ThighR
        ShinL / ShinR
          FootL / FootR
  Each bone draws one or more box parts (MeshRenderer with figurePart) as child objects named
  "<Bone>_mesh" (and a few extra parts: hair, hat, belt...), so clips never move a part itself.
  Rotations are Euler degrees (Z, then X, then Y): a positive X bend swings a limb backwards
  (a hanging arm at X -90 points forward), a positive Y turns to the right.

Weapon in hand or on the back
  Clips of the sword kinds key the active flags of Sword (and SwordL) and SwordBack: the clips
  played with the weapon away ("idle", "walk", "run") show the sheath, every other clip the drawn
  weapon, and "showSword" / "hideSword" switch half-way through the draw.

Timing of the attack clips
  An attack move's times (HitTime, AttackEndTime) are seconds after the move starts, while its clip
  plays at the speed the animation set gives it. The strike of each clip is therefore keyed at
  HitTime x speed in clip time, so on screen it lands at HitTime; every clip is at least
  AttackEndTime long and ends STRIKE_RECOVERY after the strike. The move tables below repeat the
  game's values (AnimSetPlayer and the enemy sets); the content check test
  (tests/game/anim/AnimContentTest.cpp) fails when they drift apart: every move's HitTime must lie
  before its AttackEndTime, that within its clip, and the clip must key its strike at HitTime x speed.
"""

import json
import math
import os
import shutil
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.normpath(os.path.join(HERE, "..", "content"))

STRIKE_RECOVERY = 0.25  # clip seconds from the strike to the end of an attack clip

# ------------------------------------------------------------------------------------------------
# Skeleton

BONES = [
    "Hips", "Spine", "Chest", "Neck", "Head",
    "ShoulderL", "ArmL", "ForearmL", "HandL",
    "ShoulderR", "ArmR", "ForearmR", "HandR",
    "ThighL", "ShinL", "FootL", "ThighR", "ShinR", "FootR",
]
PARENT = {
    "Hips": "root", "Spine": "Hips", "Chest": "Spine", "Neck": "Chest", "Head": "Neck",
    "ShoulderL": "Chest", "ArmL": "ShoulderL", "ForearmL": "ArmL", "HandL": "ForearmL",
    "ShoulderR": "Chest", "ArmR": "ShoulderR", "ForearmR": "ArmR", "HandR": "ForearmR",
    "ThighL": "Hips", "ShinL": "ThighL", "FootL": "ShinL",
    "ThighR": "Hips", "ShinR": "ThighR", "FootR": "ShinR",
    "Sword": "HandR", "SwordL": "HandL", "Bow": "HandL", "Arrow": "HandR",
    "SwordBack": "Chest", "Quiver": "Chest",
}


def bone_path(bone):
    parts = [bone]
    while PARENT.get(parts[-1], "root") != "root":
        parts.append(PARENT[parts[-1]])
    parts.append("root")
    return "/".join(reversed(parts))


# ------------------------------------------------------------------------------------------------
# Kinds: proportions, colours, weapons

SKIN = [0.95, 0.78, 0.62, 1]
STEEL = [0.82, 0.84, 0.88, 1]
GRIP = [0.16, 0.1, 0.08, 1]
WOOD = [0.5, 0.32, 0.14, 1]

KINDS = {
    "Hero": dict(folder="hero", scale=1.0, bulk=1.0, weapon="katana",
                 shirt=[0.16, 0.32, 0.72, 1], pants=[0.2, 0.2, 0.26, 1], boots=[0.3, 0.2, 0.12, 1],
                 head_top=("hair", [0.14, 0.09, 0.05, 1]), belt=[0.75, 0.6, 0.2, 1]),
    "Swordsman": dict(folder="swordsman", scale=1.0, bulk=1.08, weapon="katana",
                      shirt=[0.66, 0.12, 0.1, 1], pants=[0.18, 0.14, 0.14, 1], boots=[0.2, 0.16, 0.12, 1],
                      head_top=("helmet", [0.26, 0.26, 0.3, 1]), belt=[0.1, 0.1, 0.1, 1]),
    "Peasant": dict(folder="peasant", scale=0.95, bulk=1.15, weapon="sickle",
                    shirt=[0.56, 0.42, 0.26, 1], pants=[0.44, 0.4, 0.3, 1], boots=[0.32, 0.22, 0.14, 1],
                    head_top=("strawhat", [0.86, 0.76, 0.42, 1]), belt=[0.3, 0.2, 0.1, 1]),
    "DoubleSwordsman": dict(folder="doubleswordsman", scale=1.05, bulk=0.95, weapon="twin",
                            shirt=[0.3, 0.12, 0.42, 1], pants=[0.1, 0.08, 0.12, 1], boots=[0.08, 0.08, 0.08, 1],
                            head_top=("mask", [0.1, 0.1, 0.12, 1]), belt=[0.6, 0.1, 0.1, 1]),
    "Archer": dict(folder="archer", scale=0.98, bulk=0.95, weapon="bow",
                   shirt=[0.2, 0.44, 0.2, 1], pants=[0.3, 0.26, 0.18, 1], boots=[0.26, 0.18, 0.1, 1],
                   head_top=("hood", [0.16, 0.3, 0.14, 1]), belt=[0.35, 0.22, 0.1, 1]),
}

# Figures of the bigger enemies: the rig, proportions and clips of a base kind in their own
# colours (the enemy templates scale them up). name: (base kind, changed colours).
VARIANTS = {
    "MiniBoss": ("Swordsman", dict(shirt=[0.14, 0.14, 0.16, 1], pants=[0.08, 0.08, 0.1, 1],
                                   boots=[0.1, 0.08, 0.06, 1], head_top=("helmet", [0.72, 0.58, 0.16, 1]),
                                   belt=[0.72, 0.58, 0.16, 1])),
    "BossOrochi": ("DoubleSwordsman", dict(shirt=[0.12, 0.36, 0.3, 1], pants=[0.06, 0.14, 0.12, 1],
                                           boots=[0.05, 0.05, 0.05, 1], head_top=("mask", [0.75, 0.1, 0.1, 1]),
                                           belt=[0.8, 0.66, 0.2, 1])),
}

# Unscaled bone lengths (scene units for a figure of scale 1, about 1.78 tall).
THIGH, SHIN, FOOT_H = 0.45, 0.43, 0.08
HIP_H = THIGH + SHIN + FOOT_H
SPINE, CHEST, NECK, HEAD = 0.18, 0.3, 0.08, 0.24
SHOULDER_W, UPPER_ARM, FOREARM = 0.2, 0.28, 0.26


def rest_positions(k):
    """Local rest position of each bone for kind k."""
    s = k["scale"]
    return {
        "Hips": [0, HIP_H * s, 0],
        "Spine": [0, 0.06 * s, 0],
        "Chest": [0, SPINE * s, 0],
        "Neck": [0, CHEST * s, 0],
        "Head": [0, NECK * s, 0],
        "ShoulderL": [-SHOULDER_W * s * k["bulk"], (CHEST - 0.04) * s, 0],
        "ShoulderR": [SHOULDER_W * s * k["bulk"], (CHEST - 0.04) * s, 0],
        "ArmL": [0, 0, 0], "ArmR": [0, 0, 0],
        "ForearmL": [0, -UPPER_ARM * s, 0], "ForearmR": [0, -UPPER_ARM * s, 0],
        "HandL": [0, -FOREARM * s, 0], "HandR": [0, -FOREARM * s, 0],
        "ThighL": [-0.1 * s * k["bulk"], -0.03 * s, 0], "ThighR": [0.1 * s * k["bulk"], -0.03 * s, 0],
        "ShinL": [0, -THIGH * s, 0], "ShinR": [0, -THIGH * s, 0],
        "FootL": [0, -SHIN * s, 0], "FootR": [0, -SHIN * s, 0],
    }


def r3(v):
    return [round(float(x), 4) for x in v]


def part(name, size, offset, color, rotation=None, mesh="Box"):
    comp = {"type": "MeshRenderer", "mesh": mesh, "size": r3(size), "offset": r3(offset),
            "figurePart": True, "color": color}
    if rotation:
        comp["rotation"] = r3(rotation)
    return {"name": name, "components": [comp]}


def weapon_objects(k):
    """Extra bones of the weapons: {parent bone: [objects]}."""
    s = k["scale"]
    w = k["weapon"]
    extra = {}

    def katana(name, active):
        return {"name": name, "position": r3([0, -0.05 * s, 0]), "active": active,
                "children": [part("Grip_mesh", [0.035, 0.035, 0.22], [0, 0, 0.02], GRIP),
                             part("Guard_mesh", [0.1, 0.02, 0.03], [0, 0, 0.14], [0.7, 0.6, 0.2, 1]),
                             part("Blade_mesh", [0.012, 0.045, 0.78], [0, 0, 0.54], STEEL)]}

    if w in ("katana", "twin"):
        extra.setdefault("HandR", []).append(katana("Sword", False))
    if w == "twin":
        extra.setdefault("HandL", []).append(katana("SwordL", False))
    if w == "sickle":
        extra.setdefault("HandR", []).append(
            {"name": "Sword", "position": r3([0, -0.05 * s, 0]), "active": False,
             "children": [part("Handle_mesh", [0.035, 0.035, 0.6], [0, 0, 0.22], WOOD),
                          part("Blade_mesh", [0.012, 0.3, 0.06], [0, 0.13, 0.5], STEEL)]})
    if w in ("katana", "twin", "sickle"):
        hilts = [part("Scabbard_mesh", [0.05, 0.05, 0.8], [0, 0, 0], [0.12, 0.1, 0.1, 1]),
                 part("Hilt_mesh", [0.035, 0.035, 0.22], [0, 0, 0.5], GRIP)]
        if w == "twin":
            hilts.append(part("Scabbard2_mesh", [0.05, 0.05, 0.8], [-0.1, 0, 0], [0.12, 0.1, 0.1, 1]))
            hilts.append(part("Hilt2_mesh", [0.035, 0.035, 0.22], [-0.1, 0, 0.5], GRIP))
        if w == "sickle":
            hilts = [part("Handle_mesh", [0.035, 0.035, 0.6], [0, 0, 0.1], WOOD),
                     part("Blade_mesh", [0.012, 0.3, 0.06], [0, 0.13, 0.38], STEEL)]
        extra.setdefault("Chest", []).append(
            {"name": "SwordBack", "position": r3([0.05, 0.12 * s, -0.15 * s]), "rotation": [-60, 0, 35],
             "children": hilts})
    if w == "bow":
        extra.setdefault("HandL", []).append(
            {"name": "Bow", "position": r3([0, -0.05 * s, 0]),
             "children": [part("Grip_mesh", [0.04, 0.04, 0.12], [0, 0, 0], GRIP),
                          part("UpperLimb_mesh", [0.03, 0.03, 0.55], [0, -0.05, 0.32], WOOD, [12, 0, 0]),
                          part("LowerLimb_mesh", [0.03, 0.03, 0.55], [0, -0.05, -0.32], WOOD, [-12, 0, 0]),
                          part("String_mesh", [0.006, 0.006, 1.16], [0, -0.11, 0], [0.9, 0.9, 0.85, 1])]})
        extra.setdefault("HandR", []).append(
            # Turned so that in the drawn pose the shaft runs from the string hand to the bow.
            {"name": "Arrow", "position": r3([0, -0.05 * s, 0]), "rotation": [46, -160, 0], "active": False,
             "children": [part("Shaft_mesh", [0.012, 0.012, 0.75], [0, 0, 0.3], WOOD),
                          part("Head_mesh", [0.03, 0.01, 0.06], [0, 0, 0.69], STEEL)]})
        extra.setdefault("Chest", []).append(
            {"name": "Quiver", "position": r3([0.08, 0.1 * s, -0.15 * s]), "rotation": [-20, 0, 25],
             "children": [part("Quiver_mesh", [0.1, 0.45, 0.1], [0, 0, 0], [0.4, 0.24, 0.12, 1]),
                          part("Feathers_mesh", [0.08, 0.08, 0.06], [0, 0.26, 0], [0.9, 0.9, 0.9, 1])]})
    return extra


def figure_prefab(kind, k, clip_names):
    s, b = k["scale"], k["bulk"]
    rest = rest_positions(k)
    shirt, pants, boots = k["shirt"], k["pants"], k["boots"]
    meshes = {
        "Hips": [part("Hips_mesh", [0.32 * b, 0.16, 0.2 * b], [0, 0, 0], pants),
                 part("Belt_mesh", [0.34 * b, 0.05, 0.22 * b], [0, 0.07, 0], k["belt"])],
        "Spine": [part("Spine_mesh", [0.28 * b, SPINE * s, 0.18 * b], [0, SPINE * s / 2, 0], shirt)],
        "Chest": [part("Chest_mesh", [0.4 * b, CHEST * s, 0.23 * b], [0, CHEST * s / 2, 0], shirt)],
        "Neck": [part("Neck_mesh", [0.09, NECK * s, 0.09], [0, NECK * s / 2, 0], SKIN)],
        "Head": [part("Head_mesh", [0.2, HEAD * s, 0.22], [0, HEAD * s / 2, 0.01], SKIN),
                 part("Nose_mesh", [0.04, 0.05, 0.04], [0, HEAD * s * 0.45, 0.12], SKIN)],
        "ShoulderL": [part("ShoulderL_mesh", [0.14 * b, 0.1, 0.14 * b], [0, 0, 0], shirt)],
        "ShoulderR": [part("ShoulderR_mesh", [0.14 * b, 0.1, 0.14 * b], [0, 0, 0], shirt)],
        "ArmL": [part("ArmL_mesh", [0.1 * b, UPPER_ARM * s, 0.1 * b], [0, -UPPER_ARM * s / 2, 0], shirt)],
        "ArmR": [part("ArmR_mesh", [0.1 * b, UPPER_ARM * s, 0.1 * b], [0, -UPPER_ARM * s / 2, 0], shirt)],
        "ForearmL": [part("ForearmL_mesh", [0.09 * b, FOREARM * s, 0.09 * b], [0, -FOREARM * s / 2, 0], SKIN)],
        "ForearmR": [part("ForearmR_mesh", [0.09 * b, FOREARM * s, 0.09 * b], [0, -FOREARM * s / 2, 0], SKIN)],
        "HandL": [part("HandL_mesh", [0.08, 0.09, 0.07], [0, -0.045, 0], SKIN)],
        "HandR": [part("HandR_mesh", [0.08, 0.09, 0.07], [0, -0.045, 0], SKIN)],
        "ThighL": [part("ThighL_mesh", [0.13 * b, THIGH * s, 0.14 * b], [0, -THIGH * s / 2, 0], pants)],
        "ThighR": [part("ThighR_mesh", [0.13 * b, THIGH * s, 0.14 * b], [0, -THIGH * s / 2, 0], pants)],
        "ShinL": [part("ShinL_mesh", [0.11 * b, SHIN * s, 0.11 * b], [0, -SHIN * s / 2, 0], boots)],
        "ShinR": [part("ShinR_mesh", [0.11 * b, SHIN * s, 0.11 * b], [0, -SHIN * s / 2, 0], boots)],
        "FootL": [part("FootL_mesh", [0.1, FOOT_H, 0.24], [0, -FOOT_H / 2, 0.05], boots)],
        "FootR": [part("FootR_mesh", [0.1, FOOT_H, 0.24], [0, -FOOT_H / 2, 0.05], boots)],
    }
    top, top_color = k["head_top"]
    hs = HEAD * s
    if top == "hair":
        meshes["Head"].append(part("Hair_mesh", [0.22, 0.07, 0.24], [0, hs, -0.005], top_color))
        meshes["Head"].append(part("Tail_mesh", [0.06, 0.14, 0.06], [0, hs * 0.8, -0.13], top_color))
    elif top == "helmet":
        meshes["Head"].append(part("Helmet_mesh", [0.24, 0.12, 0.26], [0, hs * 0.9, 0], top_color))
        meshes["Head"].append(part("Crest_mesh", [0.03, 0.1, 0.2], [0, hs + 0.06, 0], [0.7, 0.6, 0.2, 1]))
    elif top == "strawhat":
        meshes["Head"].append(part("Hat_mesh", [0.5, 0.04, 0.5], [0, hs * 0.95, 0], top_color))
        meshes["Head"].append(part("HatTop_mesh", [0.2, 0.1, 0.2], [0, hs + 0.03, 0], top_color))
    elif top == "mask":
        meshes["Head"].append(part("Mask_mesh", [0.22, 0.08, 0.24], [0, hs * 0.35, 0.005], top_color))
        meshes["Head"].append(part("Band_mesh", [0.22, 0.04, 0.24], [0, hs * 0.85, 0], [0.6, 0.1, 0.1, 1]))
    elif top == "hood":
        meshes["Head"].append(part("Hood_mesh", [0.24, 0.16, 0.26], [0, hs * 0.85, -0.01], top_color))
    extras = weapon_objects(k)

    def build(bone):
        obj = {"name": bone, "position": r3(rest[bone]), "children": list(meshes[bone])}
        for child in [c for c in BONES if PARENT[c] == bone]:
            obj["children"].append(build(child))
        obj["children"].extend(extras.get(bone, []))
        return obj

    clip_refs = ["clip:%s/%s" % (k["folder"], n) for n in clip_names]
    return {
        "name": kind,
        "components": [{"type": "Animation", "clips": clip_refs,
                        "clip": "clip:%s/%s" % (k["folder"], "idle"), "playAutomatically": False}],
        "children": [{"name": "root",
                      "components": [{"type": "SkinnedMeshRenderer", "material": "material:figure"}],
                      "children": [build("Hips")]},
                     # A soft round shadow on the ground under the feet.
                     {"name": "Shadow",
                      "components": [{"type": "MeshRenderer", "mesh": "Plane",
                                      "size": r3([0.85 * s * b, 1, 0.85 * s * b]), "offset": [0, 0.02, 0],
                                      "material": "material:blob_shadow"}]}],
    }


# ------------------------------------------------------------------------------------------------
# Poses: {bone: [x, y, z] Euler degrees, "pos": [dx, dy, dz] offset of the Hips}

def P(**bones):
    return {name: list(v) for name, v in bones.items()}


def over(base, *changes):
    out = {n: list(v) for n, v in base.items()}
    for c in changes:
        for n, v in c.items():
            out[n] = list(v)
    return out


def add(base, change):
    """Adds rotations (and the hips offset) of `change` onto `base`."""
    out = {n: list(v) for n, v in base.items()}
    for n, v in change.items():
        cur = out.get(n, [0, 0, 0])
        out[n] = [cur[i] + v[i] for i in range(3)]
    return out


def mirror(pose):
    out = {}
    for n, v in pose.items():
        m = n
        if n.endswith("L") and n[:-1] + "R" in PARENT:
            m = n[:-1] + "R"
        elif n.endswith("R") and n[:-1] + "L" in PARENT:
            m = n[:-1] + "L"
        if n == "pos":
            out[m] = [-v[0], v[1], v[2]]
        else:
            out[m] = [v[0], -v[1], -v[2]]
    return out


RELAX = P(ArmL=[0, 0, -7], ArmR=[0, 0, 7], ForearmL=[-12, 0, 0], ForearmR=[-12, 0, 0])
LEGS_GUARD = P(ThighL=[-18, 0, -4], ShinL=[22, 0, 0], FootL=[-4, 0, 0],
               ThighR=[12, 0, 6], ShinR=[18, 0, 0], FootR=[-30, 0, 0], pos=[0, -0.05, 0])
GUARD = over(LEGS_GUARD, P(Chest=[4, 15, 0], Head=[0, -12, 0],
                           ArmR=[-40, 0, 15], ForearmR=[-50, 0, 0], HandR=[45, 0, 0],
                           ArmL=[-35, 0, -8], ForearmL=[-55, 0, 0], HandL=[20, 0, 0]))
# Two swords held forward, crossed low.
GUARD_TWIN = over(LEGS_GUARD, P(Chest=[4, 5, 0], ArmR=[-40, 0, 18], ForearmR=[-45, 0, 0], HandR=[50, 0, 0],
                                ArmL=[-40, 0, -18], ForearmL=[-45, 0, 0], HandL=[50, 0, 0]))
# The bow held low in the left hand.
BOW_IDLE = P(ArmL=[-25, 0, -12], ForearmL=[-25, 0, 0], HandL=[-40, 0, 0], ArmR=[0, 0, 8], ForearmR=[-15, 0, 0])
# Bow raised at arm's length, right hand at the string.
BOW_AIM = P(Chest=[0, 35, 0], Head=[0, -35, 0], ArmL=[-90, -35, 0], ForearmL=[0, 0, 0], HandL=[0, 0, 0],
            ArmR=[-90, -35, 0], ForearmR=[-20, 0, 0], HandR=[40, 0, 0])
BOW_DRAWN = over(BOW_AIM, P(ArmR=[-10, -60, 110], ForearmR=[-140, 0, 0], HandR=[0, 0, 0]))
BLOCK = over(LEGS_GUARD, P(Chest=[-4, 10, 0], ArmR=[-120, 0, 35], ForearmR=[-35, 0, 0], HandR=[80, -80, 0],
                           ArmL=[-100, 0, -25], ForearmL=[-60, 0, 0], HandL=[0, 0, 0]))
# The arms of the fallen lie along the body (spread out they read as a T-pose from above).
LYING_BACK = P(Hips=[-88, 0, 0], pos=[0, -0.82, -0.45], Spine=[-2, 0, 0], Chest=[0, 0, 0], Head=[8, 10, 0],
               ArmL=[-12, 0, -16], ArmR=[-6, 0, 22], ForearmL=[-35, 0, 0], ForearmR=[-20, 0, 0],
               ThighL=[-4, 0, -8], ThighR=[-2, 0, 8], ShinL=[6, 0, 0], ShinR=[10, 0, 0],
               FootL=[30, 0, 0], FootR=[30, 0, 0])
LYING_FRONT = P(Hips=[88, 0, 0], pos=[0, -0.82, 0.45], Spine=[2, 0, 0], Chest=[0, 0, 0], Head=[-20, -25, 0],
                ArmL=[-160, 0, -18], ArmR=[-14, 0, 18], ForearmL=[-10, 0, 0], ForearmR=[-30, 0, 0],
                ThighL=[0, 0, -6], ThighR=[0, 0, 6], ShinL=[10, 0, 0], ShinR=[6, 0, 0],
                FootL=[-60, 0, 0], FootR=[-60, 0, 0])


# ------------------------------------------------------------------------------------------------
# Clips

class Clip:
    def __init__(self, name, length, wrap, keys, active=None, tracks=None):
        self.name = name
        self.length = round(length, 4)
        self.wrap = wrap
        self.keys = sorted(keys, key=lambda kv: kv[0])  # [(time, pose)]
        self.active = active or {}  # path -> [(time, bool)]
        self.tracks = tracks or []  # extra raw tracks


def clip_json(clip, k):
    rest = rest_positions(k)
    bones = set()
    for _, pose in clip.keys:
        bones.update(n for n in pose if n != "pos")
    bones.update(["Hips", "Spine", "Chest", "Head", "ArmL", "ArmR", "ForearmL", "ForearmR", "HandL", "HandR",
                  "ThighL", "ThighR", "ShinL", "ShinR", "FootL", "FootR"])
    tracks = []
    for bone in BONES:
        if bone not in bones:
            continue
        keys = []
        for t, pose in clip.keys:
            keys.append([round(t, 4), r3(pose.get(bone, [0, 0, 0]))])
        track = {"path": bone_path(bone), "rotation": keys}
        if bone == "Hips":
            s = k["scale"]
            track["position"] = [[round(t, 4), r3([rest["Hips"][i] + pose.get("pos", [0, 0, 0])[i] * s
                                                   for i in range(3)])] for t, pose in clip.keys]
        tracks.append(track)
    for path, steps in clip.active.items():
        tracks.append({"path": path, "active": [[round(t, 4), bool(v)] for t, v in steps]})
    tracks.extend(clip.tracks)
    out = {"name": clip.name, "length": clip.length}
    if clip.wrap != "Default":
        out["wrap"] = clip.wrap
    out["tracks"] = tracks
    return out


def cycle(length, poses):
    """Evenly spaced keys over one loop; the first pose closes the loop."""
    n = len(poses)
    keys = [(length * i / n, poses[i]) for i in range(n)]
    keys.append((length, poses[0]))
    return keys


def walk_legs(amp=1.0):
    a = P(ThighL=[-22 * amp, 0, 0], ShinL=[5, 0, 0], FootL=[10, 0, 0],
          ThighR=[18 * amp, 0, 0], ShinR=[12, 0, 0], FootR=[-5, 0, 0], pos=[0, -0.01, 0])
    b = P(ThighL=[-2, 0, 0], ShinL=[3, 0, 0], ThighR=[-10 * amp, 0, 0], ShinR=[42 * amp, 0, 0],
          FootR=[-10, 0, 0], pos=[0, 0.015, 0])
    return [a, b, mirror(a), mirror(b)]


def run_legs():
    a = P(ThighL=[-42, 0, 0], ShinL=[15, 0, 0], FootL=[10, 0, 0],
          ThighR=[30, 0, 0], ShinR=[35, 0, 0], FootR=[-10, 0, 0], pos=[0, -0.03, 0], Spine=[10, 0, 0])
    b = P(ThighL=[-10, 0, 0], ShinL=[20, 0, 0], ThighR=[-25, 0, 0], ShinR=[85, 0, 0],
          FootR=[-20, 0, 0], pos=[0, 0.03, 0], Spine=[10, 0, 0])
    return [a, b, mirror(a), mirror(b)]


def arm_swing(amp):
    a = P(ArmL=[amp, 0, -7], ArmR=[-amp, 0, 7], ForearmL=[-15, 0, 0], ForearmR=[-15 - amp * 0.5, 0, 0])
    b = P(ArmL=[0, 0, -7], ArmR=[0, 0, 7], ForearmL=[-15, 0, 0], ForearmR=[-15, 0, 0])
    return [a, b, mirror(a), mirror(b)]


def left_arm_swing(amp):
    return [P(ArmL=[amp, 0, -7], ForearmL=[-20, 0, 0]), P(ArmL=[0, 0, -7], ForearmL=[-25, 0, 0]),
            P(ArmL=[-amp, 0, -7], ForearmL=[-45, 0, 0]), P(ArmL=[0, 0, -7], ForearmL=[-25, 0, 0])]


SWORD_CARRY = P(ArmR=[-20, 0, 14], ForearmR=[-45, 0, 0], HandR=[35, 0, 0])


def locomotion(name, length, legs, upper, wrap="Loop"):
    poses = []
    for i, leg in enumerate(legs):
        u = upper[i] if isinstance(upper, list) else upper
        poses.append(over(u, leg))
    return Clip(name, length, wrap, cycle(length, poses))


def breathing(name, base, length=2.0, wrap="Loop"):
    a = over(base)
    b = add(base, P(Chest=[-3, 0, 0], Head=[2, 0, 0], ArmL=[0, 0, -2], ArmR=[0, 0, 2], pos=[0, 0.005, 0]))
    return Clip(name, length, wrap, [(0, a), (length / 2, b), (length, a)])


def step_in_place(name, base, turn, length=0.5, wrap="Loop"):
    """Turning on the spot: small lifted steps while the body turns (the state turns the body)."""
    lift_l = P(ThighL=[-18, 0, 0], ShinL=[34, 0, 0], FootL=[-10, 0, 0], pos=[0, 0.01, 0])
    lift_r = mirror(lift_l)
    plant = P(pos=[0, -0.005, 0])
    twist = P(Hips=[0, 6 * turn, 0], Chest=[0, 4 * turn, 0])
    a = over(base, plant)
    return Clip(name, length, wrap, [(0, a), (length * 0.25, over(base, lift_l if turn < 0 else lift_r, twist)),
                                      (length * 0.5, a), (length * 0.75, over(base, lift_r if turn < 0 else lift_l)),
                                      (length, a)])


def side_steps(name, base, direction, length=0.8):
    """Combat steps: direction F, B, L or R."""
    if direction in ("F", "B"):
        sign = -1 if direction == "F" else 1
        a = P(ThighL=[18 * sign - 10, 0, -4], ShinL=[22, 0, 0], ThighR=[-8 * sign + 12, 0, 6], ShinR=[18, 0, 0])
        b = P(ThighL=[-18, 0, -4], ShinL=[22, 0, 0], ThighR=[20 * sign, 0, 6], ShinR=[45, 0, 0], pos=[0, 0.01, 0])
        c = P(ThighL=[-28 * -sign - 10, 0, -4], ShinL=[40, 0, 0], ThighR=[12, 0, 6], ShinR=[18, 0, 0],
              pos=[0, 0.01, 0])
    else:
        sign = -1 if direction == "L" else 1
        a = P(ThighL=[-18, 0, -4 + 12 * sign], ShinL=[22, 0, 0], ThighR=[12, 0, 6 + 12 * sign], ShinR=[18, 0, 0])
        b = P(ThighL=[-18, 0, -4 - 8 * sign], ShinL=[30, 0, 0], ThighR=[12, 0, 6 + 20 * sign], ShinR=[30, 0, 0],
              pos=[0, 0.01, 0])
        c = P(ThighL=[-18, 0, -4 + 20 * sign], ShinL=[30, 0, 0], ThighR=[12, 0, 6 - 8 * sign], ShinR=[30, 0, 0],
              pos=[0, 0.01, 0])
    return Clip(name, length, "Loop", cycle(length, [over(base, a), over(base, b), over(base, a), over(base, c)]))


def weapon_steps(k, mode, switch_at=None, length=None):
    """Active keys for the weapon: mode 'hand', 'back', 'draw' (back to hand at switch_at) or 'sheath'."""
    if k["weapon"] == "bow":
        return {}
    hand_paths = [bone_path("Sword")] + ([bone_path("SwordL")] if k["weapon"] == "twin" else [])
    back = bone_path("SwordBack")
    steps = {}
    if mode in ("hand", "back"):
        h = mode == "hand"
        for p in hand_paths:
            steps[p] = [(0, h)]
        steps[back] = [(0, not h)]
    else:
        first = mode == "sheath"
        for p in hand_paths:
            steps[p] = [(0, first), (switch_at, not first)]
        steps[back] = [(0, not first), (switch_at, first)]
    return steps


def with_weapon(clip, k, mode, switch_at=None):
    clip.active.update(weapon_steps(k, mode, switch_at))
    return clip


# ---- attacks ----------------------------------------------------------------------------------

def attack_poses(style, guard, hand="R"):
    """(windup, strike, follow) poses of a strike style, for the right hand (mirrored for 'L')."""
    lunge = P(ThighL=[-42, 0, -4], ShinL=[48, 0, 0], FootL=[-6, 0, 0], ThighR=[28, 0, 8], ShinR=[12, 0, 0],
              FootR=[-35, 0, 0], pos=[0, -0.12, 0.05])
    if style == "vdown":  # overhead, straight down
        w = P(Chest=[-12, 10, 0], ArmR=[-170, 0, 10], ForearmR=[-40, 0, 0], HandR=[0, 0, 0],
              ArmL=[-150, 0, -10], ForearmL=[-50, 0, 0])
        s = P(Chest=[18, 0, 0], Spine=[8, 0, 0], ArmR=[-50, 0, 4], ForearmR=[-5, 0, 0], HandR=[35, 0, 0],
              ArmL=[-40, 0, -4], ForearmL=[-20, 0, 0])
        f = P(Chest=[22, -5, 0], Spine=[10, 0, 0], ArmR=[-25, 0, 6], ForearmR=[-5, 0, 0], HandR=[40, 0, 0],
              ArmL=[-10, 0, -10], ForearmL=[-20, 0, 0])
    elif style == "vup":  # rising, from low left to high right
        w = P(Chest=[12, -35, 0], ArmR=[-15, 0, -35], ForearmR=[-20, 0, 0], HandR=[95, 0, 0],
              ArmL=[-20, 0, -20], ForearmL=[-40, 0, 0])
        s = P(Chest=[-8, 20, 0], ArmR=[-135, 0, 30], ForearmR=[-15, 0, 0], HandR=[10, 0, 0],
              ArmL=[-30, 0, -30], ForearmL=[-30, 0, 0])
        f = P(Chest=[-12, 30, 0], ArmR=[-165, 0, 35], ForearmR=[-25, 0, 0], HandR=[-10, 0, 0],
              ArmL=[-10, 0, -35], ForearmL=[-20, 0, 0])
    elif style == "hright":  # horizontal sweep, right to left
        w = P(Spine=[0, 25, 0], Chest=[0, 60, 0], Head=[0, -50, 0], ArmR=[-85, 0, 45], ForearmR=[-10, 0, 0],
              HandR=[95, 0, 0], ArmL=[-20, 0, -30], ForearmL=[-60, 0, 0])
        s = P(Spine=[0, -10, 0], Chest=[6, -30, 0], Head=[0, 30, 0], ArmR=[-88, 0, -5], ForearmR=[-5, 0, 0],
              HandR=[95, 0, 0], ArmL=[-10, 0, -50], ForearmL=[-20, 0, 0])
        f = P(Spine=[0, -25, 0], Chest=[8, -60, 0], Head=[0, 50, 0], ArmR=[-80, 0, -25], ForearmR=[-10, 0, 0],
              HandR=[95, 0, 0], ArmL=[0, 0, -55], ForearmL=[-20, 0, 0])
    elif style == "hleft":  # backhand, left to right
        w = P(Spine=[0, -25, 0], Chest=[0, -60, 0], Head=[0, 50, 0], ArmR=[-85, 0, -40], ForearmR=[-40, 0, 0],
              HandR=[120, 0, 0], ArmL=[-30, 0, -10], ForearmL=[-50, 0, 0])
        s = P(Spine=[0, 10, 0], Chest=[6, 30, 0], Head=[0, -30, 0], ArmR=[-88, 0, 40], ForearmR=[-5, 0, 0],
              HandR=[95, 0, 0], ArmL=[-10, 0, -40], ForearmL=[-20, 0, 0])
        f = P(Spine=[0, 25, 0], Chest=[8, 55, 0], Head=[0, -45, 0], ArmR=[-80, 0, 75], ForearmR=[-10, 0, 0],
              HandR=[95, 0, 0], ArmL=[0, 0, -40], ForearmL=[-20, 0, 0])
    elif style == "thrust":
        w = P(Chest=[-5, 30, 0], Head=[0, -30, 0], ArmR=[25, 0, 20], ForearmR=[-110, 0, 0], HandR=[90, 0, 0],
              ArmL=[-60, 0, -20], ForearmL=[-30, 0, 0])
        s = P(Chest=[12, -25, 0], Head=[0, 25, 0], ArmR=[-85, 0, 5], ForearmR=[-5, 0, 0], HandR=[92, 0, 0],
              ArmL=[10, 0, -30], ForearmL=[-20, 0, 0])
        f = P(Chest=[14, -28, 0], Head=[0, 28, 0], ArmR=[-82, 0, 8], ForearmR=[-8, 0, 0], HandR=[92, 0, 0],
              ArmL=[15, 0, -30], ForearmL=[-20, 0, 0])
    elif style == "stab":  # finishing stab straight down at a body on the ground
        w = P(Chest=[-10, 0, 0], ArmR=[-170, 0, 10], ForearmR=[-20, 0, 0], HandR=[-80, 0, 0],
              ArmL=[-165, 0, -10], ForearmL=[-25, 0, 0])
        s = P(Chest=[40, 0, 0], Spine=[15, 0, 0], Head=[20, 0, 0], ArmR=[-40, 0, 5], ForearmR=[-10, 0, 0],
              HandR=[85, 0, 0], ArmL=[-40, 0, -5], ForearmL=[-10, 0, 0],
              ThighL=[-95, 0, -6], ShinL=[95, 0, 0], FootL=[0, 0, 0], ThighR=[-5, 0, 6], ShinR=[95, 0, 0],
              FootR=[-40, 0, 0], pos=[0, -0.38, 0])
        f = over(s, P(Chest=[36, 0, 0]))
        return over(guard, w), over(guard, s), over(guard, f)
    else:
        raise ValueError(style)
    windup = over(guard, w)
    strike = over(guard, lunge, s)
    follow = over(guard, lunge, f)
    if hand == "L":
        return mirror(windup), mirror(strike), mirror(follow)
    return windup, strike, follow


def spin_keys(t0, t1, turns, base_fn):
    """Keys turning the Hips a whole number of turns between t0 and t1, 90 degrees a key."""
    n = int(turns * 4)
    keys = []
    for i in range(n + 1):
        t = t0 + (t1 - t0) * i / n
        keys.append((t, add(base_fn(i / n), P(Hips=[0, 90 * i, 0]))))
    return keys


def attack_clip(name, hit_local, attack_end, style, guard, extra=None, hand="R", wrap="Default"):
    """An attack clip whose strike pose is keyed at hit_local (clip seconds)."""
    length = max(attack_end, hit_local + STRIKE_RECOVERY)
    length = math.ceil(length * 1000) / 1000.0
    windup, strike, follow = attack_poses(style.split("+")[0], guard, hand)
    t_windup = max(0.04, hit_local * 0.55)
    t_follow = min(length - 0.04, hit_local + 0.08)
    keys = [(0, guard), (t_windup, windup), (hit_local, strike), (t_follow, follow), (length, guard)]
    mods = style.split("+")[1:]
    if "jump" in mods:  # leap: crouch, rise into the windup, land on the strike
        crouch = P(ThighL=[-70, 0, -4], ShinL=[110, 0, 0], FootL=[-40, 0, 0], ThighR=[-60, 0, 4],
                   ShinR=[110, 0, 0], FootR=[-50, 0, 0], pos=[0, -0.28, 0], Spine=[20, 0, 0])
        air = P(ThighL=[-50, 0, -4], ShinL=[80, 0, 0], ThighR=[-20, 0, 4], ShinR=[90, 0, 0], pos=[0, 0.45, 0.1])
        land = P(ThighL=[-75, 0, -6], ShinL=[100, 0, 0], FootL=[-25, 0, 0], ThighR=[-40, 0, 6],
                 ShinR=[110, 0, 0], FootR=[-70, 0, 0], pos=[0, -0.3, 0.15])
        t_crouch = max(0.03, hit_local * 0.2)
        keys = [(0, guard), (t_crouch, over(guard, crouch)), (t_windup, over(windup, air)),
                (hit_local, over(strike, land)), (t_follow, over(follow, land)), (length, guard)]
    if "spin" in mods:  # a full turn that comes round to face forward on the strike
        t0 = max(0.03, hit_local * 0.15)

        def turning(f):
            return over(windup if f < 0.75 else strike, P(pos=[0, -0.06, 0]))
        keys = [(0, guard)] + spin_keys(t0, hit_local, 1, turning) + [(t_follow, follow), (length, guard)]
        keys[-3] = (hit_local, add(strike, P(Hips=[0, 360, 0])))
        keys[-2] = (t_follow, add(follow, P(Hips=[0, 360, 0])))
        keys[-1] = (length, add(guard, P(Hips=[0, 360, 0])))
    if extra:
        keys = extra(keys)
    return Clip(name, length, wrap, keys), length


# The hero's 24 moves: clip, hit time, attack end time, clip speed, strike style. The numbers are the
# game's move table (AnimSetPlayer); the content check test compares them.
HERO_MOVES = [
    ("attackX", 0.23, 0.366, 1.5, "vdown"),
    ("attackXX", 0.22, 0.4, 1.2, "vup"),
    ("attackXXX", 0.25, 0.366, 1.2, "hright"),
    ("attackXXXX", 0.28, 0.366, 1.2, "hleft"),
    ("attackXXXXX", 0.3, 0.366, 1.2, "vdown+jump"),
    ("attackO", 0.38, 0.45, 1.3, "hright"),
    ("attackOO", 0.34, 0.4, 1.5, "vdown"),
    ("attackOOO", 0.5, 0.6, 1.2, "thrust"),
    ("attackOOOX", 0.45, 0.533, 1.1, "vup"),
    ("attackOOOXX", 0.51, 0.7, 1.5, "vdown+jump"),
    ("attackXO", 0.45, 0.833, 1.5, "thrust"),
    ("attackXOO", 0.45, 0.55, 1.8, "thrust"),
    ("attackXOOX", 0.4, 0.8, 1.8, "hright+spin"),
    ("attackXOOXX", 0.35, 0.48, 1.8, "vdown"),
    ("attackXXO", 0.3, 0.6, 1.5, "vdown+jump"),
    ("attackXXOX", 0.41, 0.6, 1.8, "vup"),
    ("attackXXOXX", 0.5, 0.6, 1.9, "vdown+spin"),
    ("attackOOX", 0.45, 0.66, 1.5, "vdown"),
    ("attackOOXO", 0.6, 0.7, 1.5, "vup"),
    ("attackOOXOO", 0.45, 1.03, 1.3, "vdown+jump"),
    ("attackOX", 0.25, 0.45, 1.6, "vdown"),
    ("attackOXO", 0.35, 0.55, 1.8, "hleft"),
    ("attackOXOX", 0.35, 0.5, 1.5, "hright+spin"),
    ("attackOXOXO", 0.35, 1.1, 1.5, "hleft+spin"),
]
HERO_FINISHER = ("attackKnockdown", 0.65, 1.0, 1.0, "stab")

# Enemy moves: clip, hit time, attack end time, clip speed, style.
SWORDSMAN_MOVES = [("attackA", 0.3, 0.68, 1.0, "vdown"), ("attackCounter", 0.65, 0.7, 1.0, "thrust")]
PEASANT_MOVES = [("attackPeasant", 0.68, 0.8, 1.1, "vdown")]
TWIN_MOVES = [("attackA", 0.25, 0.5, 1.2, "hright"), ("attackAA", 0.25, 0.5, 1.2, "hright")]
WHIRL = ("attackWhirl", 0.25, 0.4, 1.0)
BOW = ("bowFire", 2.95, 3.0, 1.0)


# ---- clip libraries per kind --------------------------------------------------------------------

def draw_clips(k, guard, run=False):
    """showSword / hideSword (and the hero's running versions)."""
    reach = over(guard, P(ArmR=[-165, 0, 30], ForearmR=[-80, 0, 0], HandR=[0, 0, 0], Head=[0, 15, 0]))
    pull = over(guard, P(ArmR=[-150, 0, 15], ForearmR=[-30, 0, 0], HandR=[-20, 0, 0]))
    base_relax = over(RELAX)

    def clip(name, sheath):
        length = 0.8 if run else 1.0
        if sheath:
            keys = [(0, guard), (0.3 * length, pull), (0.55 * length, reach), (length, base_relax)]
            switch = 0.55 * length
        else:
            keys = [(0, base_relax), (0.3 * length, reach), (0.6 * length, pull), (length, guard)]
            switch = 0.35 * length
        c = Clip(name, length, "Default", keys)
        if run:
            legs = run_legs()
            c.keys = [(t, over(p, legs[i % 4])) for i, (t, p) in enumerate(c.keys)]
        return with_weapon(c, k, "sheath" if sheath else "draw", switch)
    return clip


def injury_clip(name, guard, recoil, length=0.6, wrap="Default"):
    hit = add(guard, recoil)
    return Clip(name, length, wrap, [(0, guard), (0.08, hit), (0.25, add(guard, {n: [v[0] * 0.5, v[1] * 0.5,
                                                                                      v[2] * 0.5]
                                                                                  for n, v in recoil.items()})),
                                      (length, guard)])


def death_clip(name, guard, backwards, length=1.4, twist=0):
    lying = LYING_BACK if backwards else LYING_FRONT
    recoil = P(Chest=[-30 if backwards else 25, twist, 0], Head=[-20 if backwards else 20, 0, 0],
               pos=[0, -0.02, -0.05 if backwards else 0.05])
    buckle = P(ThighL=[-45, 0, -6], ShinL=[85, 0, 0], ThighR=[-35, 0, 6], ShinR=[80, 0, 0], pos=[0, -0.3, 0],
               Hips=[-30 if backwards else 25, twist, 0], Chest=[-15 if backwards else 20, 0, 0])
    settle = over(lying, P(Chest=[-3 if backwards else 3, 0, 0]))
    return Clip(name, length, "ClampForever",
                [(0, guard), (0.15, add(guard, recoil)), (0.45, over(guard, buckle)), (0.85, lying),
                 (1.0, settle), (length, lying)])


def knockdown_clips(guard, k):
    fall = Clip("knockdown", 1.0, "Once",
                [(0, guard), (0.15, add(guard, P(Chest=[-35, 0, 0], pos=[0, 0.02, -0.1]))),
                 (0.45, over(guard, P(Hips=[-50, 0, 0], ThighL=[-60, 0, 0], ShinL=[60, 0, 0], ThighR=[-40, 0, 0],
                                      ShinR=[50, 0, 0], pos=[0, -0.45, -0.3]))),
                 (0.75, LYING_BACK), (1.0, LYING_BACK)])
    breathe = over(LYING_BACK, P(Chest=[-5, 0, 0], Head=[15, 0, 0]))
    loop = Clip("knockdownLoop", 1.6, "Loop", [(0, LYING_BACK), (0.8, breathe), (1.6, LYING_BACK)])
    sit = P(Hips=[-40, 0, 0], pos=[0, -0.62, -0.2], Chest=[30, 0, 0], ThighL=[-50, 0, 0], ShinL=[90, 0, 0],
            ThighR=[-60, 0, 0], ShinR=[60, 0, 0], ArmL=[20, 0, -20], ArmR=[20, 0, 20])
    kneel = P(pos=[0, -0.35, 0], Chest=[20, 0, 0], ThighL=[-85, 0, 0], ShinL=[85, 0, 0], ThighR=[0, 0, 0],
              ShinR=[95, 0, 0], FootR=[-30, 0, 0], ArmL=[-30, 0, -10], ArmR=[-30, 0, 10])
    up = Clip("knockdownUp", 1.3, "Once", [(0, LYING_BACK), (0.35, over(guard, sit)), (0.75, over(guard, kneel)),
                                           (1.3, guard)])
    twitch = over(LYING_BACK, P(Chest=[-18, 0, 0], Head=[25, 20, 0], ArmR=[-40, 0, 50]))
    death = Clip("knockdownDeath", 1.2, "ClampForever",
                 [(0, LYING_BACK), (0.25, twitch), (0.6, over(LYING_BACK, P(Head=[0, 35, 0]))),
                  (1.2, over(LYING_BACK, P(Head=[0, 40, 0])))])
    return [fall, loop, up, death]


def taunt_clip(name, guard, twin=False, wrap="Once"):
    raise_pose = over(guard, P(ArmR=[-170, 0, 20], ForearmR=[-10, 0, 0], HandR=[-10, 0, 0], Chest=[-10, 0, 0]))
    if twin:
        raise_pose = over(raise_pose, mirror(P(ArmR=[-170, 0, 20], ForearmR=[-10, 0, 0], HandR=[-10, 0, 0])))
    shake = add(raise_pose, P(ArmR=[10, 0, 0], Head=[-10, 0, 0]))
    beckon = over(guard, P(ArmL=[-80, 0, -10], ForearmL=[-70, 0, 0], HandL=[-40, 0, 0]))
    keys = [(0, guard), (0.4, raise_pose), (0.7, shake), (1.0, raise_pose), (1.3, shake), (1.7, beckon),
            (2.0, over(beckon, P(HandL=[20, 0, 0]))), (2.4, guard)]
    return Clip(name, 2.4, wrap, keys)


def sword_kind_clips(k, guard, enemy=True):
    """The clips every sword-carrying enemy shares."""
    once = "Once" if enemy else "Default"
    clips = [
        with_weapon(breathing("idle", RELAX), k, "back"),
        with_weapon(breathing("idleSword", guard), k, "hand"),
        with_weapon(locomotion("walk", 1.0, walk_legs(), arm_swing(18)), k, "back"),
        draw_clips(k, guard)("showSword", False),
        draw_clips(k, guard)("hideSword", True),
    ]
    for c in clips:
        if c.wrap == "Default":
            c.wrap = once
    clips += [with_weapon(c, k, "hand") for c in knockdown_clips(guard, k)]
    for d in ("F", "B", "L", "R"):
        clips.append(with_weapon(side_steps("combatMove" + d, guard, d), k, "hand"))
    return clips


def hero_clips():
    k = KINDS["Hero"]
    g = GUARD
    clips = []
    clips.append(with_weapon(breathing("idle", RELAX), k, "back"))
    clips.append(with_weapon(breathing("idleSword", g), k, "hand"))
    clips.append(with_weapon(locomotion("walk", 1.0, walk_legs(), arm_swing(18)), k, "back"))
    clips.append(with_weapon(locomotion("run", 0.66, run_legs(), [add(a, P(ForearmL=[-50, 0, 0],
                                                                          ForearmR=[-50, 0, 0]))
                                                                  for a in arm_swing(38)]), k, "back"))
    carry = [over(SWORD_CARRY, s) for s in left_arm_swing(20)]
    clips.append(with_weapon(locomotion("walkSword", 1.0, walk_legs(), carry), k, "hand"))
    run_carry = [over(SWORD_CARRY, P(Chest=[8, 0, 0]), s) for s in left_arm_swing(40)]
    clips.append(with_weapon(locomotion("runSword", 0.66, run_legs(), run_carry), k, "hand"))
    draw = draw_clips(k, g)
    clips.append(draw("showSword", False))
    clips.append(draw("hideSword", True))
    draw_run = draw_clips(k, g, run=True)
    clips.append(draw_run("showSwordRun", False))
    clips.append(draw_run("hidSwordRun", True))
    reach = over(RELAX, P(ArmL=[-110, 0, -5], ArmR=[-110, 0, 5], ForearmL=[-15, 0, 0], ForearmR=[-15, 0, 0]))
    pull = over(RELAX, P(ArmL=[-45, 0, -5], ArmR=[-45, 0, 5], ForearmL=[-10, 0, 0], ForearmR=[-10, 0, 0],
                         Chest=[25, 0, 0], Spine=[10, 0, 0], ThighL=[-30, 0, 0], ShinL=[40, 0, 0],
                         ThighR=[-20, 0, 0], ShinR=[35, 0, 0], pos=[0, -0.08, 0]))
    clips.append(with_weapon(Clip("useLever", 1.5, "Default",
                                  [(0, RELAX), (0.35, reach), (0.9, pull), (1.2, pull), (1.5, RELAX)]), k, "back"))
    jump, _ = attack_clip("attackJump", 0.75, 0.75, "vdown+jump", g)
    jump.length = 1.2
    jump.keys[-1] = (1.2, g)
    clips.append(with_weapon(jump, k, "hand"))
    # Dodge roll: tuck and turn the hips once forward, low to the ground.
    tuck = over(g, P(Chest=[45, 0, 0], Spine=[25, 0, 0], Head=[30, 0, 0], ArmL=[-60, 0, -10], ArmR=[-60, 0, 10],
                     ForearmL=[-90, 0, 0], ForearmR=[-90, 0, 0], ThighL=[-110, 0, 0], ShinL=[130, 0, 0],
                     ThighR=[-100, 0, 0], ShinR=[130, 0, 0], pos=[0, -0.45, 0]))
    roll_keys = [(0, g), (0.1, tuck)]
    for i in range(1, 5):
        roll_keys.append((0.1 + 0.13 * i, add(tuck, P(Hips=[90 * i, 0, 0], pos=[0, 0.12 if i == 2 else 0, 0]))))
    roll_keys.append((0.9, g))
    clips.append(with_weapon(Clip("evadeSword", 0.9, "Default", roll_keys), k, "hand"))
    clips.append(with_weapon(injury_clip("injuryFrontSword", g, P(Chest=[-25, 0, 0], Head=[-20, 0, 0],
                                                                   Spine=[-10, 0, 0], ArmL=[-30, 0, -30],
                                                                   pos=[0, 0, -0.06])), k, "hand"))
    clips.append(with_weapon(injury_clip("injuryBackSword", g, P(Chest=[25, 0, 0], Head=[15, 0, 0],
                                                                  Spine=[10, 0, 0], pos=[0, 0, 0.06])), k, "hand"))
    clips.append(with_weapon(death_clip("deathFront", g, True), k, "hand"))
    clips.append(with_weapon(death_clip("deathBack", g, False), k, "hand"))
    name, hit, end, speed, style = HERO_FINISHER
    fin, _ = attack_clip(name, hit * speed, end, style, g)
    clips.append(with_weapon(fin, k, "hand"))
    for name, hit, end, speed, style in HERO_MOVES:
        c, _ = attack_clip(name, hit * speed, end, style, g)
        clips.append(with_weapon(c, k, "hand"))
    return clips


def swordsman_clips():
    k = KINDS["Swordsman"]
    g = GUARD
    clips = sword_kind_clips(k, g)
    clips.append(with_weapon(taunt_clip("idleTount", g), k, "hand"))
    clips.append(with_weapon(locomotion("run", 0.66, run_legs(), arm_swing(38)), k, "back"))
    run_carry = [over(SWORD_CARRY, s) for s in left_arm_swing(35)]
    clips.append(with_weapon(locomotion("runSword", 0.66, run_legs(), run_carry), k, "hand"))
    back_legs = [mirror(p) for p in reversed(walk_legs(1.2))]
    clips.append(with_weapon(locomotion("runSwordBackward", 0.7, back_legs, g), k, "hand"))
    clips.append(with_weapon(step_in_place("rotationLeft", g, -1), k, "hand"))
    clips.append(with_weapon(step_in_place("rotationRight", g, 1), k, "hand"))
    clips.append(with_weapon(step_in_place("blockStepLeft", BLOCK, -1), k, "hand"))
    clips.append(with_weapon(step_in_place("blockStepRight", BLOCK, 1), k, "hand"))
    jolt = add(BLOCK, P(Chest=[-12, 0, 0], ArmR=[15, 0, 0], ArmL=[15, 0, 0], pos=[0, 0, -0.05]))
    flung = over(g, P(Chest=[-25, 0, 0], Head=[-15, 0, 0], ArmR=[-150, 0, 70], ArmL=[-60, 0, -70],
                      ForearmR=[-10, 0, 0], pos=[0, 0, -0.1]))
    clips += [with_weapon(c, k, "hand") for c in [
        Clip("blockStart", 0.3, "Once", [(0, g), (0.3, BLOCK)]),
        breathing("blockLoop", BLOCK, 1.0),
        Clip("blockHit", 0.4, "Once", [(0, BLOCK), (0.08, jolt), (0.4, BLOCK)]),
        Clip("blockFailed", 0.6, "Once", [(0, BLOCK), (0.12, flung), (0.6, g)]),
        Clip("blockEnd", 0.3, "Once", [(0, BLOCK), (0.3, g)]),
    ]]
    for name, hit, end, speed, style in SWORDSMAN_MOVES:
        c, _ = attack_clip(name, hit * speed, end, style, g, wrap="Once")
        clips.append(with_weapon(c, k, "hand"))
    clips += enemy_injuries(k, g, ["injuryFront01", "injuryFront02", "injuryFront03", "injuryFront04"])
    clips += enemy_deaths(k, g)
    return clips


def enemy_injuries(k, g, names):
    recoils = [P(Head=[-10, 0, -30], Chest=[-15, -15, 0], pos=[0, 0, -0.05]),
               P(Head=[-10, 0, 30], Chest=[-15, 15, 0], pos=[0, 0, -0.05]),
               P(Chest=[35, 0, 0], Spine=[15, 0, 0], Head=[10, 0, 0], ArmL=[-40, 0, 0], pos=[0, -0.08, -0.04]),
               P(Chest=[-10, -40, 0], ArmR=[40, 0, 20], Head=[0, 20, 0], pos=[0, 0, -0.04])]
    out = []
    for i, name in enumerate(names):
        out.append(with_weapon(injury_clip(name, g, recoils[i % len(recoils)], 0.7, "Once"), k, "hand"))
    return out


def enemy_deaths(k, g):
    return [with_weapon(death_clip("death01", g, True), k, "hand"),
            with_weapon(death_clip("death02", g, False, 1.5, 40), k, "hand")]


def peasant_clips():
    k = KINDS["Peasant"]
    g = over(GUARD, P(ArmL=[-20, 0, -12], ForearmL=[-30, 0, 0], Chest=[10, 10, 0]))
    clips = sword_kind_clips(k, g)
    clips.append(with_weapon(taunt_clip("idleTount", g), k, "hand"))
    clips.append(with_weapon(locomotion("run", 0.72, run_legs(), arm_swing(35)), k, "back"))
    run_carry = [over(SWORD_CARRY, s) for s in left_arm_swing(35)]
    clips.append(with_weapon(locomotion("runSword", 0.72, run_legs(), run_carry), k, "hand"))
    back_legs = [mirror(p) for p in reversed(walk_legs(1.2))]
    clips.append(with_weapon(locomotion("runSwordBackward", 0.75, back_legs, g), k, "hand"))
    clips.append(with_weapon(step_in_place("rotationLeft", g, -1), k, "hand"))
    clips.append(with_weapon(step_in_place("rotationRight", g, 1), k, "hand"))
    clips.append(with_weapon(step_in_place("blockStepLeft", g, -1), k, "hand"))
    clips.append(with_weapon(step_in_place("blockStepRight", g, 1), k, "hand"))
    for name, hit, end, speed, style in PEASANT_MOVES:
        c, _ = attack_clip(name, hit * speed, end, style, g, wrap="Once")
        clips.append(with_weapon(c, k, "hand"))
    clips += enemy_injuries(k, g, ["injuryFront01", "injuryFront02", "injuryFront03", "injuryFront04"])
    clips += enemy_deaths(k, g)
    return clips


def twin_clips():
    k = KINDS["DoubleSwordsman"]
    g = GUARD_TWIN
    clips = sword_kind_clips(k, g)
    clips.append(with_weapon(taunt_clip("idleTaunt", g, twin=True), k, "hand"))
    run_guard = over(g, P(Chest=[10, 0, 0]))
    clips.append(with_weapon(locomotion("combatRunF", 0.66, run_legs(), run_guard), k, "hand"))
    back_legs = [mirror(p) for p in reversed(walk_legs(1.2))]
    clips.append(with_weapon(locomotion("combatRunB", 0.7, back_legs, g), k, "hand"))
    clips.append(with_weapon(step_in_place("rotationL", g, -1), k, "hand"))
    clips.append(with_weapon(step_in_place("rotationR", g, 1), k, "hand"))
    crossed = over(g, P(ArmR=[-110, 0, -20], ArmL=[-110, 0, 20], ForearmR=[-40, 0, 0], ForearmL=[-40, 0, 0],
                        HandR=[70, -40, 0], HandL=[70, 40, 0]))
    clips.append(with_weapon(step_in_place("blockStepL", crossed, -1), k, "hand"))
    clips.append(with_weapon(step_in_place("blockStepR", crossed, 1), k, "hand"))
    for (name, hit, end, speed, style), hand in zip(TWIN_MOVES, ("R", "L")):
        c, _ = attack_clip(name, hit * speed, end, style, g, hand=hand, wrap="Once")
        clips.append(with_weapon(c, k, "hand"))
    # Whirl: arms spread with both blades out, spinning two turns a second.
    name, hit, end, speed = WHIRL
    spread = over(g, P(ArmR=[-10, 0, 85], ArmL=[-10, 0, -85], ForearmR=[0, 0, 0], ForearmL=[0, 0, 0],
                       HandR=[90, 0, 0], HandL=[90, 0, 0], Chest=[5, 0, 0], pos=[0, -0.08, 0]))
    length = 4.0
    keys = [(0, g), (hit, spread)]  # the blades are out at the move's hit time
    turns = 7
    for i in range(1, turns * 4 + 1):
        t = hit + (length - 0.4 - hit) * i / (turns * 4)
        step = P(ThighL=[-25 if i % 2 else -10, 0, -4], ThighR=[10 if i % 2 else 25, 0, 6])
        keys.append((t, add(over(spread, step), P(Hips=[0, 90 * i, 0]))))
    keys.append((length, g))
    clips.append(with_weapon(Clip(name, length, "Once", keys), k, "hand"))
    clips += enemy_injuries(k, g, ["injury01", "injury02", "injury03", "injuryBack"])
    clips += enemy_deaths(k, g)
    return clips


def archer_clips():
    k = KINDS["Archer"]
    relax = over(RELAX, BOW_IDLE)
    clips = [breathing("idle", relax), breathing("idleBow", over(BOW_IDLE, P(Chest=[0, 10, 0]))),
             locomotion("walk", 1.0, walk_legs(), [over(BOW_IDLE, s) for s in
                                                    [P(ArmR=[-15, 0, 8]), P(ArmR=[0, 0, 8]), P(ArmR=[15, 0, 8]),
                                                     P(ArmR=[0, 0, 8])]])]
    stance = over(LEGS_GUARD, BOW_IDLE, P(Chest=[0, 10, 0]))
    for d in ("F", "B", "L", "R"):
        clips.append(side_steps("combatMove" + d, stance, d))
    clips.append(step_in_place("rotateLeft", stance, -1))
    clips.append(step_in_place("rotateRight", stance, 1))
    clips.append(taunt_clip("idleTount", stance))
    clips += knockdown_clips(stance, k)
    # The shot: reach to the quiver, nock, raise the bow, draw, hold, release on the hit time.
    name, hit, end, speed = BOW
    reach = over(stance, P(ArmR=[-170, 0, 15], ForearmR=[-70, 0, 0], HandR=[0, 0, 0], Head=[0, 20, 0]))
    nock = over(stance, P(ArmL=[-40, -20, -10], ForearmL=[-40, 0, 0], ArmR=[-50, 0, -25], ForearmR=[-60, 0, 0]))
    aim = over(LEGS_GUARD, BOW_AIM)
    drawn = over(LEGS_GUARD, BOW_DRAWN)
    release = over(drawn, P(ArmR=[0, -40, 120], ForearmR=[-90, 0, 0], HandR=[-20, 0, 0]))
    length = 3.2
    keys = [(0, stance), (0.45, reach), (0.8, nock), (1.3, aim), (2.2, drawn), (hit, drawn),
            (hit + 0.06, release), (length, over(release, P(ArmL=[-80, -35, 0])))]
    arrow = bone_path("Arrow")
    clips.append(Clip(name, length, "Once", keys, active={arrow: [(0, False), (0.5, True), (hit, False)]}))
    clips += [injury_clip("injuryFront", stance, P(Chest=[-25, 0, 0], Head=[-20, 0, 0], pos=[0, 0, -0.05]),
                          0.7, "Once"),
              injury_clip("injuryBack", stance, P(Chest=[25, 0, 0], Head=[15, 0, 0], pos=[0, 0, 0.05]),
                          0.7, "Once")]
    clips += [death_clip("death01", stance, True), death_clip("death02", stance, False, 1.5, 40)]
    return clips


# ------------------------------------------------------------------------------------------------
# Trails

# Trail shapes: each trail is a ribbon along the path of the blade's outer half (an "Arc" mesh: a
# ring sector facing +Y, diameters x and z, sweep y degrees about +Y centred on +Z, texture u from
# the start of the swing to its end, v from the inner edge to the blade's tip). Turned about Z the
# ribbon stands up: -90 for a downward cut, +90 (less the tilt) for an upward one, 180 for a swing
# from right to left.
TRAIL_SHAPES = {
    "vdown": dict(mesh="Arc", size=[2.4, 150, 2.4], offset=[0.1, 1.3, 0.1], rotation=[0, 0, -90]),
    "vup": dict(mesh="Arc", size=[2.3, 140, 2.3], offset=[0.1, 1.25, 0.1], rotation=[0, 0, 65]),
    "hright": dict(mesh="Arc", size=[2.6, 160, 2.6], offset=[0, 1.1, 0.05], rotation=[0, 0, 186]),
    "hleft": dict(mesh="Arc", size=[2.6, 160, 2.6], offset=[0, 1.1, 0.05], rotation=[0, 0, -6]),
    "thrust": dict(mesh="Arc", size=[3.2, 24, 3.2], offset=[0.15, 1.2, -0.2], rotation=[0, 0, 0]),
    "spin": dict(mesh="Arc", size=[3.0, 330, 3.0], offset=[0, 1.0, 0], rotation=[0, 0, 0]),
}
TRAIL_NAMES = ["trail_X", "trail_XX", "trail_XXX", "trail_XXXX", "trail_XXXXX", "trail_O", "trail_OO",
               "trail_OOO", "trail_OOOX", "trail_OOOXX", "trail_XO", "trail_XOO", "trail_XOOX", "trail_XOOXX",
               "trail_XXO", "trail_XXOX", "trail_XXOXX", "trail_OOX", "trail_OOXX", "trail_OOXXX", "trail_OX",
               "trail_OXO", "trail_OXOO", "trail_OXOOO"]
DUST_TRAILS = {"trail_XXXXX", "trail_OOOXX", "trail_XOOXX", "trail_XXO", "trail_XXOXX", "trail_OOXXX",
               "trail_OXOOO", "trail_XOOX"}


def trail_template():
    children = []
    for (clip, _, _, _, style), trail in zip(HERO_MOVES, TRAIL_NAMES):
        parts = style.split("+")
        shape = TRAIL_SHAPES["spin" if "spin" in parts else parts[0]]
        comp = {"type": "MeshRenderer", "mesh": shape["mesh"], "size": shape["size"], "offset": shape["offset"],
                "rotation": shape["rotation"], "material": "material:trail", "color": [0.75, 0.88, 1.0, 1.0]}
        obj = {"name": trail, "active": False, "components": [comp]}
        if trail in DUST_TRAILS:
            obj["children"] = [{
                "name": "dust", "position": [0, -0.12, 0.9], "scale": [0.4, 1, 0.4], "active": False,
                "components": [
                    {"type": "MeshRenderer", "mesh": "Plane", "size": [1.6, 1, 1.6], "offset": [0, 0.02, 0],
                     "material": "material:trail_dust", "color": [0.72, 0.64, 0.5, 1.0]},
                    {"type": "Animation", "clips": ["clip:fx/Anim_Dust"], "clip": "clip:fx/Anim_Dust",
                     "playAutomatically": False}]}]
        children.append(obj)
    return {"name": "trails_combo01", "children": children}


DUST_CLIP = {"name": "Anim_Dust", "length": 0.5, "wrap": "Once",
             "tracks": [{"path": "", "scale": [[0, [0.4, 1, 0.4]], [0.2, [1.2, 1, 1.2]], [0.5, [1.7, 1, 1.7]]]}]}

MATERIALS = {
    "figure": {"shader": "Lit"},
    "trail": {"shader": "Additive", "colors": {"_TintColor": [1, 1, 1, 1]}, "zWrite": False, "doubleSided": True,
              "texture": "materials/trail.png"},
    "blob_shadow": {"shader": "Transparent", "colors": {"_Color": [0, 0, 0, 0.5]}, "zWrite": False,
                    "texture": "materials/blob_shadow.png"},
    "trail_dust": {"shader": "Transparent", "colors": {"_TintColor": [1, 1, 1, 1]}, "zWrite": False,
                   "doubleSided": True},
}


def trail_texture(width=128, height=32):
    """The slash: u along the swing (transparent where it began, brightest where the blade is now),
    v across it (faint at the inner edge, bright at the blade's tip), white (the renderer tints it)."""
    out = bytearray()
    for y in range(height):
        v = 1.0 - (y + 0.5) / height  # rows top to bottom: the top row is the outer edge
        across = 0.15 + 0.85 * v ** 2.5
        edge = min(1.0, (1.0 - v) * 20.0)  # a soft rim instead of a hard cut at the tip
        for x in range(width):
            u = (x + 0.5) / width
            along = u ** 1.1 * min(1.0, (1.0 - u) * 12.0 + 0.4)
            a = max(0.0, min(1.0, along * across * (0.8 + 0.2 * edge)))
            out += bytes((255, 255, 255, int(round(a * 255))))
    return png_bytes(width, height, out)


def blob_shadow_texture(size=64):
    """A round shadow, dark in the middle and fading to nothing at its rim."""
    out = bytearray()
    for y in range(size):
        for x in range(size):
            dx = (x + 0.5) / size * 2.0 - 1.0
            dy = (y + 0.5) / size * 2.0 - 1.0
            r = math.sqrt(dx * dx + dy * dy)
            a = max(0.0, min(1.0, 1.0 - r)) ** 0.8
            out += bytes((255, 255, 255, int(round(a * 255))))
    return png_bytes(size, size, out)


def png_bytes(width, height, rgba):
    """An 8-bit RGBA PNG of rows top to bottom."""

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = bytearray()
    for y in range(height):
        raw.append(0)
        raw += rgba[y * width * 4:(y + 1) * width * 4]
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) +
            chunk(b"IEND", b""))


# ------------------------------------------------------------------------------------------------

def compact(value):
    return json.dumps(value, separators=(",", ":"))


def write_json(path, data):
    """Writes data readably but small: a clip gets one line per track, a prefab one line per part."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if "tracks" in data:
        head = ",\n".join(" %s: %s" % (json.dumps(key), compact(value))
                           for key, value in data.items() if key != "tracks")
        tracks = ",\n".join("  " + compact(t) for t in data["tracks"])
        text = "{\n%s,\n \"tracks\": [\n%s\n ]\n}" % (head, tracks)
    else:
        text = json.dumps(data, indent=1)
        # Each box part on one line.
        text = text
    with open(path, "w", encoding="utf-8") as f:
        f.write(text + "\n")


def check_clip(clip):
    last = -1.0
    for t, _ in clip.keys:
        if t < last - 1e-9 or t > clip.length + 1e-9 or t < 0:
            raise SystemExit("make_figures: clip %s has a key at %.3f outside 0..%.3f or out of order"
                             % (clip.name, t, clip.length))
        last = t


def main():
    libraries = {"Hero": hero_clips(), "Swordsman": swordsman_clips(), "Peasant": peasant_clips(),
                 "DoubleSwordsman": twin_clips(), "Archer": archer_clips()}
    written = 0
    for kind, clips in libraries.items():
        k = KINDS[kind]
        names = [c.name for c in clips]
        dupes = {n for n in names if names.count(n) > 1}
        if dupes:
            raise SystemExit("make_figures: %s has clips named twice: %s" % (kind, sorted(dupes)))
        folder = os.path.join(CONTENT, "clips", k["folder"])
        if os.path.isdir(folder):
            shutil.rmtree(folder)  # clips that were renamed or dropped must not linger
        for c in clips:
            check_clip(c)
            write_json(os.path.join(folder, c.name + ".json"), clip_json(c, k))
            written += 1
        write_json(os.path.join(CONTENT, "prefabs", "Prefabs", "Figures", kind + ".json"),
                   figure_prefab(kind, k, names))
    for kind, (base, colours) in VARIANTS.items():
        k = dict(KINDS[base], **colours)
        write_json(os.path.join(CONTENT, "prefabs", "Prefabs", "Figures", kind + ".json"),
                   figure_prefab(kind, k, [c.name for c in libraries[base]]))
    write_json(os.path.join(CONTENT, "clips", "fx", "Anim_Dust.json"), DUST_CLIP)
    write_json(os.path.join(CONTENT, "prefabs", "trails_combo01.json"), trail_template())
    for name, data in MATERIALS.items():
        write_json(os.path.join(CONTENT, "materials", name + ".json"), data)
    for name, data in (("trail.png", trail_texture()), ("blob_shadow.png", blob_shadow_texture())):
        with open(os.path.join(CONTENT, "materials", name), "wb") as f:
            f.write(data)
    print("make_figures: %d clips, %d figures, trails_combo01 and %d materials written under %s"
          % (written + 1, len(libraries) + len(VARIANTS), len(MATERIALS), CONTENT))
    return 0


if __name__ == "__main__":
    sys.exit(main())
