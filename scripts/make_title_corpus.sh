#!/bin/bash
# Builds a corpus of TITLES generated titles for the growth benchmarks
# (bench/bench_import_growth.sh): albums of ten tracks, two albums for each
# artist, each album in one format (MP3, FLAC, Ogg, M4A in turn), with six
# tags (artist, album, title, track, year, genre). The audio is one short
# tone per format, copied and retagged (mutagen), so that 100,000 files take
# minutes rather than hours; the import is measured with MD5 off, where
# files of the same audio are still files of their own.
#   scripts/make_title_corpus.sh DIR TITLES
# A DIR that already holds TITLES files is left as it is.
set -euo pipefail
dir=${1:?usage: make_title_corpus.sh DIR TITLES}
titles=${2:?usage: make_title_corpus.sh DIR TITLES}
for tool in sox lame flac oggenc ffmpeg; do
    command -v "$tool" >/dev/null || { echo "make_title_corpus.sh: $tool is missing" >&2; exit 1; }
done
/usr/bin/python3 -c 'import mutagen' 2>/dev/null || { echo "make_title_corpus.sh: python3-mutagen is missing" >&2; exit 1; }
mkdir -p "$dir"
have=$(find "$dir" -type f | wc -l)
if [ "$have" -eq "$titles" ]; then
    echo "$have files in $dir"
    exit 0
fi

tpl=$(mktemp -d)
trap 'rm -rf "$tpl"' EXIT
sox -n -r 22050 -c 1 -b 16 "$tpl/t.wav" synth 0.5 sine 440 2>/dev/null
lame --quiet -b 64 "$tpl/t.wav" "$tpl/t.mp3"
flac --silent -f -o "$tpl/t.flac" "$tpl/t.wav"
oggenc --quiet -q 0 -o "$tpl/t.ogg" "$tpl/t.wav"
ffmpeg -loglevel error -y -i "$tpl/t.wav" -c:a aac -b:a 64k "$tpl/t.m4a"

/usr/bin/python3 - "$dir" "$titles" "$tpl" "$(nproc 2>/dev/null || echo 2)" <<'EOF'
import os, sys
from multiprocessing import Pool
from mutagen.easyid3 import EasyID3
from mutagen.flac import FLAC
from mutagen.oggvorbis import OggVorbis
from mutagen.mp4 import MP4

root, titles, tpl, jobs = sys.argv[1], int(sys.argv[2]), sys.argv[3], int(sys.argv[4])
formats = ["mp3", "flac", "ogg", "m4a"]
data = {f: open(os.path.join(tpl, "t." + f), "rb").read() for f in formats}
# Words far apart from each other, so that no two generated names are
# near-twins to the library's similar-name matching (numbered names are).
first = ["Amber", "Copper", "Velvet", "Hollow", "Silver", "Northern", "Paper", "Crimson", "Quiet", "Electric",
         "Golden", "Iron", "Marble", "Wild", "Frozen", "Lucky", "Broken", "Gentle", "Restless", "Scarlet",
         "Distant", "Hidden", "Bright", "Lonely", "Savage", "Humble", "Royal", "Dusty", "Tender", "Cosmic"]
second = ["Falcons", "Orchard", "Lanterns", "Harbour", "Meridian", "Tigers", "Glacier", "Parade", "Saints", "Circuit",
          "Ravens", "Engines", "Pilots", "Wolves", "Sparrows", "Thunder", "Cathedral", "Monks", "Giants", "Ferries",
          "Comets", "Bandits", "Dancers", "Sailors", "Poets", "Foxes", "Mirrors", "Tractors", "Bishops", "Owls"]
third = ["Mornings", "Echoes", "Horizons", "Gardens", "Letters", "Rivers", "Signals", "Stories", "Windows", "Voyages",
         "Deserts", "Islands", "Ballads", "Shadows", "Engines", "Seasons", "Bridges", "Candles", "Tunnels", "Meadows"]
places = ["Lisbon", "Oslo", "Kyoto", "Quito", "Dakar", "Perth", "Tunis", "Riga", "Cusco", "Hanoi",
          "Malmo", "Porto", "Bergen", "Zagreb", "Austin", "Nairobi", "Havana", "Lyon", "Minsk", "Accra"]

def artist_of(n):
    # Two words, and a third past 900 artists: every artist its own name.
    name = first[n % 30] + " " + second[(n // 30) % 30]
    if n >= 900:
        name += " of " + places[(n // 900) % 20]
        if n >= 18000:
            name += " " + first[(n // 18000) % 30]
    return name

def album_of(a):
    return third[(a * 7) % 20] + " of " + places[(a // 20) % 20] + " " + second[(a // 400) % 30] + \
        (" " + first[(a // 12000) % 30] if a >= 12000 else "")

def one(i):
    a, t = i // 10, i % 10 + 1
    fmt = formats[a % 4]
    artist, album = artist_of(a // 2), album_of(a)
    title = "Song %02d of %05d" % (t, a)
    year, genre = str(1970 + a % 50), ["Rock", "Jazz", "Pop"][a % 3]
    folder = os.path.join(root, "%05d %s" % (a // 2, artist), album)
    path = os.path.join(folder, "%02d - %s.%s" % (t, title, fmt))
    if os.path.exists(path):
        return
    os.makedirs(folder, exist_ok=True)
    with open(path, "wb") as f:
        f.write(data[fmt])
    tags = {"artist": artist, "album": album, "title": title, "tracknumber": str(t), "date": year, "genre": genre}
    if fmt == "mp3":
        e = EasyID3()
        for k, v in tags.items():
            e[k] = v
        e.save(path)
    elif fmt == "m4a":
        m = MP4(path)
        m["\xa9ART"], m["\xa9alb"], m["\xa9nam"] = artist, album, title
        m["trkn"], m["\xa9day"], m["\xa9gen"] = [(t, 0)], year, genre
        m.save()
    else:
        m = FLAC(path) if fmt == "flac" else OggVorbis(path)
        for k, v in tags.items():
            m[k] = v
        m.save()

with Pool(jobs) as p:
    p.map(one, range(titles), chunksize=200)
EOF
echo "$(find "$dir" -type f | wc -l) files in $dir"
