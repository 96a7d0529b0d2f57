#!/usr/bin/env bash
# Screenshots under Xvfb at 96 dpi, German and English, of the album
# information window: a normal album of an artist and a compilation.
# Usage: scripts/albuminfo_screens.sh BUILD OUTDIR
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
out=$(mkdir -p "${2:?output folder}" && cd "$2" && pwd)
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config XDG_RUNTIME_DIR=$home/run QT_QPA_PLATFORM=xcb
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
[ -d /usr/share/fonts/truetype/dejavu ] && export QT_QPA_FONTDIR=/usr/share/fonts/truetype/dejavu
cli=$build/bin/mmkcli
run() { xvfb-run -a -s "-screen 0 1280x900x24 -dpi 96" "$cli" gui "$@"; }
if ! command -v fc-list >/dev/null || [ -z "$(fc-list 2>/dev/null | head -n 1)" ]; then
  echo "albuminfo_screens.sh: no fonts found (install fontconfig and fonts-dejavu-core: scripts/setup.sh)" >&2
  exit 1
fi
"$cli" sql "insert into artist (artistid, ArtistName, ArtistNameCI, main, deleted, preview) values (1, 'ABBA', 'ABBA', 1, 0, 0), (2, 'Beatles', 'BEATLES', 1, 0, 0)"
"$cli" sql "insert into album (albumid, artistid, folderid, AlbumName, AlbumNameCI, main, deleted, preview, sampler) values (1, 1, 1, 'Arrival', 'ARRIVAL', 1, 0, 0, 0), (2, 2, 1, 'Abbey Road', 'ABBEY ROAD', 1, 0, 0, 0), (3, -1, 2, 'Hits 1979', 'HITS 1979', 1, 0, 0, 1)"
"$cli" sql "insert into title (trackid, artistid, albumid, trackname, filename, tracknumber, duration, bitrate, isvbr, main, deleted, preview) values (1, 1, 1, 'When I Kissed the Teacher', '/m/a1.mp3', 1, 181.0/86400, 192, 0, 1, 0, 0), (2, 1, 1, 'Dancing Queen', '/m/a2.mp3', 2, 231.0/86400, 192, 0, 1, 0, 0), (3, 1, 1, 'My Love, My Life', '/m/a3.mp3', 3, 232.0/86400, 256, 1, 1, 0, 0), (4, 2, 2, 'Come Together', '/m/b1.mp3', 1, 259.0/86400, 320, 0, 1, 0, 0), (5, 1, 3, 'Chiquitita', '/m/c1.mp3', 1, 326.0/86400, 256, 1, 1, 0, 0), (6, 2, 3, 'Something', '/m/c2.mp3', 2, 182.0/86400, 256, 0, 1, 0, 0)"
for lang in DEU ENU; do
  mkdir -p "$XDG_CONFIG_HOME/Trovane"
  printf '[Settings]\nLanguage=%s\n' "$lang" > "$XDG_CONFIG_HOME/Trovane/MeloMK.ini"
  tag=$(echo "$lang" | cut -c1-2 | tr 'A-Z' 'a-z')
  run "open TAlbumInfoForm album 1" "wait 300" "shot $out/albuminfo_normal_$tag.png"
  run "open TAlbumInfoForm album 3" "wait 300" "shot $out/albuminfo_compilation_$tag.png"
done
ls -l "$out"
