#!/bin/bash
# The archive tools beside their neighbours:
# - the rescan of a committed archive (the benchmark corpus, scripts/
#   make_corpus.sh, copied, imported and committed into an archive layout)
#   beside "mmkcli import" of the same archive folder into a fresh library
#   (and that import with its commit, which the rescan includes);
# - the one-way folder sync of 10,000 files of which 100 changed, beside
#   "rsync -a" of the same trees (both targets start as the same copy; both
#   compare size and time, and both must copy the same 100 files).
#
#   bench/bench_archive.sh BUILD_DIR [CORPUS_DIR]
#
# The corpus is only read; everything happens below a temporary folder.
set -euo pipefail

build=${1:?usage: bench_archive.sh BUILD_DIR [CORPUS_DIR]}
corpus=${2:-/work/corpus}
mmkcli=$build/bin/mmkcli
[ -x "$mmkcli" ] || { echo "bench_archive.sh: no $mmkcli" >&2; exit 1; }

. "$(dirname "$0")/bench_common.sh"
bench_start mmkarchivebench

# ---- rescan beside import ----
if [ -d "$corpus" ]; then
    cp -r "$corpus" "$work/music"
    fresh_home
    "$mmkcli" settings set TargetDir "$work/archive" >/dev/null
    "$mmkcli" import CalcMD5=0 "$work/music" >/dev/null
    "$mmkcli" commit MoveFiles=1 RenameFiles=1 >/dev/null
    files=$(find "$work/archive" -type f \( -name '*.mp3' -o -name '*.flac' -o -name '*.ogg' -o -name '*.m4a' \) | wc -l)
    echo "archive: $files music files, $(find "$work/archive" -name Melomk.ini | wc -l) folder settings files"
    db=$("$mmkcli" call GetDatabaseFileName)
    # The library is lost; the rescan rebuilds it from the archive alone.
    rm -f "$db" "$db-journal"
    measure rescan "$mmkcli" rescan "$work/archive"
    grep '^summary|' "$work/rescan.out" || true
    # The plain import of the same folder into a fresh library, then with its commit.
    fresh_home
    "$mmkcli" settings set TargetDir "$work/archive" >/dev/null
    measure import "$mmkcli" import CalcMD5=0 "$work/archive"
    echo "import: $("$mmkcli" sql "select count(*) from title where deleted = 0") title rows"
    measure import-commit "$mmkcli" commit MoveFiles=0 RenameFiles=0
    awk -v r="$(cat "$work/rescan.secs")" -v i="$(cat "$work/import.secs")" -v c="$(cat "$work/import-commit.secs")" \
        'BEGIN { if (i > 0) printf "rescan/import|%.2fx\nrescan/(import+commit)|%.2fx\n", r / i, r / (i + c) }'
    rm -rf "$work/music" "$work/archive"
else
    echo "rescan|skipped (no corpus folder $corpus; scripts/make_corpus.sh makes one)"
fi

# ---- one-way sync beside rsync -a ----
if command -v rsync >/dev/null 2>&1; then
    python3 - "$work/src" <<'PY'
import os, sys
root = sys.argv[1]
for i in range(10000):
    d = os.path.join(root, "Artist %03d" % (i // 100), "Album %d" % (i // 25 % 4))
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, "%05d Song.mp3" % i), "wb") as f:
        f.write(os.urandom(8192 + i % 4096))
PY
    cp -a "$work/src" "$work/dst-mmk"
    cp -a "$work/src" "$work/dst-rsync"
    # 100 changed files: new content, new time.
    find "$work/src" -type f | sort | awk 'NR % 100 == 1' | head -100 | while read -r f; do
        head -c 9000 /dev/urandom >"$f"
        touch -d '+1 hour' "$f"
    done
    sync
    fresh_home
    measure folder-sync "$mmkcli" folder-sync "$work/src" "$work/dst-mmk" RemoveOrphans=0 CompareContent=0 CheckFreeSpace=0
    grep -E '^summary' "$work/folder-sync.out" || tail -3 "$work/folder-sync.out"
    measure rsync rsync -a --stats "$work/src/" "$work/dst-rsync/"
    grep -E 'Number of regular files transferred' "$work/rsync.out" || true
    diff -rq "$work/src" "$work/dst-mmk" >/dev/null && echo "folder-sync: target equals source" || echo "folder-sync: target DIFFERS"
    diff -rq "$work/src" "$work/dst-rsync" >/dev/null && echo "rsync: target equals source" || echo "rsync: target DIFFERS"
    awk -v m="$(cat "$work/folder-sync.secs")" -v r="$(cat "$work/rsync.secs")" \
        'BEGIN { if (r > 0) printf "folder-sync/rsync|%.2fx\n", m / r }'
else
    echo "folder-sync|skipped (apt-get install rsync)"
fi
