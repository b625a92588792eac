#!/usr/bin/env bash
# The layer check itself: a tiny tree with one include of each kind must be judged right (a climb,
# a same-rank include, an unknown folder, the engine reaching into the game and the program past
# game/Game.h all fail; includes that go down pass).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree"/engine/core "$tree"/app "$tree"/game/agent "$tree"/game/anim "$tree"/game/camera "$tree"/game/effects

expect() {  # expect pass|fail  WHAT
    local want="$1" what="$2" got=pass
    python3 "$here/check-layers.py" "$tree" >"$tree/out" 2>&1 || got=fail
    if [[ "$got" != "$want" ]]; then
        echo "layer check: $what: expected $want, got $got"; cat "$tree/out"; exit 1
    fi
}
reset() { find "$tree" -type f -delete; }

echo '#include "game/agent/Agent.h"' >"$tree/game/anim/AnimState.cpp"
echo '#include "engine/core/Log.h"' >"$tree/game/agent/Agent.cpp"
echo '#include "game/Game.h"' >"$tree/app/main.cpp"
echo '#include "game/effects/All.h"' >"$tree/game/Game.cpp"
expect pass "includes that go down"

echo '#include "game/anim/AnimState.h"' >"$tree/game/agent/Agent.cpp"
expect fail "the agent model including an animation state"
reset
echo '#include "game/effects/Blood.h"' >"$tree/game/camera/Camera.cpp"
expect fail "a camera including an effect (same layer)"
reset
mkdir -p "$tree/game/newfolder"
echo '#include "game/agent/Agent.h"' >"$tree/game/newfolder/Thing.cpp"
expect fail "a folder missing from the table"
reset
echo '#include "game/agent/Agent.h"' >"$tree/engine/core/Runtime.cpp"
expect fail "the engine including the game"
reset
echo '#include "game/player/Player.h"' >"$tree/app/main.cpp"
expect fail "the program including past game/Game.h"
reset
echo '#include "game/Game.h"' >"$tree/game/anim/AnimState.cpp"
expect fail "a folder including the top of game/"
echo "layer check judges every kind of include right"
