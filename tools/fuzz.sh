#!/bin/sh
# Builds the libFuzzer targets (the "fuzz" preset: clang, ASan + UBSan) and runs
# each for SECONDS seconds (default 10), one after the other, starting from its
# seed corpus in tests/fuzz/corpus. What a run finds is kept in
# build/fuzz/findings; the grown corpora stay in build/fuzz/corpus. Prints the
# executions of each target; fails when any target found a fault.
#   tools/fuzz.sh [SECONDS] [TARGET...]
set -eu
cd "$(dirname "$0")/.."
SECONDS_PER_TARGET="${1:-10}"
[ $# -gt 0 ] && shift
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j 2
BIN=build/fuzz/tests/fuzz
TARGETS="$*"
if [ -z "$TARGETS" ]; then
    TARGETS=$(cd tests/fuzz/corpus && ls)
fi
mkdir -p build/fuzz/findings
failed=""
for target in $TARGETS; do
    work="build/fuzz/corpus/$target"
    mkdir -p "$work"
    log="build/fuzz/findings/$target.log"
    # Content errors are reported on stderr by design; only libFuzzer's own
    # summary and the sanitizers' reports matter here.
    if "$BIN/$target" -max_total_time="$SECONDS_PER_TARGET" -print_final_stats=1 \
        -artifact_prefix="build/fuzz/findings/$target-" -rss_limit_mb=2048 -timeout=20 \
        "$work" "tests/fuzz/corpus/$target" >"$log" 2>&1; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
        echo "$target: ${runs:-?} executions in ${SECONDS_PER_TARGET} s, clean"
    else
        echo "$target: FAULT FOUND (see $log)"
        grep -E "ERROR|SUMMARY|runtime error" "$log" | head -5 || true
        failed="$failed $target"
    fi
done
if [ -n "$failed" ]; then
    echo "Faults found by:$failed"
    exit 1
fi
