#!/bin/sh
# Installs the Debian packages the project needs, only those that are missing.
# Given package names, installs those instead (the Windows build's tools).
#   tools/install-deps.sh [PACKAGE...]
set -eu
PACKAGES="g++ cmake ninja-build pkg-config git
libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev
libavformat-dev libavcodec-dev libswresample-dev libavutil-dev ffmpeg
libgtest-dev libgmock-dev libbenchmark-dev
libfontconfig-dev xvfb xauth xdotool fonts-liberation fonts-dejavu-core espeak-ng time dpkg-dev fakeroot
clang libclang-rt-14-dev"
if [ $# -gt 0 ]; then PACKAGES="$*"; fi
missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done
if [ -n "$missing" ]; then
    echo "Installing missing packages:$missing"
    SUDO=""
    if [ "$(id -u)" != 0 ]; then SUDO=sudo; fi
    $SUDO apt-get update
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends $missing
fi
