#!/usr/bin/env bash
# The Sandbox as a real fight, seeds 1 to 5, two minutes each: the enemies of every kind strike
# (a count per kind), bowmen shoot and their arrows hit, the hero is hurt (its lowest health is in
# the summary), and the bot, fighting back with combos and rolls, wins on at least four seeds.
# Every run ends cleanly, won or lost.
set -u
bin="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

for seed in 1 2 3 4 5; do
  "$bin" --headless --scene Sandbox --bot --frames 7200 --seed "$seed" --summary "$work/s$seed.json" \
    --profile "$work/profile$seed" >"$work/log$seed" 2>&1 ||
    fail "seed $seed: the run did not end cleanly: $(tail -5 "$work/log$seed")"
  [ -s "$work/s$seed.json" ] || fail "seed $seed: no summary written"
done

python3 - "$work" <<'PY' || exit 1
import json, sys
work = sys.argv[1]
runs = {seed: json.load(open("%s/s%d.json" % (work, seed))) for seed in range(1, 6)}
def fail(msg):
    print("FAIL: " + msg)
    for seed, s in runs.items():
        print("seed %d: %s" % (seed, json.dumps({k: s.get(k) for k in
              ("outcome", "frames", "kills", "lowest_health", "enemy_strikes", "arrows", "rolls", "hero")})))
    sys.exit(1)
wins = 0
kinds = set()
shot = hit = 0
for seed, s in runs.items():
    for key in ("outcome", "kills", "lowest_health", "enemy_strikes", "arrows", "hero"):
        if key not in s:
            fail("seed %d: the summary lacks '%s'" % (seed, key))
    if s["outcome"] not in ("cleared", "died", "frames_out"):
        fail("seed %d: outcome '%s'" % (seed, s["outcome"]))
    wins += s["outcome"] == "cleared"
    if s["lowest_health"] >= s["hero"]["max_health"]:
        fail("seed %d: the hero was never hurt" % seed)
    if sum(s["enemy_strikes"].values()) < 5:
        fail("seed %d: the enemies hardly struck" % seed)
    kinds.update(k for k, n in s["enemy_strikes"].items() if n > 0)
    shot += s["arrows"]["shot"]
    hit += s["arrows"]["hit"]
    if s["log_errors"] != 0:
        fail("seed %d: %d errors in the log" % (seed, s["log_errors"]))
missing = {"SwordsMan", "Peasant", "TwoSwordsMan", "Bowman"} - kinds
if missing:
    fail("no strikes seen from %s" % sorted(missing))
if shot < 5 or hit < 1:
    fail("arrows: %d shot, %d hit" % (shot, hit))
if wins < 4:
    fail("the bot won on %d of five seeds" % wins)
print("ok: %d of 5 won; lowest health %s; arrows %d shot, %d hit" %
      (wins, [runs[k]["lowest_health"] for k in runs], shot, hit))
PY
