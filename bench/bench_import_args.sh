#!/bin/bash
# The import of files named as arguments ("mmkcli import FILE…") beside the
# same files named in a list ("mmkcli import --list FILE"): generated titles
# (scripts/make_title_corpus.sh, kept below CORPUS_ROOT for the next run)
# and as many paths that do not exist, each run into a fresh library with
# MD5 off, the two forms in turn and repeated, pinned to two cores
# (taskset -c 0,1) where taskset exists. Both forms answer every path and
# count it; the argument form should take about as long as the list.
# Prints each run's summary, the median wall and CPU time of each form and
# the ratio of the argument form to the list.
#
#   bench/bench_import_args.sh BUILD_DIR [CORPUS_ROOT] [REPEATS]
#
# BUILD_DIR holds bin/mmkcli. FILES (environment, default 10000) chooses the
# count, BENCH_CORES (default 0,1) the two cores. Everything but the corpus
# happens below a temporary folder.
set -euo pipefail

build=${1:?usage: bench_import_args.sh BUILD_DIR [CORPUS_ROOT] [REPEATS]}
root=${2:-/tmp/mmk-growth-corpus}
repeats=${3:-3}
n=${FILES:-10000}
mmkcli=$build/bin/mmkcli
[ -x "$mmkcli" ] || { echo "bench_import_args.sh: no $mmkcli" >&2; exit 1; }
here=$(cd "$(dirname "$0")" && pwd)

. "$here/bench_common.sh"
bench_start mmkimportargsbench

pin=()
command -v taskset >/dev/null 2>&1 && pin=(taskset -c "${BENCH_CORES:-0,1}")
echo "cores: ${pin[*]:-not pinned}; load before: $(cut -d' ' -f1-3 /proc/loadavg)"

"$here/../scripts/make_title_corpus.sh" "$root/$n" "$n" >/dev/null
find "$root/$n" -type f | sort >"$work/files.txt"
for i in $(seq 1 "$n"); do echo "$work/gone/$i.mp3"; done >"$work/gone.txt"

# One run of a form into a fresh library: its summary, and its CPU seconds
# kept beside the wall seconds.
run_form() {
    local label=$1
    shift
    fresh_home
    measure "$label" "${pin[@]}" "$mmkcli" import CalcMD5=0 "$@"
    grep '^summary|' "$work/$label.out" || true
    awk '{ print $2 + $3 }' "$work/time.txt" >"$work/$label.cpu"
}

for r in $(seq 1 "$repeats"); do
    for kind in files gone; do
        mapfile -t paths <"$work/$kind.txt"
        run_form "args-$kind-$r" "${paths[@]}"
        run_form "list-$kind-$r" --list "$work/$kind.txt"
    done
done

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
for kind in files gone; do
    for form in args list; do
        for r in $(seq 1 "$repeats"); do cat "$work/$form-$kind-$r.secs"; done | median >"$work/wall-$form-$kind"
        cpu=$(for r in $(seq 1 "$repeats"); do cat "$work/$form-$kind-$r.cpu"; done | median)
        echo "$form-$kind|median wall $(cat "$work/wall-$form-$kind")s|cpu ${cpu}s|$repeats runs of $n paths"
    done
    awk -v a="$(cat "$work/wall-args-$kind")" -v b="$(cat "$work/wall-list-$kind")" -v k="$kind" \
        'BEGIN { if (b > 0) printf "args/list-%s|%.2f\n", k, a / b }'
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
