#!/bin/sh
# Regenerates the demo content tree demo/Info from tools/demo_media: builds the
# generator, lets it write the pictures, the text files and the synthesised
# sounds (as WAV), speaks the spoken lines with espeak-ng, and encodes every
# sound to Windows Media Audio with ffmpeg's wmav2 encoder. No downloads, no
# outside media; the same inputs give the same files.
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
build="$root/build/demo-media"

for tool in cmake espeak-ng ffmpeg; do
    command -v "$tool" >/dev/null 2>&1 || { echo "make-demo-media: $tool is missing (tools/install-deps.sh installs it)" >&2; exit 1; }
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

rm -rf "$root/demo/Info" "$root/demo/InfoEasy"
"$build/tools/pimbley_demo_media" "$root/demo" "$work"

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
    out="$root/demo/${rel%.wav}.wma"
    rate=24k
    case "$rel" in */doodle.wav) rate=32k ;; esac
    mkdir -p "$(dirname "$out")"
    ffmpeg -nostdin -hide_banner -loglevel error -y -i "$wav" -af apad=pad_dur=0.25 -ac 1 -ar 22050 \
        -c:a wmav2 -b:a "$rate" -map_metadata -1 -fflags +bitexact -flags:a +bitexact "$out"
done

pictures=$(find "$root/demo/Info" -name '*.bmp' | wc -l)
sounds=$(find "$root/demo/Info" -name '*.wma' | wc -l)
texts=$(find "$root/demo/Info" -name '*.txt' | wc -l)
size=$(du -sh "$root/demo" | cut -f1)
echo "demo/Info: $texts text files, $pictures pictures, $sounds sounds, $size in all"
