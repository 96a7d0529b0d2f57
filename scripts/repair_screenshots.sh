#!/usr/bin/env bash
# Screenshots of the playlist repair window with its results (entries found
# again in the library, unchanged ones, lost ones, one assigned by hand) and
# of the equalizer dialog lower than its bands (scrolled), under Xvfb at
# 96 dpi, in German and English.
# Usage: scripts/repair_screenshots.sh BUILD OUTDIR
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
out=$(mkdir -p "${2:?output folder}" && cd "$2" && pwd)
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config XDG_RUNTIME_DIR=$home/run QT_QPA_PLATFORM=xcb
export MMK_AUDIO_SIMULATED_DEVICES=0
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
cli=$build/bin/mmkcli
run() { xvfb-run -a -s "-screen 0 1280x900x24 -dpi 96" "$cli" gui "$@"; }

music=$home/music
wav=$home/tone.wav
sox -n -r 22050 -c 1 "$wav" synth 2 sine 330
mp3() { mkdir -p "$(dirname "$1")"; lame --quiet -b 64 --ta "$2" --tl "$3" --tt "$4" "$wav" "$1"; }
# The library has its titles in the new folders; the list names the old ones.
mp3 "$music/neu/Anna Berg/Lichter der Stadt/01 Morgenlicht.mp3" "Anna Berg" "Lichter der Stadt" "Morgenlicht"
mp3 "$music/neu/Anna Berg/Lichter der Stadt/02 Am Fluss.mp3" "Anna Berg" "Lichter der Stadt" "Am Fluss"
mp3 "$music/neu/Anna Berg/Nachtzug/03 Nachtzug.mp3" "Anna Berg" "Nachtzug" "Nachtzug"
mp3 "$music/behalten/Carl Dorn - Sommerregen.mp3" "Carl Dorn" "Sommer" "Sommerregen"
mp3 "$music/lose/Eva Fink - Letzte Runde.mp3" "Eva Fink" "Runden" "Letzte Runde"
"$cli" import "$music/neu" > /dev/null
list=$music/abend.m3u
{
  echo "#EXTM3U"
  echo "$music/alt/Anna Berg/Lichter der Stadt/01 Morgenlicht.mp3"
  echo "$music/alt/Anna Berg/Lichter der Stadt/02 Am Fluss.mp3"
  echo "$music/behalten/Carl Dorn - Sommerregen.mp3"
  echo "$music/alt/Anna Berg/Nachtzug/03 Nachtzug.mp3"
  echo "$music/alt/Niemand/Verloren/Weg.mp3"
  echo "$music/alt/Eva Fink/Letzte Runde.mp3"
} > "$list"

for lang in DEU ENU; do
  mkdir -p "$XDG_CONFIG_HOME/Trovane"
  printf '[Settings]\nLanguage=%s\nQuerySavePlaylist=0\nFirstImportHint=0\nFirstCommitHint=0\n' "$lang" > "$XDG_CONFIG_HOME/Trovane/MeloMK.ini"
  tag=$(echo "$lang" | cut -c1-2 | tr 'A-Z' 'a-z')
  # The last entry gets its file by a drop from the file manager; the lost one stays.
  run --answer No "open TRepairPlaylistForm $list" "repair drop 5 \"$music/lose/Eva Fink - Letzte Runde.mp3\"" "repair select 4" \
      "wait 300" "shot $out/repair_window_$tag.png" "dump repair"
  # The equalizer dialog lower than its bands: they scroll, band 15 brought into view.
  run "action acConfigEqualizer" "eqconfig window" "eqconfig size 420 260" "eqconfig show 14" "wait 300" \
      "shot $out/equalizer_dialog_small_$tag.png" "dump eqconfig"
done
ls -l "$out"
