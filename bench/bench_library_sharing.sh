#!/bin/bash
# Second programs beside the main window holding an uncommitted edit larger
# than its cache (80 MB of new rows, the smallest cache of 50 MB, so the edit
# goes into the file under the exclusive lock): how long a reader, a writer,
# an import and a look-up take until they are told which program holds the
# library, one after the other and all at once, ROUNDS times; optionally
# beside N processor burners of its own ("yes > /dev/null", ended by their
# process ids). The promise is ten seconds for each. With "during" one more
# round starts with the window, while it is still opening the library and
# making its edit: those programs wait for a holder at work, then are told.
#
#   bench/bench_library_sharing.sh BUILD_DIR [ROUNDS] [BURNERS] [MB] [during]
#
# Prints "LABEL|SECONDS s|VERDICT" per answer ("held": it named the holder;
# "done": it ran, as a reader beside an edit that fits the cache does), then
# "worst|SECONDS s". With MB 1 the edit fits the cache: readers read, and
# writers are told. Nothing outside its temporary work folder is touched.
set -euo pipefail

build=${1:?build folder with bin/mmkcli}
rounds=${2:-5}
burners=${3:-0}
mb=${4:-80}
during=${5:-}
mmkcli=$build/bin/mmkcli
[ -x "$mmkcli" ] || { echo "no $mmkcli" >&2; exit 1; }

. "$(dirname "$0")/bench_common.sh"
bench_start mmksharingbench
fresh_home

burning=()
holder=
finish() {
    for pid in "${burning[@]}"; do kill "$pid" 2>/dev/null || true; done
    if [ -n "$holder" ]; then kill "$holder" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap finish EXIT
for _ in $(seq 1 "$burners"); do
    sh -c 'exec yes > /dev/null' &
    burning+=($!)
done

"$mmkcli" settings-store set Settings DBCacheSize 50 >/dev/null
"$mmkcli" sql "create table probe (v text); insert into probe values ('before'); create table bulk (v blob)" >/dev/null
mkdir -p "$work/music"
if command -v sox >/dev/null; then
    for i in 1 2 3; do sox -n -r 8000 -c 1 "$work/music/$i.flac" synth 0.5 sine $((300 * i)); done
fi

# Seconds since a start taken with "date +%s%N", two decimals.
since() {
    local ns=$(($(date +%s%N) - $1))
    printf '%d.%02d' $((ns / 1000000000)) $((ns % 1000000000 / 10000000))
}
# One answer: LABEL, then the program's arguments.
answer() {
    local label=$1
    shift
    local from verdict=other took
    from=$(date +%s%N)
    if "$mmkcli" "$@" >"$work/$label.out" 2>"$work/$label.err"; then
        verdict=done
    fi
    took=$(since "$from")
    grep -qE "\((process|Prozess) $holder\)" "$work/$label.err" && verdict=held
    echo "$label|$took s|$verdict"
}

# The four kinds of second program, one after the other or (with "&") all
# at once.
programs() {
    local round=$1 together=${2:-}
    answer "$round-reader" sql "select v from probe" &
    [ -n "$together" ] || wait
    answer "$round-writer" sql "update probe set v = 'other'" &
    [ -n "$together" ] || wait
    answer "$round-import" import "$work/music" &
    [ -n "$together" ] || wait
    answer "$round-lookup" call LocateByName Artist nobody 1 &
    wait
}

mkfifo "$work/answer"
rows=$((mb * 1000))
"$mmkcli" gui "hold insert into bulk select randomblob(1000) from (with recursive n(i) as (select 1 union all select i + 1 from n where i < $rows) select i from n)" \
    <"$work/answer" >"$work/holder.out" 2>/dev/null &
holder=$!
exec 7>"$work/answer"
started=$(date +%s%N)
if [ "$during" = during ]; then
    programs "while-editing" together | tee "$work/during.txt" &
    early=$!
fi
until grep -q '^holding$' "$work/holder.out"; do
    kill -0 "$holder" 2>/dev/null || { echo "the window did not hold the edit" >&2; exit 1; }
    sleep 0.1
done
echo "window|holding after $(since "$started") s|library $(du -m "$XDG_DATA_HOME/MeloMK/Melomark.db3" | cut -f1) MB|load $(cut -d' ' -f1 /proc/loadavg)"
if [ -n "${early:-}" ]; then
    wait "$early"
fi

{
    for round in $(seq 1 "$rounds"); do
        programs "one-by-one-$round"
        programs "at-once-$round" together
    done
} | tee "$work/answers.txt"
[ -f "$work/during.txt" ] && cat "$work/during.txt" >>"$work/answers.txt"
echo "worst|$(cut -d'|' -f2 "$work/answers.txt" | sort -n | tail -1)"
if grep -q '|other$' "$work/answers.txt"; then
    echo "an answer neither named the holder nor ran" >&2
fi
echo rollback >&7
exec 7>&-
wait "$holder" || true
holder=
