#!/usr/bin/env bash
# The kill harness: the bot plays the Sandbox and is killed (SIGKILL) at a random moment, again and
# again on one profile. After every kill the store is opened with the stock sqlite3 client: it
# must pass PRAGMA integrity_check, and no watched value may go back below what an earlier kill
# left committed (coins only grow while the bot fights). The next run must then load the store
# without setting it aside.
#   $1: the program, $2: the source directory
#   RYVANE_KILLS (default 12): how many kills; scripts/kill-harness.sh runs a long series.
#   RYVANE_KILL_KEYS (default "RYVANE_COINS"): the keys that never go back (add gems, purchases,
#   quest counters as their features arrive).
set -u
bin="$1"
kills="${RYVANE_KILLS:-12}"
keys="${RYVANE_KILL_KEYS:-RYVANE_COINS}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
command -v sqlite3 >/dev/null || fail "the sqlite3 client is not installed (scripts/setup.sh installs it)"
profile="$work/profile"
declare -A last
for k in $keys; do last[$k]=0; done
RANDOM=${RYVANE_KILL_SEED:-7}
torn=0
for ((i = 1; i <= kills; i++)); do
  "$bin" --headless --scene Sandbox --bot --frames 1000000 --seed $((i % 5 + 1)) --profile "$profile" \
    >"$work/run.out" 2>&1 &
  pid=$!
  # A random moment: from start-up (opening the store) to well into the fight.
  sleep "$((RANDOM % 3)).$(printf '%03d' $((RANDOM % 1000)))"
  if ! kill -KILL "$pid" 2>/dev/null; then
    wait "$pid"
    rc=$?
    [ $rc -eq 0 ] || fail "kill $i: the run ended by itself with code $rc: $(tail -n 2 "$work/run.out")"
  fi
  wait "$pid" 2>/dev/null
  if grep -q "moved it aside" "$work/run.out"; then
    fail "kill $i: the run set an intact store aside: $(grep 'PREFS' "$work/run.out" | head -3)"
  fi
  [ -e "$profile/prefs.db" ] || continue  # killed before the store was made
  check=$(sqlite3 "$profile/prefs.db" "PRAGMA integrity_check" 2>&1)
  [ "$check" = "ok" ] || fail "kill $i: integrity_check says: $check"
  if [ "$(sqlite3 "$profile/prefs.db" "SELECT count(*) FROM sqlite_schema WHERE name = 'prefs'" 2>&1)" != 1 ]; then
    # Killed while the store was being made: it is still empty, which is fine only before
    # anything was ever committed to it.
    for k in $keys; do
      [ "${last[$k]}" -eq 0 ] || fail "kill $i: the store lost its table after $k reached ${last[$k]}"
    done
    continue
  fi
  for k in $keys; do
    v=$(sqlite3 "$profile/prefs.db" "SELECT value FROM prefs WHERE key = '$k'" 2>&1)
    v=${v:-0}
    [[ "$v" =~ ^-?[0-9]+$ ]] || fail "kill $i: $k reads '$v'"
    [ "$v" -ge "${last[$k]}" ] || fail "kill $i: $k went back from ${last[$k]} to $v"
    [ "$v" -gt "${last[$k]}" ] && torn=$((torn + 1))
    last[$k]=$v
  done
done
summary=""
for k in $keys; do summary="$summary $k=${last[$k]}"; done
echo "ok: $kills kills, store intact after each, values never went back ($summary; rose $torn times)"
