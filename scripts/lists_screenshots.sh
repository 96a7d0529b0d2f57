#!/usr/bin/env bash
# Screenshots of the user catalog and import windows and of the CD rip
# dialog with a looked-up disc, in German and English, taken under Xvfb from
# "mmkcli gui" steps over a throw-away home: a small library, a catalog
# imported from a ";" file, and a three-track disc image with CD-TEXT whose
# album the catalog knows (its choice comes from the catalog search).
#   scripts/lists_screenshots.sh [OUTDIR]   (default: build/shots)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$root/build/shots}")
mmkcli="$root/build/bin/mmkcli"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share" XDG_CONFIG_HOME="$work/home/.config"
export XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=xcb
mkdir -p "$out" "$XDG_RUNTIME_DIR" "$work/disc"
chmod 700 "$XDG_RUNTIME_DIR"
sql() { "$mmkcli" sql "$1" > /dev/null; }
sql "insert into artist (artistid, artistname, artistnameci) values (1, 'Miles Davis', 'miles davis')"
sql "insert into album (albumid, artistid, folderid, albumname, albumnameci, trackcount) values (1, 1, 1, 'Kind of Blue', 'kind of blue', 3)"
n=0
for name in "Track 1" "Track 2" "Track 3"; do
  n=$((n + 1))
  sql "insert into title (trackid, artistid, albumid, trackname, tracknameci, tracknumber, genre, id3year, duration, filesize, filetype, filename) values ($n, 1, 1, '$name', lower('$name'), $n, 'Jazz', 1959, 0.004, 8000000, 'flac', '/music/$n.flac')"
done
printf 'ID;CD-ID;Artist;Album;Title;Year;Genre\r\n1;MD-01;Miles Davis;Kind of Blue;So What;1959;Modal Jazz\r\n2;MD-01;Miles Davis;Kind of Blue;Freddie Freeloader;1959;Modal Jazz\r\n3;MD-01;Miles Davis;Kind of Blue;Blue in Green;1959;Modal Jazz\r\n' > "$work/catalog.csv"
printf 'Interpret;Album;Titel;Rating\r\nMiles Davis;Kind of Blue;Track 1;4\r\n' > "$work/props.csv"
"$mmkcli" catalog import "$work/catalog.csv" sep=';' header=1 > /dev/null
# The disc: three tracks of 20 s with CD-TEXT.
{
  echo 'PERFORMER "Miles Davis"'
  echo 'TITLE "Kind of Blue"'
  echo 'FILE "disc.bin" BINARY'
} > "$work/disc/disc.cue"
: > "$work/disc/disc.bin"
for n in 1 2 3; do
  sox -n -t raw -r 44100 -c 2 -b 16 -e signed-integer -L "$work/t.raw" synth 20 sine $((300 + n * 100))
  cat "$work/t.raw" >> "$work/disc/disc.bin"
  printf '  TRACK %02d AUDIO\n    TITLE "Track %d"\n    PERFORMER "Miles Davis"\n    INDEX 01 00:%02d:00\n' "$n" "$n" $(((n - 1) * 20)) >> "$work/disc/disc.cue"
done
gui() { xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" "$mmkcli" gui "$@"; }
for lang in de en; do
  "$mmkcli" settings-store set Settings Language "$lang"
  gui "open TUserCatalogTagForm 1" "wait 200" "shot $out/catalog_tagging_$lang.png"
  gui "open TImportUserCatalog1Form" "set sFilenameA=$work/catalog.csv" "shot $out/catalog_import_page1_$lang.png"
  gui "open TImportUserCatalog2Form $work/catalog.csv sep=; header=1" "shot $out/catalog_import_page2_$lang.png"
  gui "open TImportTrackProperties2Form $work/props.csv sep=; header=1" "shot $out/props_import_page2_$lang.png"
  gui "open TCDRipForm image:$work/disc/disc.cue offline" "press btSearchUserCatalog" "shot $out/cd_rip_lookup_$lang.png"
done
ls "$out"
