#!/usr/bin/env bash
# The whole of world 1 as a player meets it, on seeds 1 to 5: from the first scene of the build list
# with a fresh profile the bot accepts the first-run dialog, enters the menu, claims the quest
# rewards that are ready, buys the upgrades it can afford and starts each level from its button on
# the map, only by taps on what it sees and by the fight controls, until levels 1 to 3 are won.
# The store read afterwards with the stock sqlite3 client holds what the summary says, and a second
# run on the same profile starts at the main menu with the coins the first one saved.
set -u
bin="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
command -v sqlite3 >/dev/null || fail "the sqlite3 client is missing (scripts/setup.sh installs it)"

for seed in 1 2 3 4 5; do
  profile="$work/profile$seed"
  "$bin" --headless --bot --frames 400000 --seed "$seed" --summary "$work/s$seed.json" \
    --profile "$profile" >"$work/log$seed" 2>&1 \
    || fail "seed $seed: the run did not end cleanly (code $?): $(tail -5 "$work/log$seed")"
  [ -s "$work/s$seed.json" ] || fail "seed $seed: no summary written"
  keys() { sqlite3 "$profile/prefs.db" "select value from prefs where key = '$1'"; }
  python3 - "$work/s$seed.json" "$seed" "$(keys 1)" "$(keys RYVANE_COINS)" "$(keys RyvaneDamageLevel)" \
    "$(keys RyvaneHeathLevel)" "$(keys RyvaneCriticalLevel)" "$(keys Lifes)" <<'PY' || exit 1
import json, sys
s = json.load(open(sys.argv[1]))
seed, reached, coins, damage, health, critical, lives = sys.argv[2:9]
def fail(msg):
    print("FAIL: seed %s: %s\nsummary: %s" % (seed, msg, json.dumps(s, indent=1)))
    sys.exit(1)
c = s.get("campaign")
if not c:
    fail("the run was not a campaign")
if s.get("outcome") != "won":
    fail("outcome '%s', not won" % s.get("outcome"))
if c["levels_won"] != [1, 2, 3]:
    fail("levels won %s, not [1, 2, 3]" % c["levels_won"])
if c["upgrades_bought"] < 1:
    fail("no upgrade bought")
if s.get("scene") != "MainMenu":
    fail("the run did not end in the menu")
if reached != "4":
    fail('the store holds "1" = %s, not 4' % reached)
if int(coins) != s["coins"]:
    fail("the store holds %s coins, the summary %s" % (coins, s["coins"]))
# first-run values 4 + 3 + 2, then one level per upgrade bought
if int(damage) + int(health) + int(critical) != 9 + c["upgrades_bought"]:
    fail("upgrade levels %s/%s/%s do not match %d upgrades bought" % (damage, health, critical, c["upgrades_bought"]))
if int(lives) != c["lives_left"]:
    fail("the store holds %s lives, the summary %d" % (lives, c["lives_left"]))
if c["coins_earned"] - c["coins_spent"] != s["coins"]:
    fail("coins earned %d - spent %d != balance %d" % (c["coins_earned"], c["coins_spent"], s["coins"]))
PY
done

# A second start on the last profile goes past the first-run screen to the menu, with the coins.
"$bin" --headless --frames 120 --profile "$work/profile5" --summary "$work/again.json" >"$work/again.log" 2>&1 \
  || fail "the second run did not end cleanly: $(tail -5 "$work/again.log")"
python3 - "$work/again.json" "$work/s5.json" <<'PY' || exit 1
import json, sys
again, first = json.load(open(sys.argv[1])), json.load(open(sys.argv[2]))
if again.get("scene") != "MainMenu":
    print("FAIL: the second start is in '%s', not the main menu" % again.get("scene")); sys.exit(1)
if again.get("coins") != first["coins"]:
    print("FAIL: the second start shows %s coins, the first run saved %s" % (again.get("coins"), first["coins"]))
    sys.exit(1)
PY
echo "ok"
