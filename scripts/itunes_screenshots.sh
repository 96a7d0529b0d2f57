#!/usr/bin/env bash
# Screenshots of the iTunes import wizard: its options page before a run and
# the progress page after a run from a library XML file of three tracks, in
# German and English, taken under Xvfb (96 dpi, the xcb platform) over a
# throw-away home. Usage: scripts/itunes_screenshots.sh [BUILD] [OUTDIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
out=$(realpath -m "${2:-$build/shots/itunes}")
cli=$build/bin/mmkcli
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share" XDG_CONFIG_HOME="$work/home/.config"
export XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=xcb MMK_POWER_SIMULATE="hibernate=0,suspend=1"
mkdir -p "$out" "$work/music" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
sox -n -r 22050 -c 1 "$work/tone.wav" synth 1 sine 440
xml=$work/music/Library.xml
{
  printf '<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0">\n<dict>\n<key>Tracks</key>\n<dict>\n'
  n=0
  for artist in Alpha Bravo Charlie; do
    n=$((n + 1))
    lame --quiet -b 64 --ta "$artist" --tl Hits --tt "Song $n" --tn "$n" "$work/tone.wav" "$work/music/$artist.mp3"
    printf '<key>%d</key><dict><key>Track ID</key><integer>%d</integer><key>Name</key><string>Song %d</string>' "$n" "$n" "$n"
    printf '<key>Artist</key><string>%s</string><key>Album</key><string>Hits</string>' "$artist"
    printf '<key>Track Number</key><integer>%d</integer><key>Rating</key><integer>%d</integer>' "$n" $((n * 20))
    printf '<key>Persistent ID</key><string>00000000ABCD010%d</string><key>Track Type</key><string>File</string>' "$n"
    printf '<key>Location</key><string>file://localhost%s</string></dict>\n' "$work/music/$artist.mp3"
  done
  printf '</dict>\n<key>Playlists</key><array/>\n</dict>\n</plist>\n'
} > "$xml"
x() { xvfb-run -a -s "-screen 0 1280x900x24 -dpi 96" "$cli" "$@"; }
for lang in de en; do
  "$cli" settings-store set Settings Language "$lang" > /dev/null
  x gui "open TWizardImportiTunesForm --xml $xml --page 6" "shot $out/ITunesImport_options_$lang.png" > /dev/null
  x gui "open TWizardImportiTunesForm --xml $xml" "press WizFinish" "shot $out/ITunesImport_progress_$lang.png" > /dev/null
  "$cli" sql "delete from title" > /dev/null
done
ls "$out"
