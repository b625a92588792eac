#!/usr/bin/env bash
# The web build and its browser test: builds the web target (scripts/build-web.sh; long the first
# time on a machine) and the desktop program the test compares with (build/check, as ./check
# builds it), then runs tests/web/browser_test.mjs. Exit 0 passed, 1 failed, 77 skipped (reason said).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
./scripts/build-web.sh
if [ ! -f build/check/CMakeCache.txt ]; then
  echo "check-web: run ./check once first (it configures build/check, where the desktop program is built)" >&2
  exit 1
fi
cmake --build build/check -j"${RYVANE_JOBS:-$(nproc)}" --target ryvane >/dev/null
export SDL_AUDIODRIVER=dummy ASAN_OPTIONS="detect_leaks=1" LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
exec node tests/web/browser_test.mjs build/web/page build/check/ryvane build/check/web-test
