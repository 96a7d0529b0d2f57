# Shared frame of the shell benchmarks; sourced, not run.
#
# bench_start NAME      makes the work folder $work (removed on exit)
# measure LABEL CMD…    runs CMD under /usr/bin/time; prints
#                       "LABEL|wall …s|cpu …s user + …s sys|peak … KiB", keeps
#                       the seconds in $work/LABEL.secs and the output in
#                       $work/LABEL.out and $work/LABEL.err
# fresh_home            a new, empty home below $work for the next run
# beets_import LABEL DIR
#                       "beet import -A -C -q DIR" into its own library below
#                       $work (no writing, copying or moving of the files);
#                       says so and returns 1 when beets is not installed
# ratios THEIRS LABEL…  prints "beets/LABEL|N.Nx" for every LABEL measured
# bench_pin=(taskset -c 0,1)
#                       runs every later measured command on those cores

bench_pin=()

bench_start() {
    [ -x /usr/bin/time ] || { echo "$1: /usr/bin/time is missing" >&2; exit 1; }
    work=$(mktemp -d "/tmp/$1.XXXXXX")
    trap 'rm -rf "$work"' EXIT
}

measure() {
    local label=$1
    shift
    if ! /usr/bin/time -f '%e %U %S %M' -o "$work/time.txt" "${bench_pin[@]}" "$@" >"$work/$label.out" 2>"$work/$label.err"; then
        echo "$label failed:" >&2
        tail -5 "$work/$label.err" >&2
        return 1
    fi
    local secs user sys kib
    read -r secs user sys kib <"$work/time.txt"
    echo "$secs" >"$work/$label.secs"
    echo "$label|wall ${secs}s|cpu ${user}s user + ${sys}s sys|peak ${kib} KiB"
}

fresh_home() {
    rm -rf "$work/home"
    mkdir -p "$work/home/data" "$work/home/config" "$work/home/run"
    chmod 700 "$work/home/run"
    export HOME=$work/home XDG_DATA_HOME=$work/home/data XDG_CONFIG_HOME=$work/home/config XDG_RUNTIME_DIR=$work/home/run
    export QT_QPA_PLATFORM=offscreen
}

beets_import() {
    local label=$1 dir=$2
    if ! command -v beet >/dev/null 2>&1; then
        echo "$label|skipped (apt-get install beets)"
        return 1
    fi
    fresh_home
    export BEETSDIR=$work/beets
    rm -rf "$BEETSDIR" "$work/beets-music"
    mkdir -p "$BEETSDIR" "$work/beets-music"
    cat >"$BEETSDIR/config.yaml" <<EOF
directory: $work/beets-music
library: $work/beets/library.db
plugins: []
import:
    write: no
    copy: no
    move: no
    log: $work/beets/import.log
EOF
    measure "$label" beet import -A -C -q "$dir"
}

ratios() {
    local theirs
    theirs=$(cat "$work/$1.secs")
    shift
    local label
    for label in "$@"; do
        [ -f "$work/$label.secs" ] || continue
        awk -v a="$theirs" -v b="$(cat "$work/$label.secs")" -v l="$label" \
            'BEGIN { if (b > 0) printf "beets/%s|%.1fx\n", l, a / b }'
    done
}
