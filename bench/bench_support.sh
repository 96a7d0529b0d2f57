#!/usr/bin/env bash
# Support functions at scale, each beside its floor:
# - a problem report with the database of a generated 100,000-title library
#   (mmkcli bugreport --with-db: the secret-free copy by VACUUM INTO, the log
#   excerpt, the archive) beside "zip -q" of the same database and log;
# - a drop of 200 MP3 files onto the drag-and-drop collector (offscreen,
#   preview and OK) beside "mmkcli import" of the same files.
#
#   bench/bench_support.sh BUILD
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=bench_common.sh
. "$here/bench_common.sh"
build=${1:?usage: bench_support.sh BUILD}
mmkcli=$build/bin/mmkcli
bench_start bench_support

# ---- problem report of a 100,000-title library ------------------------------
fresh_home
"$mmkcli" settings-store set Settings Language DEU >/dev/null
"$mmkcli" sql "select count(*) from title" >/dev/null
"$mmkcli" sql "
with recursive n(i) as (select 1 union all select i + 1 from n where i < 2000)
insert into artist (artistid, ArtistName, ArtistNameCI, ArtistNameKey, ArtistNameKeyEx, main, deleted, preview)
select 1000 + i, 'Artist ' || i, upper('Artist ' || i), 'ARTIST' || i, 'ARTIST' || i, 1, 0, 0 from n;
with recursive n(i) as (select 1 union all select i + 1 from n where i < 10000)
insert into album (albumid, artistid, folderid, AlbumName, AlbumNameCI, AlbumNameKey, AlbumNameKeyEx, main, deleted, preview)
select 1000 + i, 1000 + (i % 2000) + 1, 1, 'Album ' || i, upper('Album ' || i), 'ALBUM' || i, 'ALBUM' || i, 1, 0, 0 from n;
with recursive n(i) as (select 1 union all select i + 1 from n where i < 100000)
insert into title (trackid, artistid, albumid, TrackName, TrackNameCI, TrackNameKey, TrackNameKeyEx, filename, main, deleted, preview)
select 1000 + i, 1000 + ((i % 10000) % 2000) + 1, 1000 + (i % 10000) + 1, 'Song ' || i, upper('Song ' || i), 'SONG' || i,
       'SONG' || i, '/music/' || (i % 10000) || '/' || i || '.mp3', 1, 0, 0 from n;" >/dev/null
data=$XDG_DATA_HOME/MeloMK
db=$(ls "$data"/*.db3 | head -1)
echo "library|$("$mmkcli" sql "select count(*) from title") titles|$(du -k "$db" | cut -f1) KiB"
measure bugreport "$mmkcli" bugreport --with-db --keep
archive=$(grep -m1 -o '/[^|]*BugReport-[^|]*\.zip' "$work/bugreport.out" || true)
[ -n "$archive" ] && echo "bugreport archive|$(du -k "$archive" | cut -f1) KiB"
if command -v zip >/dev/null 2>&1; then
    logs=$(ls "$data"/Logfile*.txt 2>/dev/null || true)
    # shellcheck disable=SC2086
    measure zip zip -q -j "$work/floor.zip" "$db" $logs
    echo "zip archive|$(du -k "$work/floor.zip" | cut -f1) KiB"
    awk -v m="$(cat "$work/bugreport.secs")" -v z="$(cat "$work/zip.secs")" \
        'BEGIN { if (z > 0) printf "bugreport/zip|%.2fx\n", m / z }'
else
    echo "zip|skipped (apt-get install zip)"
fi

# ---- a drop of 200 files ---------------------------------------------------
music=$work/music
mkdir -p "$music"
# Each file sounds different: equal audio would make them duplicates.
for i in $(seq 1 200); do
    sox -n -r 22050 -c 1 "$work/tone.wav" synth 1 sine $((200 + 7 * i))
    lame --quiet -b 64 --ta "Artist $((i % 10))" --tl "Album $((i % 20))" --tt "Song $i" --tn $((i % 20 + 1)) \
        "$work/tone.wav" "$music/$i.mp3"
done
files=$(ls "$music"/*.mp3)
fresh_home
"$mmkcli" settings-store set Settings Language DEU >/dev/null
# The window alone (start, open, close), to tell the drop's own share.
measure window "$mmkcli" gui "open TDNDModeForm" "dump dnd"
fresh_home
"$mmkcli" settings-store set Settings Language DEU >/dev/null
# shellcheck disable=SC2086
measure drop "$mmkcli" gui "open TDNDModeForm" "dnd-drop $(echo $files | tr '\n' ' ')" "press btnOK" "dump dnd"
echo "drop titles|$("$mmkcli" sql "select count(*) from title where deleted = 0")"
fresh_home
"$mmkcli" settings-store set Settings Language DEU >/dev/null
# shellcheck disable=SC2086
measure import "$mmkcli" import $files
echo "import titles|$("$mmkcli" sql "select count(*) from title where deleted = 0")"
awk -v d="$(cat "$work/drop.secs")" -v w="$(cat "$work/window.secs")" -v i="$(cat "$work/import.secs")" \
    'BEGIN { if (i > 0) printf "drop/import|%.2fx (without the window: %.2fx)\n", d / i, (d - w) / i }'
