#!/usr/bin/env bash
# --replay refuses what is not a whole recording with a one-line reason and exit code 2, at once:
# an end frame far beyond the last line (it would replay nothing for ever), a FIFO (it would wait
# for a writer), a folder, and a recording cut short.
#   $1: the program, $2: the source directory
set -u
bin="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

printf 'ryvane-input 1\nmeta scene Sandbox\n1 dt 0.016666668\n9000000000000000000 end\n' >"$work/far.log"
printf 'ryvane-input 1\nmeta scene Sandbox\n1 dt 0.016666668\n40 key 106 down\n' >"$work/cut.log"
mkfifo "$work/pipe.log"
mkdir "$work/folder.log"

check() {  # file, fragment of the reason
  timeout 60 "$bin" --headless --replay "$1" --profile "$work/profile" >"$work/out" 2>"$work/err"
  rc=$?
  [ $rc -eq 124 ] && fail "--replay $1 hung"
  [ $rc -eq 2 ] || fail "--replay $1 gave exit code $rc, want 2 ($(cat "$work/err"))"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "want one line of reason for $1, got: $(cat "$work/err")"
  grep -qF "$2" "$work/err" || fail "the reason for $1 does not say '$2': $(cat "$work/err")"
  echo "ok: $(cat "$work/err")"
}
check "$work/far.log" "frames after the line before it"
check "$work/pipe.log" "is a pipe (FIFO), not a file"
check "$work/folder.log" "is a folder, not a file"
check "$work/cut.log" "cut short"
