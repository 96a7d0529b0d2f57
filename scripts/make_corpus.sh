#!/bin/bash
# Builds the benchmark corpus: ALBUMS albums (default 100) of 10 tracks of
# SECONDS seconds (default 5), each album in one format (MP3, FLAC, Ogg, M4A
# in turn), with six tags (artist, album, title, track, year, genre). Every
# track has its own tone, so no two files share their audio data.
#   scripts/make_corpus.sh DIR [ALBUMS] [SECONDS]
set -euo pipefail
dir=${1:?usage: make_corpus.sh DIR [ALBUMS] [SECONDS]}
albums=${2:-100}
seconds=${3:-5}
jobs=$(nproc 2>/dev/null || echo 2)
for tool in sox lame flac oggenc ffmpeg; do
    command -v "$tool" >/dev/null || { echo "make_corpus.sh: $tool is missing" >&2; exit 1; }
done
mkdir -p "$dir"

one() {
    local dir=$1 seconds=$2 a=$3 t=$4
    local formats=(mp3 flac ogg m4a)
    local fmt=${formats[$((a % 4))]}
    local artist album title year genre folder wav out
    # Names of words, as real collections have: numbered names ("Artist 001",
    # "Artist 002") are near-twins to the library's similar-name matching.
    local first=(Amber Copper Velvet Hollow Silver Northern Paper Crimson Quiet Electric)
    local second=(Falcons Orchard Lanterns Harbour Meridian Tigers Glacier Parade Saints Circuit)
    local third=(Mornings Echoes Horizons Gardens Letters Rivers Signals Stories Windows Voyages)
    local i=$((a - 1))
    artist="${first[$((i % 10))]} ${second[$(((i / 10) % 10))]}"
    album="${third[$(((i * 7) % 10))]} of ${first[$(((i / 10) % 10))]} ${second[$((i % 10))]}"
    [ "$a" -gt 100 ] && artist="$artist $a"
    title=$(printf 'Song %02d of %03d' "$t" "$a")
    year=$((1970 + a % 50))
    genre=$([ $((a % 3)) -eq 0 ] && echo Rock || ([ $((a % 3)) -eq 1 ] && echo Jazz || echo Pop))
    folder="$dir/$(printf '%03d' "$a") $artist/$album"
    mkdir -p "$folder"
    out=$(printf '%s/%02d - %s.%s' "$folder" "$t" "$title" "$fmt")
    [ -s "$out" ] && return 0
    wav=$(mktemp --suffix=.wav)
    sox -n -r 44100 -c 2 -b 16 "$wav" synth "$seconds" sine $((110 + a * 11 + t * 3)) sine $((330 + t * 17)) 2>/dev/null
    case $fmt in
    mp3) lame --quiet -b 128 --ta "$artist" --tl "$album" --tt "$title" --tn "$t" --ty "$year" --tg "$genre" "$wav" "$out" ;;
    flac) flac --silent -f -T "ARTIST=$artist" -T "ALBUM=$album" -T "TITLE=$title" -T "TRACKNUMBER=$t" \
              -T "DATE=$year" -T "GENRE=$genre" -o "$out" "$wav" ;;
    ogg) oggenc --quiet -q 2 -a "$artist" -l "$album" -t "$title" -N "$t" -d "$year" -G "$genre" -o "$out" "$wav" ;;
    m4a) ffmpeg -loglevel error -y -i "$wav" -c:a aac -b:a 128k -metadata artist="$artist" -metadata album="$album" \
              -metadata title="$title" -metadata track="$t" -metadata date="$year" -metadata genre="$genre" "$out" ;;
    esac
    rm -f "$wav"
}
export -f one

for a in $(seq 1 "$albums"); do
    for t in $(seq 1 10); do
        echo "$a $t"
    done
done | xargs -P "$jobs" -n 2 bash -c 'one "$0" "$1" "$2" "$3"' "$dir" "$seconds"
echo "$(find "$dir" -type f | wc -l) files in $dir"
