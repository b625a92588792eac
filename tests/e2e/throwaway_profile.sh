#!/usr/bin/env bash
# --bot, --record and --replay never touch the player's saves: without --profile they play on a
# throwaway profile (made in the temporary folder, removed at the end), while a plain run keeps
# using the default profile under $XDG_DATA_HOME/ryvane.
#   $1: the program, $2: the source directory
set -u
bin="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
export XDG_DATA_HOME="$work/xdg"
export TMPDIR="$work/tmp"
mkdir -p "$TMPDIR"
fingerprint() { (cd "$XDG_DATA_HOME" && find . -type f -print0 | sort -z | xargs -0 sha256sum); }

# A plain run makes and uses the default profile.
"$bin" --headless --scene Sandbox --frames 30 >"$work/plain.out" 2>&1 || fail "the plain run failed: $(tail -n 3 "$work/plain.out")"
[ -s "$XDG_DATA_HOME/ryvane/prefs.db" ] || fail "the plain run left no default profile in $XDG_DATA_HOME/ryvane"
before=$(fingerprint)

# The bot earns coins (which are saved) but not into the default profile.
"$bin" --headless --scene Sandbox --bot --frames 900 --seed 7 --summary "$work/bot.json" >"$work/bot.out" 2>&1 \
  || fail "the bot run failed: $(tail -n 3 "$work/bot.out")"
python3 -c "import json,sys; s=json.load(open(sys.argv[1])); sys.exit(0 if s.get('coins',0)>0 else 1)" "$work/bot.json" \
  || fail "the bot earned no coins, so the test shows nothing: $(cat "$work/bot.json")"
"$bin" --headless --scene Sandbox --bot --frames 300 --seed 5 --record "$work/run.log" >"$work/rec.out" 2>&1 \
  || fail "the recorded run failed: $(tail -n 3 "$work/rec.out")"
"$bin" --headless --replay "$work/run.log" >"$work/replay.out" 2>&1 || fail "the replay failed: $(tail -n 3 "$work/replay.out")"

[ "$(fingerprint)" = "$before" ] || fail "the default profile changed: before
$before
after
$(fingerprint)"
leftover=$(find "$TMPDIR" -mindepth 1 -maxdepth 1 -name 'ryvane-profile-*')
[ -z "$leftover" ] && echo "ok: the default profile is untouched, no throwaway profile left behind" \
  || fail "throwaway profiles left behind: $leftover"
