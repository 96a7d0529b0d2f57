#!/bin/bash
# The export of 1,000 library titles into a folder ("mmkcli sendto", as the
# main window's "Exportiere in Verzeichnis" runs it: folders by the masks,
# the library's tags written into every copy), beside "rsync -a" of the same
# files; then the same export with transcoding to MP3 (at most one encoder
# per processor). Prints wall time, CPU, peak memory and what each target holds.
#
#   bench/bench_sendto.sh BUILD_DIR [CORPUS_DIR]
#
# Without CORPUS_DIR the corpus is made below the temporary work folder
# (scripts/make_corpus.sh). Nothing outside that folder is touched.
set -euo pipefail

build=${1:?build folder with bin/mmkcli}
mmkcli=$build/bin/mmkcli
[ -x "$mmkcli" ] || { echo "no $mmkcli" >&2; exit 1; }
command -v rsync >/dev/null || { echo "rsync is missing (apt-get install rsync)" >&2; exit 1; }

. "$(dirname "$0")/bench_common.sh"
bench_start mmksendtobench

corpus=${2:-}
if [ -z "$corpus" ]; then
    corpus=$work/corpus
    "$(dirname "$0")/../scripts/make_corpus.sh" "$corpus" 100 5 >/dev/null
fi
[ -d "$corpus" ] || { echo "no corpus folder $corpus" >&2; exit 1; }
echo "files|$(find "$corpus" -type f | wc -l)|$(du -sb "$corpus" | cut -f1) bytes"

fresh_home
measure import "$mmkcli" import CalcMD5=0 "$corpus"
echo "library|$("$mmkcli" sql "select count(*) from title where main=1 and deleted=0") titles"

report() {
    echo "$1|target $(du -sb "$2" | cut -f1) bytes in $(find "$2" -type f | wc -l) files"
}

mkdir -p "$work/export" "$work/rsync" "$work/transcoded"
measure sendto "$mmkcli" sendto "$work/export" ExportMetadata=false TranscodeOnExport=false
report sendto "$work/export"
measure rsync rsync -a "$corpus/" "$work/rsync/"
report rsync "$work/rsync"
measure sendto-transcode "$mmkcli" sendto "$work/transcoded" ExportMetadata=false TranscodeOnExport=true TranscodeMp3OnExport=false \
    LAMECommandlineExportExtension=mp3
report sendto-transcode "$work/transcoded"
grep -c '^failed|' "$work/sendto.out" | sed 's/^/sendto failures|/' || true
awk -v s="$(cat "$work/sendto.secs")" -v r="$(cat "$work/rsync.secs")" 'BEGIN { if (r > 0) printf "sendto/rsync|%.1fx\n", s / r }'
