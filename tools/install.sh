#!/bin/sh
# Installs what is missing, builds the game and installs it as a desktop game:
#   tools/install.sh                 the Debian package, through apt (as root or with sudo);
#                                    apt remove pimbley takes it away again
#   tools/install.sh --prefix DIR    cmake --install into DIR (~/.local needs no root)
# Then start it from the desktop's menu, or run `pimbley`. Each player's saved
# game and settings live in $XDG_DATA_HOME/pimbley (~/.local/share/pimbley).
set -eu
cd "$(dirname "$0")/.."
prefix=""
if [ "${1:-}" = "--prefix" ]; then
    [ -n "${2:-}" ] || { echo "install: --prefix needs a folder" >&2; exit 2; }
    prefix=$2
elif [ $# -gt 0 ]; then
    echo "usage: tools/install.sh [--prefix DIR]" >&2
    exit 2
fi
tools/install-deps.sh
cmake --preset release
cmake --build --preset release -j 2
if [ -n "$prefix" ]; then
    cmake --install build/release --prefix "$prefix"
    echo "Installed into $prefix: run $prefix/bin/pimbley"
    exit 0
fi
rm -f build/release/pimbley_*.deb
(cd build/release && cpack -G DEB)
SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO=sudo; fi
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --reinstall "$(ls "$PWD"/build/release/pimbley_*.deb)"
echo "Installed: start Pimbley from the desktop's menu, or run pimbley"
