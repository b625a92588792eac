#!/usr/bin/env python3
"""Synthesises Ryvane's generic sounds into content/sounds/ as 16-bit mono WAV files.

Every sound is made from a fixed random seed, so running the tool again writes the very same
bytes (the files are committed; regenerate them after changing a recipe here).

    python3 tools/make_sounds.py                 # every sound into content/sounds/
    python3 tools/make_sounds.py --out DIR       # somewhere else
    python3 tools/make_sounds.py hit click       # only these
    python3 tools/make_sounds.py --list          # the names it knows

Content refers to a sound as "sound:<name>". To add a named sound, write a function that returns
a list of float samples in -1 .. 1 at RATE and add it to SOUNDS below.

Standard library only.
"""

import argparse
import math
import os
import random
import struct
import sys
import wave

RATE = 22050


# ---- building blocks --------------------------------------------------------------------------


def envelope(n, attack, decay_power=1.0):
    """A short linear attack, then a decay to zero at the last sample."""
    a = max(1, int(attack * RATE))
    out = []
    for i in range(n):
        if i < a:
            out.append(i / a)
        else:
            t = (i - a) / max(1, n - a)
            out.append((1.0 - t) ** decay_power)
    return out


def noise(n, rng):
    return [rng.uniform(-1.0, 1.0) for _ in range(n)]


def one_pole_lowpass(samples, cutoff_start, cutoff_end=None):
    """A one-pole low-pass whose cutoff (Hz) may sweep from start to end."""
    if cutoff_end is None:
        cutoff_end = cutoff_start
    out = []
    y = 0.0
    n = len(samples)
    for i, x in enumerate(samples):
        c = cutoff_start + (cutoff_end - cutoff_start) * (i / max(1, n - 1))
        k = 1.0 - math.exp(-2.0 * math.pi * c / RATE)
        y += k * (x - y)
        out.append(y)
    return out


def highpass(samples, cutoff):
    low = one_pole_lowpass(samples, cutoff)
    return [x - l for x, l in zip(samples, low)]


def sine_sweep(n, f_start, f_end, phase=0.0):
    out = []
    for i in range(n):
        f = f_start + (f_end - f_start) * (i / max(1, n - 1))
        phase += 2.0 * math.pi * f / RATE
        out.append(math.sin(phase))
    return out


def mix(*tracks):
    n = max(len(t) for t in tracks)
    out = [0.0] * n
    for t in tracks:
        for i, x in enumerate(t):
            out[i] += x
    return out


def scale(samples, gain):
    return [x * gain for x in samples]


def times(a, b):
    return [x * y for x, y in zip(a, b)]


def normalise(samples, peak=0.89):
    top = max((abs(x) for x in samples), default=0.0)
    if top <= 0.0:
        return samples
    return [x * peak / top for x in samples]


# ---- the sounds -------------------------------------------------------------------------------


def make_hit():
    """A sword striking flesh: a low thump under a bright, quickly damped crack."""
    rng = random.Random(1001)
    n = int(0.28 * RATE)
    thump = times(sine_sweep(n, 180.0, 55.0), envelope(n, 0.002, 3.0))
    crack_n = int(0.09 * RATE)
    crack = times(highpass(noise(crack_n, rng), 1200.0), envelope(crack_n, 0.001, 2.5))
    body = times(one_pole_lowpass(noise(n, rng), 900.0, 200.0), envelope(n, 0.003, 2.0))
    return normalise(mix(scale(thump, 0.9), scale(crack, 0.6), scale(body, 0.5)))


def make_miss():
    """A sword cutting air: band-limited noise swelling and falling with a rising sweep."""
    rng = random.Random(1002)
    n = int(0.32 * RATE)
    shape = [math.sin(math.pi * (i / (n - 1))) ** 2 for i in range(n)]
    air = one_pole_lowpass(noise(n, rng), 600.0, 3500.0)
    air = highpass(air, 250.0)
    return normalise(times(air, shape), 0.7)


def make_step():
    """A footstep on packed earth: a short muffled knock and a little grit."""
    rng = random.Random(1003)
    n = int(0.12 * RATE)
    knock = times(sine_sweep(n, 120.0, 60.0), envelope(n, 0.002, 4.0))
    grit = times(one_pole_lowpass(noise(n, rng), 1800.0, 400.0), envelope(n, 0.001, 3.0))
    # Steps sit well under the hits (about 8 dB): a fight reads by its blows, not its feet.
    return normalise(mix(scale(knock, 0.8), scale(grit, 0.45)), 0.35)


def make_click():
    """A menu button: a short, clean wooden click."""
    rng = random.Random(1004)
    n = int(0.05 * RATE)
    tone = times(sine_sweep(n, 2200.0, 1500.0), envelope(n, 0.0005, 6.0))
    tick = times(highpass(noise(n, rng), 3000.0), envelope(n, 0.0002, 12.0))
    return normalise(mix(scale(tone, 0.7), scale(tick, 0.3)), 0.6)


def note_frequency(semitones_from_a4):
    return 440.0 * 2.0 ** (semitones_from_a4 / 12.0)


def pluck(n, freq, rng, brightness=0.5):
    """A Karplus-Strong string: a noise burst through a damped delay line."""
    period = max(2, int(RATE / freq))
    line = [rng.uniform(-1.0, 1.0) for _ in range(period)]
    out = []
    damp = 0.990 + 0.009 * brightness  # kept per period: brighter strings ring longer
    for i in range(n):
        j = i % period
        line[j] = damp * 0.5 * (line[j] + line[(j + 1) % period])
        out.append(line[j])
    return out


def make_music_loop():
    """Eight seconds of a minor-key march that loops without a seam: drone, bass, plucked arpeggio.

    Notes that ring past the end of the loop wrap around to its start and the drone is a whole
    number of cycles long, so the last sample leads straight back into the first.
    """
    rng = random.Random(1005)
    bpm = 120.0
    beat = 60.0 / bpm
    bars = 4
    total = int(bars * 4 * beat * RATE)
    out = [0.0] * total

    # Drone on A2, a whole number of cycles over the loop.
    cycles = round(110.0 * total / RATE)
    f = cycles * RATE / total
    for i in range(total):
        out[i] += 0.12 * math.sin(2.0 * math.pi * f * i / RATE)

    # Bass: roots of i - VI - III - VII in A minor, one per bar, on beats 1 and 3.
    roots = [-24, -28, -33, -26]  # A2, F2, C2 (an octave lower), G2 from A4
    for bar, root in enumerate(roots):
        for b in (0, 2):
            start = int((bar * 4 + b) * beat * RATE)
            n = int(beat * 1.6 * RATE)
            tone = times(sine_sweep(n, note_frequency(root), note_frequency(root)), envelope(n, 0.01, 2.0))
            for i, x in enumerate(tone):
                out[(start + i) % total] += 0.35 * x

    # Arpeggio: triads climbing in eighth notes.
    chords = [[0, 3, 7, 12], [-4, 0, 3, 8], [-9, -5, -2, 3], [-2, 2, 5, 10]]
    for bar, chord in enumerate(chords):
        for k in range(8):
            start = int((bar * 4 + k * 0.5) * beat * RATE)
            n = int(beat * 0.9 * RATE)
            semis = chord[k % 4] - 12
            tone = times(pluck(n, note_frequency(semis), rng, 0.6), envelope(n, 0.002, 1.5))
            for i, x in enumerate(tone):
                out[(start + i) % total] += 0.22 * x
    return normalise(out, 0.8)


# ---- the hero's sounds ------------------------------------------------------------------------


def metal_ring(n, partials, rng, decay_power=2.0):
    """A struck metal blade: a few inharmonic partials with slightly detuned pairs."""
    tracks = []
    for freq, gain in partials:
        detune = 1.0 + rng.uniform(-0.004, 0.004)
        tracks.append(scale(times(sine_sweep(n, freq * detune, freq * detune), envelope(n, 0.001, decay_power)), gain))
    return mix(*tracks)


def make_step_b():
    """A second footstep, a little drier and higher than "step", so a pool of two does not drone."""
    rng = random.Random(1101)
    n = int(0.11 * RATE)
    knock = times(sine_sweep(n, 150.0, 75.0), envelope(n, 0.002, 4.5))
    grit = times(one_pole_lowpass(noise(n, rng), 2400.0, 500.0), envelope(n, 0.001, 3.5))
    return normalise(mix(scale(knock, 0.7), scale(grit, 0.5)), 0.32)


def make_miss_b():
    """A heavier swing through air: a lower, longer swish than "miss"."""
    rng = random.Random(1102)
    n = int(0.40 * RATE)
    shape = [math.sin(math.pi * (i / (n - 1))) ** 3 for i in range(n)]
    air = one_pole_lowpass(noise(n, rng), 400.0, 2200.0)
    air = highpass(air, 180.0)
    return normalise(times(air, shape), 0.7)


def make_hit_b():
    """A deep cut: the thump of "hit" with a longer, darker body."""
    rng = random.Random(1103)
    n = int(0.34 * RATE)
    thump = times(sine_sweep(n, 140.0, 45.0), envelope(n, 0.002, 2.5))
    crack_n = int(0.07 * RATE)
    crack = times(highpass(noise(crack_n, rng), 900.0), envelope(crack_n, 0.001, 3.0))
    body = times(one_pole_lowpass(noise(n, rng), 700.0, 150.0), envelope(n, 0.004, 1.8))
    return normalise(mix(scale(thump, 1.0), scale(crack, 0.5), scale(body, 0.6)))


def make_block_hit():
    """Steel on steel: a bright clang that rings out."""
    rng = random.Random(1104)
    n = int(0.6 * RATE)
    ring = metal_ring(n, [(1180.0, 0.5), (1870.0, 0.35), (2950.0, 0.25), (4420.0, 0.15)], rng, 2.5)
    tick_n = int(0.02 * RATE)
    tick = times(highpass(noise(tick_n, rng), 2500.0), envelope(tick_n, 0.0002, 6.0))
    return normalise(mix(ring, scale(tick, 0.6)), 0.8)


def make_roll():
    """A dodge roll: a cloth rustle over a soft body thud at the end."""
    rng = random.Random(1105)
    n = int(0.45 * RATE)
    shape = [math.sin(math.pi * min(1.0, i / (0.8 * n))) ** 2 for i in range(n)]
    rustle = times(highpass(one_pole_lowpass(noise(n, rng), 2600.0, 1200.0), 300.0), shape)
    thud_n = int(0.15 * RATE)
    thud = [0.0] * (n - thud_n) + times(sine_sweep(thud_n, 110.0, 50.0), envelope(thud_n, 0.003, 3.0))
    return normalise(mix(scale(rustle, 0.5), scale(thud, 0.8)), 0.7)


def make_knockdown():
    """A body hitting the ground: a heavy low thump with a short scrape."""
    rng = random.Random(1106)
    n = int(0.5 * RATE)
    thump = times(sine_sweep(n, 90.0, 35.0), envelope(n, 0.003, 2.2))
    scrape = times(one_pole_lowpass(noise(n, rng), 1500.0, 300.0), envelope(n, 0.01, 2.5))
    return normalise(mix(scale(thump, 1.0), scale(scrape, 0.35)), 0.85)


def make_weapon_on():
    """The sword drawn: a rising scrape of steel leaving the scabbard and a light ring."""
    rng = random.Random(1107)
    n = int(0.35 * RATE)
    shape = [(i / (n - 1)) ** 0.7 * (1.0 - (i / (n - 1))) ** 0.3 for i in range(n)]
    scrape = times(highpass(one_pole_lowpass(noise(n, rng), 3000.0, 6000.0), 1500.0), shape)
    ring_n = int(0.3 * RATE)
    ring = [0.0] * (n - ring_n // 2) + metal_ring(ring_n, [(2100.0, 0.3), (3300.0, 0.2)], rng, 3.0)
    return normalise(mix(scale(scrape, 0.6), ring), 0.6)


def make_weapon_off():
    """The sword sheathed: a falling scrape and the click of the guard against the scabbard."""
    rng = random.Random(1108)
    n = int(0.32 * RATE)
    shape = [math.sin(math.pi * (i / (n - 1))) for i in range(n)]
    scrape = times(highpass(one_pole_lowpass(noise(n, rng), 5000.0, 2500.0), 1200.0), shape)
    click_n = int(0.04 * RATE)
    click = [0.0] * (n - click_n) + times(sine_sweep(click_n, 1600.0, 900.0), envelope(click_n, 0.0005, 6.0))
    return normalise(mix(scale(scrape, 0.5), scale(click, 0.8)), 0.6)


# ---- the menus --------------------------------------------------------------------------------


def whoosh(seconds, f_from, f_to, seed, peak):
    """Air moving past: noise through a sweeping low-pass under a swell."""
    rng = random.Random(seed)
    n = int(seconds * RATE)
    shape = [math.sin(math.pi * (i / (n - 1))) ** 1.5 for i in range(n)]
    air = highpass(one_pole_lowpass(noise(n, rng), f_from, f_to), 180.0)
    return normalise(times(air, shape), peak)


def chime(notes, spacing, seed, peak):
    """Plucked notes one after another, each ringing on (semitones from A4)."""
    rng = random.Random(seed)
    ring = int(0.7 * RATE)
    step = int(spacing * RATE)
    out = [0.0] * (ring + step * (len(notes) - 1))
    for k, semis in enumerate(notes):
        tone = times(pluck(ring, note_frequency(semis), rng, 0.8), envelope(ring, 0.002, 2.0))
        for i, x in enumerate(tone):
            out[k * step + i] += x
    return normalise(out, peak)


def make_menu_in():
    """The main menu sliding in: a rising whoosh."""
    return whoosh(0.35, 400.0, 4000.0, 1201, 0.5)


def make_menu_out():
    """The main menu sliding away: a falling whoosh."""
    return whoosh(0.35, 4000.0, 400.0, 1202, 0.5)


def make_submenu_in():
    """A sub-screen opening: a short bright rising whoosh."""
    return whoosh(0.22, 900.0, 6000.0, 1203, 0.45)


def make_submenu_out():
    """A sub-screen closing: a short falling whoosh."""
    return whoosh(0.22, 6000.0, 900.0, 1204, 0.45)


def make_mainmenu_btn():
    """A main-menu button: a deeper, rounder click than the sub-menus' one."""
    rng = random.Random(1205)
    n = int(0.08 * RATE)
    tone = times(sine_sweep(n, 900.0, 600.0), envelope(n, 0.0008, 5.0))
    tick = times(highpass(noise(n, rng), 2500.0), envelope(n, 0.0002, 14.0))
    return normalise(mix(scale(tone, 0.8), scale(tick, 0.25)), 0.6)


def make_logo_in():
    """The title appearing: three notes climbing an A minor chord."""
    return chime([-12, -9, -5, 0], 0.09, 1206, 0.55)


def make_logo_out():
    """The title going: the chord falling back."""
    return chime([0, -5, -9], 0.08, 1207, 0.45)


def make_menu_music():
    """Twelve seconds of slow plucked chords over a drone, looping without a seam."""
    rng = random.Random(1208)
    beat = 0.75
    total = int(16 * beat * RATE)
    out = [0.0] * total
    cycles = round(55.0 * total / RATE)
    f = cycles * RATE / total
    for i in range(total):
        out[i] += 0.16 * math.sin(2.0 * math.pi * f * i / RATE)
    chords = [[0, 3, 7], [-4, 0, 3], [-7, -3, 0], [-5, -2, 2]]
    for bar, chord in enumerate(chords):
        for k, semis in enumerate(chord + [chord[1]]):
            start = int((bar * 4 + k) * beat * RATE)
            n = int(beat * 2.5 * RATE)
            tone = times(pluck(n, note_frequency(semis - 12), rng, 0.4), envelope(n, 0.004, 1.2))
            for i, x in enumerate(tone):
                out[(start + i) % total] += 0.25 * x
    return normalise(out, 0.6)


SOUNDS = {
    "hit": make_hit,
    "miss": make_miss,
    "step": make_step,
    "click": make_click,
    "music_loop": make_music_loop,
    "step_b": make_step_b,
    "miss_b": make_miss_b,
    "hit_b": make_hit_b,
    "block_hit": make_block_hit,
    "roll": make_roll,
    "knockdown": make_knockdown,
    "weapon_on": make_weapon_on,
    "weapon_off": make_weapon_off,
    "menu_in": make_menu_in,
    "menu_out": make_menu_out,
    "submenu_in": make_submenu_in,
    "submenu_out": make_submenu_out,
    "mainmenu_btn": make_mainmenu_btn,
    "logo_in": make_logo_in,
    "logo_out": make_logo_out,
    "menu_music": make_menu_music,
}


def write_wav(path, samples):
    frames = bytearray()
    for x in samples:
        v = int(round(max(-1.0, min(1.0, x)) * 32767.0))
        frames += struct.pack("<h", v)
    tmp = path + ".tmp"
    with wave.open(tmp, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))
    os.replace(tmp, path)


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    default_out = os.path.join(os.path.dirname(here), "content", "sounds")
    parser = argparse.ArgumentParser(description="Synthesise Ryvane's generic sounds as WAV files.")
    parser.add_argument("names", nargs="*", help="sounds to make (default: all)")
    parser.add_argument("--out", default=default_out, help="output directory (default: content/sounds)")
    parser.add_argument("--list", action="store_true", help="list the sounds and exit")
    args = parser.parse_args(argv)

    if args.list:
        for name in SOUNDS:
            print(name)
        return 0
    unknown = [n for n in args.names if n not in SOUNDS]
    if unknown:
        print("make_sounds: unknown sound(s): %s (known: %s)" % (", ".join(unknown), ", ".join(SOUNDS)), file=sys.stderr)
        return 2
    os.makedirs(args.out, exist_ok=True)
    for name in args.names or list(SOUNDS):
        samples = SOUNDS[name]()
        path = os.path.join(args.out, name + ".wav")
        write_wav(path, samples)
        print("make_sounds: %s (%.2f s)" % (path, len(samples) / RATE))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
