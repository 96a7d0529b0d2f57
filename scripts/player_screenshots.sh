#!/usr/bin/env bash
# Screenshots of the player windows under Xvfb at 96 dpi, in German and
# English: the main window playing a title with the playlist panel, a
# playlist editor window, the play-history window and the equalizer page.
# Usage: scripts/player_screenshots.sh BUILD OUTDIR
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
out=$(mkdir -p "${2:?output folder}" && cd "$2" && pwd)
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config XDG_RUNTIME_DIR=$home/run QT_QPA_PLATFORM=xcb
# Only the "No sound" device: nothing is heard, positions still move.
export MMK_AUDIO_SIMULATED_DEVICES=0
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
cli=$build/bin/mmkcli
run() { xvfb-run -a -s "-screen 0 1280x900x24 -dpi 96" "$cli" gui "$@"; }

music=$home/music
mkdir -p "$music"
files=()
n=0
for t in "Morgenlicht" "Am Fluss" "Nachtzug" "Sommerregen" "Letzte Runde"; do
  n=$((n + 1))
  f="$music/$(printf '%02d' $n) $t.flac"
  sox -n -r 44100 -c 2 "$f" synth 90 sine $((220 + 55 * n)) vol 0.3
  metaflac --set-tag="ARTIST=Anna Berg" --set-tag="ALBUM=Lichter der Stadt" --set-tag="TITLE=$t" \
           --set-tag="TRACKNUMBER=$n" --set-tag="GENRE=Pop" "$f"
  files+=("$f")
done
list=$music/abend.m3u
printf '%s\n' "${files[@]}" > "$list"
# The titles are in the library too, as a user's would be.
"$cli" import "${files[@]}" > /dev/null

for lang in DEU ENU; do
  mkdir -p "$XDG_CONFIG_HOME/Trovane"
  printf '[Settings]\nLanguage=%s\nQuerySavePlaylist=0\nFirstImportHint=0\nFirstCommitHint=0\n' "$lang" > "$XDG_CONFIG_HOME/Trovane/MeloMK.ini"
  "$cli" sql "select count(*) from title" > /dev/null
  tag=$(echo "$lang" | cut -c1-2 | tr 'A-Z' 'a-z')
  run "playlist open $list" "playlist focus 1" "action acPlayFile" "wait 2500" "player refresh" \
      "shot $out/player_main_$tag.png" "dump player"
  run "playlist window $list" "playlist current 1" "wait 300" "wait 1500" "shot $out/player_editor_$tag.png" "dump playlist 1"
  # Titles count as played after their first seconds: the clock moves with "wait".
  run "player stepped" "playlist open $list" "playlist focus 0" "action acPlayFile" "wait 5000" "action acPlayNextTrack" "wait 5000" \
      "action acPlayNextTrack" "wait 5000" "action acStopPlaying" "action acShowPlayedFiles" "historywindow" "wait 300" "shot $out/player_history_$tag.png" "dump history"
  run "action acShowEqualizer" "eqband 3 -60" "eqband 9 45" "wait 150" "wait 300" "shot $out/player_equalizer_$tag.png" "dump equalizer"
done
ls -l "$out"
