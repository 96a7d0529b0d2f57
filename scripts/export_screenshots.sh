#!/usr/bin/env bash
# Screenshots of the list-export windows in German and English, taken under
# Xvfb from "mmkcli gui" steps over a throw-away home with a small library of
# three albums (made with "mmkcli sql"): the column order of the text export,
# the statistics report in its browser and the random library dialog.
#   scripts/export_screenshots.sh [OUTDIR]   (default: build/shots)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$root/build/shots}")
mmkcli="$root/build/bin/mmkcli"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share" XDG_CONFIG_HOME="$work/home/.config"
export XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=xcb
mkdir -p "$out" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
sql() { "$mmkcli" sql "$1" > /dev/null; }
sql "insert into folders (folderid, parentfolderid, foldername, sortorder) values (5, 0, 'Jazz', 5000000)"
sql "insert into artist (artistid, artistname, artistnameci) values (1, 'Miles Davis', 'miles davis'), (2, 'Bill Evans', 'bill evans')"
sql "insert into album (albumid, artistid, folderid, albumname, albumnameci, trackcount) values (1, 1, 5, 'Kind of Blue', 'kind of blue', 3), (2, 2, 5, 'Portrait in Jazz', 'portrait in jazz', 2), (3, 1, 1, 'Tutu', 'tutu', 1)"
n=0
for t in "1|1|So What|Modal Jazz|1959" "1|1|Freddie Freeloader|Jazz|1959" "1|1|Blue in Green|Jazz|1959" \
         "2|2|Autumn Leaves|Jazz|1960" "2|2|Witchcraft|Jazz|1960" "1|3|Tutu|Fusion|1986"; do
  IFS='|' read -r artist album name genre year <<< "$t"
  n=$((n + 1))
  sql "insert into title (trackid, artistid, albumid, trackname, tracknameci, tracknumber, genre, id3year, duration, filesize, filetype, rating, filename) values ($n, $artist, $album, '$name', lower('$name'), $n, '$genre', $year, 0.004, 8000000, 'flac', 80, '/music/$n.flac')"
done
gui() { xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" "$mmkcli" gui "$@"; }
for lang in de en; do
  "$mmkcli" settings-store set Settings Language "$lang"
  gui "open TConfigTextExportForm" "shot $out/text_export_columns_$lang.png"
  gui "open TStatisticsReportForm" "shot $out/statistics_report_$lang.png"
  gui "open TCreateRandomLibrayForm all" "set cLibraryA=Party" "shot $out/random_library_$lang.png"
done
ls "$out"
