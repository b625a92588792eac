#!/usr/bin/env bash
# The bot in the sandbox: a minute of play walks the hero to its targets, strike through full
# combos and kill targets while they fight back, and the summary says so (kills, the hero, ground
# walked, strikes per clip, the enemies' strikes and the hero's lowest health).
set -u
bin="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$bin" --headless --scene Sandbox --bot --frames 3600 --seed 7 --summary "$work/s.json" --profile "$work/profile" \
  >"$work/log" 2>&1 || fail "the bot run did not finish cleanly: $(tail -5 "$work/log")"
[ -s "$work/s.json" ] || fail "no summary written"

python3 - "$work/s.json" <<'PY' || exit 1
import json, sys
s = json.load(open(sys.argv[1]))
def fail(msg):
    print("FAIL: " + msg + "\nsummary: " + json.dumps(s, indent=1))
    sys.exit(1)
for key in ("outcome", "kills", "coins", "hero", "distance_walked", "strikes", "lowest_health", "enemy_strikes",
            "arrows"):
    if key not in s:
        fail("summary lacks '%s'" % key)
if s["outcome"] not in ("cleared", "frames_out", "died"):
    fail("outcome '%s': the run should end cleared, with its frames used up or with the hero dead" % s["outcome"])
hero = s["hero"]
if not hero or len(hero.get("position", [])) != 3 or hero.get("max_health", 0) <= 0:
    fail("no hero position and health")
if sum(s["enemy_strikes"].values()) < 3:
    fail("the enemies hardly struck: %s" % s["enemy_strikes"])
if s["distance_walked"] < 10.0:
    fail("the hero hardly walked (%.1f units)" % s["distance_walked"])
if s["kills"] < 4:
    fail("only %d kills" % s["kills"])
strikes = s["strikes"]
finishers = ["attackXXXXX", "attackOOOXX", "attackOOXOO", "attackXOOXX", "attackXXOXX", "attackOXOXO"]
finished = [c for c in finishers if strikes.get(c, 0) > 0]
if len(finished) < 2:
    fail("fewer than two kinds of full combo were struck through (finishers struck: %s)" % finished)
combos = s.get("full_combos", {})
if sum(combos.values()) < 2:
    fail("the combo icons never showed two full combos")
# Every full combo is five strikes: the strikes add up at least to that.
if sum(strikes.values()) < 5 * sum(combos.values()):
    fail("fewer strikes than the full combos need")
PY
echo "ok"
