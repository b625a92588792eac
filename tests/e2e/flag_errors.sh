#!/usr/bin/env bash
# Bad command lines as a person would meet them: each is refused before the run starts with exit
# code 2 and exactly one line on stderr that says what is wrong the way a person would write it,
# and nothing else on the console.
#   $1: the program, $2: the source directory
set -u
bin="$1"
src="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
mkdir -p "$work/folder"
printf 'ryvane-input 1\n' >"$work/folder/not-a-recording-either"

# A content copy whose Empty scene has one broken component: the error must be printed once.
cp -r "$src/content" "$work/content"
python3 - "$work/content/scenes/Empty.json" <<'PY'
import json, sys
scene = json.load(open(sys.argv[1]))
scene["objects"].append({"name": "Bad", "components": [{"type": "BoxCollider", "bogus": 3}]})
json.dump(scene, open(sys.argv[1], "w"))
PY

# The scenes an unknown name lists: the build list in its order, then the other scene files by name.
scenes=$(python3 - "$src/content/scenes" <<'PY'
import json, os, sys
folder = sys.argv[1]
listed = json.load(open(os.path.join(folder, "index.json")))["scenes"]
others = sorted(f[:-5] for f in os.listdir(folder) if f.endswith(".json") and f != "index.json" and f[:-5] not in listed)
print(", ".join(listed + others))
PY
)

# label | the stderr line, exactly | arguments (after --headless --profile)
cases=(
  "frames negative|ryvane: --frames wants a whole number of frames from 1 to 2147483647, not '-1'|--frames -1"
  "frames not a number|ryvane: --frames wants a whole number of frames from 1 to 2147483647, not 'abc'|--frames abc"
  "frames zero|ryvane: --frames wants a whole number of frames from 1 to 2147483647, not 0|--frames 0"
  "frames missing|ryvane: --frames needs a value|--frames"
  "seed negative|ryvane: --seed wants a whole number from 0 to 18446744073709551615, not '-3'|--seed -3"
  "seed too large|ryvane: --seed wants a whole number from 0 to 18446744073709551615, not 18446744073709551616 (too large)|--seed 18446744073709551616"
  "width too small|ryvane: --width wants a width in whole pixels from 160 to 8192, not 5|--width 5"
  "scene missing|ryvane: --scene needs the name of a scene|--scene"
  "unknown scene|ryvane: there is no scene 'NoSuchScene' (the scenes are: $scenes)|--scene NoSuchScene"
  "escaping scene name|ryvane: there is no scene '../../etc/passwd' (the scenes are: $scenes)|--scene ../../etc/passwd"
  "missing content folder|ryvane: --content '$work/nowhere': there is no such folder|--content $work/nowhere"
  "content not a folder|ryvane: --content '$work/folder/not-a-recording-either' is a file, not a content folder|--content $work/folder/not-a-recording-either"
  "content without scenes|ryvane: --content '$work/folder' is not a content folder (it has no scenes/index.json)|--content $work/folder"
  "broken content, printed once|ryvane: cannot start scene 'Empty': $work/content/scenes/Empty.json: object 'Bad', field 'bogus': unknown field|--content $work/content --scene Empty"
  "replay of a folder|ryvane: cannot replay: cannot open input log '$work/folder': it is a folder, not a file (give the recording's file)|--replay $work/folder"
  "summary in a missing folder|ryvane: --summary '$work/nowhere/s.json': the folder '$work/nowhere' does not exist|--summary $work/nowhere/s.json"
  "summary is a folder|ryvane: --summary '$work/folder' is a folder; give the name of a file in it|--summary $work/folder"
  "log file in a missing folder|ryvane: --log-file '$work/nowhere/run.log': the folder '$work/nowhere' does not exist|--log-file $work/nowhere/run.log"
  "log file is a folder|ryvane: --log-file '$work/folder' is a folder; give the name of a file in it|--log-file $work/folder"
  "record in a missing folder|ryvane: --record '$work/nowhere/run.txt': the folder '$work/nowhere' does not exist|--record $work/nowhere/run.txt"
  "empty summary name|ryvane: --summary needs a file name|--summary="
  "screenshot headless|ryvane: --screenshot needs the window: drop --headless (SDL_VIDEODRIVER=offscreen draws without a display)|--screenshot $work/shot.png"
  "unknown flag|ryvane: there is no flag --no-such-flag (see --help)|--no-such-flag"
  "stray word|ryvane: unexpected 'Sandbox': each value follows its flag, as in --scene Sandbox|Sandbox"
  "record and replay|ryvane: --record and --replay cannot be used together (a replay plays a recording back)|--record $work/a.txt --replay $work/b.txt"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r label want args <<<"$entry"
  # shellcheck disable=SC2086 # the arguments are split on purpose
  timeout 120 "$bin" --headless --profile "$work/profile" $args >"$work/out" 2>"$work/err"
  rc=$?
  [ $rc -eq 2 ] || fail "$label: exit code $rc, want 2 (stderr: $(cat "$work/err"))"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$label: want one line on stderr, got: $(cat "$work/err")"
  [ "$(cat "$work/err")" = "$want" ] || fail "$label: stderr says '$(cat "$work/err")', want '$want'"
  if grep -q '\[error\]' "$work/out"; then
    fail "$label: the failure is printed twice (the log has: $(grep '\[error\]' "$work/out"))"
  fi
done

# An empty value is refused as a missing one (it never means "the default").
for flag in --scene --summary --content; do
  "$bin" --headless --profile "$work/profile" "$flag" "" >"$work/out" 2>"$work/err"
  rc=$?
  [ $rc -eq 2 ] || fail "$flag \"\": exit code $rc, want 2"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$flag \"\": want one line, got: $(cat "$work/err")"
  grep -q "^ryvane: $flag needs " "$work/err" || fail "$flag \"\": $(cat "$work/err")"
done

# Output paths are checked before the run: a run of a billion frames with a summary that cannot be
# written is refused at once rather than failing at its end.
timeout 120 "$bin" --headless --scene Empty --frames 1000000000 --summary "$work/nowhere/s.json" \
  --profile "$work/profile" >/dev/null 2>&1
rc=$?
[ $rc -eq 2 ] || fail "a run with an unwritable summary was not refused before it started (exit $rc)"
[ -e "$work/nowhere" ] && fail "the refused run made the summary's folder"

# No display and no --headless: a clear message rather than a window that never shows.
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$bin" --scene Empty --frames 2 --profile "$work/profile" \
  >"$work/out" 2>"$work/err"
rc=$?
[ $rc -eq 2 ] || fail "no display: exit code $rc, want 2"
[ "$(wc -l <"$work/err")" -eq 1 ] || fail "no display: want one line, got: $(cat "$work/err")"
grep -q "there is no display" "$work/err" || fail "no display: the line does not say so: $(cat "$work/err")"
grep -q -- "--headless" "$work/err" || fail "no display: the line does not say what to do: $(cat "$work/err")"
# A scene that fails to load during play (the bot walks from the first-run screen through the menu
# into a broken Level1): each content error is printed once, then one line that names the scene.
python3 - "$work/content/scenes/Level1.json" <<'PY'
import json, sys
scene = json.load(open(sys.argv[1]))
scene["objects"].append({"name": "Bad1", "components": [{"type": "NoSuchThing"}]})
scene["objects"].append({"name": "Bad2", "components": [{"type": "BoxCollider", "bogus": 3}]})
json.dump(scene, open(sys.argv[1], "w"))
PY
timeout 300 "$bin" --headless --bot --seed 1 --frames 20000 --content "$work/content" --profile "$work/played" \
  >"$work/out" 2>"$work/err"
rc=$?
[ $rc -eq 2 ] || fail "broken Level1 during play: exit code $rc, want 2 (stderr: $(cat "$work/err"))"
want="ryvane: cannot load scene 'Level1': 2 errors in its content (logged above)"
[ "$(cat "$work/err")" = "$want" ] || fail "broken Level1 during play: stderr says '$(cat "$work/err")', want '$want'"
for error in "unknown component type 'NoSuchThing'" "field 'bogus': unknown field"; do
  n=$(cat "$work/out" "$work/err" | grep -c "$error")
  [ "$n" -eq 1 ] || fail "broken Level1 during play: '$error' printed $n times, want once"
done
grep -q "\[error\] CORE: cannot load scene 'Level1': 2 errors in its content" "$work/out" ||
  fail "broken Level1 during play: the log does not say which scene failed"

echo "ok: ${#cases[@]} refusals, each one line; a scene broken during play is reported once"
