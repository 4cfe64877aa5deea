#!/bin/sh
# Installs what is missing, builds the sanitizer build and runs the whole test suite,
# then runs every fuzz target for 10 seconds.
set -eu
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake --preset dev
cmake --build --preset dev -j 2
ctest --preset dev
# Every content reader under the fuzzer for a short while (clang build).
tools/fuzz.sh 10
