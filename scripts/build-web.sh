#!/usr/bin/env bash
# Builds the web target: build/web/page/ holds the page (index.html, page.js), ryvane.js,
# ryvane.wasm and ryvane.data (content and font, packed once). Builds the libraries it needs from
# their Debian source packages first (scripts/web/deps.sh, once per machine and user).
# Idempotent; quick when nothing changed. Serve the page with:
#   python3 -m http.server -d build/web/page 8080
# Needs scripts/setup.sh (emscripten and the deb-src entry) to have run. ./check runs it.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/web/env.sh
if ! command -v emcmake >/dev/null 2>&1; then
  echo "build-web: emscripten is not installed; run scripts/setup.sh" >&2
  exit 1
fi
scripts/web/deps.sh
# Optimised for size (-Os): the download is what a phone waits for; the game's frame is light.
if ! grep -qx "RYVANE_WEB_DEPS:PATH=$RYVANE_WEB_DEPS/prefix" "$RYVANE_WEB_BUILD/CMakeCache.txt" 2>/dev/null ||
  ! grep -qx "CMAKE_BUILD_TYPE:STRING=MinSizeRel" "$RYVANE_WEB_BUILD/CMakeCache.txt"; then
  emcmake cmake -S . -B "$RYVANE_WEB_BUILD" -DCMAKE_BUILD_TYPE=MinSizeRel \
    -DRYVANE_WEB_DEPS="$RYVANE_WEB_DEPS/prefix" >/dev/null
fi
cmake --build "$RYVANE_WEB_BUILD" -j"$RYVANE_WEB_JOBS" --target ryvane
page="$RYVANE_WEB_BUILD/page"
for f in ryvane.wasm ryvane.data ryvane.js; do
  printf 'build-web: %-12s %8d bytes, %8d gzipped\n' "$f" "$(stat -c %s "$page/$f")" "$(gzip -9c "$page/$f" | wc -c)"
done
echo "build-web: the page is in $page (serve it: python3 -m http.server -d $page 8080)"
