#!/usr/bin/env bash
# The Sandbox under a virtual display: after a bot fight of 900 frames (with at least one kill) the
# screenshot shows the fighting HUD over the scene: the hero's panel with its dark plate, gold rim,
# red health bar (unless the hero fell: the enemies fight back) and coin, at the top left, and the
# fight itself (figures on the ground) around the middle of the picture.
#   $1: the program, $2: the source directory
set -u
bin="$1"
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "SKIP: Xvfb is not installed (apt-get install xvfb); no screenshot check"
  exit 0
fi
source "$2/tests/e2e/lib/own_display.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# The bot's run steps fixed 1/60 s frames in the window too, so the picture after 900 frames does not
# depend on how busy the machine is: the same run without a window (beside it) must end the same.
"$bin" --headless --scene Sandbox --bot --frames 900 --seed 7 --summary "$work/headless.json" \
  --profile "$work/headless-profile" >"$work/headless.log" 2>&1 &
headless=$!
on_own_display 1280x720 "$bin" --scene Sandbox --bot --frames 900 --seed 7 \
  --screenshot "$work/shot.png" --summary "$work/summary.json" --profile "$work/profile" >"$work/log" 2>&1 \
  || fail "the Sandbox run failed: $(tail -n 5 "$work/log")"
wait "$headless" || fail "the Sandbox run without a window failed: $(tail -n 5 "$work/headless.log")"
[ -s "$work/shot.png" ] || fail "no screenshot written"

# A failed picture is kept beside the test's build for a look.
keep() { cp "$work/shot.png" "$PWD/sandbox_screenshot-failed.png" 2>/dev/null && echo "(the picture: $PWD/sandbox_screenshot-failed.png)"; exit 1; }
python3 - "$work/shot.png" "$work/summary.json" "$2/tests/e2e/lib" "$work/headless.json" <<'PY' || keep
import json, sys
sys.path.insert(0, sys.argv[3])
from png_image import read_png

def fail(message):
    print("FAIL: " + message)
    sys.exit(1)

width, height, bpp, rows = read_png(sys.argv[1])
if (width, height) != (1280, 720):
    fail("screenshot is %dx%d, want 1280x720" % (width, height))

def pixel(x, y):
    r = rows[y]
    return r[x * bpp], r[x * bpp + 1], r[x * bpp + 2]

def count(x0, y0, x1, y1, test, step=2):
    return sum(1 for y in range(y0, y1, step) for x in range(x0, x1, step) if test(*pixel(x, y)))

# Colour families of the HUD's hero panel (sprites from tools/make_sprites.py).
plate = lambda r, g, b: r < 80 and g < 90 and b < 90 and abs(g - b) < 20  # dark slate plate
rim = lambda r, g, b: r > 170 and g > 130 and b < 130 and r > b + 60     # gold rim and coin
health = lambda r, g, b: r > 140 and g < 100 and b < 100 and r > 2 * g     # red health fill

# The panel sits 16 px from the top-left corner, 372 x 100 at the reference 1280 x 720.
panel = (16, 16, 388, 116)
samples = ((panel[2] - panel[0]) // 2) * ((panel[3] - panel[1]) // 2)
found = {name: count(*panel, test) for name, test in (("plate", plate), ("rim", rim), ("health", health))}
if found["plate"] < samples * 0.15:
    fail("top-left corner lacks the HUD plate: %r of %d samples" % (found, samples))
if found["rim"] < 100:
    fail("top-left corner lacks the gold rim and coin: %r" % found)
# The health bar fills from the left of the strip in the panel's upper half (however hurt the hero is,
# a living hero's bar starts red). The enemies fight back: a hero that fell shows an empty bar.
summary = json.load(open(sys.argv[2]))
hero = summary.get("hero") or {}
alive = hero.get("health", 0) > 0
share = hero.get("health", 0) / max(hero.get("max_health", 1), 1)
bar = count(120, 36, 170, 56, health, step=1)
# A hero down to a fifth of its health or less shows only the start of the strip in red.
if alive and share > 0.25 and found["health"] < 150:
    fail("top-left corner lacks the red health bar: %r (health %.0f%%)" % (found, 100 * share))
if alive and share > 0.25 and bar < 0.6 * 50 * 20:
    fail("health bar does not start red (%d of %d pixels)" % (bar, 50 * 20))
if alive and bar < 20:
    fail("a living hero's health bar shows no red at its start (%d pixels)" % bar)
if not alive and summary.get("outcome") != "died":
    fail("the hero has no health left but the run did not end in its death: %r" % summary)

# The window's run is the run without a window, frame for frame.
same = ("frames", "outcome", "kills", "hero", "lowest_health", "distance_walked")
alone = json.load(open(sys.argv[4]))
differ = [k for k in same if summary.get(k) != alone.get(k)]
if differ:
    fail("the run in the window went otherwise than without one (%s): %r against %r" % (
        ", ".join(differ), {k: summary.get(k) for k in differ}, {k: alone.get(k) for k in differ}))

# Outside the HUD the scene shows: the corner beyond the panel is not HUD plate, and the middle of
# the picture (where the camera keeps the hero) is not one flat colour.
# (Enemies now walk about and may cross the strip: a spread plate would fill most of it.)
strip = (1000 - 400) // 2 * (12 // 2)
if count(400, 0, 1000, 12, plate) > strip // 2:
    fail("the HUD plate spreads beyond its panel")
middle = {}
for y in range(180, 560, 4):
    for x in range(400, 880, 4):
        key = tuple(v // 16 for v in pixel(x, y))
        middle[key] = middle.get(key, 0) + 1
dominant = max(middle.values())
total = sum(middle.values())
# (A hero that fell has left the fight: its body may have faded from the middle.)
if alive and (len(middle) < 12 or dominant > 0.97 * total):
    fail("the middle of the picture is nearly uniform (%d colour bins, %d of %d in one; outcome %s)" % (len(middle), dominant, total, summary.get("outcome")))

if summary.get("kills", 0) < 1:
    fail("the bot made no kill in 900 frames: %r" % summary)
print("ok: HUD %r, health strip %d px, %d colour bins in the middle, %d kills" % (found, bar, len(middle), summary["kills"]))
PY
