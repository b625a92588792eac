#!/usr/bin/env python3
"""Draws Ryvane's UI sprites into content/sprites/ as RGBA PNG files.

Every sprite is drawn from shapes (circles, rounded boxes, thick strokes, a small block font) with
anti-aliased edges, so running the tool again writes the very same bytes (the files are committed;
regenerate them after changing a recipe here).

    python3 tools/make_sprites.py                 # every sprite into content/sprites/
    python3 tools/make_sprites.py --out DIR       # somewhere else
    python3 tools/make_sprites.py digit_0 btn_x   # only these
    python3 tools/make_sprites.py --list          # the names it knows

Content refers to a sprite as "sprite:<name>". A sprite meant to be drawn nine-sliced also gets
<name>.json with its border, {"border": [left, bottom, right, top]} in pixels. To add a sprite,
write a function that returns a Picture and add it to SPRITES below.

Standard library only.
"""

import argparse
import json
import math
import os
import struct
import sys
import zlib

# ---- PNG ----------------------------------------------------------------------------------------


def png_bytes(width, height, rgba):
    """An 8-bit RGBA PNG of rows top to bottom (rgba: bytes, width * height * 4)."""

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = bytearray()
    stride = width * 4
    for y in range(height):
        raw.append(0)  # filter: none
        raw += rgba[y * stride:(y + 1) * stride]
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) +
            chunk(b"IEND", b""))


# ---- drawing ------------------------------------------------------------------------------------


def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(len(a)))


class Picture:
    """A float RGBA picture (premultiplied while drawing) with shapes composited over it."""

    def __init__(self, width, height, border=None):
        self.width = width
        self.height = height
        self.border = border  # [left, bottom, right, top] for nine-slicing
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(width * height)]

    def draw(self, distance, color, grow=0.0):
        """Fills where the signed distance (pixels, negative inside) minus `grow` is below 0.

        `color` is an RGBA tuple or a function (x, y) -> RGBA (gradients)."""
        for y in range(self.height):
            for x in range(self.width):
                cx, cy = x + 0.5, y + 0.5
                d = distance(cx, cy) - grow
                cover = clamp(0.5 - d)
                if cover <= 0.0:
                    continue
                c = color(cx, cy) if callable(color) else color
                a = c[3] * cover
                p = self.px[y * self.width + x]
                keep = 1.0 - a
                p[0] = c[0] * a + p[0] * keep
                p[1] = c[1] * a + p[1] * keep
                p[2] = c[2] * a + p[2] * keep
                p[3] = a + p[3] * keep

    def outlined(self, distance, fill, outline, width):
        self.draw(distance, outline, grow=width)
        self.draw(distance, fill)

    def rgba_bytes(self):
        out = bytearray()
        for p in self.px:
            a = p[3]
            if a <= 0.0:
                out += b"\x00\x00\x00\x00"
                continue
            out += bytes(int(round(clamp(p[i] / a) * 255.0)) for i in range(3))
            out.append(int(round(clamp(a) * 255.0)))
        return out


# Signed distances (pixels; negative inside).


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(cx, cy, r, half_width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - half_width


def round_box(x0, y0, x1, y1, radius):
    cx, cy = (x0 + x1) * 0.5, (y0 + y1) * 0.5
    hx, hy = (x1 - x0) * 0.5 - radius, (y1 - y0) * 0.5 - radius

    def d(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - radius

    return d


def segment(ax, ay, bx, by, half_width):
    def d(x, y):
        px, py = x - ax, y - ay
        vx, vy = bx - ax, by - ay
        length2 = vx * vx + vy * vy
        t = clamp((px * vx + py * vy) / length2) if length2 > 0 else 0.0
        return math.hypot(px - vx * t, py - vy * t) - half_width

    return d


def polygon(points):
    """A convex or concave polygon (even-odd inside test, exact edge distance)."""

    def d(x, y):
        best = float("inf")
        inside = False
        n = len(points)
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            vx, vy = bx - ax, by - ay
            length2 = vx * vx + vy * vy
            t = clamp(((x - ax) * vx + (y - ay) * vy) / length2) if length2 > 0 else 0.0
            best = min(best, math.hypot(x - ax - vx * t, y - ay - vy * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * vx / vy:
                inside = not inside
        return -best if inside else best

    return d


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def subtract(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def arc(cx, cy, r, half_width, start_deg, end_deg):
    """A thick circular arc from start to end (degrees, counter-clockwise on screen, y down)."""
    a0, a1 = math.radians(start_deg), math.radians(end_deg)
    ends = [(cx + r * math.cos(a), cy - r * math.sin(a)) for a in (a0, a1)]

    def d(x, y):
        ang = math.atan2(cy - y, x - cx)
        span = (a1 - a0) % (2 * math.pi)
        if (ang - a0) % (2 * math.pi) <= span:
            return abs(math.hypot(x - cx, y - cy) - r) - half_width
        return min(math.hypot(x - ex, y - ey) for ex, ey in ends) - half_width

    return d


# ---- a small block font -------------------------------------------------------------------------

# 5 x 7 cells per character, rows top to bottom.
FONT = {
    "0": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "1": ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    "2": ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    "3": ["11110", "00001", "00001", "01110", "00001", "00001", "11110"],
    "4": ["00010", "00110", "01010", "10010", "11111", "00010", "00010"],
    "5": ["11111", "10000", "11110", "00001", "00001", "10001", "01110"],
    "6": ["00110", "01000", "10000", "11110", "10001", "10001", "01110"],
    "7": ["11111", "00001", "00010", "00100", "01000", "01000", "01000"],
    "8": ["01110", "10001", "10001", "01110", "10001", "10001", "01110"],
    "9": ["01110", "10001", "10001", "01111", "00001", "00010", "01100"],
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "B": ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    "C": ["01110", "10001", "10000", "10000", "10000", "10001", "01110"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "G": ["01110", "10001", "10000", "10111", "10001", "10001", "01111"],
    "H": ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    "I": ["01110", "00100", "00100", "00100", "00100", "00100", "01110"],
    "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "W": ["10001", "10001", "10001", "10101", "10101", "11011", "10001"],
    "X": ["10001", "10001", "01010", "00100", "01010", "10001", "10001"],
    "Y": ["10001", "10001", "01010", "00100", "00100", "00100", "00100"],
    "!": ["00100", "00100", "00100", "00100", "00100", "00000", "00100"],
    " ": ["00000"] * 7,
}


def text_shape(text, x0, y0, cell):
    """The union of rounded cells spelling `text` with its top-left corner at (x0, y0)."""
    chars = []  # (left, right, cells) per character
    inset = cell * 0.25
    overlap = cell * 0.15
    for i, ch in enumerate(text):
        cells = []
        for r, row in enumerate(FONT[ch]):
            for c, bit in enumerate(row):
                if bit == "1":
                    cx = x0 + (i * 6 + c) * cell
                    cy = y0 + r * cell
                    # Square cells, shrunk here and grown back in d(): neighbours join solidly
                    # and only the outer corners come out round.
                    cells.append(round_box(cx + inset - overlap, cy + inset - overlap, cx + cell - inset + overlap,
                                           cy + cell - inset + overlap, 0.0))
        left = x0 + i * 6 * cell
        chars.append((left, left + 5 * cell, cells))
    reach = 4 * cell

    def d(x, y):
        # Only the cells of nearby characters can be closest.
        best = float("inf")
        for left, right, cells in chars:
            if left - reach <= x <= right + reach:
                for part in cells:
                    best = min(best, part(x, y))
        return best - inset

    return d


def text_width(text, cell):
    return (len(text) * 6 - 1) * cell


# ---- colours ------------------------------------------------------------------------------------

GOLD = (1.0, 0.80, 0.20, 1.0)
GOLD_DARK = (0.80, 0.45, 0.05, 1.0)
INK = (0.08, 0.06, 0.05, 1.0)
WHITE = (1.0, 1.0, 1.0, 1.0)
BLUE = (0.25, 0.55, 1.0, 1.0)
RED = (0.92, 0.20, 0.18, 1.0)
GREEN = (0.30, 0.85, 0.35, 1.0)
PANEL = (0.10, 0.11, 0.16, 0.88)
PANEL_EDGE = (0.85, 0.70, 0.35, 1.0)


def vertical(top, bottom, y0, y1):
    return lambda x, y: mix(top, bottom, clamp((y - y0) / max(1e-6, y1 - y0)))


# ---- sprites ------------------------------------------------------------------------------------


def digit(ch):
    """A combo-counter digit: gold with a dark outline, 64 x 88."""

    def make():
        p = Picture(64, 88)
        cell = 9.0
        shape = text_shape(ch, (64 - text_width(ch, cell)) * 0.5, (88 - 7 * cell) * 0.5, cell)
        p.outlined(shape, vertical(GOLD, GOLD_DARK, 12, 76), INK, 4.0)
        return p

    return make


def label(text, cell, fill, outline=INK, pad=6):
    def make():
        w = int(math.ceil(text_width(text, cell) + 2 * pad))
        h = int(math.ceil(7 * cell + 2 * pad))
        p = Picture(w, h)
        p.outlined(text_shape(text, pad, pad, cell), fill, outline, 3.0)
        return p

    return make


def round_button(symbol, tint):
    """An on-screen attack button: a tinted disc with a white symbol, 128 x 128."""

    def make():
        p = Picture(128, 128)
        p.draw(circle(64, 66, 60), (0.0, 0.0, 0.0, 0.35))  # shadow
        p.outlined(circle(64, 62, 56), vertical(mix(tint, WHITE, 0.25), tint, 8, 118), (1, 1, 1, 0.9), 3.0)
        if symbol == "x":
            p.draw(union(segment(42, 40, 86, 84, 8), segment(86, 40, 42, 84, 8)), WHITE)
        elif symbol == "o":
            p.draw(ring(64, 62, 24, 8), WHITE)
        else:  # roll: a circular arrow
            p.draw(arc(64, 62, 26, 6.5, 40, 320), WHITE)
            tip_angle = math.radians(40)
            tx, ty = 64 + 26 * math.cos(tip_angle), 62 - 26 * math.sin(tip_angle)
            p.draw(polygon([(tx - 14, ty - 4), (tx + 12, ty - 8), (tx + 2, ty + 16)]), WHITE)
        return p

    return make


def combo_icon(kind):
    """Icons of the combo-progress row, 48 x 48: X, O, and the row's leading and trailing markers."""

    def make():
        p = Picture(48, 48)
        if kind == "x":
            p.outlined(circle(24, 24, 20), BLUE, INK, 2.0)
            p.draw(union(segment(16, 16, 32, 32, 3.5), segment(32, 16, 16, 32, 3.5)), WHITE)
        elif kind == "o":
            p.outlined(circle(24, 24, 20), RED, INK, 2.0)
            p.draw(ring(24, 24, 9, 3.5), WHITE)
        elif kind == "start":
            p.outlined(polygon([(10, 8), (38, 24), (10, 40)]), GOLD, INK, 2.0)
        else:  # end
            p.outlined(round_box(14, 8, 34, 40, 4), GOLD, INK, 2.0)
        return p

    return make


def bar_background():
    p = Picture(64, 24, border=[10, 10, 10, 10])
    p.draw(round_box(0, 0, 64, 24, 10), (0.0, 0.0, 0.0, 0.6))
    p.draw(subtract(round_box(0, 0, 64, 24, 10), round_box(3, 3, 61, 21, 8)), PANEL_EDGE)
    return p


def bar_fill(top, bottom):
    def make():
        p = Picture(64, 18, border=[8, 8, 8, 8])
        p.draw(round_box(0, 0, 64, 18, 8), vertical(top, bottom, 0, 18))
        p.draw(round_box(4, 2, 60, 7, 3), (1.0, 1.0, 1.0, 0.25))  # shine
        return p

    return make


def panel(fill, edge):
    def make():
        p = Picture(96, 96, border=[24, 24, 24, 24])
        p.draw(round_box(0, 0, 96, 96, 20), fill)
        p.draw(subtract(round_box(2, 2, 94, 94, 18), round_box(6, 6, 90, 90, 15)), edge)
        return p

    return make


def button_plate():
    p = Picture(96, 48, border=[20, 20, 20, 20])
    p.draw(round_box(0, 2, 96, 48, 16), (0.0, 0.0, 0.0, 0.4))
    p.outlined(round_box(2, 0, 94, 44, 14), vertical((0.98, 0.78, 0.30, 1.0), (0.85, 0.50, 0.10, 1.0), 0, 44),
               INK, 2.0)
    p.draw(round_box(10, 4, 86, 14, 5), (1.0, 1.0, 1.0, 0.3))
    return p


def white():
    p = Picture(4, 4)
    p.draw(lambda x, y: -10.0, WHITE)
    return p


def icon_coin():
    p = Picture(64, 64)
    p.outlined(circle(32, 32, 28), vertical(GOLD, GOLD_DARK, 4, 60), INK, 2.5)
    p.draw(ring(32, 32, 20, 2.0), (1.0, 0.95, 0.6, 0.8))
    p.draw(round_box(28, 20, 36, 44, 3), (1.0, 0.95, 0.6, 0.9))
    return p


def icon_gem():
    p = Picture(64, 64)
    outline = polygon([(32, 58), (6, 24), (18, 8), (46, 8), (58, 24)])
    p.outlined(outline, vertical((0.55, 0.95, 1.0, 1.0), (0.10, 0.45, 0.90, 1.0), 8, 58), INK, 2.5)
    p.draw(polygon([(18, 10), (46, 10), (40, 22), (24, 22)]), (1.0, 1.0, 1.0, 0.35))
    return p


def icon_heart():
    p = Picture(64, 64)
    heart = union(circle(22, 24, 14), circle(42, 24, 14), polygon([(9, 30), (55, 30), (32, 56)]))
    p.outlined(heart, vertical((1.0, 0.45, 0.45, 1.0), (0.75, 0.08, 0.10, 1.0), 10, 56), INK, 2.5)
    return p


def icon_pause():
    p = Picture(64, 64)
    p.outlined(circle(32, 32, 28), PANEL, PANEL_EDGE, 2.5)
    p.draw(union(round_box(22, 18, 29, 46, 2), round_box(35, 18, 42, 46, 2)), WHITE)
    return p


def icon_player():
    p = Picture(64, 64)
    p.outlined(circle(32, 32, 28), PANEL, PANEL_EDGE, 2.5)
    p.draw(union(circle(32, 25, 9), subtract(circle(32, 54, 18), round_box(0, 54, 64, 64, 0))), WHITE)
    return p


def icon_close():
    p = Picture(64, 64)
    p.outlined(circle(32, 32, 28), RED, INK, 2.5)
    p.draw(union(segment(22, 22, 42, 42, 4.5), segment(42, 22, 22, 42, 4.5)), WHITE)
    return p


def icon_back():
    p = Picture(64, 64)
    p.outlined(circle(32, 32, 28), PANEL, PANEL_EDGE, 2.5)
    p.draw(union(polygon([(16, 32), (32, 16), (32, 48)]), round_box(30, 27, 48, 37, 2)), WHITE)
    return p


def icon_lock():
    p = Picture(64, 64)
    p.draw(arc(32, 26, 12, 3.5, 0, 180), (0.75, 0.75, 0.80, 1.0))
    p.draw(segment(20, 26, 20, 32, 3.5), (0.75, 0.75, 0.80, 1.0))
    p.draw(segment(44, 26, 44, 32, 3.5), (0.75, 0.75, 0.80, 1.0))
    p.outlined(round_box(14, 30, 50, 56, 5), vertical(GOLD, GOLD_DARK, 30, 56), INK, 2.0)
    p.draw(circle(32, 41, 4), INK)
    return p


def icon_star():
    p = Picture(64, 64)
    pts = []
    for i in range(10):
        r = 28 if i % 2 == 0 else 12
        a = math.radians(90 + 36 * i)
        pts.append((32 + r * math.cos(a), 34 - r * math.sin(a)))
    p.outlined(polygon(pts), vertical(GOLD, GOLD_DARK, 6, 60), INK, 2.0)
    return p


def blood(seed):
    """A splatter for the HUD's blood overlay: a blob and drops, 256 x 256."""

    def make():
        # A small fixed generator so the drops land the same way every run.
        state = [seed * 2654435761 % 4294967296 or 1]

        def rnd():
            state[0] = (1103515245 * state[0] + 12345) % 2147483648
            return state[0] / 2147483648.0

        blobs = [circle(128, 128, 58 + 10 * rnd())]
        for _ in range(14):
            a = rnd() * 2 * math.pi
            dist = 60 + rnd() * 60
            r = 6 + rnd() * 16
            blobs.append(circle(128 + math.cos(a) * dist, 128 + math.sin(a) * dist, r))
            blobs.append(segment(128, 128, 128 + math.cos(a) * dist, 128 + math.sin(a) * dist, r * 0.45))
        p = Picture(256, 256)
        p.draw(union(*blobs), (0.55, 0.02, 0.03, 0.85))
        return p

    return make


def stick_base():
    p = Picture(192, 192)
    p.draw(circle(96, 96, 92), (0.0, 0.0, 0.0, 0.25))
    p.draw(ring(96, 96, 88, 3.0), (1.0, 1.0, 1.0, 0.6))
    return p


def stick_knob():
    p = Picture(96, 96)
    p.outlined(circle(48, 48, 42), (1.0, 1.0, 1.0, 0.55), (1.0, 1.0, 1.0, 0.85), 3.0)
    return p


def skill_banner(index):
    """The picture that names a completed combo (one per combo of the hero's table)."""
    title = "COMBO " + str(index + 1)

    def make():
        cell = 6.0
        w = int(text_width(title, cell) + 64)
        h = 88
        p = Picture(w, h)
        p.draw(polygon([(0, 14), (w, 6), (w - 16, h - 10), (14, h - 4)]), (0.45, 0.02, 0.04, 0.85))
        p.draw(subtract(polygon([(0, 14), (w, 6), (w - 16, h - 10), (14, h - 4)]),
                        polygon([(6, 19), (w - 8, 12), (w - 21, h - 15), (19, h - 9)])), GOLD)
        p.outlined(text_shape(title, 32, (h - 7 * cell) * 0.5, cell), WHITE, INK, 3.0)
        return p

    return make


SPRITES = {}
for _d in "0123456789":
    SPRITES["digit_" + _d] = digit(_d)
SPRITES.update({
    "hits_label": label("HITS", 6.0, vertical(GOLD, GOLD_DARK, 6, 48)),
    "combo_x": combo_icon("x"),
    "combo_o": combo_icon("o"),
    "combo_start": combo_icon("start"),
    "combo_end": combo_icon("end"),
    "btn_x": round_button("x", BLUE),
    "btn_o": round_button("o", RED),
    "btn_roll": round_button("roll", GREEN),
    "stick_base": stick_base,
    "stick_knob": stick_knob,
    "hp_bar_bg": bar_background,
    "hp_bar_fill": bar_fill((1.0, 0.35, 0.30, 1.0), (0.65, 0.05, 0.05, 1.0)),
    "panel": panel(PANEL, PANEL_EDGE),
    "panel_light": panel((0.92, 0.86, 0.72, 0.95), (0.55, 0.35, 0.15, 1.0)),
    "button": button_plate,
    "white": white,
    "icon_coin": icon_coin,
    "icon_gem": icon_gem,
    "icon_heart": icon_heart,
    "icon_pause": icon_pause,
    "icon_player": icon_player,
    "icon_close": icon_close,
    "icon_back": icon_back,
    "icon_lock": icon_lock,
    "icon_star": icon_star,
    "blood_0": blood(1),
    "blood_1": blood(2),
    "blood_2": blood(3),
})
for _i in range(6):
    SPRITES["skill_" + str(_i)] = skill_banner(_i)


def write_sprite(name, out_dir):
    picture = SPRITES[name]()
    path = os.path.join(out_dir, name + ".png")
    with open(path, "wb") as f:
        f.write(png_bytes(picture.width, picture.height, picture.rgba_bytes()))
    side = os.path.join(out_dir, name + ".json")
    if picture.border:
        with open(side, "w", encoding="utf-8") as f:
            json.dump({"border": picture.border}, f)
            f.write("\n")
    elif os.path.exists(side):
        os.remove(side)
    return path


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description="Draws the UI sprites into content/sprites/.")
    parser.add_argument("names", nargs="*", help="sprites to draw (default: all)")
    parser.add_argument("--out", default=os.path.join(here, "..", "content", "sprites"), help="output folder")
    parser.add_argument("--list", action="store_true", help="print the sprite names and stop")
    args = parser.parse_args(argv)
    if args.list:
        print("\n".join(sorted(SPRITES)))
        return 0
    unknown = [n for n in args.names if n not in SPRITES]
    if unknown:
        print("make_sprites: unknown sprite(s): " + ", ".join(unknown), file=sys.stderr)
        return 2
    os.makedirs(args.out, exist_ok=True)
    for name in args.names or sorted(SPRITES):
        write_sprite(name, args.out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
