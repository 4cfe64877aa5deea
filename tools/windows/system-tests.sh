#!/bin/sh
# Tests of the Windows build as a player meets it, under Wine (run by
# tools/test-windows.sh, with WINEPREFIX set and the package built):
#  - one copy per program folder: a second copy says so and exits with 3,
#    and a killed first copy frees the folder;
#  - the game is a windowed program that still writes its trace and messages
#    to the streams it is given;
#  - the installer: a silent install into Program Files with its Start-menu
#    entry, the installed game started headless on the player's folder
#    (%APPDATA%\Pimbley), and a silent uninstall that leaves that folder.
set -eu
cd "$(dirname "$0")/../.."
ROOT=$(pwd)
PACKAGE="$ROOT/build/windows/package"
SETUP="$ROOT/build/windows/pimbley-windows-x64-setup.exe"
WORK=$(mktemp -d)
first=""
cleanup() {
    if [ -n "$first" ]; then kill -9 "$first" 2>/dev/null || true; fi
    rm -rf "$WORK"
}
trap cleanup EXIT
failures=0
check() {
    # check DESCRIPTION COMMAND...: runs the command, reports and counts a failure.
    what=$1
    shift
    if "$@"; then
        echo "ok: $what"
    else
        echo "FAILED: $what"
        failures=$((failures + 1))
    fi
}

cd "$WORK"
printf 'wait 100\n' > input.txt

# --- One copy per program folder -------------------------------------------
mkdir -p folder
cp -R "$PACKAGE/Info" folder/
# The first copy: the launcher (windows drawn by SDL's dummy driver), which
# waits for the player for ever.
wine "$PACKAGE/pimbley.exe" --program-folder folder --windowed >first.log 2>&1 &
first=$!
i=0
while [ ! -f folder/pimbley.lock ] && [ $i -lt 120 ]; do
    sleep 1
    i=$((i + 1))
done
sleep 3
status=0
wine "$PACKAGE/pimbley.exe" --headless --program-folder folder --input input.txt >second.log 2>&1 ||
    status=$?
check "a second copy exits with 3 (it exited with $status)" [ "$status" = 3 ]
check "a second copy says another one runs" grep -q "Another version of Pimbley is already running" second.log
kill -9 "$first"
wait "$first" 2>/dev/null || true
first=""
sleep 2
status=0
wine "$PACKAGE/pimbley.exe" --headless --program-folder folder --input input.txt >third.log 2>&1 ||
    status=$?
check "a killed first copy frees the folder (the next one exited with $status)" [ "$status" = 0 ]

# --- A windowed program that still writes to its caller ---------------------
check "pimbley.exe is a windowed program (a double-click opens no console)" \
    sh -c "x86_64-w64-mingw32-objdump -p '$PACKAGE/pimbley.exe' | grep -q '^Subsystem.*(Windows GUI)'"
check "the content checker stays a console program" \
    sh -c "x86_64-w64-mingw32-objdump -p '$PACKAGE/pimbley_check_content.exe' | grep -q '^Subsystem.*(Windows CUI)'"
wine "$PACKAGE/pimbley.exe" --version >version.log 2>&1 || true
check "--version reaches a redirected standard output" grep -q '^pimbley [0-9.]*$' version.log
printf 'wait 100\ntree\n' > tree.txt
status=0
wine "$PACKAGE/pimbley.exe" --headless --program-folder folder --input tree.txt --trace - \
    >trace.log 2>trace-err.log || status=$?
check "a headless run exits with 0 (it exited with $status)" [ "$status" = 0 ]
check "its trace reaches a redirected standard output" grep -q '^[0-9]* object ' trace.log

# --- The installer ----------------------------------------------------------
C="$WINEPREFIX/drive_c"
check "the installer runs silently" wine "$SETUP" /S
INSTALLED="$C/Program Files/Pimbley"
check "the game is in Program Files" [ -f "$INSTALLED/bin/pimbley.exe" ]
check "the content is in Program Files" [ -f "$INSTALLED/share/pimbley/Info/screens.txt" ]
check "the Start menu has the game" \
    [ -f "$C/ProgramData/Microsoft/Windows/Start Menu/Programs/Pimbley/Pimbley.lnk" ]
check "the uninstaller is there" [ -f "$INSTALLED/uninstall.exe" ]
printf 'wait 7000\nscreenshot intro.png\n' > intro.txt
status=0
wine "$INSTALLED/bin/pimbley.exe" --headless --input intro.txt --output shots >installed.log 2>&1 ||
    status=$?
check "the installed game runs headless (exit $status)" [ "$status" = 0 ]
check "the installed game drew its intro" [ -f shots/intro.png ]
PLAYER=$(find "$C/users" -maxdepth 4 -type d -path '*AppData/Roaming/Pimbley' | head -n 1)
check "the installed game runs on the player's folder" [ -n "$PLAYER" ]
if [ -n "$PLAYER" ]; then
    check "the player's folder holds the content" [ -f "$PLAYER/Info/screens.txt" ]
    check "the player's folder holds the settings" [ -f "$PLAYER/GameRunning.txt" ]
fi
check "the uninstaller runs silently" wine "$INSTALLED/uninstall.exe" /S
# The uninstaller goes on from a copy of itself after it returns.
i=0
while [ -e "$INSTALLED" ] && [ $i -lt 60 ]; do
    sleep 1
    i=$((i + 1))
done
check "the game is gone" [ ! -e "$INSTALLED/bin/pimbley.exe" ]
check "the Start-menu entry is gone" \
    [ ! -e "$C/ProgramData/Microsoft/Windows/Start Menu/Programs/Pimbley/Pimbley.lnk" ]
if [ -n "$PLAYER" ]; then
    check "the player's folder stays" [ -f "$PLAYER/GameRunning.txt" ]
fi
check "the installation folder is gone" [ ! -e "$INSTALLED" ]

if [ "$failures" -gt 0 ]; then
    echo "$failures Windows system test(s) failed"
    for log in first second third version trace trace-err installed; do
        if [ -s "$log.log" ]; then
            echo "--- $log.log"
            tail -n 20 "$log.log"
        fi
    done
    exit 1
fi
echo "The Windows system tests passed."
