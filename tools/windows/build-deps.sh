#!/bin/sh
# Builds the libraries of the Windows build into PREFIX, as static libraries,
# from the Debian source packages pinned in tools/windows/versions:
#   tools/windows/build-deps.sh PREFIX WORK
# WORK holds the sources and the build folders; PREFIX gets include/, lib/
# (with pkg-config files) and licenses/. tools/build-windows.sh calls it when
# its cache has no PREFIX for the current versions.
set -eu
PREFIX=$1
WORK=$2
HERE=$(cd "$(dirname "$0")" && pwd)
TOOLCHAIN="$HERE/../../cmake/mingw-w64-x86_64.cmake"
HOST=x86_64-w64-mingw32
JOBS=${JOBS:-2}
. "$HERE/versions"

mkdir -p "$WORK" "$PREFIX/licenses"
cd "$WORK"

# A private apt configuration that knows the bookworm source packages, so the
# machine's own apt sources stay as they are.
APT="$WORK/apt"
mkdir -p "$APT/lists/partial" "$APT/sources.list.d"
cat > "$APT/sources.list" <<LIST
deb-src http://deb.debian.org/debian bookworm main
deb-src http://deb.debian.org/debian bookworm-updates main
deb-src http://deb.debian.org/debian-security bookworm-security main
LIST
apt_private() {
    apt-get -o Dir::Etc::sourcelist="$APT/sources.list" -o Dir::Etc::sourceparts="$APT/sources.list.d" \
        -o Dir::State::Lists="$APT/lists" "$@"
}
apt_private -q update >/dev/null

# Fetches and unpacks one source package (hash-checked by apt against the
# signed index); prints the folder it unpacked into.
unpack() {
    pin=$1
    name=${pin%%=*}
    folder="$WORK/src-$name"
    if [ ! -f "$folder/.unpacked" ]; then
        rm -rf "$folder" "$WORK/dl-$name"
        mkdir -p "$WORK/dl-$name"
        (cd "$WORK/dl-$name" && apt_private -q source --download-only "$pin" >/dev/null)
        dpkg-source --no-check -x "$WORK/dl-$name"/*.dsc "$folder" >/dev/null
        touch "$folder/.unpacked"
    fi
    echo "$folder"
}

license() {
    # The licence texts go with the package: the library's own files and
    # Debian's copyright file.
    name=$1
    shift
    mkdir -p "$PREFIX/licenses/$name"
    for f in "$@"; do
        if [ -f "$f" ]; then cp "$f" "$PREFIX/licenses/$name/"; fi
    done
}

# pkg-config file of a static SDL2 library whose build makes none.
sdl_pc() {
    name=$1
    version=$2
    private=$3
    cat > "$PREFIX/lib/pkgconfig/$name.pc" <<PC
prefix=$PREFIX
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: $name
Description: $name, built for Windows
Version: $version
Requires: sdl2
Requires.private: $private
Libs: -L\${libdir} -l$name
Cflags: -I\${includedir}/SDL2
PC
}

cmake_build() {
    src=$1
    shift
    rm -rf "$src/build-win"
    cmake -S "$src" -B "$src/build-win" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" \
        -DPIMBLEY_WINDOWS_PREFIX="$PREFIX" -DCMAKE_INSTALL_PREFIX="$PREFIX" \
        -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF "$@" >/dev/null
    cmake --build "$src/build-win" -j "$JOBS" >/dev/null
    cmake --install "$src/build-win" >/dev/null
}

# Each library leaves a stamp in PREFIX, so an interrupted build goes on
# where it stopped.
built() { [ -f "$PREFIX/.built-$1" ]; }
stamp() { touch "$PREFIX/.built-$1"; }

if ! built SDL2; then
echo "SDL2 ($SDL2)"
src=$(unpack "$SDL2")
cmake_build "$src" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
# The programs have their own main(), and the content checker and the tests
# are console programs: no SDL_main, no -mwindows. The game alone is made a
# windowed program, by its own build (CMakeLists.txt).
sed -i 's/ -lSDL2main//g; s/ -mwindows//g; s/ -Dmain=SDL_main//g' "$PREFIX/lib/pkgconfig/sdl2.pc"
license SDL2 "$src/LICENSE.txt" "$src/debian/copyright"
stamp SDL2
fi

if ! built FreeType; then
echo "FreeType ($FREETYPE)"
src=$(unpack "$FREETYPE")
# The orig tarball of the Debian package holds the library in its own folder.
ftsrc=$src
if [ ! -f "$ftsrc/CMakeLists.txt" ]; then ftsrc=$(dirname "$(ls "$src"/*/CMakeLists.txt | head -n 1)"); fi
cmake_build "$ftsrc" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
license FreeType "$ftsrc/LICENSE.TXT" "$ftsrc/docs/FTL.TXT" "$src/debian/copyright"
stamp FreeType
fi

# HarfBuzz places the glyphs of SDL2_ttf, as in Debian's build of it: without
# it SDL2_ttf falls back to its own kerning and rounding, and the dialogs'
# text lands on other pixels than on Linux.
if ! built HarfBuzz; then
echo "HarfBuzz ($HARFBUZZ)"
src=$(unpack "$HARFBUZZ")
cmake_build "$src" -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF \
    -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF -DHB_HAVE_GRAPHITE2=OFF
license HarfBuzz "$src/COPYING" "$src/debian/copyright"
stamp HarfBuzz
fi

if ! built SDL2_ttf; then
echo "SDL2_ttf ($SDL2_TTF)"
src=$(unpack "$SDL2_TTF")
cmake_build "$src" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON -DSDL2TTF_SAMPLES=OFF
sdl_pc SDL2_ttf "${SDL2_TTF#*=}" "harfbuzz freetype2"
license SDL2_ttf "$src/LICENSE.txt" "$src/debian/copyright"
stamp SDL2_ttf
fi

if ! built SDL2_image; then
echo "SDL2_image ($SDL2_IMAGE)"
src=$(unpack "$SDL2_IMAGE")
# PNG only (screenshots and the tests' pictures), read and written by the
# library's own bundled coders, so no libpng or zlib is needed.
cmake_build "$src" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF \
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_BACKEND_WIC=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNG_SAVE=ON \
    -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JPG_SAVE=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
    -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_BMP=ON -DSDL2IMAGE_GIF=OFF \
    -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF \
    -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
sdl_pc SDL2_image "${SDL2_IMAGE#*=}" ""
license SDL2_image "$src/LICENSE.txt" "$src/debian/copyright"
stamp SDL2_image
fi

if ! built FFmpeg; then
echo "FFmpeg ($FFMPEG)"
src=$(unpack "$FFMPEG")
# Only what the content's sounds need: Windows Media Audio in ASF, WAV and
# MP3, decoded to PCM and resampled.
rm -rf "$src/build-win"
mkdir -p "$src/build-win"
(
    cd "$src/build-win"
    ../configure --prefix="$PREFIX" --target-os=mingw32 --arch=x86_64 --cross-prefix=$HOST- \
        --cc=$HOST-gcc-posix --enable-cross-compile --enable-static --disable-shared \
        --disable-everything --disable-programs --disable-doc --disable-network --disable-autodetect \
        --disable-debug --enable-swresample --enable-protocol=file \
        --enable-demuxer=asf --enable-demuxer=wav --enable-demuxer=mp3 \
        --enable-decoder=wmav1 --enable-decoder=wmav2 --enable-decoder=mp3 --enable-decoder=mp3float \
        --enable-decoder='pcm_*' --enable-decoder='adpcm_*' --enable-parser=mpegaudio >/dev/null
    make -j "$JOBS" >/dev/null
    make install >/dev/null
)
license FFmpeg "$src/COPYING.LGPLv2.1" "$src/LICENSE.md" "$src/debian/copyright"
stamp FFmpeg
fi

# GoogleTest, for the test programs (never shipped).
if ! built GoogleTest; then
echo "GoogleTest ($GOOGLETEST)"
src=$(unpack "$GOOGLETEST")
cmake_build "$src" -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON
stamp GoogleTest
fi

echo "done" > "$PREFIX/.complete"
