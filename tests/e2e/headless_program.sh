#!/usr/bin/env bash
# The program headless: a run of the empty scene writes its summary; bad input exits 2 with a
# one-line reason.
set -u
bin="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$bin" --headless --scene Empty --frames 120 --seed 3 --profile "$work/profile" --summary "$work/s.json" \
  || fail "the empty scene did not run"
grep -q '"frames": 120' "$work/s.json" || fail "summary does not say 120 frames: $(cat "$work/s.json")"
grep -q '"scene": "Empty"' "$work/s.json" || fail "summary names the wrong scene"

expect_refusal() {
  local what="$1"; shift
  "$bin" "$@" >"$work/out" 2>"$work/err"
  local rc=$?
  [ $rc -eq 2 ] || fail "$what: exit code $rc, want 2"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$what: want one line of reason, got: $(cat "$work/err")"
}
expect_refusal "unknown scene" --headless --scene NoSuchScene --profile "$work/profile"
expect_refusal "bad flag" --headless --no-such-flag
expect_refusal "bad frames" --headless --frames -5
expect_refusal "escaping scene name" --headless --scene ../../etc/passwd --profile "$work/profile"

"$bin" --version | grep -q ryvane || fail "--version"
"$bin" --help | grep -q -- --headless || fail "--help does not list --headless"
echo "ok"
