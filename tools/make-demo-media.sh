#!/bin/sh
# Regenerates the demo content tree demo/Info from tools/demo_media: builds the
# generator, lets it write the pictures, the text files and the synthesised
# sounds (as WAV), speaks the spoken lines with espeak-ng, and encodes every
# sound to Windows Media Audio with ffmpeg's wmav2 encoder. No downloads, no
# outside media; the same inputs give the same files.
#   tools/make-demo-media.sh          regenerates demo/Info and demo/InfoEasy
#   tools/make-demo-media.sh --check  generates them into a temporary folder and
#                                     compares them with demo/, byte for byte:
#                                     exit 0 when they are the same, 1 when not,
#                                     77 when a tool is missing
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
build="$root/build/demo-media"

check=0
case "${1-}" in
    "") ;;
    --check) check=1 ;;
    *) echo "usage: $0 [--check]" >&2; exit 2 ;;
esac

for tool in cmake espeak-ng ffmpeg; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "make-demo-media: $tool is missing (tools/install-deps.sh installs it)" >&2
        [ "$check" -eq 1 ] && exit 77
        exit 1
    fi
done

generator=""
command -v ninja >/dev/null 2>&1 && generator="-G Ninja"
log="$build.log"
mkdir -p "$root/build"
# shellcheck disable=SC2086
if ! { cmake -S "$root" -B "$build" $generator -DCMAKE_BUILD_TYPE=Release \
        -DPIMBLEY_BUILD_TESTS=OFF -DPIMBLEY_BUILD_BENCH=OFF &&
    cmake --build "$build" --target pimbley_demo_media; } >"$log" 2>&1; then
    cat "$log" >&2
    echo "make-demo-media: building the generator failed" >&2
    exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

# Where the content goes: demo/ itself, or a scratch folder to compare with it.
dest="$root/demo"
[ "$check" -eq 1 ] && dest="$work/demo"
rm -rf "$dest/Info" "$dest/InfoEasy"
"$build/tools/pimbley_demo_media" "$dest" "$work"

# Spoken lines: relative path, voice, words per minute, pitch, milliseconds of
# silence before the words, text.
tab=$(printf '\t')
while IFS="$tab" read -r rel voice speed pitch delay text; do
    mkdir -p "$work/wav/$(dirname "$rel")"
    if [ "$delay" -gt 0 ]; then
        espeak-ng -v "$voice" -s "$speed" -p "$pitch" -a 150 -w "$work/spoken.wav" "$text"
        ffmpeg -nostdin -hide_banner -loglevel error -y -i "$work/spoken.wav" -af "adelay=$delay" \
            -fflags +bitexact -flags:a +bitexact "$work/wav/$rel"
    else
        espeak-ng -v "$voice" -s "$speed" -p "$pitch" -a 150 -w "$work/wav/$rel" "$text"
    fi
done < "$work/speech.tsv"

# Every sound: mono, 22050 Hz, the music at 32 kbit/s and the rest at 24. The
# encoder's last, partial block is lost on decoding (up to 2048 samples), so a
# quarter of a second of silence goes after every sound; without it the
# shortest effects would decode to nothing.
find "$work/wav" -name '*.wav' | sort | while read -r wav; do
    rel=${wav#"$work/wav/"}
    out="$dest/${rel%.wav}.wma"
    rate=24k
    case "$rel" in */doodle.wav) rate=32k ;; esac
    mkdir -p "$(dirname "$out")"
    ffmpeg -nostdin -hide_banner -loglevel error -y -i "$wav" -af apad=pad_dur=0.25 -ac 1 -ar 22050 \
        -c:a wmav2 -b:a "$rate" -map_metadata -1 -fflags +bitexact -flags:a +bitexact "$out"
done

if [ "$check" -eq 1 ]; then
    # Every file, its bytes and the set of files: a second run must make the
    # very demo that the first one made.
    if diff -r "$root/demo/Info" "$dest/Info" >"$work/diff.txt" 2>&1 &&
        diff -r "$root/demo/InfoEasy" "$dest/InfoEasy" >>"$work/diff.txt" 2>&1; then
        echo "make-demo-media: demo/ is exactly what the generator makes"
        exit 0
    fi
    sed "s|$work/demo|(generated)|g" "$work/diff.txt" | head -n 20 >&2
    echo "make-demo-media: demo/ differs from what the generator makes (run tools/make-demo-media.sh)" >&2
    exit 1
fi

pictures=$(find "$dest/Info" -name '*.bmp' | wc -l)
sounds=$(find "$dest/Info" -name '*.wma' | wc -l)
texts=$(find "$dest/Info" -name '*.txt' | wc -l)
size=$(du -sh "$dest" | cut -f1)
echo "demo/Info: $texts text files, $pictures pictures, $sounds sounds, $size in all"
