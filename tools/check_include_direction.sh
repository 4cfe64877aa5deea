#!/bin/sh
# Rejects an #include in src/ that points up the room order (a room may use the
# rooms before it, never one after it). Prints file:line for every offence.
# Usage: tools/check_include_direction.sh [SOURCE_ROOT]
set -eu
root=${1:-"$(dirname "$0")/.."}
cd "$root"
order="base platform program content sound script engine screens render subgames diagnostics shell checker app"
rank() {
    i=0
    for room in $order; do
        if [ "$room" = "$1" ]; then echo $i; return; fi
        i=$((i + 1))
    done
    echo -1
}
status=0
for dir in src/*/; do
    from=$(basename "$dir")
    from_rank=$(rank "$from")
    if [ "$from_rank" -lt 0 ]; then
        echo "$dir: a folder outside the room order ($order)"
        status=1
        continue
    fi
    # file:line:#include "room/..."
    hits=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[A-Za-z_]+/' "$dir" || true)
    [ -n "$hits" ] || continue
    while IFS= read -r hit; do
        to=$(printf '%s\n' "$hit" | sed -E 's/^[^:]*:[0-9]+:[[:space:]]*#[[:space:]]*include[[:space:]]*"([A-Za-z_]+)\/.*/\1/')
        to_rank=$(rank "$to")
        if [ "$to_rank" -lt 0 ] || [ "$to_rank" -gt "$from_rank" ]; then
            where=$(printf '%s\n' "$hit" | cut -d: -f1,2)
            echo "$where: $from/ must not include $to/ (rooms: $order)"
            status=1
        fi
    done <<HITS
$hits
HITS
done
[ $status -eq 0 ] || echo "include direction check failed" >&2
exit $status
