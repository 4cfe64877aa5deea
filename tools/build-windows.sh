#!/bin/sh
# Builds Pimbley for 64-bit Windows on Debian 12 with MinGW-w64, installing
# what is missing first:
#   tools/build-windows.sh [--tests]
# Writes build/windows/package/ (the game, the content checker, the demo, the
# dialogs' font, the licences), build/windows/pimbley-windows-x64.zip and the
# installer build/windows/pimbley-windows-x64-setup.exe. The libraries are built
# once per version set (tools/windows/versions) into a cache under
# ${XDG_CACHE_HOME:-~/.cache}/pimbley (PIMBLEY_WINDOWS_DEPS overrides the
# folder), so a second run rebuilds only the game. --tests builds the test
# programs too (tools/test-windows.sh runs them).
set -eu
cd "$(dirname "$0")/.."
ROOT=$(pwd)
TESTS=OFF
if [ "${1:-}" = "--tests" ]; then TESTS=ON; fi

PACKAGES="g++-mingw-w64-x86-64-posix nasm wine wine64 nsis zip cmake ninja-build pkg-config
dpkg-dev fonts-liberation"
tools/install-deps.sh $PACKAGES

# The cache of the libraries is keyed by what decides them: the versions (with
# the recipe's revision) and the toolchain.
KEY=$(cat tools/windows/versions cmake/mingw-w64-x86_64.cmake | sha256sum | cut -c1-16)
CACHE=${XDG_CACHE_HOME:-$HOME/.cache}/pimbley
DEPS=${PIMBLEY_WINDOWS_DEPS:-$CACHE/windows-deps-$KEY}
if [ ! -f "$DEPS/.complete" ]; then
    echo "Building the Windows libraries into $DEPS (once per version set)"
    start=$(date +%s)
    tools/windows/build-deps.sh "$DEPS" "$ROOT/build/windows/deps-work"
    echo "The Windows libraries took $(($(date +%s) - start)) s"
    rm -rf "$ROOT/build/windows/deps-work"
fi

BUILD=build/windows/build
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64-x86_64.cmake" \
    -DPIMBLEY_WINDOWS_PREFIX="$DEPS" -DCMAKE_BUILD_TYPE=Release -DPIMBLEY_WERROR=OFF \
    -DPIMBLEY_BUILD_TESTS=$TESTS -DPIMBLEY_BUILD_BENCH=OFF >/dev/null
if [ "$TESTS" = ON ]; then
    cmake --build "$BUILD" -j 2
else
    cmake --build "$BUILD" -j 2 --target pimbley pimbley_check_content
fi

# The package: everything a player needs in one folder.
PACKAGE=build/windows/package
rm -rf "$PACKAGE"
mkdir -p "$PACKAGE/fonts" "$PACKAGE/licenses"
cp "$BUILD/pimbley.exe" "$BUILD/tools/pimbley_check_content.exe" "$PACKAGE/"
x86_64-w64-mingw32-strip "$PACKAGE"/*.exe
# Every content folder of the demo (Info, and InfoEasy for the easy puzzle
# boards), staged as on Linux.
tools/stage-demo.sh "$PACKAGE"
FONTS=/usr/share/fonts/truetype/liberation
for face in Regular Bold Italic BoldItalic; do
    cp "$FONTS/LiberationSans-$face.ttf" "$PACKAGE/fonts/"
done
mkdir -p "$PACKAGE/licenses/Liberation"
cp /usr/share/doc/fonts-liberation/copyright "$PACKAGE/licenses/Liberation/"
cp -R "$DEPS/licenses/." "$PACKAGE/licenses/"
# The MinGW-w64 runtime linked into the executables.
mkdir -p "$PACKAGE/licenses/MinGW-w64"
cp /usr/share/doc/mingw-w64-common/copyright "$PACKAGE/licenses/MinGW-w64/" 2>/dev/null || true
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$PACKAGE/licenses/MinGW-w64/gcc-copyright" \
    2>/dev/null || true
cp README.md "$PACKAGE/README.md"

ZIP=build/windows/pimbley-windows-x64.zip
rm -f "$ZIP"
(cd "$PACKAGE" && zip -qr -X "$ROOT/$ZIP" .)
echo "Wrote $PACKAGE and $ZIP ($(du -k "$ZIP" | cut -f1) KiB)"

# The installer: the same files, installed into Program Files.
VERSION=$(sed -n 's/^project(pimbley VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
cmake -DROOT="$ROOT/demo" -DVERSION="$VERSION" -DOUT="$ROOT/build/windows/content-version.txt" \
    -P packaging/content_version.cmake
makensis -V2 -DSOURCE="$ROOT/$PACKAGE" -DVERSION="$VERSION" \
    -DCONTENT_VERSION="$ROOT/build/windows/content-version.txt" \
    -DOUTFILE="$ROOT/build/windows/pimbley-windows-x64-setup.exe" packaging/windows/pimbley.nsi
echo "Wrote build/windows/pimbley-windows-x64-setup.exe"
