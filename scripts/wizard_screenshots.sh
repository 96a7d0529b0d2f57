#!/usr/bin/env bash
# Screenshots of every page of the import and commit wizards and of the
# picture-type dialog, in German and English, taken under Xvfb (96 dpi, the
# xcb platform) from "mmkcli wizard --pages" over a throw-away home with one
# tagged album. Usage: scripts/wizard_screenshots.sh [BUILD] [OUTDIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
out=$(realpath -m "${2:-$build/shots/wizards}")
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
x() { xvfb-run -a -s "-screen 0 1280x900x24 -dpi 96" "$cli" "$@"; }
for lang in de en; do
  "$cli" settings-store set Settings Language "$lang" > /dev/null
  "$cli" settings set TargetDir "$work/target" > /dev/null
  rm -rf "$work/pages"
  x wizard import --pages "$work/pages" "sSourceDirA=$work/music" rNTIgnore=1 > /dev/null
  x wizard commit --pages "$work/pages" --answer Yes "sTargetDirA=$work/target" > /dev/null
  for f in "$work/pages"/*.png; do
    cp "$f" "$out/$(basename "${f%.png}")_$lang.png"
  done
  x gui "open TSelectPictureTypeForm 0,3" "shot $out/SelectPictureTypeForm_$lang.png" > /dev/null
done
ls "$out"
