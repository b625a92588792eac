#!/usr/bin/env bash
# A recorded bot fight replays bit for bit: the replay (no bot, the recording as the only input)
# ends with the hero at the very same position and health, the same coins and the same level time.
# A broken recording is refused with a one-line reason.
#   $1: the program, $2: the source directory
set -u
bin="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$bin" --headless --scene Sandbox --bot --frames 900 --seed 11 --record "$work/run.log" \
  --summary "$work/live.json" --profile "$work/live" >"$work/live.out" 2>&1 || fail "the recorded run failed"
"$bin" --headless --replay "$work/run.log" --summary "$work/replay.json" --profile "$work/replay" \
  >"$work/replay.out" 2>&1 || fail "the replay failed: $(tail -n 3 "$work/replay.out")"

python3 - "$work/live.json" "$work/replay.json" <<'PY' || exit 1
import json, sys
live, replay = (json.load(open(p)) for p in sys.argv[1:3])
for key in ("frames", "scene", "elapsed", "hero", "coins"):
    if live.get(key) != replay.get(key):
        print("FAIL: %s differs: live %r, replay %r" % (key, live.get(key), replay.get(key)))
        sys.exit(1)
if live.get("kills", 0) < 1 or live["hero"] is None:
    print("FAIL: the recorded run did not fight: %r" % live)
    sys.exit(1)
print("ok: replay matches after %d frames, hero at %r" % (live["frames"], live["hero"]["position"]))
PY

printf 'ryvane-input 1\n1 dt 0.016\n0 key 106 down\n' >"$work/broken.log"
"$bin" --headless --replay "$work/broken.log" --profile "$work/replay" >"$work/out" 2>"$work/err"
rc=$?
[ $rc -eq 2 ] || fail "a broken recording gave exit code $rc, want 2"
[ "$(wc -l <"$work/err")" -eq 1 ] || fail "want one line of reason, got: $(cat "$work/err")"
echo "ok"
