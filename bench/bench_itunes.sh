#!/bin/bash
# The iTunes library XML at scale: COUNT tracks (default 20,000) as tiny MP3
# copies, retagged with mutagen, and the library XML iTunes would export for
# them (ratings, play counts, persistent ids). Measures, each in a fresh home:
#   xml-import      mmkcli itunes import-xml FILE (parse and import)
#   mmkcli-import   mmkcli import --list of the same files
#   xml-compare     mmkcli itunes import-xml FILE --compare-only, after the import
#   xml-update      mmkcli itunes update-xml FILE, after every 10th rating changed
# and prints wall time, CPU time and peak memory of each.
#
#   bench/bench_itunes.sh BUILD_DIR [COUNT]
#
# Everything happens below a temporary folder.
set -euo pipefail

build=${1:?usage: bench_itunes.sh BUILD_DIR [COUNT]}
count=${2:-20000}
mmkcli=$build/bin/mmkcli
[ -x "$mmkcli" ] || { echo "bench_itunes.sh: no $mmkcli" >&2; exit 1; }
for tool in sox lame; do
    command -v "$tool" >/dev/null || { echo "bench_itunes.sh: $tool is missing" >&2; exit 1; }
done
/usr/bin/python3 -c 'import mutagen' 2>/dev/null || { echo "bench_itunes.sh: python3-mutagen is missing" >&2; exit 1; }

. "$(dirname "$0")/bench_common.sh"
bench_start mmkitunesbench

sox -n -r 8000 -c 1 "$work/tone.wav" synth 0.2 sine 440 2>/dev/null
lame --quiet -b 8 "$work/tone.wav" "$work/tone.mp3"

# Files in artist/album folders, 10 tracks an album, 5 albums an artist; names
# of words without a common part, so that no two artists or albums are
# near-twins for the library's similar-name matching.
/usr/bin/python3 - "$work" "$count" <<'PY'
import os, shutil, sys, urllib.parse
from mutagen.id3 import ID3, TPE1, TALB, TIT2, TRCK
work, count = sys.argv[1], int(sys.argv[2])
words = ["Amber", "Copper", "Velvet", "Hollow", "Silver", "Northern", "Paper", "Crimson", "Quiet", "Electric",
         "Falcons", "Orchard", "Lanterns", "Harbour", "Meridian", "Tigers", "Glacier", "Parade", "Saints", "Circuit"]
def name(n):
    parts = []
    while True:
        parts.append(words[n % 20])
        n //= 20
        if n == 0:
            break
    return " ".join(parts)
music = os.path.join(work, "music")
files = []
tracks = []
for i in range(count):
    album_no, track = divmod(i, 10)
    artist_no = album_no // 5
    artist = name(artist_no * 7 + 3)
    album = name(album_no * 13 + 400)
    title = "Track %d of %s" % (track + 1, name(i))
    folder = os.path.join(music, artist, album)
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, "%02d %s.mp3" % (track + 1, title))
    shutil.copyfile(os.path.join(work, "tone.mp3"), path)
    tags = ID3()
    tags.add(TPE1(encoding=3, text=artist))
    tags.add(TALB(encoding=3, text=album))
    tags.add(TIT2(encoding=3, text=title))
    tags.add(TRCK(encoding=3, text=str(track + 1)))
    tags.save(path)
    files.append(path)
    tracks.append((1000 + i, "%016X" % (0x5EED000000000000 + i), title, artist, album, track + 1, (i % 6) * 20, i % 13, path))
with open(os.path.join(work, "files.txt"), "w") as f:
    f.write("\n".join(files) + "\n")
def esc(s):
    return s.replace("&", "&#38;").replace("<", "&#60;").replace(">", "&#62;")
with open(os.path.join(work, "library.xml"), "w", encoding="utf-8") as x:
    x.write('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<!DOCTYPE plist PUBLIC "-//Apple Computer//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n'
            '<plist version="1.0">\n<dict>\n\t<key>Major Version</key><integer>1</integer>\n'
            '\t<key>Application Version</key><string>12.9.5.5</string>\n\t<key>Tracks</key>\n\t<dict>\n')
    for tid, pid, title, artist, album, track, rating, plays, path in tracks:
        url = "file://localhost" + urllib.parse.quote(path)
        x.write('\t\t<key>%d</key>\n\t\t<dict>\n' % tid)
        x.write('\t\t\t<key>Track ID</key><integer>%d</integer>\n' % tid)
        x.write('\t\t\t<key>Name</key><string>%s</string>\n' % esc(title))
        x.write('\t\t\t<key>Artist</key><string>%s</string>\n' % esc(artist))
        x.write('\t\t\t<key>Album</key><string>%s</string>\n' % esc(album))
        x.write('\t\t\t<key>Genre</key><string>Rock</string>\n')
        x.write('\t\t\t<key>Kind</key><string>MPEG audio file</string>\n')
        x.write('\t\t\t<key>Size</key><integer>1253</integer>\n')
        x.write('\t\t\t<key>Total Time</key><integer>200</integer>\n')
        x.write('\t\t\t<key>Track Number</key><integer>%d</integer>\n' % track)
        x.write('\t\t\t<key>Year</key><integer>1999</integer>\n')
        x.write('\t\t\t<key>Date Added</key><date>2015-03-01T10:00:00Z</date>\n')
        x.write('\t\t\t<key>Play Count</key><integer>%d</integer>\n' % plays)
        if rating:
            x.write('\t\t\t<key>Rating</key><integer>%d</integer>\n' % rating)
        x.write('\t\t\t<key>Persistent ID</key><string>%s</string>\n' % pid)
        x.write('\t\t\t<key>Track Type</key><string>File</string>\n')
        x.write('\t\t\t<key>Location</key><string>%s</string>\n' % url)
        x.write('\t\t</dict>\n')
    x.write('\t</dict>\n</dict>\n</plist>\n')
PY
echo "tracks: $count, XML $(du -k "$work/library.xml" | cut -f1) KiB, files $(du -sk "$work/music" | cut -f1) KiB"

fresh_home
measure xml-import "$mmkcli" itunes import-xml "$work/library.xml"
grep -E '^(added|updated|unchanged|failed)\|' "$work/xml-import.out" | tr '\n' ' '
echo
echo "xml-import: $("$mmkcli" sql "select count(*) from title where main = 1 and deleted = 0") titles, $("$mmkcli" sql "select count(*) from title where itunesid <> ''") with iTunes id"

measure xml-compare "$mmkcli" itunes import-xml "$work/library.xml" --compare-only
grep -E '^(added|updated|unchanged|failed)\|' "$work/xml-compare.out" | tr '\n' ' '
echo

"$mmkcli" sql "update title set rating = 100 where trackid % 10 = 0" >/dev/null
measure xml-update "$mmkcli" itunes update-xml "$work/library.xml"
grep -E '^(added|updated|unchanged|failed)\|' "$work/xml-update.out" | tr '\n' ' '
echo

fresh_home
measure mmkcli-import "$mmkcli" import --list "$work/files.txt"
echo "mmkcli-import: $("$mmkcli" sql "select count(*) from title where main = 1 and deleted = 0") titles"
