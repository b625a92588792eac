#!/usr/bin/env bash
# The window draws the game: the Sandbox after 60 frames, under a virtual X display and again with
# no X server at all (SDL's offscreen driver). Each screenshot must not be one flat colour, must
# show the on-screen controls in their corners (the pale stick bottom left; the blue X, red O and
# green roll buttons bottom right), and the hero's blue shirt near the middle, where the camera
# keeps the hero.
#   $1: the program, $2: the source directory
set -u
bin="$1"
src="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

check() {
  python3 - "$1" "$src/tests/e2e/lib" <<'PY' || exit 1
import sys
sys.path.insert(0, sys.argv[2])
from png_image import Picture

def fail(message):
    print("FAIL: %s: %s" % (sys.argv[1], message))
    sys.exit(1)

pic = Picture(sys.argv[1])
if (pic.width, pic.height) != (1280, 720):
    fail("screenshot is %dx%d, want 1280x720" % (pic.width, pic.height))
bins, largest, samples = pic.colour_bins(0, 0, 1280, 720, step=8)
if bins < 16 or largest > 0.9 * samples:
    fail("the picture is nearly uniform (%d colour bins, %d of %d in one)" % (bins, largest, samples))

light = lambda r, g, b: min(r, g, b) > 170  # the stick's pale, see-through ring and knob
blue = lambda r, g, b: b > r + 60 and b > g + 30
red = lambda r, g, b: r > g + 60 and r > b + 50
green = lambda r, g, b: g > r + 40 and g > b + 30

# Bottom-left quarter: the stick. Bottom-right quarter: the three buttons.
found = {
    "stick": pic.count(0, 360, 420, 720, light),
    "X": pic.count(860, 360, 1280, 720, blue),
    "O": pic.count(860, 360, 1280, 720, red),
    "roll": pic.count(860, 360, 1280, 720, green),
}
for name, n in found.items():
    if n < 200:
        fail("the %s control is missing from its corner: %r" % (name, found))
hero = pic.count(440, 180, 840, 540, blue, step=1)
if hero < 150:
    fail("no hero blue near the middle (%d pixels)" % hero)
print("ok: %s controls %r, hero %d px" % (sys.argv[1], found, hero))
PY
}

run() {
  local label="$1"; shift
  "$@" "$bin" --scene Sandbox --frames 60 --seed 7 --screenshot "$work/$label.png" \
    --profile "$work/profile" >"$work/$label.log" 2>&1 || fail "$label run failed: $(tail -n 5 "$work/$label.log")"
  [ -s "$work/$label.png" ] || fail "$label: no screenshot written"
  check "$work/$label.png"
}

if command -v Xvfb >/dev/null 2>&1; then
  source "$src/tests/e2e/lib/own_display.sh"
  run xvfb on_own_display 1280x720
else
  echo "SKIP: Xvfb is not installed; the virtual-display run is skipped"
fi
run offscreen env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen
echo "ok"
