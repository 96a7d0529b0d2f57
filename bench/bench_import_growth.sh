#!/bin/bash
# Growth of the "--list" import with the size of the library: generated
# corpora of 1,000, 10,000 and 100,000 titles (scripts/make_title_corpus.sh,
# kept below CORPUS_ROOT for the next run) each imported into a fresh library
# with MD5 off ("mmkcli import CalcMD5=0 --list FILE"), runs of the sizes
# interleaved and repeated, pinned to two cores (taskset -c 0,1) where
# taskset exists. Beside each: the bare TagLib read of the same files
# (bench_import_taglib) and, when installed, "beet import -A -C -q" (up to
# BEETS_MAX titles, default 10000: beets needs minutes for 100,000). Prints
# each run, the median wall and CPU time and the peak memory of every size,
# the ratio of 100,000 to 10,000, the load, and how much of the peak the
# library's page cache can be: at most the smaller of the library file and
# the cache the settings give (DBCacheSize, default 100 MB).
#
#   bench/bench_import_growth.sh BUILD_DIR [CORPUS_ROOT] [REPEATS]
#
# BUILD_DIR holds bin/mmkcli and, built with -DMMK_BUILD_BENCH=ON,
# bin/bench_import_taglib. SIZES (environment, default "1000 10000 100000")
# chooses the sizes, BENCH_CORES (default 0,1) the two cores. Everything
# but the corpora happens below a temporary folder.
set -euo pipefail

build=${1:?usage: bench_import_growth.sh BUILD_DIR [CORPUS_ROOT] [REPEATS]}
root=${2:-/tmp/mmk-growth-corpus}
repeats=${3:-3}
sizes=${SIZES:-1000 10000 100000}
beets_max=${BEETS_MAX:-10000}
mmkcli=$build/bin/mmkcli
taglibloop=$build/bin/bench_import_taglib
[ -x "$mmkcli" ] || { echo "bench_import_growth.sh: no $mmkcli" >&2; exit 1; }
here=$(cd "$(dirname "$0")" && pwd)

. "$here/bench_common.sh"
bench_start mmkgrowthbench

pin=()
command -v taskset >/dev/null 2>&1 && pin=(taskset -c "${BENCH_CORES:-0,1}")
echo "cores: ${pin[*]:-not pinned}; load before: $(cut -d' ' -f1-3 /proc/loadavg)"

for n in $sizes; do
    "$here/../scripts/make_title_corpus.sh" "$root/$n" "$n" >/dev/null
    find "$root/$n" -type f | sort >"$work/list$n.txt"
done

for r in $(seq 1 "$repeats"); do
    for n in $sizes; do
        if [ -x "$taglibloop" ]; then
            measure "taglib-$n-$r" "${pin[@]}" "$taglibloop" "$work/list$n.txt"
        fi
        fresh_home
        measure "import-$n-$r" "${pin[@]}" "$mmkcli" import CalcMD5=0 --list "$work/list$n.txt"
        grep '^summary|' "$work/import-$n-$r.out" || true
        # The library file, the most of it a page cache can hold.
        pages=$("$mmkcli" sql "pragma page_count")
        echo "$((pages * 4096))" >"$work/libbytes-$n"
        read -r _ user sys kib <"$work/time.txt"
        echo "$user $sys $kib" >"$work/import-$n-$r.cpu"
    done
done

# Median of the repeats: wall, cpu (user + sys) and peak.
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# Each run has a fresh home: the cache setting is its default.
cache_mb=100
for n in $sizes; do
    wall=$(for r in $(seq 1 "$repeats"); do cat "$work/import-$n-$r.secs"; done | median)
    cpu=$(for r in $(seq 1 "$repeats"); do awk '{ print $1 + $2 }' "$work/import-$n-$r.cpu"; done | median)
    peak=$(for r in $(seq 1 "$repeats"); do awk '{ print $3 }' "$work/import-$n-$r.cpu"; done | median)
    lib=$(cat "$work/libbytes-$n")
    echo "$wall" >"$work/wall-$n"
    echo "$cpu" >"$work/cpu-$n"
    floor=""
    if [ -x "$taglibloop" ]; then
        floor=$(for r in $(seq 1 "$repeats"); do cat "$work/taglib-$n-$r.secs"; done | median)
        floor=" taglib ${floor}s"
    fi
    awk -v n="$n" -v w="$wall" -v c="$cpu" -v p="$peak" -v l="$lib" -v m="$cache_mb" -v f="$floor" 'BEGIN {
        cache = l / 1048576; if (cache > m) cache = m
        printf "import-%d|median wall %.2fs|cpu %.2fs|peak %.1f MB|page cache at most %.1f MB (library %.1f MB, setting %d MB)|rest %.1f MB|%s\n",
            n, w, c, p / 1024, cache, l / 1048576, m, p / 1024 - cache, f }'
done
if [ -f "$work/wall-10000" ] && [ -f "$work/wall-100000" ]; then
    awk -v a="$(cat "$work/wall-10000")" -v b="$(cat "$work/wall-100000")" -v c="$(cat "$work/cpu-10000")" -v d="$(cat "$work/cpu-100000")" \
        'BEGIN { if (a > 0 && c > 0) printf "growth 100000/10000|wall %.1f|cpu %.1f\n", b / a, d / c }'
fi

for n in $sizes; do
    [ "$n" -le "$beets_max" ] || continue
    if beets_import "beets-$n" "$root/$n"; then
        awk -v a="$(cat "$work/beets-$n.secs")" -v b="$(cat "$work/wall-$n")" -v n="$n" \
            'BEGIN { if (b > 0) printf "beets/import-%d|%.1fx\n", n, a / b }'
    fi
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
