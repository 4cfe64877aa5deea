#!/bin/sh
# What CI runs. The Linux part: installs what is missing, builds the sanitizer
# build and runs the whole test suite, then every fuzz target for 10 seconds.
# The Windows part (tools/test-windows.sh): cross-builds the Windows package
# and the test programs, runs the whole suite under Wine, the packaged game
# as a player meets it and in a real window, and replays the same seeded
# sessions with it against this tree's Linux build (the SameResults tests).
#   tools/test.sh [linux|windows]   one part only; both without an argument
set -eu
cd "$(dirname "$0")/.."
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
    # The package, the test programs under Wine, the game as a player meets
    # it, a real window and the same results as this Linux build.
    tools/test-windows.sh
fi
