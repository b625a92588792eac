#!/usr/bin/env bash
# The damaged-store corpus, through the program: a store the player cannot write (read-only, or not
# even readable, for the user who plays) and a store on a full disk are intact and must stay where
# they are, byte for byte, while the game plays on in memory and says why; a store cut short is
# set aside and the game starts a fresh one. Cases that need root (another user, a small tmpfs)
# are skipped, with a note, where the machine does not allow them.
#   $1: the program, $2: the source directory
set -u
bin="$1"
work=$(mktemp -d)
mnt=""
cleanup() {
  [ -n "$mnt" ] && umount "$mnt" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }
chmod 755 "$work"
export SDL_AUDIODRIVER=dummy

# A real store with coins in it.
make_store() {  # directory
  "$bin" --headless --scene Sandbox --bot --frames 900 --seed 3 --profile "$1" >"$work/make.out" 2>&1 ||
    fail "making a store failed: $(tail -n 3 "$work/make.out")"
  [ -s "$1/prefs.db" ] || fail "no store was made in $1"
}
sum() { sha256sum <"$1/prefs.db"; }  # SQLite may add an empty journal and scratch memory file
play() {  # directory [runner...]; the run must succeed and keep the store untouched
  local dir="$1"; shift
  local before; before=$(sum "$dir")
  "$@" "$bin" --headless --scene Sandbox --frames 30 --profile "$dir" >"$work/run.out" 2>&1 ||
    fail "the run on $dir failed: $(tail -n 3 "$work/run.out")"
  [ "$(sum "$dir")" = "$before" ] || fail "the store in $dir was changed"
  ls "$dir" | grep -q corrupt && fail "an intact store in $dir was set aside"
  grep -q "playing with an in-memory store" "$work/run.out" || fail "the run on $dir did not say it plays in memory"
  echo "ok: $(grep -m1 'PREFS: the store' "$work/run.out" | sed 's/.*PREFS: //')"
}

# Cut short by one byte: set aside, a fresh store in its place.
make_store "$work/cut"
size=$(stat -c %s "$work/cut/prefs.db")
truncate -s $((size - 1)) "$work/cut/prefs.db"
"$bin" --headless --scene Sandbox --frames 10 --profile "$work/cut" >"$work/run.out" 2>&1 || fail "the run on a cut store failed"
grep -q "is cut short" "$work/run.out" || fail "a store cut short was not found: $(grep PREFS "$work/run.out")"
ls "$work/cut" | grep -q 'prefs.db.corrupt-' || fail "a store cut short was not set aside"
echo "ok: cut short by one byte, set aside"

if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null; then
  as_nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
  # Read-only for the player: the folder and the file belong to someone else.
  make_store "$work/readonly"
  chmod 755 "$work/readonly"; chmod 644 "$work/readonly"/prefs.db*
  play "$work/readonly" "${as_nobody[@]}"
  # Not even readable.
  make_store "$work/unreadable"
  chmod 755 "$work/unreadable"; chmod 600 "$work/unreadable"/prefs.db*
  play "$work/unreadable" "${as_nobody[@]}"
else
  echo "skipped: the read-only and unreadable cases need root (to play as another user)"
fi

mkdir -p "$work/full"
if mount -t tmpfs -o size=1m tmpfs "$work/full" 2>/dev/null; then
  mnt="$work/full"
  make_store "$work/full"
  dd if=/dev/zero of="$work/full/filler" bs=4k 2>/dev/null || true  # until the disk is full
  play "$work/full"
  grep -q "the disk is full" "$work/run.out" || fail "a full disk was not named as such"
else
  echo "skipped: the full-disk case needs a small tmpfs (mount refused here)"
fi
