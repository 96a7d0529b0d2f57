#!/usr/bin/env bash
# Screenshots of the encoding and burning windows in German and English,
# taken under Xvfb from "mmkcli gui" steps over a throw-away home with three
# tagged FLAC titles and a simulated recorder.
#   scripts/media_screenshots.sh [OUTDIR]   (default: build/shots)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$root/build/shots}")
mmkcli="$root/build/bin/mmkcli"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share" XDG_CONFIG_HOME="$work/home/.config"
export XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=xcb
mkdir -p "$out" "$work/music" "$work/sim" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
titles=("So What" "Freddie Freeloader" "Blue in Green")
for n in 1 2 3; do
  sox -n -r 44100 -c 2 -b 16 "$work/music/t$n.wav" synth $((n * 40)) sine $((300 + n * 100))
  flac -s -f "$work/music/t$n.wav" -o "$work/music/t$n.flac"
  metaflac --set-tag="ARTIST=Miles Davis" --set-tag="ALBUM=Kind of Blue" --set-tag="TRACKNUMBER=$n" \
    --set-tag="TITLE=${titles[$((n - 1))]}" "$work/music/t$n.flac"
  rm "$work/music/t$n.wav"
done
echo "not audio" > "$work/music/booklet.txt"
"$mmkcli" import "$work/music/t1.flac" "$work/music/t2.flac" "$work/music/t3.flac" > /dev/null
ids=$("$mmkcli" sql "select trackid from title order by trackid" | tr '\n' ' ')
gui() { xvfb-run -a "$mmkcli" gui "$@"; }
for lang in de en; do
  "$mmkcli" settings-store set Settings Language "$lang"
  "$mmkcli" settings-store delete 'Settings\CD\Compilation' Count > /dev/null 2>&1 || true
  gui "open TTranscodeForm $ids" "shot $out/transcode_$lang.png"
  gui "open TExportDirForm" "shot $out/export_$lang.png"
  gui "open TCDBurnPanel sim:$work/sim" \
      "burn-add $work/music/t1.flac $work/music/t2.flac $work/music/booklet.txt $work/music/t3.flac" \
      "select CDBurnTree 1" "shot $out/burn_editor_$lang.png"
  gui "open TCDBurnOptionsForm" "shot $out/burn_data_options_$lang.png"
done
ls "$out"
