#!/bin/sh
# Builds the Windows game and its test programs (tools/build-windows.sh) and
# runs the test suite under Wine, headless, in a private Wine prefix
# (build/windows/wineprefix), on SDL's dummy video and sound drivers. The
# display programs, which need an X server, are left out, and so are two
# tests named below; the suites that open windows then run again on Wine's
# own window driver under Xvfb. Then the single-instance lock, the windowed program's
# streams and the installer on the built game, the packaged game in a real
# window under Wine on Xvfb (tools/windows/window-test.sh), and the same-results test:
# this machine's Linux build and the Windows build replay the same seeded
# sessions and must agree byte for byte.
#   tools/test-windows.sh
set -eu
cd "$(dirname "$0")/.."
ROOT=$(pwd)
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$ROOT} CCACHE_NOHASHDIR=1
start=$(date +%s)

# The Linux side too: Xvfb for the window tests, the Linux build for the
# same-results test.
tools/install-deps.sh
tools/build-windows.sh --tests

# Headless under Wine, in a private prefix, with no window driver.
. tools/windows/headless-wine.sh

BUILD=build/windows/build
# The dialogs' font lies beside each program, as in the package.
mkdir -p "$BUILD/tests/fonts"
cp build/windows/package/fonts/*.ttf "$BUILD/tests/fonts/"
# The suites labelled realtime on Linux wait on the wall clock; on the dummy
# drivers they need no X server and no sound device, so they run here too,
# but for two that do not hold under Wine:
#  - one is about X11: without DISPLAY, SDL's X driver cannot start and the
#    pump says so, while Windows always has a display;
#  - the full-screen one: SDL's Windows build leaves resizing a window that
#    goes full screen to the Windows video driver (SDL_video.c sends no
#    resize of its own there), so on the dummy driver the window stays
#    800 x 600. It runs below on Wine's own window driver, as players meet it.
NOT_UNDER_WINE='SdlEventsTest.WithoutADisplayThePumpSaysWhy:SdlDisplayTest.SoftwareDisplayScalesIntoAFullScreenWindow'
# The suites that open SDL windows run a second time on the Windows video
# driver, in Wine's window on a bare X server whose desktop is the
# 1024 x 768 the tests expect.
ON_WINDOWS_DRIVER='SdlDisplayTest.*:SdlToolWindowsTest.*:SdlEventsTest.*:GameDisplaySdlTest.*'
# The demo's tests play on a program folder staged by tools/stage-demo.sh; a
# Windows program cannot run the script, so it is staged here once and each
# test copies it.
STAGED="$ROOT/build/windows/staged-demo"
rm -rf "$STAGED"
tools/stage-demo.sh "$STAGED"
PIMBLEY_STAGED_DEMO=$(winepath -w "$STAGED")
export PIMBLEY_STAGED_DEMO
# The same-results tests compare this Linux build with the Windows one: they
# run from the Linux side below.
SAME_RESULTS='SameResults.*'
failed=""
for exe in "$BUILD"/tests/*_tests.exe; do
    name=$(basename "$exe" .exe)
    if [ "$name" = display_tests ]; then
        echo "== $name: left out (needs an X server and real time)"
        continue
    fi
    echo "== $name"
    if ! (cd "$BUILD/tests" && wine "./$name.exe" --gtest_brief=1 \
        "--gtest_filter=-$NOT_UNDER_WINE:$SAME_RESULTS"); then
        failed="$failed $name"
    fi
done

echo "== the window suites on the Windows video driver (Xvfb)"
# Wine's desktop belongs to the running Wine server: each run gets a fresh
# server, so that its desktop is on that run's X server (and the runs after
# it, headless, get one with none). Here a window that cannot be made is a
# failure, not a skip.
for name in platform_tests render_tests; do
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    log="$BUILD/tests/$name-windows-driver.log"
    if ! (cd "$BUILD/tests" && xvfb-run -a -s '-screen 0 1024x768x24 -nolisten tcp' \
        env SDL_VIDEODRIVER=windows wine "./$name.exe" --gtest_brief=1 \
        "--gtest_filter=$ON_WINDOWS_DRIVER:-SdlEventsTest.WithoutADisplayThePumpSaysWhy") \
        >"$log" 2>&1 || grep -q 'SKIPPED' "$log"; then
        failed="$failed $name(windows-driver)"
    fi
    cat "$log"
done
wineserver -k 2>/dev/null || true
wineserver -w 2>/dev/null || true

# The game as a player meets it: the package's content passes the packaged
# content checker (every content folder of the demo is shipped), one copy
# per folder, the installer.
echo "== the Windows build as a player meets it"
if ! wine build/windows/package/pimbley_check_content.exe build/windows/package; then
    failed="$failed packaged-checker"
fi
if ! tools/windows/system-tests.sh; then
    failed="$failed system"
fi

# The packaged game in a real window under Wine on Xvfb, against the Linux
# build's window (it draws, so the dummy drivers above must not reach it).
echo "== a real window under Wine"
if ! env -u SDL_VIDEODRIVER -u SDL_AUDIODRIVER -u SDL_RENDER_DRIVER -u PIMBLEY_STAGED_DEMO \
    tools/windows/window-test.sh build/windows/package/pimbley.exe; then
    failed="$failed window"
fi

# The same results on both systems: the Linux build of this tree against the
# packaged Windows game, as players get it.
echo "== same results (Linux and Windows builds)"
unset PIMBLEY_STAGED_DEMO  # a Windows path: the Linux tests stage their own
cmake --preset dev >/dev/null
cmake --build --preset dev -j 2 --target pimbley demo_tests
if ! PIMBLEY_WINDOWS_GAME="$ROOT/build/windows/package/pimbley.exe" build/dev/tests/demo_tests \
    --gtest_filter='SameResults.*'; then
    failed="$failed same-results"
fi

if [ -n "$failed" ]; then
    echo "Failed under Wine:$failed"
    exit 1
fi
echo "All Windows tests passed ($(($(date +%s) - start)) s)."
