#!/bin/sh
# Installs what is missing, builds the game and runs it.
set -eu
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake --preset release
cmake --build --preset release -j 2
exec build/release/pimbley "$@"
