#!/usr/bin/env bash
# Screenshots of the playlist chooser ("Playliste auswählen") and the
# playlist manager ("Playlisten verwalten") under Xvfb at 96 dpi, in German
# and English, over a library with a few playlists in two folders.
# Usage: scripts/playlist_manager_screens.sh BUILD OUTDIR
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

lists=$home/Musik/Playlisten
mkdir -p "$lists/Abend" "$lists/Party"
write() {
  local f=$1
  shift
  printf '#EXTM3U\n' > "$f"
  for t in "$@"; do printf '#EXTINF:215,Anna Berg - %s\n../../Anna Berg/Lichter der Stadt/%s.flac\n' "$t" "$t" >> "$f"; done
}
write "$lists/Abend/ruhig.m3u" "Morgenlicht" "Am Fluss" "Nachtzug"
write "$lists/Abend/kamin.m3u" "Sommerregen" "Letzte Runde"
write "$lists/Party/tanzen.m3u" "Nachtzug" "Letzte Runde" "Am Fluss" "Morgenlicht"
write "$lists/lieblinge.m3u" "Am Fluss"
for f in "$lists/Abend/ruhig.m3u" "$lists/Abend/kamin.m3u" "$lists/Party/tanzen.m3u" "$lists/lieblinge.m3u"; do
  "$cli" playlist register "$f" > /dev/null
done

for lang in DEU ENU; do
  mkdir -p "$XDG_CONFIG_HOME/Trovane"
  printf '[Settings]\nLanguage=%s\nQuerySavePlaylist=0\nFirstImportHint=0\nFirstCommitHint=0\n' "$lang" > "$XDG_CONFIG_HOME/Trovane/MeloMK.ini"
  tag=$(echo "$lang" | cut -c1-2 | tr 'A-Z' 'a-z')
  run "open TFilterPlaylistEditForm tree" "playlists select $lists/Abend/ruhig.m3u" "wait 300" \
      "shot $out/playlist_chooser_$tag.png" "dump playlists"
  run "open TFilterPlaylistEditForm list" "playlists select $lists/Party/tanzen.m3u" "wait 300" \
      "shot $out/playlist_chooser_list_$tag.png"
  run "open TFilterPlaylistDeleteForm tree" "playlists select $lists/Party/tanzen.m3u" "wait 300" \
      "shot $out/playlist_manager_$tag.png" "dump playlist-actions"
done
ls -l "$out"
