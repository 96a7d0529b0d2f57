#!/usr/bin/env bash
# Screenshots of the playlist export dialog in German and English, taken under
# Xvfb from "mmkcli gui" steps over a throw-away home: the dialog preset with a
# playlist, once as it opens and once with transcoding and the target playlist
# switched on.
#   scripts/playlist_export_screens.sh [OUTDIR]   (default: build/shots)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$root/build/shots}")
mmkcli="$root/build/bin/mmkcli"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share" XDG_CONFIG_HOME="$work/home/.config"
export XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=xcb
mkdir -p "$out" "$XDG_RUNTIME_DIR" "$work/music" "$work/stick"
chmod 700 "$XDG_RUNTIME_DIR"
printf '#EXTM3U\n/music/one.mp3\n/music/two.flac\n' > "$work/music/Roadtrip.m3u"
gui() { xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" "$mmkcli" gui "$@"; }
for lang in de en; do
  "$mmkcli" settings-store set Settings Language "$lang"
  gui "open TExportPlaylistForm $work/music/Roadtrip.m3u" "set sTarget=$work/stick" \
      "shot $out/playlist_export_$lang.png"
  gui "open TExportPlaylistForm $work/music/Roadtrip.m3u" "set sTarget=$work/stick" "set cTranscode=1" \
      "set cCreatePlaylist=1" "set PageControl1=1" "shot $out/playlist_export_transcode_$lang.png"
done
ls "$out"
