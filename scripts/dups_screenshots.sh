#!/usr/bin/env bash
# Screenshots of the duplicate explorer with three groups and of the
# compilation search's options dialog and result window, in German and
# English, taken under Xvfb from "mmkcli gui" steps over a throw-away home
# with a small library written straight into its database.
#   scripts/dups_screenshots.sh [OUTDIR]   (default: build/shots)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$root/build/shots}")
mmkcli="$root/build/bin/mmkcli"
[ -x "$mmkcli" ] || mmkcli="$root/build/tests/mmkcli"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share" XDG_CONFIG_HOME="$work/home/.config"
export XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=xcb
mkdir -p "$out" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
sql() { "$mmkcli" sql "$1" > /dev/null; }
sql "insert into artist (artistid, ArtistName, ArtistNameCI, main, deleted, preview) values
     (1, 'Anna', 'ANNA', 1, 0, 0), (2, 'Bert', 'BERT', 1, 0, 0), (3, 'Cleo', 'CLEO', 1, 0, 0), (4, 'Dora', 'DORA', 1, 0, 0)"
sql "insert into album (albumid, artistid, folderid, AlbumName, AlbumNameCI, trackcount, sampler, complete, main, deleted, preview) values
     (10, 1, 1, 'Erstes', 'ERSTES', 3, 0, 1, 1, 0, 0), (11, 1, 1, 'Zweites', 'ZWEITES', 2, 0, 0, 1, 0, 0),
     (12, 2, 2, 'Sommerhits', 'SOMMERHITS', 2, 1, 0, 1, 0, 0),
     (20, 1, 1, 'Bravo Hits', 'BRAVO HITS', 1, 0, 0, 1, 0, 0), (21, 2, 1, 'Bravo Hits', 'BRAVO HITS', 1, 0, 0, 1, 0, 0),
     (22, 3, 1, 'Bravo Hits', 'BRAVO HITS', 2, 0, 0, 1, 0, 0), (23, 4, 1, 'Kuschelrock', 'KUSCHELROCK', 1, 0, 0, 1, 0, 0),
     (24, 3, 1, 'Kuschelrock', 'KUSCHELROCK', 1, 0, 0, 1, 0, 0)"
sql "insert into title (trackid, artistid, albumid, TrackName, TrackNameCI, tracknumber, filename, md5sum, bitrate, isvbr, samplerate,
     filetype, filesize, duration, ID3Year, genre, main, deleted, preview) values
     (1, 1, 10, 'Intro', 'INTRO', 1, '/music/Anna/Erstes/01 Intro.mp3', 'K1', 192, 0, 44100, 'MP3', 4800000, 0.00231, 2001, 'Pop', 1, 0, 0),
     (2, 1, 11, 'Intro', 'INTRO', 1, '/music/Anna/Zweites/01 Intro.mp3', 'K1', 160, 1, 44100, 'MP3', 4100000, 0.00231, 2003, 'Pop', 1, 0, 0),
     (3, 2, 12, 'Intro', 'INTRO', 4, '/music/Compilations/Sommerhits/04 Intro.mp3', 'K1', 128, 0, 44100, 'MP3', 3300000, 0.00231, 2005, 'Pop', 1, 0, 0),
     (4, 1, 10, 'Regen', 'REGEN', 2, '/music/Anna/Erstes/02 Regen.mp3', 'K2', 256, 0, 44100, 'MP3', 7100000, 0.00272, 2001, 'Pop', 1, 0, 0),
     (5, 1, 11, 'Regen', 'REGEN', 2, '/music/Anna/Zweites/02 Regen.flac', 'K2', 900, 1, 44100, 'FLAC', 25000000, 0.00272, 2003, 'Pop', 1, 0, 0),
     (6, 1, 10, 'Wind', 'WIND', 3, '/music/Anna/Erstes/03 Wind.mp3', 'K3', 320, 0, 48000, 'MP3', 9800000, 0.00301, 2001, 'Pop', 1, 0, 0),
     (7, 2, 12, 'Wind', 'WIND', 7, '/music/Compilations/Sommerhits/07 Wind.mp3', 'K3', 192, 0, 44100, 'MP3', 5900000, 0.00301, 2005, 'Pop', 1, 0, 0),
     (8, 1, 20, 'Eins', 'EINS', 1, '/music/Anna/Bravo Hits/01 Eins.mp3', 'S1', 192, 0, 44100, 'MP3', 4000000, 0.0021, 2010, 'Pop', 1, 0, 0),
     (9, 2, 21, 'Zwei', 'ZWEI', 2, '/music/Bert/Bravo Hits/02 Zwei.mp3', 'S2', 192, 0, 44100, 'MP3', 4000000, 0.0022, 2010, 'Pop', 1, 0, 0),
     (10, 3, 22, 'Drei', 'DREI', 3, '/music/Cleo/Bravo Hits/03 Drei.mp3', 'S3', 192, 0, 44100, 'MP3', 4000000, 0.0023, 2010, 'Pop', 1, 0, 0),
     (11, 3, 22, 'Vier', 'VIER', 4, '/music/Cleo/Bravo Hits/04 Vier.mp3', 'S4', 192, 0, 44100, 'MP3', 4000000, 0.0024, 2010, 'Pop', 1, 0, 0),
     (12, 4, 23, 'Fünf', 'FÜNF', 5, '/music/Dora/Kuschelrock/05 Fünf.mp3', 'S5', 192, 0, 44100, 'MP3', 4000000, 0.0025, 2011, 'Pop', 1, 0, 0),
     (13, 3, 24, 'Sechs', 'SECHS', 6, '/music/Cleo/Kuschelrock/06 Sechs.mp3', 'S6', 192, 0, 44100, 'MP3', 4000000, 0.0026, 2011, 'Pop', 1, 0, 0)"
gui() { xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" "$mmkcli" gui "$@" > /dev/null; }
for lang in DE EN; do
  l=$(echo "$lang" | tr 'A-Z' 'a-z')
  "$mmkcli" settings-store set Settings Language "$lang" > /dev/null
  gui "open TDuplicatesForm md5" "wait 150" "action acMarkDuplicates" "shot $out/duplicates-$l.png"
  gui "open TAutoSearchSamplerForm" "shot $out/compilation-search-$l.png"
  gui "open TAutoSearchSamplerResultForm 2 3 5" "sampler-expand 0/2" "sampler-node 0/2/1" "shot $out/compilation-search-result-$l.png"
done
ls "$out"/duplicates-*.png "$out"/compilation-search*.png
