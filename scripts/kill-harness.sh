#!/usr/bin/env bash
# The long kill harness: the bot is killed at random moments KILLS times (default 2000) on one
# profile, the store checked with the stock sqlite3 client after each kill (tests/e2e/kill_harness.sh
# is the short run inside ./check). Uses the build of ./check (build/check/ryvane).
#   scripts/kill-harness.sh [KILLS]
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build/check/ryvane
[ -x "$bin" ] || { echo "build the program first (./check)"; exit 1; }
export SDL_AUDIODRIVER=dummy ASAN_OPTIONS="detect_leaks=0"
RYVANE_KILLS="${1:-2000}" exec bash tests/e2e/kill_harness.sh "$bin" "$PWD"
