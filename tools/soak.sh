#!/bin/sh
# The long soak: the demo played by a random player for an hour of virtual time
# (or MINUTES), in the sanitizer build, checking the animation-timer registry
# at every step and the resident memory at the end. The test suite runs the
# same soak for two minutes.
#   tools/soak.sh [MINUTES]
set -eu
cd "$(dirname "$0")/.."
cmake --preset dev >/dev/null
cmake --build --preset dev -j 2 --target demo_tests
PIMBLEY_SOAK_MINUTES="${1:-60}" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    build/dev/tests/demo_tests --gtest_filter=Soak.*
