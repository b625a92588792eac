# Sourced by the whole-program tests that need a window: runs a command on a virtual X display of
# its own. Xvfb picks a free display number itself and reports it through -displayfd, so tests that
# start at the same moment never race for one number (as `xvfb-run -a` can) and never share one.
#   on_own_display WIDTHxHEIGHT COMMAND [ARGS...]   -> the command's exit code (3: no display)
on_own_display() {
  local size="$1"; shift
  if ! command -v Xvfb >/dev/null 2>&1; then
    echo "on_own_display: Xvfb is not installed (apt-get install xvfb)" >&2
    return 3
  fi
  local dir
  dir=$(mktemp -d)
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$dir/display" >"$dir/xvfb.log" 2>&1 &
  local xpid=$!
  local number=""
  for _ in $(seq 1 600); do  # up to a minute on a busy machine
    number=$(head -n 1 "$dir/display" 2>/dev/null)
    [ -n "$number" ] && break
    kill -0 "$xpid" 2>/dev/null || break
    sleep 0.1
  done
  if [ -z "$number" ]; then
    echo "on_own_display: Xvfb did not start: $(tail -n 3 "$dir/xvfb.log")" >&2
    kill "$xpid" 2>/dev/null; wait "$xpid" 2>/dev/null
    rm -rf "$dir"
    return 3
  fi
  DISPLAY=":$number" "$@"
  local rc=$?
  kill "$xpid" 2>/dev/null
  wait "$xpid" 2>/dev/null
  rm -rf "$dir"
  return $rc
}
