#!/bin/sh
# Builds the libFuzzer targets (the "fuzz" preset: clang, ASan + UBSan) and runs
# each for SECONDS seconds (default 10), one after the other, starting from its
# seed corpus in tests/fuzz/corpus. What a run finds is kept in
# build/fuzz/findings; the grown corpora stay in build/fuzz/corpus. Prints the
# executions of each target; fails when any target found a fault.
#   tools/fuzz.sh [SECONDS] [TARGET...]
#
# With --coverage, nothing is fuzzed: the targets are built with g++ as corpus
# replays (the "fuzz-coverage" preset), each replays its seed corpus once, and
# the share of lines of its reader that the corpus reaches is printed (gcov);
# fails when a replay fails.
#   tools/fuzz.sh --coverage [TARGET...]
set -eu
cd "$(dirname "$0")/.."

# The reader of each target: its source file and the functions that read.
reader_of() {
    case "$1" in
        fuzz_object_file) echo "src/content/object_file_records.cpp ReadObjectFileHeader" ;;
        fuzz_data_file) echo "src/content/object_file_records.cpp DataFileReader" ;;
        fuzz_children_file) echo "src/content/object_file_records.cpp ChildrenFileReader" ;;
        fuzz_settings_line) echo "src/content/object_file_records.cpp ParseSettingWord|ReportSettingsErrors|SettingOf" ;;
        fuzz_state_file) echo "src/content/object_records.cpp StateFileReader" ;;
        fuzz_frame_file) echo "src/content/object_records.cpp FrameFileReader|ParsePlacement" ;;
        fuzz_region_file) echo "src/content/object_records.cpp ReadRegionFile" ;;
        fuzz_animation_file) echo "src/content/object_records.cpp AnimationFileReader" ;;
        fuzz_sound_file) echo "src/content/object_records.cpp SoundFileReader" ;;
        fuzz_script_list) echo "src/script/script_loading.cpp ReadListRecord" ;;
        fuzz_script_file) echo "src/script/script_loading.cpp ReadScriptFile|LoadScriptState" ;;
        fuzz_global_references) echo "src/engine/global_references.cpp ." ;;
        fuzz_screen_list) echo "src/screens/screen_keeper.cpp InitializeScreenKeeper" ;;
        fuzz_saved_game) echo "src/screens/screen_keeper.cpp LoadGame|MeasureRecord|KeptOutOfSavedGame" ;;
        fuzz_settings_files) echo "src/shell/settings_files.cpp ." ;;
        fuzz_input_script) echo "src/app/headless_runner.cpp ParseCommand|ParseHeadlessScript|WholeNumber|Words|Trim|OneOf|PlainFileName" ;;
        fuzz_puzzle_file) echo "src/subgames/puzzle/puzzle_file.cpp ." ;;
        *) echo "" ;;
    esac
}

if [ "${1:-}" = "--coverage" ]; then
    shift
    cmake --preset fuzz-coverage >/dev/null
    cmake --build --preset fuzz-coverage -j 2 >/dev/null
    BUILD="$(pwd)/build/fuzz-coverage"
    TARGETS="$*"
    if [ -z "$TARGETS" ]; then
        TARGETS=$(cd tests/fuzz/corpus && ls)
    fi
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT
    printf '%-24s %-42s %8s %s\n' target reader lines covered
    failed=""
    for target in $TARGETS; do
        set -- $(reader_of "$target")
        if [ $# -lt 2 ]; then
            echo "$target: no reader known"
            failed="$failed $target"
            continue
        fi
        source=$1
        functions=$2
        find "$BUILD" -name '*.gcda' -delete
        if ! "$BUILD/tests/fuzz/$target" "tests/fuzz/corpus/$target" >"$scratch/replay.log" 2>&1; then
            echo "$target: the replay failed"
            tail -5 "$scratch/replay.log"
            failed="$failed $target"
            continue
        fi
        room=$(echo "$source" | cut -d/ -f2)
        objects="$BUILD/CMakeFiles/pimbley_$room.dir/$(dirname "$source")"
        counts="$objects/$(basename "$source").gcda"
        set -- $( (cd "$scratch" && gcov --json-format --stdout "$counts" 2>/dev/null) |
            python3 tools/reader_coverage.py "$source" "$functions")
        reached=${1:-0}
        total=${2:-0}
        share=$(awk -v r="$reached" -v t="$total" 'BEGIN { if (t == 0) print "-"; else printf "%.1f%%", 100 * r / t }')
        printf '%-24s %-42s %4s/%-4s %s\n' "$target" "$source" "$reached" "$total" "$share"
    done
    if [ -n "$failed" ]; then
        echo "Not measured:$failed"
        exit 1
    fi
    exit 0
fi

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
