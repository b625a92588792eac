#!/usr/bin/env bash
# Nothing lost, nothing paid twice: the program buys coin and gem packs and watches rewarded ads
# (a replayed stream of taps on the shop's buttons, headless, scripted store and ads) and is
# killed at random moments, many times, on one profile. After every kill both stores open with
# the stock sqlite3 client and pass PRAGMA integrity_check; after one last clean start (which
# delivers what was paid for but not yet credited) every purchase the store recorded is credited
# exactly once, every credited ad paid 500 coins once, and the quest counters agree.
#   $1: the program, $2: the source directory
set -u
bin="$1"
src="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
command -v sqlite3 >/dev/null || fail "the sqlite3 client is missing (scripts/setup.sh installs it)"
content="$src/tests/data/store_soak"
profile="$work/profile"

# Taps on BuyCoins (200,150) and BuyGems (500,150) by turns, one every three frames, and on WatchAd
# (800,150) once a second (a rewarded ad takes half a second to load). The taps go on for far
# longer than the latest kill (60,000 frames: some 20 s here under the sanitizers), so however
# fast the machine, each run is still buying when it is killed.
python3 - "$work/taps.log" 60000 <<'PY'
import sys
path, frames = sys.argv[1], int(sys.argv[2])
lines = ["ryvane-input 1", "meta seed 1", "meta scene StoreSoak", "1 screen 1280 720", "1 dt 0.016666668"]
f, i = 10, 0
while f + 1 < frames:
    x, y = (800, 150) if i % 20 == 19 else ((200, 150) if i % 2 == 0 else (500, 150))
    lines.append("%d pointer %d began %d %d" % (f, i + 1, x, y))
    lines.append("%d pointer %d ended %d %d" % (f + 1, i + 1, x, y))
    f += 3
    i += 1
lines.append("%d end" % frames)
open(path, "w").write("\n".join(lines) + "\n")
PY
printf 'ryvane-input 1\nmeta seed 1\nmeta scene StoreSoak\n1 screen 1280 720\n1 dt 0.016666668\n120 end\n' >"$work/calm.log"

check_stores() {
  for db in "$profile/prefs.db" "$profile/purchases.db"; do
    [ -f "$db" ] || continue
    r=$(sqlite3 "$db" "PRAGMA integrity_check;" 2>&1) || fail "sqlite3 cannot open $db after kill $1: $r"
    [ "$r" = "ok" ] || fail "$db is damaged after kill $1: $r"
  done
}

seed=${RYVANE_KILL_SEED:-$$}
RANDOM=$seed
kills=0
for run in $(seq 1 14); do
  # Somewhere between the program's start and well into the taps.
  ms=$((300 + RANDOM % 3200))
  # The program is this shell's own child, killed here and waited for: the next run starts only
  # once the killed one is wholly gone. (`timeout -s KILL` kills itself beside the program and
  # returns while the program may still be ending, its profile still held.)
  "$bin" --headless --content "$content" --replay "$work/taps.log" --profile "$profile" \
    >"$work/run$run.out" 2>&1 &
  pid=$!
  sleep "$(printf '%d.%03d' $((ms / 1000)) $((ms % 1000)))"
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  rc=$?
  [ $rc -eq 137 ] && kills=$((kills + 1))
  [ $rc -eq 0 ] || [ $rc -eq 137 ] || fail "run $run ended with code $rc: $(tail -n 3 "$work/run$run.out")"
  check_stores "$run"
done
[ $kills -ge 5 ] || fail "only $kills of 14 runs were killed (seed $seed)"

# The next start delivers what is still pending.
"$bin" --headless --content "$content" --replay "$work/calm.log" --profile "$profile" >"$work/last.out" 2>&1 ||
  fail "the clean start failed: $(tail -n 3 "$work/last.out")"
check_stores last

q() { sqlite3 "$1" "$2"; }
prefs="$profile/prefs.db"
ledger="$profile/purchases.db"
coins=$(q "$prefs" "SELECT COALESCE((SELECT value FROM prefs WHERE key='RYVANE_COINS'),0);")
gems=$(q "$prefs" "SELECT COALESCE((SELECT value FROM prefs WHERE key='RYVANE_GEMS'),0);")
quest4=$(q "$prefs" "SELECT COALESCE((SELECT value FROM prefs WHERE key='CheckQuest4'),0);")
quest7=$(q "$prefs" "SELECT COALESCE((SELECT value FROM prefs WHERE key='CheckQuest7'),0);")
rewards=$(q "$prefs" "SELECT COUNT(*) FROM prefs WHERE key LIKE 'Delivered:reward-%';")
credited=$(q "$prefs" "SELECT COUNT(*) FROM prefs WHERE key LIKE 'Delivered:txn-%';")
coinPacks=$(q "$ledger" "SELECT COUNT(*) FROM purchases WHERE product='com.ryvane.game.Coin5000';")
gemPacks=$(q "$ledger" "SELECT COUNT(*) FROM purchases WHERE product='com.ryvane.game.Gem50';")
pending=$(q "$ledger" "SELECT COUNT(*) FROM purchases WHERE confirmed=0;")
paid=$((coinPacks + gemPacks))
echo "kills $kills, purchases $paid ($coinPacks coin, $gemPacks gem), ads paid $quest7, coins $coins, gems $gems"
[ "$paid" -ge 3 ] || fail "too few purchases to tell anything: $paid"
[ "$quest7" -ge 1 ] || fail "no rewarded ad paid in any run"
[ "$pending" -eq 0 ] || fail "$pending purchases were paid for and never credited"
[ "$credited" -eq "$paid" ] || fail "$paid purchases paid, $credited credited"
[ "$quest4" -eq "$paid" ] || fail "quest 4 counts $quest4 purchases of $paid"
[ "$rewards" -eq "$quest7" ] || fail "$rewards ad rewards remembered, quest 7 counts $quest7"
[ "$gems" -eq $((50 * gemPacks)) ] || fail "gems $gems, want 50 x $gemPacks"
[ "$coins" -eq $((5000 * coinPacks + 500 * quest7)) ] ||
  fail "coins $coins, want 5000 x $coinPacks + 500 x $quest7"
echo "ok"
