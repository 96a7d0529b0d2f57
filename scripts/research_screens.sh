#!/usr/bin/env bash
# Screenshots under Xvfb at 96 dpi, German and English, of the research
# window (a library search, a MusicBrainz album search with the tracks of an
# album) and its three dialogs (MusicBrainz artist, album, barcode). The
# catalogue answers come from the test fixture server on 127.0.0.1.
# Usage: scripts/research_screens.sh BUILD OUTDIR
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?build folder}" && pwd)
out=$(mkdir -p "${2:?output folder}" && cd "$2" && pwd)
home=$(mktemp -d)
server=
cleanup() { [ -n "$server" ] && kill "$server" 2>/dev/null; rm -rf "$home"; }
trap cleanup EXIT
export HOME=$home XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config XDG_RUNTIME_DIR=$home/run QT_QPA_PLATFORM=xcb MMK_LOOPBACK_ONLY=1
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
[ -d /usr/share/fonts/truetype/dejavu ] && export QT_QPA_FONTDIR=/usr/share/fonts/truetype/dejavu
cli=$build/bin/mmkcli
run() { xvfb-run -a -s "-screen 0 1280x900x24 -dpi 96" "$cli" gui "$@"; }
if ! command -v fc-list >/dev/null || [ -z "$(fc-list 2>/dev/null | head -n 1)" ]; then
  echo "research_screens.sh: no fonts found (install fontconfig and fonts-dejavu-core: scripts/setup.sh)" >&2
  exit 1
fi
/usr/bin/python3 "$root/tests/online/fixture_server.py" --fixtures "$root/tests/online/fixtures" --log "$home/requests.log" > "$home/port" &
server=$!
for _ in $(seq 50); do grep -q PORT "$home/port" 2>/dev/null && break; sleep 0.1; done
port=$(sed -n 's/^PORT //p' "$home/port")
"$cli" sql "insert into artist (artistid, ArtistName, ArtistNameCI, main, deleted, preview) values (1, 'The Beatles', 'THE BEATLES', 1, 0, 0), (2, 'Beat Happening', 'BEAT HAPPENING', 1, 0, 0), (3, 'Lanterns', 'LANTERNS', 1, 0, 0)"
"$cli" sql "insert into album (albumid, artistid, folderid, AlbumName, AlbumNameCI, trackcount, main, deleted, preview, sampler) values (1, 1, 1, 'Abbey Road', 'ABBEY ROAD', 3, 1, 0, 0, 0), (2, 2, 1, 'Dreamy', 'DREAMY', 2, 1, 0, 0, 0)"
"$cli" sql "insert into title (trackid, artistid, albumid, trackname, TrackNameCI, filename, tracknumber, duration, genre, rating, main, deleted, preview) values (1, 1, 1, 'Come Together', 'COME TOGETHER', '/m/b1.mp3', 1, 259.0/86400, 'Rock', 85, 1, 0, 0), (2, 1, 1, 'Something', 'SOMETHING', '/m/b2.mp3', 2, 182.0/86400, 'Rock', 100, 1, 0, 0), (3, 1, 1, 'Maxwell''s Silver Hammer', 'MAXWELL''S SILVER HAMMER', '/m/b3.mp3', 3, 207.0/86400, 'Pop', 50, 1, 0, 0), (4, 2, 2, 'Indian Summer', 'INDIAN SUMMER', '/m/h1.mp3', 1, 160.0/86400, 'Indie', 70, 1, 0, 0), (5, 2, 2, 'Bewitched', 'BEWITCHED', '/m/h2.mp3', 2, 142.0/86400, 'Indie', 0, 1, 0, 0)"
for lang in DEU ENU; do
  mkdir -p "$XDG_CONFIG_HOME/Trovane"
  printf '[Settings]\nLanguage=%s\nMusicBrainzURL=http://127.0.0.1:%s/\nMusicBrainzDelay=20\nDiscogsURL=http://127.0.0.1:%s/\n' "$lang" "$port" "$port" \
    > "$XDG_CONFIG_HOME/Trovane/MeloMK.ini"
  tag=$(echo "$lang" | cut -c1-2 | tr 'A-Z' 'a-z')
  run "open TMBResearchForm local" "set sArtist=beat" "press btSearch" "research-titles 0,1" "wait 300" "shot $out/research_local_$tag.png"
  run "open TMBResearchForm mb" "set \"sAlbum=Harbour Lights\"" "press btSearch" "research-select albums 1" "research-titles 1" "wait 300" \
    "shot $out/research_musicbrainz_$tag.png"
  run "open TMBResearchForm discogs" "set sArtist=Lanterns" "press btSearch" "wait 300" "shot $out/research_discogs_$tag.png"
  run "open TSelectMusicBrainzArtistForm 3" "wait 300" "shot $out/research_select_artist_$tag.png" "press btnCancel"
  run "open TSelectAlbumForm --keep 1" "set cKeepOriginalAlbum=0" "set \"cbAlbum=Abbey Road\"" "wait 200" "shot $out/research_select_album_$tag.png"
  run "open TSearchBarcodeForm" "set \"sBarcode=4 006381 333931\"" "press btSearch" "wait 200" "shot $out/research_barcode_$tag.png"
done
ls -l "$out"
