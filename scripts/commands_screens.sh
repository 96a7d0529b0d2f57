#!/usr/bin/env bash
# Screenshots under Xvfb at 96 dpi, German and English, of the main window's
# pop-up menus: the tree's and the list's context menu, and the move-to-folder
# chooser with its folders grouped by leading characters.
# Usage: scripts/commands_screens.sh BUILD OUTDIR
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
  echo "commands_screens.sh: no fonts found (install fontconfig and fonts-dejavu-core: scripts/setup.sh)" >&2
  exit 1
fi
# A small library: two artists, three albums in folder 1, and 60 folders of
# the user's so that the move-to-folder chooser groups them.
"$cli" sql "insert into artist (artistid, ArtistName, ArtistNameCI, main, deleted, preview) values (1, 'ABBA', 'ABBA', 1, 0, 0), (2, 'Beatles', 'BEATLES', 1, 0, 0)"
"$cli" sql "insert into album (albumid, artistid, folderid, AlbumName, main, deleted, preview, sampler) values (1, 1, 1, 'Arrival', 1, 0, 0, 0), (2, 2, 1, 'Abbey Road', 1, 0, 0, 0), (3, 2, 1, 'Revolver', 1, 0, 0, 0)"
"$cli" sql "insert into title (trackid, artistid, albumid, trackname, filename, tracknumber, genre, ID3Year, main, deleted, preview) values (1, 1, 1, 'Dancing Queen', '/m/a1.mp3', 1, 'Pop', 1976, 1, 0, 0), (2, 2, 2, 'Come Together', '/m/b1.mp3', 1, 'Rock', 1969, 1, 0, 0), (3, 2, 2, 'Something', '/m/b2.mp3', 2, 'Rock', 1969, 1, 0, 0), (4, 2, 3, 'Taxman', '/m/b3.mp3', 1, 'Rock', 1966, 1, 0, 0)"
folders=""
n=50
for stem in "Rock Klassiker" "Rock Neu" "Jazz" "Hörspiele" "Pop"; do
  for i in $(seq 1 12); do
    folders="$folders${folders:+, }($n, '$stem $(printf %02d "$i")', 0)"
    n=$((n + 1))
  done
done
"$cli" sql "insert into folders (folderid, foldername, deleted) values $folders"
for lang in DEU ENU; do
  mkdir -p "$XDG_CONFIG_HOME/Trovane"
  printf '[Settings]\nLanguage=%s\n' "$lang" > "$XDG_CONFIG_HOME/Trovane/MeloMK.ini"
  tag=$(echo "$lang" | cut -c1-2 | tr 'A-Z' 'a-z')
  path=$(run expandall "dump tree" | awk -F'|' '{ name[$1] = $2; if ($2 == "Abbey Road") { p = name[1]; for (l = 2; l <= $1; l++) p = p "/" name[l]; print p; exit } }')
  run expandall "select tree $path" "focus tree" "popup tree" "popup show PopupMenuTree" "wait 300" "screen $out/commands_tree_popup_$tag.png"
  run expandall "select tree $path" "focus list" "select list 0" "popup list" "popup show PopupMenuList" "wait 300" \
      "screen $out/commands_list_popup_$tag.png"
  run expandall "select tree $path" "focus list" "select list 0" "popup list" "popup show mnSendTracksToFolder R" "wait 300" \
      "screen $out/commands_move_to_folder_$tag.png"
done
ls -l "$out"
