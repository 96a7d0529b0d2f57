#!/bin/bash
# A library of the benchmark corpus (1,000 titles in four formats, tagged as
# the library "Car" on import) carried to a folder target by "mmkcli sync",
# beside "rsync -a" of the same files to a folder of its own: a first run onto
# an empty target, then a second run after 10 source files changed (a few
# bytes appended, so both tools see a new size). Prints wall time, the bytes
# each target holds and what the sync reports.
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
    grep -E '^(copied|unchanged|deleted|error|completed)\|' "$work/$1.out" | head -8 | tr '\n' ' '
    echo
}

mkdir -p "$work/target" "$work/rsync"
# The sync writes album pictures and playlists only when there are some;
# the corpus has none, so both targets hold the same files.
measure sync-first "$mmkcli" sync --library Car --target "$work/target" SyncAlbumCovers=0 SyncPlaylists=0
sync_rows sync-first
report sync-first "$work/target"
measure rsync-first rsync -a "$work/source/" "$work/rsync/"
report rsync-first "$work/rsync"

# Ten changed files: seven bytes within the first 20 KB of each (the part
# whose checksum the sync compares), the size kept as the library records it.
find "$work/source" -name '*.mp3' | sort | head -10 | while IFS= read -r f; do
    printf 'changed' | dd of="$f" bs=1 seek=12000 conv=notrunc status=none
done
measure sync-second "$mmkcli" sync --library Car --target "$work/target" SyncAlbumCovers=0 SyncPlaylists=0
sync_rows sync-second
measure rsync-second rsync -a "$work/source/" "$work/rsync/"
awk -v s="$(cat "$work/sync-first.secs")" -v r="$(cat "$work/rsync-first.secs")" \
    'BEGIN { if (r > 0) printf "first-run|sync/rsync %.1fx\n", s / r }'
awk -v s="$(cat "$work/sync-second.secs")" -v r="$(cat "$work/rsync-second.secs")" \
    'BEGIN { if (r > 0) printf "second-run|sync/rsync %.1fx\n", s / r }'
