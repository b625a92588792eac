# Sourced by the web build scripts: the environment Debian's emscripten needs on this machine.
# emcc's JavaScript tools run on Node 20, which needs Debian's node modules on its path and the
# built-in fetch switched off (emscripten's own polyfills collide with it).
export NODE_PATH=/usr/share/nodejs
export NODE_OPTIONS="--no-experimental-fetch"
RYVANE_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
RYVANE_WEB_BUILD="${RYVANE_WEB_BUILD:-$RYVANE_ROOT/build/web}"
# The libraries depend only on their Debian source versions, so every checkout of this user shares
# them (scripts/web/deps.sh builds each once, under a lock).
RYVANE_WEB_DEPS="${RYVANE_WEB_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/ryvane/web-deps}"
RYVANE_WEB_JOBS="${RYVANE_JOBS:-$(nproc)}"
export RYVANE_ROOT RYVANE_WEB_BUILD RYVANE_WEB_DEPS RYVANE_WEB_JOBS
