#!/bin/sh
# Installs what is missing, builds the game, stages the demo into a program
# folder in the build tree and starts the game on it. The game writes its
# settings, saved game and script variants there, never into demo/.
set -eu
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake --preset release
cmake --build --preset release -j 2
PROGRAM="build/release/demo-program"
tools/stage-demo.sh "$PROGRAM"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "There is no display here, so the game cannot open its window."
    echo "Play the demo headless instead, replaying a recorded session with a trace:"
    echo "  build/release/pimbley --headless --program-folder $PROGRAM --input demo/playthrough.txt --seed 7 --trace -"
    exit 0
fi
exec build/release/pimbley --program-folder "$PROGRAM" "$@"
