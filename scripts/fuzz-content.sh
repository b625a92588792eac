#!/usr/bin/env bash
# Fuzzes the content loader with libFuzzer (clang): builds build/fuzz, seeds the corpus with every
# shipped scene and prefab, and runs for a bounded time. Exits non-zero on any crash, leak or
# sanitizer report (the input that did it is left in build/fuzz/findings/).
#   scripts/fuzz-content.sh [SECONDS] [WORKERS]    default: 60 seconds, 1 worker
#   scripts/fuzz-content.sh 600 4                  the long run
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
workers="${2:-1}"
jobs="${RYVANE_JOBS:-$(nproc)}"
cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DRYVANE_FUZZ=ON -DRYVANE_TESTS=OFF \
  -DRYVANE_BENCH=OFF >/dev/null
cmake --build build/fuzz -j"$jobs" --target fuzz_content
corpus=build/fuzz/corpus
findings=build/fuzz/findings
mkdir -p "$corpus" "$findings"
find content/scenes content/prefabs -name '*.json' ! -name index.json -exec cp -n {} "$corpus"/ \; 2>/dev/null || true
n=0
for f in $(find content/prefabs -name '*.json'); do n=$((n + 1)); cp -n "$f" "$corpus/prefab-$n.json"; done
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:allocator_may_return_null=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export SDL_AUDIODRIVER=dummy
log=build/fuzz/fuzz.log
rm -f build/fuzz/fuzz-*.log
status=0
(cd build/fuzz && ./fuzz_content -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -max_len=65536 \
  -print_final_stats=1 -artifact_prefix="findings/" -workers="$workers" -jobs="$workers" corpus) >"$log" 2>&1 ||
  status=$?
cat build/fuzz/fuzz-*.log >>"$log" 2>/dev/null || true
runs=$(grep -h 'stat::number_of_executed_units' "$log" | awk '{s += $2} END {print s + 0}')
echo "fuzz-content: $runs executions in ${seconds} s with $workers worker(s), corpus $(ls "$corpus" | wc -l) inputs"
if [ "$status" -ne 0 ] || ls "$findings"/crash-* "$findings"/leak-* "$findings"/timeout-* "$findings"/oom-* >/dev/null 2>&1; then
  grep -h -m 20 -E 'ERROR|SUMMARY|==ERROR|runtime error' "$log" || true
  echo "fuzz-content: FAILED (see $log and $findings/)"
  exit 1
fi
echo "fuzz-content: clean"
