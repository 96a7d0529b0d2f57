#!/bin/bash
# A library of the benchmark corpus (1,000 titles in four formats, tagged as
# the library "Car" on import) carried to a folder target by "mmkcli sync",
# beside "rsync -a" of the same files to a folder of its own: a first run onto
# an empty target, then a second run after 10 source MP3s changed: seven
# bytes overwritten in place at offset 12,000 (within the first 20 KB, which
# the sync compares with its copy), size kept, modification time new, so
# rsync sees them by their time and the sync by their content. Both runs are
# repeated (RUNS, default 3, each onto a fresh target, the two tools
# interleaved) and the medians compared: the sync should take at most twice
# as long as rsync on either run. Prints wall times, the bytes each target
# holds, what the sync reports and the ratios.
#
#   bench/bench_sync.sh BUILD_DIR [CORPUS_DIR]
#
# Without CORPUS_DIR the corpus is made below the temporary work folder
# (scripts/make_corpus.sh). Nothing outside that folder is touched.
set -euo pipefail

build=${1:?build folder with bin/mmkcli}
mmkcli=$build/bin/mmkcli
[ -x "$mmkcli" ] || { echo "no $mmkcli" >&2; exit 1; }
command -v rsync >/dev/null || { echo "rsync is missing (apt-get install rsync)" >&2; exit 1; }

. "$(dirname "$0")/bench_common.sh"
bench_start mmksyncbench

corpus=${2:-}
if [ -z "$corpus" ]; then
    corpus=$work/corpus
    "$(dirname "$0")/../scripts/make_corpus.sh" "$corpus" 100 5 >/dev/null
fi
[ -d "$corpus" ] || { echo "no corpus folder $corpus" >&2; exit 1; }
# The copy the benchmark may change.
cp -a "$corpus" "$work/source"
echo "files|$(find "$work/source" -type f | wc -l)|$(du -sb "$work/source" | cut -f1) bytes"

fresh_home
"$mmkcli" settings set UserTags Car >/dev/null
measure import "$mmkcli" import CalcMD5=0 "$work/source"
"$mmkcli" settings set UserTags "" >/dev/null
echo "library|$("$mmkcli" sql "select count(*) from tagrel r join tags t on t.tagid = r.tagid where t.tagname = 'Car'") titles"

report() {
    local label=$1 dir=$2
    echo "$label|target $(du -sb "$dir" | cut -f1) bytes in $(find "$dir" -type f | wc -l) files"
}
sync_rows() {
    grep -E '^(copied|unchanged|deleted|error|completed)\|' "$work/$1.out" | sed -n '1,8p' | tr '\n' ' '
    echo
}

runs=${RUNS:-3}
# The median of the seconds a label took over the runs.
median() {
    sort -n "$work/$1.all" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
keep() { cat "$work/$1.secs" >>"$work/$1.all"; }

for round in $(seq 1 "$runs"); do
    rm -rf "$work/target" "$work/rsync"
    mkdir -p "$work/target" "$work/rsync"
    # The sync writes album pictures and playlists only when there are some;
    # the corpus has none, so both targets hold the same files.
    measure sync-first "$mmkcli" sync --library Car --target "$work/target" SyncAlbumCovers=0 SyncPlaylists=0
    keep sync-first
    sync_rows sync-first
    report sync-first "$work/target"
    measure rsync-first rsync -a "$work/source/" "$work/rsync/"
    keep rsync-first
    report rsync-first "$work/rsync"

    # Ten changed files: seven bytes within the first 20 KB of each (the head
    # the sync compares with its copy), the size kept as the library records it.
    find "$work/source" -name '*.mp3' | sort | sed -n '1,10p' | while IFS= read -r f; do
        printf 'chang%02d' "$round" | dd of="$f" bs=1 seek=12000 conv=notrunc status=none
    done
    measure sync-second "$mmkcli" sync --library Car --target "$work/target" SyncAlbumCovers=0 SyncPlaylists=0
    keep sync-second
    sync_rows sync-second
    measure rsync-second rsync -a "$work/source/" "$work/rsync/"
    keep rsync-second
done
for run in first second; do
    awk -v s="$(median sync-$run)" -v r="$(median rsync-$run)" -v run="$run" -v n="$runs" \
        'BEGIN { if (r > 0) printf "%s-run|median of %d: sync %.2f s, rsync -a %.2f s, ratio %.2f (limit 2)\n", run, n, s, r, s / r }'
done
