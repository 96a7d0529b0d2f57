#!/bin/bash
# File-by-file import of the benchmark corpus (scripts/make_corpus.sh: 1,000
# files, four formats) into a fresh library with MD5 off, beside a bare
# TagLib read loop over the same files and "beet import -A -C -q" into a fresh
# beets library. Prints wall time and peak memory of each, and the ratio of
# beets' time to ours.
#
#   bench/bench_import.sh BUILD_DIR [CORPUS_DIR]
#
# BUILD_DIR must hold bin/mmkcli and, for the TagLib loop and the engine runs,
# bin/bench_import_taglib and bin/bench_import (configure with
# -DMMK_BUILD_BENCH=ON). The corpus is only read. Everything
# else happens below a temporary folder: neither the real home nor a real
# beets configuration is touched.
set -euo pipefail

build=${1:?usage: bench_import.sh BUILD_DIR [CORPUS_DIR]}
corpus=${2:-/work/corpus}
mmkcli=$build/bin/mmkcli
taglibloop=$build/bin/bench_import_taglib
[ -x "$mmkcli" ] || { echo "bench_import.sh: no $mmkcli" >&2; exit 1; }
[ -d "$corpus" ] || { echo "bench_import.sh: no corpus folder $corpus (scripts/make_corpus.sh makes one)" >&2; exit 1; }

. "$(dirname "$0")/bench_common.sh"
bench_start mmkimportbench

find "$corpus" -type f \( -name '*.mp3' -o -name '*.flac' -o -name '*.ogg' -o -name '*.m4a' \) | sort >"$work/files.txt"
count=$(wc -l <"$work/files.txt")
echo "files: $count in $corpus"

if [ -x "$taglibloop" ]; then
    measure taglib-loop "$taglibloop" "$work/files.txt"
    cat "$work/taglib-loop.out"
else
    echo "taglib-loop|skipped (build with -DMMK_BUILD_BENCH=ON for $taglibloop)"
fi

# Our import: every file through ImportFile, one command for all of them
# (the library is opened once per command), as one import batch as the import
# wizard runs a list of files (the command's default): the look-up caches of
# the run are on.
fresh_home
mapfile -t files <"$work/files.txt"
measure mmkcli-import "$mmkcli" import CalcMD5=0 "${files[@]}"
imported=$(grep -c '^imported|' "$work/mmkcli-import.out" || true)
echo "mmkcli-import: $imported imported, $(grep -vc '^imported|' "$work/mmkcli-import.out" || true) other lines"
titles=$("$mmkcli" sql "select count(*) from title where deleted = 0")
echo "mmkcli-import: $titles title rows"

# The main window's command line "/import FILES" (a second start hands it
# over; the driver's "cmdline" step runs the same ExecuteCommandLine) in a
# window shown offscreen: the files become previews of the open library with
# the import wizard's stored options (MD5 off as above).
fresh_home
"$mmkcli" settings set CalcMD5 0 >/dev/null
step="cmdline /import"
for f in "${files[@]}"; do step+=" \"$f\""; done
measure window-cmdline "$mmkcli" gui "$step" "dump road"
echo "window-cmdline: $("$mmkcli" sql "select count(*) from title where deleted = 0") title rows"
# The window's start on a new library alone, so the import's own share of
# the run above can be set beside the command's.
fresh_home
measure window-start "$mmkcli" gui "dump road"
awk -v a="$(cat "$work/mmkcli-import.secs")" -v b="$(cat "$work/window-cmdline.secs")" -v s="$(cat "$work/window-start.secs")" \
    'BEGIN { if (a > 0) printf "window-cmdline/mmkcli-import|%.2f whole run, %.2f without the window start\n", b / a, (b - s) / a }'

# The same files each imported as a single file (no batch caches).
fresh_home
measure mmkcli-import-plain "$mmkcli" import CalcMD5=0 UseImportCaches=0 "${files[@]}"
imported=$(grep -c '^imported|' "$work/mmkcli-import-plain.out" || true)
echo "mmkcli-import-plain: $imported imported, $("$mmkcli" sql "select count(*) from title where deleted = 0") title rows"

# The same file-by-file import with the run in one transaction (each file
# still in a savepoint of its own), without and with the bulk caches of an
# import run: what the engine costs apart from a disk commit per file.
importer=$build/bin/bench_import
if [ -x "$importer" ]; then
    fresh_home
    measure engine-batch "$importer" "$work/files.txt"
    cat "$work/engine-batch.out"
    fresh_home
    measure engine-batch-caches "$importer" "$work/files.txt" --caches
    cat "$work/engine-batch-caches.out"
fi

# beets, when installed (Debian package "beets"): its own configuration and
# library below the work folder, no tagger, no copying.
if beets_import beets-import "$corpus"; then
    echo "beets-import: $(beet ls | wc -l) items"
    ratios beets-import mmkcli-import mmkcli-import-plain engine-batch engine-batch-caches
fi
