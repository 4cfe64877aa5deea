#!/bin/sh
# Measures the figures of the README's table on this machine, with the release
# build: every benchmark (each beside its own baseline, measured in the same
# run), the start-up time of the demo against a raw read of its files, the
# peak memory of the demo headless and in a window, and the game's CPU share
# in a window (both under Xvfb).
#   tools/figures.sh            prints the table
#   tools/figures.sh --readme   also writes it into README.md, between its markers
#   tools/figures.sh --windows  only the start-up time and peak memory of the
#                               Windows package's game headless under Wine
#                               beside the release build's, taken in turn
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
write_readme=no
windows_only=no
case "${1:-}" in
    --readme) write_readme=yes ;;
    --windows) windows_only=yes ;;
    "") ;;
    *) echo "usage: tools/figures.sh [--readme|--windows]" >&2; exit 2 ;;
esac

build="$root/build/release"
[ -f "$build/CMakeCache.txt" ] || cmake --preset release >/dev/null
if [ "$windows_only" = yes ]; then
    cmake --build --preset release -j 2 --target pimbley >/dev/null
else
    cmake --build --preset release -j 2 >/dev/null
fi
game="$build/pimbley"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
runs=7
printf 'close\n' >"$work/close.txt"

now_us() { echo $(($(date +%s%N) / 1000)); }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
# A fresh program folder holding the demo, as at a first start.
fresh_demo() {
    rm -rf "$work/program"
    tools/stage-demo.sh "$work/program"
}

# --- the Windows build beside this one: process start to the end of a
# headless run of the demo with "close" alone, on a fresh copy each time
# (elapsed seconds and peak resident memory from /usr/bin/time, medians),
# the packaged game under Wine and the release build taken in turn, with the
# machine's load. Wine runs in a prefix of its own here, whose server is kept
# running through the runs, so that they measure the game, not Wine's start;
# Wine's own first start is given apart. The peak memory under Wine is the
# game's process (Wine's server is not its child).
if [ "$windows_only" = yes ]; then
    exe="$root/build/windows/package/pimbley.exe"
    if [ ! -f "$exe" ]; then
        echo "No Windows package at $exe (tools/build-windows.sh makes it)." >&2
        exit 1
    fi
    export WINEPREFIX="$work/wineprefix" WINEDEBUG=-all WINEARCH=win64
    export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software
    unset DISPLAY WAYLAND_DISPLAY
    trap 'wineserver -k 2>/dev/null; rm -rf "$work"' EXIT INT TERM
    wineboot -i >/dev/null 2>&1 || true
    wineserver -w
    load_before=$(cut -d' ' -f1-3 /proc/loadavg)
    fresh_demo
    /usr/bin/time -f '%e %M' -o "$work/wine-first.txt" wine "$exe" --headless \
        --program-folder "$work/program" --input "$work/close.txt" >/dev/null
    wineserver -w
    wineserver -p
    : >"$work/linux-runs.txt"
    : >"$work/wine-runs.txt"
    i=0
    while [ $i -lt $runs ]; do
        fresh_demo
        /usr/bin/time -a -f '%e %M' -o "$work/linux-runs.txt" "$game" --headless \
            --program-folder "$work/program" --input "$work/close.txt" >/dev/null
        fresh_demo
        /usr/bin/time -a -f '%e %M' -o "$work/wine-runs.txt" wine "$exe" --headless \
            --program-folder "$work/program" --input "$work/close.txt" >/dev/null
        i=$((i + 1))
    done
    load_after=$(cut -d' ' -f1-3 /proc/loadavg)
    seconds() { awk '{ print $1 }' "$1" | median; }
    megabytes() { awk '{ print $2 }' "$1" | median | awk '{ printf "%.0f", $1 / 1024 }'; }
    echo "| Headless demo, \`close\` (median of $runs, in turn) | Start-up | Peak resident memory |"
    echo "|---|---|---|"
    printf '| Linux release build | %s s | %s MB |\n' "$(seconds "$work/linux-runs.txt")" \
        "$(megabytes "$work/linux-runs.txt")"
    printf '| Windows package under Wine | %s s | %s MB |\n' "$(seconds "$work/wine-runs.txt")" \
        "$(megabytes "$work/wine-runs.txt")"
    printf '| Windows package under Wine, Wine not yet running | %s s | %s MB |\n' \
        "$(awk '{ print $1 }' "$work/wine-first.txt")" \
        "$(awk '{ printf "%.0f", $2 / 1024 }' "$work/wine-first.txt")"
    echo "Load (1, 5, 15 min) before: $load_before; after: $load_after"
    exit 0
fi

# --- start-up: process start to the first frame of the intro screen and out
# again (headless, "close" as the only input), against reading every file of
# the demo once: a first start on a fresh copy (it writes every settings file)
# and a later one (saved game and settings in place). The median of several
# runs of each, taken in turn.
: >"$work/read.txt"
: >"$work/first.txt"
: >"$work/later.txt"
i=0
while [ $i -lt $runs ]; do
    fresh_demo
    t0=$(now_us)
    find "$work/program" -type f -exec cat {} + >/dev/null
    t1=$(now_us)
    "$game" --headless --program-folder "$work/program" --input "$work/close.txt" >/dev/null
    t2=$(now_us)
    "$game" --headless --program-folder "$work/program" --input "$work/close.txt" >/dev/null
    t3=$(now_us)
    echo $((t1 - t0)) >>"$work/read.txt"
    echo $((t2 - t1)) >>"$work/first.txt"
    echo $((t3 - t2)) >>"$work/later.txt"
    i=$((i + 1))
done
read_us=$(median <"$work/read.txt")
first_us=$(median <"$work/first.txt")
later_us=$(median <"$work/later.txt")
ms() { awk -v v="$1" 'BEGIN { printf "%.0f", v / 1000 }'; }
ratio_of() { awk -v s="$1" -v r="$read_us" 'BEGIN { printf "%.1f", s / r }'; }

# --- peak memory, headless, "close" alone.
fresh_demo
/usr/bin/time -f %M -o "$work/rss-headless.txt" \
    "$game" --headless --program-folder "$work/program" --input "$work/close.txt" >/dev/null
headless_mb=$(awk '{ printf "%.0f", $1 / 1024 }' "$work/rss-headless.txt")

# --- peak memory in a window under Xvfb (default renderer, SDL's dummy audio
# device so the real mixer and its decoded sounds are in), played as a player
# starts it: the launcher's Play, the age question of a first start, then the
# intro, the first hall, the tool room with every tool picked up, the hall
# again and Pip's room; SIGTERM then ends the game through its orderly
# shutdown. A game window that never shows leaves the figure unmeasured.
window_mb="n/a (no xvfb-run or xdotool)"
if command -v xvfb-run >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1; then
    fresh_demo
    cat >"$work/window.sh" <<'EOF'
set -u
SDL_AUDIODRIVER=dummy /usr/bin/time -f %M -o "$1/rss-window.txt" \
    "$2" --windowed --program-folder "$1/program" >/dev/null 2>&1 &
timer=$!
# The first visible window named exactly $1, or nothing after 60 s.
find_window() {
    for _ in $(seq 600); do
        found=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1) || true
        [ -n "$found" ] && { echo "$found"; return; }
        sleep 0.1
    done
}
click() { xdotool mousemove --window "$1" "$2" "$3" click 1; sleep "$4"; }
played=no
launcher=$(find_window 'Pimbley')
if [ -n "$launcher" ]; then
    click "$launcher" 205 138 1
    age=$(find_window "Pimbley: Child's Age")
    if [ -n "$age" ]; then
        click "$age" 50 278 0.5
        click "$age" 205 390 0
    fi
fi
window=$(find_window "Pimbley: Doctor Poppy's clinic")
if [ -n "$window" ]; then
    sleep 7
    click "$window" 400 520 14
    click "$window" 395 360 6
    click "$window" 240 175 7
    click "$window" 240 175 4
    for x in 310:325 520:175 380:175 450:325; do click "$window" "${x%:*}" "${x#*:}" 1; done
    click "$window" 725 360 2
    click "$window" 225 360 11
    played=yes
fi
kill -TERM "$(pgrep -P "$timer")" 2>/dev/null
wait "$timer"
[ "$played" = yes ] || rm -f "$1/rss-window.txt"
EOF
    xvfb-run -a -s "-screen 0 1024x768x24" sh "$work/window.sh" "$work" "$game" || true
    window_mb="n/a (the game window did not show)"
    if [ -s "$work/rss-window.txt" ]; then
        window_mb=$(awk '/^[0-9]+$/ { printf "%.0f MB", $1 / 1024 }' "$work/rss-window.txt")
    fi
fi

# --- the game's share of one CPU core in a window, full screen on a 1280 x 1024
# Xvfb display, software drawing (no graphics device), read from
# /proc/PID/stat over 20 seconds: the intro screen left alone (its animations
# running), and a Breaker round with the ball moving, reached by replaying
# the demo's own playthrough input up to Pip cured and then the round's
# PLAY button (picture coordinates mapped onto the scaled picture).
idle_share="n/a (no xvfb-run or xdotool)"
breaker_share="n/a (no xvfb-run or xdotool)"
if command -v xvfb-run >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1; then
    cat >"$work/share.sh" <<'EOF'
set -u
work=$1 game=$2 scene=$3
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo 0; }
find_window() {
    for _ in $(seq 600); do
        found=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1) || true
        [ -n "$found" ] && { echo "$found"; return; }
        sleep 0.1
    done
}
SDL_AUDIODRIVER=dummy "$game" --software --skip-launcher --program-folder "$work/program" \
    >/dev/null 2>&1 &
pid=$!
window=$(find_window "Pimbley: Doctor Poppy's clinic")
if [ -n "$window" ]; then
    if [ "$scene" = breaker ]; then
        # The picture is 1280 x 960 on the 1280 x 1024 screen: x 1.6, bars of 32.
        {
            awk '/screenshot 06pipcured/ { exit } { print }' demo/playthrough.txt
            printf 'click 35 540\nwait 300\nclick 100 540\nwait 300\nclick 525 335\n'
            printf 'wait 3000\nclick 400 465\nwait 1000\n'
        } | while read -r word a b; do
            case "$word" in
                wait) sleep "$(awk -v ms="$a" 'BEGIN { print ms / 1000 }')" ;;
                click | move)
                    x=$(awk -v v="$a" 'BEGIN { printf "%d", v * 1.6 }')
                    y=$(awk -v v="$b" 'BEGIN { printf "%d", 32 + v * 1.6 }')
                    xdotool mousemove --window "$window" "$x" "$y"
                    if [ "$word" = click ]; then xdotool click 1; fi ;;
            esac
        done
    else
        sleep 1
    fi
    t0=$(ticks "$pid")
    sleep 20
    t1=$(ticks "$pid")
    hz=$(getconf CLK_TCK)
    awk -v d=$((t1 - t0)) -v hz="$hz" 'BEGIN { printf "%.1f%% of a core (%d of %d clock ticks)", 100 * d / hz / 20, d, 20 * hz }' >"$work/share-$scene.txt"
fi
kill -TERM "$pid" 2>/dev/null
wait "$pid"
EOF
    for scene in idle breaker; do
        fresh_demo
        xvfb-run -a -s "-screen 0 1280x1024x24" sh "$work/share.sh" "$work" "$game" "$scene" || true
    done
    idle_share="n/a (the game window did not show)"
    breaker_share="n/a (the game window did not show)"
    if [ -s "$work/share-idle.txt" ]; then idle_share=$(cat "$work/share-idle.txt"); fi
    if [ -s "$work/share-breaker.txt" ]; then breaker_share=$(cat "$work/share-breaker.txt"); fi
fi

# --- the benchmarks: each program's result lines (name, real time, CPU time,
# then its own counters, such as the ratio to its baseline); of repeated runs
# only the median.
: >"$work/bench.md"
for bench in "$build"/bench/*_bench; do
    # Some benchmarks find their fixtures relative to the build folder.
    (cd "$build" && "$bench" --benchmark_color=false 2>/dev/null) |
        awk '/^BM_/ && NF >= 6 && ($1 !~ /repeats:/ || $1 ~ /_median$/) {
                extra = ""
                for (i = 7; i <= NF; i++) extra = extra (extra == "" ? "" : " ") $i
                printf "| `%s` | %s %s | %s %s | %s |\n", $1, $2, $3, $4, $5, extra
            }' >>"$work/bench.md"
done

# The headless hour of play, as times real time by wall and by CPU time (the
# benchmark's own counters).
headless_speed=$(awk '$2 ~ /^`BM_HeadlessHourOfPlay/ {
        wall = ""; cpu = ""
        for (i = 1; i <= NF; i++) {
            if ($i ~ /^speedup=/) wall = substr($i, 9)
            if ($i ~ /^cpu_speedup=/) cpu = substr($i, 13)
        }
        if (wall != "") printf "%s by wall time, %s by CPU time", wall, cpu
    }' "$work/bench.md")
[ -n "$headless_speed" ] || headless_speed="n/a"

{
    echo "<!-- figures: written by tools/figures.sh -->"
    echo "| Figure | Measured | Target |"
    echo "|---|---|---|"
    printf '| Raw read of every file of the demo (`cat`), the baseline | %s ms | |\n' \
        "$(awk -v v="$read_us" 'BEGIN { printf "%.1f", v / 1000 }')"
    printf '| Start-up, first start: process start to the first frame and out (headless demo, `close`) | %s ms = %s x the raw read | at most 5 x |\n' \
        "$(ms "$first_us")" "$(ratio_of "$first_us")"
    printf '| Start-up, a later start (saved game and settings in place) | %s ms = %s x the raw read | at most 5 x |\n' \
        "$(ms "$later_us")" "$(ratio_of "$later_us")"
    printf '| Peak resident memory, headless demo, `close` | %s MB | at most 60 MB |\n' "$headless_mb"
    printf '| Peak resident memory, the demo played in a window (Xvfb) | %s | at most 100 MB |\n' "$window_mb"
    printf '| CPU share in a window, the intro screen left alone (Xvfb 1280 x 1024, software drawing, 20 s) | %s | at most 2%% |\n' "$idle_share"
    printf '| CPU share in a window, a Breaker round with the ball moving (as above) | %s | at most 5%% |\n' "$breaker_share"
    printf '| An hour of headless play (`BM_HeadlessHourOfPlay`), times real time | %s | at least 20,000 x |\n' "$headless_speed"
    echo
    echo "| Benchmark | Real time | CPU time | Counters |"
    echo "|---|---|---|---|"
    cat "$work/bench.md"
    echo "<!-- /figures -->"
} >"$work/table.md"
cat "$work/table.md"

if [ "$write_readme" = yes ]; then
    awk -v table="$work/table.md" '
        /^<!-- figures/ { while ((getline line < table) > 0) print line; skip = 1; next }
        /^<!-- \/figures -->/ { skip = 0; next }
        !skip { print }' README.md >"$work/README.md"
    cp "$work/README.md" README.md
fi
