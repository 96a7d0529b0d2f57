#!/usr/bin/env bash
# Screenshots of the property dialogs, the picture editor, the path-mask,
# compilation review and fill dialogs in German and English, taken under Xvfb
# from "mmkcli gui" steps over a throw-away home with a small library.
#   scripts/props_screenshots.sh [OUTDIR]   (default: build/shots)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$root/build/shots}")
mmkcli="$root/build/bin/mmkcli"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share" XDG_CONFIG_HOME="$work/home/.config"
export XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=xcb
mkdir -p "$out" "$XDG_RUNTIME_DIR" "$work/music"
chmod 700 "$XDG_RUNTIME_DIR"
# Two MP3s with a shared front cover and their own backs (the tagger stores
# the smaller picture first: the front).
python3 - "$work/music" <<'PY'
import sys, zlib, struct
d = sys.argv[1]
def png(path, rgb, w=64, h=64):
    raw = b''.join(b'\x00' + bytes(rgb) * w for _ in range(h))
    def chunk(t, data): return struct.pack('>I', len(data)) + t + data + struct.pack('>I', zlib.crc32(t + data) & 0xffffffff)
    open(path, 'wb').write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0)) + chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b''))
png(d + '/front.png', (200, 30, 30), 16, 16); png(d + '/back1.png', (30, 160, 30)); png(d + '/back2.png', (30, 30, 200))
PY
for i in 1 2; do
  ffmpeg -v error -f lavfi -i sine=frequency=440:duration=1 -c:a libmp3lame -y "$work/music/$i.mp3"
  /usr/bin/python3 -c "
import sys
from mutagen.id3 import ID3, APIC
t = ID3()
t.add(APIC(encoding=3, mime='image/png', type=3, desc='Vorne', data=open(sys.argv[2], 'rb').read()))
t.add(APIC(encoding=3, mime='image/png', type=4, desc='Hinten', data=open(sys.argv[3], 'rb').read()))
t.save(sys.argv[1])" "$work/music/$i.mp3" "$work/music/front.png" "$work/music/back$i.png"
done
"$mmkcli" sql "insert into artist (artistid, ArtistName, ArtistNameCI, defaultgenre, main, deleted, preview) values (1, 'Anna Berg', 'ANNA BERG', 'Pop', 1, 0, 0), (2, 'Various Artists', 'VARIOUS ARTISTS', '', 1, 0, 0);
  insert into album (albumid, artistid, folderid, AlbumName, AlbumNameCI, sampler, main, deleted, preview, albumcomment, reviewed)
    values (10, 1, 1, 'Sommer (disc 1)', 'SOMMER (DISC 1)', 0, 1, 0, 0, 'Erste Pressung', 1), (11, 1, 1, 'Sommer (disc 2)', 'SOMMER (DISC 2)', 0, 1, 0, 0, '', 0),
           (20, 2, 1, 'Hits 2020', 'HITS 2020', 1, 1, 0, 0, '', 0);
  insert into title (trackid, artistid, albumid, TrackName, TrackNameCI, tracknumber, filename, sourcefilename, genre, ID3Year, duration, filesize, rating, main, deleted, preview)
    values (1, 1, 10, 'Morgenrot', 'MORGENROT', 1, '$work/music/1.mp3', '', 'Pop', 1998, 0.0025, 4100000, 80, 1, 0, 0),
           (2, 1, 10, 'Abendlied', 'ABENDLIED', 2, '$work/music/2.mp3', '', 'Pop', 2001, 0.0031, 5200000, 60, 1, 0, 0),
           (3, 1, 11, 'Nachtflug', 'NACHTFLUG', 1, '/m/3.mp3', '', '', 1998, 0.0028, 4500000, 0, 1, 0, 0),
           (4, 2, 20, 'Morgenrot', 'MORGENROT', 1, '/m/4.mp3', '', 'Pop', 2020, 0.0025, 4100000, 0, 1, 0, 0),
           (5, 2, 20, 'Irgendwas', 'IRGENDWAS', 2, '/m/5.mp3', '', 'Pop', 2020, 0.0025, 4100000, 0, 1, 0, 0)" > /dev/null
gui() { xvfb-run -a "$mmkcli" gui "$@" > /dev/null; }
for lang in de en; do
  "$mmkcli" settings-store set Settings Language "$lang"
  gui "open TAlbumPropertiesForm 10" "sums" "shot $out/album_properties_$lang.png"
  gui "open TArtistPropertiesForm 1 1" "sums" "shot $out/artist_properties_$lang.png"
  gui "open TFolderPropertiesForm 1" "sums" "shot $out/folder_properties_$lang.png"
  gui "open TTitlePropertiesForm 1 2 3" "shot $out/title_properties_$lang.png"
  gui "open TUserdefinedPathSettingsForm 1 %Genre%\\%Artist%\\%Album%" "shot $out/path_mask_$lang.png"
  gui "open TFileImageEditForm 1 2" "select Rows 1" "shot $out/pictures_$lang.png"
  gui "open TResolveSamplerResultForm 20" "shot $out/sampler_review_$lang.png"
  gui "open TSelectFolderForm" "shot $out/select_folder_$lang.png"
  gui "open TFillTagsForm --albums 10" "shot $out/fill_tags_$lang.png"
done
ls "$out"
