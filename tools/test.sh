#!/bin/sh
# Installs what is missing, builds the sanitizer build and runs the whole test suite.
set -eu
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake --preset dev
cmake --build --preset dev -j 2
ctest --preset dev
