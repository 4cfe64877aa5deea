#!/bin/sh
# What CI runs. The Linux part: installs what is missing, builds the sanitizer
# build and runs the whole test suite, then every fuzz target for 10 seconds.
# The Windows part: cross-builds the Windows package (tools/build-windows.sh)
# and replays the same seeded sessions with its game under Wine against this
# tree's Linux build (the SameResults tests); tools/test-windows.sh runs the
# rest of the suite under Wine.
#   tools/test.sh [linux|windows]   one part only; both without an argument
set -eu
cd "$(dirname "$0")/.."
ROOT=$(pwd)
part=${1:-all}
case "$part" in
    all | linux | windows) ;;
    *) echo "usage: tools/test.sh [linux|windows]" >&2; exit 2 ;;
esac

if [ "$part" != windows ]; then
    tools/install-deps.sh
    cmake --preset dev
    cmake --build --preset dev -j 2
    ctest --preset dev
    # Every content reader under the fuzzer for a short while (clang build).
    tools/fuzz.sh 10
fi

if [ "$part" != linux ]; then
    start=$(date +%s)
    tools/build-windows.sh
    # The Linux side of the comparison (already built when both parts run).
    tools/install-deps.sh
    cmake --preset dev >/dev/null
    cmake --build --preset dev -j 2 --target pimbley demo_tests
    # Headless under Wine, in a private prefix, with no window driver.
    . tools/windows/headless-wine.sh
    # The package's content passes the packaged content checker: every content
    # folder of the demo is shipped.
    wine build/windows/package/pimbley_check_content.exe build/windows/package
    # The packaged game, as players get it.
    PIMBLEY_WINDOWS_GAME="$ROOT/build/windows/package/pimbley.exe" build/dev/tests/demo_tests \
        --gtest_filter='SameResults.*'
    echo "The Windows part took $(($(date +%s) - start)) s"
fi
