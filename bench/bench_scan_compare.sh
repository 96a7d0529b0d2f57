#!/bin/bash
# Folder import of the benchmark corpus (scripts/make_corpus.sh, 1,000 files
# in four formats) through "mmkcli import DIR" into a fresh library, with MD5
# off and on, beside a bare TagLib read loop and, when installed,
# "beet import -A -C -q". Prints wall time and peak memory of each run, and
# the second pass of a compilation folder.
#
#   bench/bench_scan_compare.sh BUILD_DIR [CORPUS_DIR]
#
# Everything happens below a temporary folder; nothing else is touched.
set -euo pipefail

build=${1:?build folder with bin/mmkcli}
corpus=${2:-/work/corpus}
mmkcli=$build/bin/mmkcli
taglibloop=$build/bin/bench_scan_taglib
[ -x "$mmkcli" ] || { echo "no $mmkcli" >&2; exit 1; }
[ -d "$corpus" ] || { echo "no corpus folder $corpus" >&2; exit 1; }

work=$(mktemp -d /tmp/mmkscanbench.XXXXXX)
trap 'rm -rf "$work"' EXIT

# One run: label, then the command. Prints "label|seconds|peak KiB".
measure() {
    local label=$1
    shift
    /usr/bin/time -f '%e %U %S %M' -o "$work/time.txt" "$@" >"$work/out.txt" 2>"$work/err.txt" || {
        echo "$label failed:" >&2
        tail -5 "$work/err.txt" >&2
        return 1
    }
    read -r secs user sys kib <"$work/time.txt"
    echo "$secs" >"$work/$label.secs"
    echo "$label|wall ${secs}s|cpu ${user}s user + ${sys}s sys|peak ${kib} KiB"
}

fresh_home() {
    rm -rf "$work/home"
    mkdir -p "$work/home/data" "$work/home/config" "$work/home/run" "$work/home/library"
    chmod 700 "$work/home/run"
    export HOME=$work/home XDG_DATA_HOME=$work/home/data XDG_CONFIG_HOME=$work/home/config XDG_RUNTIME_DIR=$work/home/run
}

echo "files: $(find "$corpus" -type f | wc -l) in $corpus"

if [ -x "$taglibloop" ]; then
    measure "taglib-loop" "$taglibloop" "$corpus"
fi

fresh_home
measure "mmkcli-md5-off" "$mmkcli" import CalcMD5=0 "$corpus"
grep '^summary|' "$work/out.txt" || true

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
grep '^summary|' "$work/out.txt" || true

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
    grep -E '^(pass|summary)\|' "$work/out.txt" | tr '\n' ' '
    echo
fi

if command -v beet >/dev/null 2>&1; then
    export BEETSDIR=$work/beets
    mkdir -p "$BEETSDIR"
    printf 'directory: %s\nlibrary: %s\nplugins: []\n' "$work/beets/music" "$work/beets/library.db" >"$BEETSDIR/config.yaml"
    measure "beets-import-A-C-q" beet import -A -C -q "$corpus"
    theirs=$(cat "$work/beets-import-A-C-q.secs")
    for label in mmkcli-md5-off mmkcli-md5-off-without-syncs mmkcli-md5-on; do
        [ -f "$work/$label.secs" ] || continue
        awk -v a="$theirs" -v b="$(cat "$work/$label.secs")" -v l="$label" \
            'BEGIN { if (b > 0) printf "beets/%s|%.1fx\n", l, a / b }'
    done
else
    echo "beets|not installed"
fi
