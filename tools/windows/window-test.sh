#!/bin/sh
# The Windows build in a real window under Wine: on a bare X server (Xvfb,
# 1280 x 1024), the packaged game starts at its launcher, Enter on Play and on
# the age question reach the game, and an F12 screenshot of the intro equals
# this tree's Linux build's, pixel for pixel (WineWindow.* in the display
# tests, built here with the dev preset).
#   tools/windows/window-test.sh [PIMBLEY.EXE]
# PIMBLEY.EXE defaults to build/windows/package/pimbley.exe, which
# tools/build-windows.sh makes. Exits non-zero when the test fails or cannot
# run; says "skipped" and exits 0 only when Xvfb, xdotool or Wine is missing.
set -eu
cd "$(dirname "$0")/../.."
ROOT=$(pwd)
for tool in Xvfb xdotool wine; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "The window test under Wine is skipped: $tool is not installed."
        exit 0
    fi
done
EXE=${1:-$ROOT/build/windows/package/pimbley.exe}
case "$EXE" in /*) ;; *) EXE="$ROOT/$EXE" ;; esac
if [ ! -f "$EXE" ]; then
    echo "No Windows build at $EXE (tools/build-windows.sh makes it)." >&2
    exit 1
fi

export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$ROOT} CCACHE_NOHASHDIR=1
cmake --preset dev >/dev/null
cmake --build --preset dev -j 2 --target pimbley display_tests

export WINEPREFIX=${WINEPREFIX:-$ROOT/build/windows/wineprefix} WINEDEBUG=-all WINEARCH=win64
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "Making the Wine prefix $WINEPREFIX"
    (unset DISPLAY WAYLAND_DISPLAY && wineboot -i >/dev/null 2>&1) || true
fi

log=$(mktemp)
trap 'rm -f "$log"' EXIT INT TERM
status=0
PIMBLEY_WINDOWS_GAME="$EXE" build/dev/tests/display_tests --gtest_filter='WineWindow.*' \
    >"$log" 2>&1 || status=$?
cat "$log"
# A test that skipped has not shown anything.
if [ "$status" -ne 0 ] || ! grep -q '^\[  PASSED  \] 1 test' "$log"; then
    echo "The window test under Wine failed." >&2
    exit 1
fi
echo "The window test under Wine passed."
