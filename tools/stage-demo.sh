#!/bin/sh
# Stages the demo into a program folder, as tools/play.sh plays it: every
# folder of demo/ is content the game reads (Info, and InfoEasy for the easy
# puzzle boards), so every one is copied. The game then writes its settings,
# saved game and script variants into that folder, never into demo/.
#   tools/stage-demo.sh PROGRAM-FOLDER
set -eu
if [ $# -ne 1 ] || [ -z "$1" ]; then
    echo "usage: $0 PROGRAM-FOLDER" >&2
    exit 2
fi
demo="$(cd "$(dirname "$0")/../demo" && pwd)"
mkdir -p -- "$1"
for folder in "$demo"/*/; do
    cp -R -- "${folder%/}" "$1/"
done
