#!/bin/bash
# Folder import of the benchmark corpus (scripts/make_corpus.sh, 1,000 files
# in four formats) through "mmkcli import DIR" into a fresh library, with MD5
# off and on, beside a bare TagLib read loop and, when installed,
# "beet import -A -C -q". Prints wall time and peak memory of each run, and
# the second pass of a compilation folder.
#
#   bench/bench_scan_compare.sh BUILD_DIR [CORPUS_DIR]
#
# The interleaved rounds run on the cores BENCH_CORES names (default 0,1).
# Everything happens below a temporary folder; nothing else is touched.
set -euo pipefail

build=${1:?build folder with bin/mmkcli}
corpus=${2:-/work/corpus}
mmkcli=$build/bin/mmkcli
taglibloop=$build/bin/bench_scan_taglib
[ -x "$mmkcli" ] || { echo "no $mmkcli" >&2; exit 1; }
[ -d "$corpus" ] || { echo "no corpus folder $corpus" >&2; exit 1; }

. "$(dirname "$0")/bench_common.sh"
bench_start mmkscanbench

echo "files: $(find "$corpus" -type f | wc -l) in $corpus"

if [ -x "$taglibloop" ]; then
    measure "taglib-loop" "$taglibloop" "$corpus"
fi

fresh_home
measure "mmkcli-md5-off" "$mmkcli" import CalcMD5=0 "$corpus"
grep '^summary|' "$work/mmkcli-md5-off.out" || true

# The same run with the disk syncs of its commits taken out (a preloaded
# library whose fsync and fdatasync return at once): the difference is what
# the per-folder commits wait for the disk. Only for this figure, never for
# a library that is kept.
if command -v cc >/dev/null 2>&1; then
    printf 'int fsync(int fd) { (void)fd; return 0; }\nint fdatasync(int fd) { (void)fd; return 0; }\n' >"$work/nosync.c"
    if cc -shared -fPIC -o "$work/nosync.so" "$work/nosync.c" 2>/dev/null; then
        fresh_home
        measure "mmkcli-md5-off-without-syncs" env LD_PRELOAD="$work/nosync.so" "$mmkcli" import CalcMD5=0 "$corpus"
        awk -v a="$(cat "$work/mmkcli-md5-off.secs")" -v b="$(cat "$work/mmkcli-md5-off-without-syncs.secs")" \
            'BEGIN { if (a > 0) printf "commit-syncs|%.2fs of %.2fs (%.0f%%)\n", a - b, a, 100 * (a - b) / a }'
    fi
fi

fresh_home
measure "mmkcli-md5-on" "$mmkcli" import CalcMD5=1 "$corpus"
grep '^summary|' "$work/mmkcli-md5-on.out" || true

# A compilation folder: twelve artists of one album, imported twice (the
# first pass is rolled back).
mkdir -p "$work/sampler"
i=0
while IFS= read -r f; do
    i=$((i + 1))
    cp "$f" "$work/sampler/$i.mp3"
done < <(find "$corpus" -name '*.mp3' | sort | head -12)
if /usr/bin/python3 -c 'import mutagen' 2>/dev/null; then
    /usr/bin/python3 - "$work/sampler" <<'EOF'
import sys, os
from mutagen.easyid3 import EasyID3
d = sys.argv[1]
# Names far apart, so that no name matching takes two for one artist.
names = ["Anna Berg", "Carl Dorn", "Eva Frost", "Gus Hale", "Ida Jung", "Kai Lind",
         "Mia Nord", "Olaf Pohl", "Quinn Ross", "Sara Tell", "Udo Voss", "Wanda Xu"]
for i, name in enumerate(sorted(os.listdir(d))):
    t = EasyID3(os.path.join(d, name))
    t["artist"] = names[i]
    t["album"] = "Summer Hits"
    t.save()
EOF
    fresh_home
    measure "mmkcli-compilation-folder" "$mmkcli" import "$work/sampler"
    grep -E '^(pass|summary)\|' "$work/mmkcli-compilation-folder.out" | tr '\n' ' '
    echo
fi

if beets_import beets-import-A-C-q "$corpus"; then
    ratios beets-import-A-C-q mmkcli-md5-off mmkcli-md5-off-without-syncs mmkcli-md5-on
fi

# The scan's commits: a few folders share one (stored|N lines), and the
# disk syncs they wait for (strace, where installed).
fresh_home
"$mmkcli" import CalcMD5=0 "$corpus" >"$work/commits.out" 2>&1 || true
echo "scan-commits|$(grep -c '^stored|' "$work/commits.out" || true) commits for $(grep -c '^pass|commit' "$work/commits.out" || true) folders"
if command -v strace >/dev/null 2>&1; then
    fresh_home
    strace -f -c -e trace=fsync,fdatasync -o "$work/syncs.txt" "$mmkcli" import CalcMD5=0 "$corpus" >/dev/null 2>&1 || true
    echo "scan-syncs|$(awk '$NF == "fdatasync" || $NF == "fsync" { n += $4 } END { print n + 0 }' "$work/syncs.txt") fsync and fdatasync calls"
fi

# The scan beside beets in one interleaved run, pinned to two cores where
# taskset exists: REPEATS (default 3) rounds of both, the medians' ratio.
if command -v beet >/dev/null 2>&1; then
    command -v taskset >/dev/null 2>&1 && bench_pin=(taskset -c "${BENCH_CORES:-0,1}")
    echo "interleaved (${bench_pin[*]:-not pinned}), load $(cut -d' ' -f1 /proc/loadavg)"
    rounds=${REPEATS:-3}
    for r in $(seq 1 "$rounds"); do
        fresh_home
        measure "scan-$r" "$mmkcli" import CalcMD5=0 "$corpus"
        beets_import "beets-$r" "$corpus"
    done
    median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
    ours=$(for r in $(seq 1 "$rounds"); do cat "$work/scan-$r.secs"; done | median)
    theirs=$(for r in $(seq 1 "$rounds"); do cat "$work/beets-$r.secs"; done | median)
    awk -v a="$ours" -v b="$theirs" 'BEGIN { if (b > 0) printf "scan/beets-import-A-C-q|%.2fs / %.2fs = %.3f\n", a, b, a / b }'
    bench_pin=()
    echo "load after: $(cut -d' ' -f1 /proc/loadavg)"
fi
