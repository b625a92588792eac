#!/usr/bin/env bash
# The pause, whole-program: Escape pressed in the Sandbox freezes the level (the summary's level
# time stops at the press and runs on after the second press), under Xvfb the pause panel and the
# start screen are drawn at a desktop and a phone-upright size, and through SDL's disk audio
# driver the start screen's menu music is heard and no sample clips.
#   $1: the program, $2: the source directory
set -u
bin="$1"
src="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# Escape at frame 60 and again at frame 200, 300 frames in all.
cat >"$work/pause.log" <<'LOG'
ryvane-input 1
meta scene Sandbox
meta seed 5
1 dt 0.016666668
60 key 27 down
61 key 27 up
200 key 27 down
201 key 27 up
300 end
LOG
head -n 6 "$work/pause.log" | sed '/^200/d' >"$work/paused.log"
echo "300 end" >>"$work/paused.log"

"$bin" --headless --replay "$work/paused.log" --summary "$work/paused.json" --profile "$work/p1" \
  >"$work/out1" 2>&1 || fail "the paused run failed: $(tail -n 3 "$work/out1")"
"$bin" --headless --replay "$work/pause.log" --summary "$work/resumed.json" --profile "$work/p2" \
  >"$work/out2" 2>&1 || fail "the resumed run failed: $(tail -n 3 "$work/out2")"
python3 - "$work/paused.json" "$work/resumed.json" <<'PY' || exit 1
import json, sys
paused, resumed = (json.load(open(p)) for p in sys.argv[1:3])
frame = 1.0 / 60.0
for s in (paused, resumed):
    if s["frames"] != 300 or s["log_errors"] != 0:
        print("FAIL: run: %r" % s)
        sys.exit(1)
# Frames 1 .. 60 run (the press is seen in frame 60's update, after its step); then nothing.
if abs(paused["elapsed"] - 60 * frame) > 2.5 * frame:
    print("FAIL: paused at frame 60 of 300, the level ran %.3f s" % paused["elapsed"])
    sys.exit(1)
if abs(resumed["elapsed"] - (60 + 100) * frame) > 2.5 * frame:
    print("FAIL: paused from frame 60 to 200 of 300, the level ran %.3f s" % resumed["elapsed"])
    sys.exit(1)
print("ok: paused %.3f s, paused and resumed %.3f s of 5 s" % (paused["elapsed"], resumed["elapsed"]))
PY

# Pictures: the pause panel over the Sandbox and the start screen, desktop and phone upright.
cat >"$work/esc.log" <<'LOG'
ryvane-input 1
meta scene Sandbox
meta seed 5
1 dt 0.016666668
20 key 27 down
21 key 27 up
40 end
LOG
shoot() {  # name, size, extra flags...
  local name="$1" size="$2"
  shift 2
  xvfb-run -a -s "-screen 0 ${size}x24" "$bin" --width "${size%x*}" --height "${size#*x}" --frames 40 \
    --screenshot "$work/$name.png" --profile "$work/shots" "$@" >"$work/$name.out" 2>&1 ||
    fail "$name: $(tail -n 3 "$work/$name.out")"
}
for size in 1280x720 1080x2340; do
  shoot "pause-$size" "$size" --replay "$work/esc.log"
  shoot "start-$size" "$size" --scene StartMenu
done
python3 - "$src/tests/e2e/lib" "$work" <<'PY' || exit 1
import sys
sys.path.insert(0, sys.argv[1])
from png_image import Picture
work = sys.argv[2]
for size in ("1280x720", "1080x2340"):
    w, h = (int(v) for v in size.split("x"))
    for name in ("pause", "start"):
        img = Picture("%s/%s-%s.png" % (work, name, size))
        if (img.width, img.height) != (w, h):
            print("FAIL: %s-%s is %dx%d" % (name, size, img.width, img.height)); sys.exit(1)
        # The panel's buttons are drawn in the middle: their orange faces fill much of it.
        orange = lambda r, g, b: r > 200 and 120 < g < 200 and b < 90
        x0, x1, y0, y1 = w // 4, 3 * w // 4, 2 * h // 5, 3 * h // 5
        share = img.count(x0, y0, x1, y1, orange, step=4) / float(((x1 - x0) // 4) * ((y1 - y0) // 4))
        if share < 0.15:
            print("FAIL: %s-%s shows no buttons in its middle (%.0f %% orange)" % (name, size, 100 * share))
            sys.exit(1)
print("ok: pause and start screens drawn at 1280x720 and 1080x2340")
PY

# Sound: the start screen's music through the disk driver, nothing clipped.
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/mix.raw" SDL_VIDEODRIVER=offscreen \
  "$bin" --scene StartMenu --frames 150 --profile "$work/sound" >"$work/sound.out" 2>&1 ||
  fail "the sound run failed: $(tail -n 3 "$work/sound.out")"
python3 - "$work/mix.raw" <<'PY' || exit 1
import array, sys
data = array.array("h")
with open(sys.argv[1], "rb") as f:
    data.frombytes(f.read())
if len(data) < 44100:
    print("FAIL: only %d samples were mixed" % len(data)); sys.exit(1)
peak = max(abs(x) for x in data)
clipped = sum(1 for x in data if x >= 32767 or x <= -32768)
if peak < 3000:
    print("FAIL: the menu music is not in the mix (peak %d)" % peak); sys.exit(1)
if clipped:
    print("FAIL: %d samples clip" % clipped); sys.exit(1)
print("ok: menu music peak %d of 32767, nothing clips" % peak)
PY
echo "ok"
