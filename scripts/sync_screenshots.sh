#!/usr/bin/env bash
# Screenshots of the library sync wizard, every page before a run, the
# progress page after one and the error page, in German and English, taken
# under Xvfb (96 dpi, the xcb platform) over a throw-away home with a library
# "Car" of three titles. Usage: scripts/sync_screenshots.sh [BUILD] [OUTDIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
out=$(realpath -m "${2:-$build/shots/sync}")
cli=$build/bin/mmkcli
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share" XDG_CONFIG_HOME="$work/home/.config"
export XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=xcb MMK_POWER_SIMULATE="hibernate=0,suspend=1"
mkdir -p "$out" "$work/music/Album" "$work/target" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
sox -n -r 22050 -c 1 "$work/tone.wav" synth 1 sine 440
for n in 1 2 3; do
  lame --quiet -b 64 --ta "Anna Berg" --tl "Erstes Album" --tt "Lied $n" --tn "$n" "$work/tone.wav" "$work/music/Album/$n.mp3"
done
"$cli" settings set UserTags Car > /dev/null
"$cli" import "$work/music/Album" > /dev/null
"$cli" settings set UserTags "" > /dev/null
"$cli" call TTagSupport.AddTagToGroup "$("$cli" sql "select tagid from tags where tagname = 'Car'")" 1 > /dev/null
x() { xvfb-run -a -s "-screen 0 1280x900x24 -dpi 96" "$cli" "$@"; }
for lang in de en; do
  "$cli" settings-store set Settings Language "$lang" > /dev/null
  rm -rf "$work/target"/*
  x gui "open TWizarSyncLibraryForm Car" "set sTargetDir=$work/target" "set cCreatePlaylists=1" \
    "shot $out/SyncLibrary_1_$lang.png" "press WizNext" "shot $out/SyncLibrary_2_$lang.png" \
    "press WizNext" "set cTranscode=1" "shot $out/SyncLibrary_3_$lang.png" "set cTranscode=0" \
    "press WizNext" "shot $out/SyncLibrary_4_$lang.png" "sync-page 5 3 7 12 40" "shot $out/SyncLibrary_5_$lang.png" > /dev/null
  # A title whose file is gone ends the run on the error page.
  mv "$work/music/Album/2.mp3" "$work/2.mp3"
  rm -rf "$work/target"/*
  x gui --answer No "open TWizarSyncLibraryForm Car" "set sTargetDir=$work/target" "press WizFinish" "shot $out/SyncLibrary_6_$lang.png" > /dev/null
  mv "$work/2.mp3" "$work/music/Album/2.mp3"
done
ls "$out"
