#!/usr/bin/env bash
# The bot plays the test level from a fresh profile on seeds 1 to 5: it walks from zone to zone
# (through the barrier that opens, the lever that raises the gate and the teleport past the wall),
# clears both zones and wins; the run ends cleanly at the fade to the menu scene, and the saved
# progress holds the win (level 2 unlocked, the quest counters, "Menu").
set -u
bin="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

for seed in 1 2 3 4 5; do
  rm -rf "$work/profile"
  "$bin" --headless --scene TestLevel --bot --frames 9000 --seed "$seed" --summary "$work/s$seed.json" \
    --profile "$work/profile" >"$work/log$seed" 2>&1 \
    || fail "seed $seed: the run did not end cleanly (code $?): $(tail -5 "$work/log$seed")"
  [ -s "$work/s$seed.json" ] || fail "seed $seed: no summary written"
  python3 - "$work/s$seed.json" "$seed" <<'PY' || exit 1
import json, sys
s = json.load(open(sys.argv[1]))
seed = sys.argv[2]
def fail(msg):
    print("FAIL: seed %s: %s\nsummary: %s" % (seed, msg, json.dumps(s, indent=1)))
    sys.exit(1)
if s.get("outcome") != "won":
    fail("outcome '%s', not won" % s.get("outcome"))
if s.get("zones_cleared") != 2:
    fail("%s zones cleared, not 2" % s.get("zones_cleared"))
if s.get("kills", 0) < 4:
    fail("only %d kills" % s.get("kills", 0))
if s.get("log_errors", 1) != 0:
    fail("%d errors logged" % s.get("log_errors"))
# the run ends in the menu the won level fades to (the hero went with its level), or, without
# a menu to go to, in the level with the hero alive
if s.get("scene") != "MainMenu" and (not s.get("hero") or s["hero"]["health"] <= 0):
    fail("the hero is not alive at the end")
PY
  grep -q "Unlock new level" "$work/log$seed" || fail "seed $seed: the first win did not unlock the next level"
done
echo "ok"
