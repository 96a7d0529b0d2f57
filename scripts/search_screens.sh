#!/usr/bin/env bash
# Screenshots under Xvfb at 96 dpi, German and English: the search pop-up
# over the main window, the picture viewer, the flex filter panel alone and
# on the main window's filter page, and the main window's file-system view.
# Usage: scripts/search_screens.sh BUILD OUTDIR
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
out=$(mkdir -p "${2:?output folder}" && cd "$2" && pwd)
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config XDG_RUNTIME_DIR=$home/run QT_QPA_PLATFORM=xcb
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
# Qt's own font lookup (used where fontconfig is not) reads this folder.
[ -d /usr/share/fonts/truetype/dejavu ] && export QT_QPA_FONTDIR=/usr/share/fonts/truetype/dejavu
cli=$build/bin/mmkcli
run() { xvfb-run -a -s "-screen 0 1280x900x24 -dpi 96" "$cli" gui "$@"; }
# Without a font the windows draw their texts blank: stop with the reason.
if ! command -v fc-list >/dev/null || [ -z "$(fc-list 2>/dev/null | head -n 1)" ]; then
  echo "search_screens.sh: no fonts found (install fontconfig and fonts-dejavu-core: scripts/setup.sh)" >&2
  exit 1
fi
ink=$(run "dump fonts" | awk -F'|' '$1 == "fonts" { print $4 }')
if [ -z "$ink" ] || [ "$ink" -eq 0 ]; then
  echo "search_screens.sh: Qt draws no text under Xvfb (dump fonts: ink ${ink:-none})" >&2
  exit 1
fi
pics=$home/pics
mkdir -p "$pics"
convert -size 600x600 gradient:navy-gold "$pics/cover.jpg"
convert -size 500x350 plasma:fractal "$pics/back.jpg"
convert -size 300x300 xc:darkred "$pics/cd.png"
# The titles' files exist, so that the file-system view lists them.
music=$home/music
for f in ABBA/Arrival/01.mp3 Beatles/Abbey/01.mp3 Beatles/Abbey/02.mp3 "Abdullah Ibrahim/African Marketplace/01.mp3"; do
  mkdir -p "$(dirname "$music/$f")" && : > "$music/$f"
done
"$cli" sql "insert into artist (artistid, ArtistName, ArtistNameCI, main, deleted, preview) values (1, 'ABBA', 'ABBA', 1, 0, 0), (2, 'Abdullah Ibrahim', 'ABDULLAH IBRAHIM', 1, 0, 0), (3, 'Beatles', 'BEATLES', 1, 0, 0)"
"$cli" sql "insert into album (albumid, artistid, folderid, AlbumName, main, deleted, preview, sampler) values (1, 1, 1, 'Arrival', 1, 0, 0, 0), (2, 3, 1, 'Abbey Road', 1, 0, 0, 0), (3, 2, 1, 'African Marketplace', 1, 0, 0, 0)"
"$cli" sql "insert into title (trackid, artistid, albumid, trackname, filename, tracknumber, genre, ID3Year, main, deleted, preview) values (1, 1, 1, 'Dancing Queen', '$music/ABBA/Arrival/01.mp3', 1, 'Pop', 1976, 1, 0, 0), (2, 3, 2, 'Abracadabra', '$music/Beatles/Abbey/01.mp3', 1, 'Rock', 1969, 1, 0, 0), (3, 3, 2, 'Come Together', '$music/Beatles/Abbey/02.mp3', 2, 'Rock', 1969, 1, 0, 0), (4, 2, 3, 'Abide with Me', '$music/Abdullah Ibrahim/African Marketplace/01.mp3', 1, 'Jazz', 1980, 1, 0, 0)"
for lang in DEU ENU; do
  mkdir -p "$XDG_CONFIG_HOME/Trovane"
  printf '[Settings]\nLanguage=%s\n' "$lang" > "$XDG_CONFIG_HOME/Trovane/MeloMK.ini"
  tag=$(echo "$lang" | cut -c1-2 | tr 'A-Z' 'a-z')
  run "lookupwait" "focus SearchBox" "type ab SearchBox" "lookupwait" "wait 300" "screen $out/search_popup_$tag.png" "dump popup"
  run "open TImageViewerForm $pics/cover.jpg $pics/back.jpg $pics/cd.png" "check 0" "wait 300" "shot $out/image_viewer_$tag.png" "dump viewer"
  run "open TFlexFilterPanel" "flexfield 0 Genre" "flexselect 0 Rock|Jazz" "wait 600" "flexfield 1 Jahr" "flexfield 2 Interpret" \
      "wait 300" "shot $out/flex_panel_$tag.png" "dump flex"
  run "page tsFlexFilter" "flexfield 0 Genre" "flexselect 0 Rock|Jazz" "wait 600" "screen $out/main_flex_page_$tag.png" "dump flexpage"
  run "click acFileSystemView" "fsfolder $music/Beatles/Abbey" "wait 300" "screen $out/main_fs_view_$tag.png" "dump fsview"
done
ls -l "$out"
